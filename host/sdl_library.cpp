// SDL is loaded when the host first calls it, not when the program starts. Linked directly, SDL
// and the libraries it needs (X11, Wayland, PulseAudio, ALSA and more) would add about 6 ms and
// 3 MiB to every start of pgmrun and docshow, also in a terminal where nothing ever sounds.
//
// The host calls SDL's functions as usual. Their definitions here open the library once and go
// on to its own function; the build does not link SDL, so a function the host starts to use
// needs its definition here (the link names it otherwise). Without the library, initialisation
// and opening fail as SDL's do without a device, so the callers carry on silently; the other
// functions are only called after those have succeeded.
#include <SDL.h>
#include <dlfcn.h>

namespace {

// Stands between the host and SDL: each function below has SDL's own name and signature, looks up
// the real one on its first call and passes its arguments on. sdl_library opens the shared library
// once, sdl_function finds a name in it, and each wrapper keeps the pointer in a static of its
// own. When the pointer is null, a wrapper returns the value SDL uses for failure or for nothing
// to report, or does nothing if it returns void. A new wrapper needs the same three parts: the
// exact signature, the lookup and a fallback that its callers already handle.
void* sdl_library() {
    // Opened once, whatever the outcome: a failed load is remembered as null and not tried again.
    // RTLD_NOW resolves the library's symbols here, so that a broken installation fails at this
    // point and not in the middle of a later call. The handle is never closed, which keeps the
    // pointers held by the wrappers valid.
    static void* const handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    return handle;
}

// The cast is unchecked, so the name and the type must belong to the same function. The wrappers
// take the type from the header with decltype, which leaves the string as the part to get right.
// Null comes back both without the library and for a name it does not have.
template <typename Function>
Function sdl_function(const char* name) {
    void* handle = sdl_library();
    // Looking the name up through the handle searches the library and what it depends on, not the
    // program, so it finds SDL's function and not the wrapper of the same name, which would call
    // itself for ever.
    return handle != nullptr ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
}

}  // namespace

extern "C" {

// -1 is SDL's failure result, so a caller that checks for an error needs no separate case for a
// missing library.
int SDL_InitSubSystem(Uint32 flags) {
    // A static local is set on the first call only, and C++ makes that safe when two threads
    // arrive together. A null result is kept as well.
    static const auto real = sdl_function<decltype(&SDL_InitSubSystem)>("SDL_InitSubSystem");
    return real != nullptr ? real(flags) : -1;
}

void SDL_QuitSubSystem(Uint32 flags) {
    static const auto real = sdl_function<decltype(&SDL_QuitSubSystem)>("SDL_QuitSubSystem");
    if (real != nullptr) real(flags);
}

// SDL_FALSE says that the hint was not set.
SDL_bool SDL_SetHint(const char* name, const char* value) {
    static const auto real = sdl_function<decltype(&SDL_SetHint)>("SDL_SetHint");
    return real != nullptr ? real(name, value) : SDL_FALSE;
}

// Without the library the callback is dropped and never called.
void SDL_LogSetOutputFunction(SDL_LogOutputFunction callback, void* userdata) {
    static const auto real =
        sdl_function<decltype(&SDL_LogSetOutputFunction)>("SDL_LogSetOutputFunction");
    if (real != nullptr) real(callback, userdata);
}

// Without the library this returns at once, so a loop that relies on it for its pace would not
// pause.
void SDL_Delay(Uint32 ms) {
    static const auto real = sdl_function<decltype(&SDL_Delay)>("SDL_Delay");
    if (real != nullptr) real(ms);
}

// 0 is never a valid device number in SDL, so it reads as a failed open. `obtained` is then left
// unwritten, and the caller must check the result before using it.
SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                      const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                      int allowed_changes) {
    static const auto real = sdl_function<decltype(&SDL_OpenAudioDevice)>("SDL_OpenAudioDevice");
    return real != nullptr ? real(device, iscapture, desired, obtained, allowed_changes) : 0;
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
    static const auto real = sdl_function<decltype(&SDL_PauseAudioDevice)>("SDL_PauseAudioDevice");
    if (real != nullptr) real(dev, pause_on);
}

// On -1 nothing has been queued.
int SDL_QueueAudio(SDL_AudioDeviceID dev, const void* data, Uint32 len) {
    static const auto real = sdl_function<decltype(&SDL_QueueAudio)>("SDL_QueueAudio");
    return real != nullptr ? real(dev, data, len) : -1;
}

// 0 reads as a queue that has run empty, the same answer SDL gives once all the sound has been
// taken.
Uint32 SDL_GetQueuedAudioSize(SDL_AudioDeviceID dev) {
    static const auto real =
        sdl_function<decltype(&SDL_GetQueuedAudioSize)>("SDL_GetQueuedAudioSize");
    return real != nullptr ? real(dev) : 0;
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
    static const auto real = sdl_function<decltype(&SDL_CloseAudioDevice)>("SDL_CloseAudioDevice");
    if (real != nullptr) real(dev);
}

// The fallback names the library, so a message built from this text tells the user what could not
// be loaded. It is a string literal: it stays valid and must not be freed, like SDL's own result.
const char* SDL_GetError(void) {
    static const auto real = sdl_function<decltype(&SDL_GetError)>("SDL_GetError");
    return real != nullptr ? real() : "the SDL library libSDL2-2.0.so.0 cannot be loaded";
}

// Null is SDL's own sign that no window was made; the renderer and texture wrappers below answer
// in the same way.
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    static const auto real = sdl_function<decltype(&SDL_CreateWindow)>("SDL_CreateWindow");
    return real != nullptr ? real(title, x, y, w, h, flags) : nullptr;
}

void SDL_DestroyWindow(SDL_Window* window) {
    static const auto real = sdl_function<decltype(&SDL_DestroyWindow)>("SDL_DestroyWindow");
    if (real != nullptr) real(window);
}

// On -1 the rectangle is left as it was, so its contents count only after a result of 0.
int SDL_GetDisplayUsableBounds(int displayIndex, SDL_Rect* rect) {
    static const auto real =
        sdl_function<decltype(&SDL_GetDisplayUsableBounds)>("SDL_GetDisplayUsableBounds");
    return real != nullptr ? real(displayIndex, rect) : -1;
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    static const auto real = sdl_function<decltype(&SDL_CreateRenderer)>("SDL_CreateRenderer");
    return real != nullptr ? real(window, index, flags) : nullptr;
}

void SDL_DestroyRenderer(SDL_Renderer* renderer) {
    static const auto real = sdl_function<decltype(&SDL_DestroyRenderer)>("SDL_DestroyRenderer");
    if (real != nullptr) real(renderer);
}

SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    static const auto real = sdl_function<decltype(&SDL_CreateTexture)>("SDL_CreateTexture");
    return real != nullptr ? real(renderer, format, access, w, h) : nullptr;
}

void SDL_DestroyTexture(SDL_Texture* texture) {
    static const auto real = sdl_function<decltype(&SDL_DestroyTexture)>("SDL_DestroyTexture");
    if (real != nullptr) real(texture);
}

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    static const auto real = sdl_function<decltype(&SDL_UpdateTexture)>("SDL_UpdateTexture");
    return real != nullptr ? real(texture, rect, pixels, pitch) : -1;
}

void SDL_HideWindow(SDL_Window* window) {
    static const auto real = sdl_function<decltype(&SDL_HideWindow)>("SDL_HideWindow");
    if (real != nullptr) real(window);
}

// w and h are not written when this returns -1.
int SDL_GetRendererOutputSize(SDL_Renderer* renderer, int* w, int* h) {
    static const auto real =
        sdl_function<decltype(&SDL_GetRendererOutputSize)>("SDL_GetRendererOutputSize");
    return real != nullptr ? real(renderer, w, h) : -1;
}

// SDL_FALSE steers a caller that asks first away from drawing into a texture.
SDL_bool SDL_RenderTargetSupported(SDL_Renderer* renderer) {
    static const auto real =
        sdl_function<decltype(&SDL_RenderTargetSupported)>("SDL_RenderTargetSupported");
    return real != nullptr ? real(renderer) : SDL_FALSE;
}

int SDL_SetRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture) {
    static const auto real = sdl_function<decltype(&SDL_SetRenderTarget)>("SDL_SetRenderTarget");
    return real != nullptr ? real(renderer, texture) : -1;
}

// -1 can come back with the library loaded, too: an SDL 2 older than this function has no such
// name, and dlsym then gives null.
int SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode scaleMode) {
    static const auto real =
        sdl_function<decltype(&SDL_SetTextureScaleMode)>("SDL_SetTextureScaleMode");
    return real != nullptr ? real(texture, scaleMode) : -1;
}

int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    static const auto real =
        sdl_function<decltype(&SDL_SetRenderDrawColor)>("SDL_SetRenderDrawColor");
    return real != nullptr ? real(renderer, r, g, b, a) : -1;
}

int SDL_RenderClear(SDL_Renderer* renderer) {
    static const auto real = sdl_function<decltype(&SDL_RenderClear)>("SDL_RenderClear");
    return real != nullptr ? real(renderer) : -1;
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                   const SDL_Rect* dstrect) {
    static const auto real = sdl_function<decltype(&SDL_RenderCopy)>("SDL_RenderCopy");
    return real != nullptr ? real(renderer, texture, srcrect, dstrect) : -1;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto real = sdl_function<decltype(&SDL_RenderPresent)>("SDL_RenderPresent");
    if (real != nullptr) real(renderer);
}

// 0 means that no event is waiting, so a loop that drains the queue ends at once; the event is
// left unwritten.
int SDL_PollEvent(SDL_Event* event) {
    static const auto real = sdl_function<decltype(&SDL_PollEvent)>("SDL_PollEvent");
    return real != nullptr ? real(event) : 0;
}

// 0 is also SDL's answer when the time runs out, but without the library it comes at once, with no
// wait for `timeout`.
int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    static const auto real = sdl_function<decltype(&SDL_WaitEventTimeout)>("SDL_WaitEventTimeout");
    return real != nullptr ? real(event, timeout) : 0;
}

}  // extern "C"
