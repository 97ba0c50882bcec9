// The window front-end (SDL2): the screen in a window of its own, keys, waits that sleep.
#include "host/window.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "host/audio.h"
#include "host/front_end.h"
#include "host/picture_fit.h"
#include "host/screen_picture.h"
#include "machine/bios/host_link.h"
#include "machine/bios/keyboard.h"
#include "machine/dos/process.h"
#include "machine/hardware/clock.h"
#include "machine/hardware/printer.h"

namespace host {

namespace {

using HostClock = std::chrono::steady_clock;

// The PC's blink rates at 60 frames a second: the cursor changes every 8 frames, blinking
// characters every 16.
constexpr int cursor_blink_ms = 8 * 1000 / 60;
constexpr int character_blink_ms = 16 * 1000 / 60;
constexpr auto present_interval = std::chrono::microseconds(1000000 / 60);
// The window opens with room for the largest multiple of half a 640 x 480 picture that fills no
// more than this share of the screen.
constexpr double screen_share = 0.8;
constexpr int default_halves = 4;
// The border around the picture takes at least this part of the window on each side, as the
// overscan of a monitor does.
constexpr int border_divisor = 32;

struct WindowState {
    HostOptions options;
    bool started = false;
    bool shut_down = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;  // the picture, a texture pixel for each of its pixels
    int texture_width = 0;
    int texture_height = 0;
    SDL_Texture* enlarged =
        nullptr;  // the picture enlarged by whole factors, to be shrunk smoothly
    int enlarged_width = 0;
    int enlarged_height = 0;
    Picture picture{};
    HostClock::time_point started_at{};
    machine::HostInputPoll input_poll{};
    HostClock::time_point last_present{};
    BlinkPhase shown_phase{};
    // The text event SDL sends after a key press that already gave its key word.
    bool swallow_text = false;
    bool closed = false;  // the user closed the window: the program is breaking off
};

WindowState win;

int elapsed_ms() {
    return int(
        std::chrono::duration_cast<std::chrono::milliseconds>(HostClock::now() - win.started_at)
            .count() %
        INT_MAX);
}

BlinkPhase blink_phase() {
    int ms = elapsed_ms();
    return BlinkPhase{(ms / character_blink_ms) % 2 == 0, (ms / cursor_blink_ms) % 2 == 0};
}

// Until the next change of either blink.
int ms_to_next_blink() {
    int ms = elapsed_ms();
    int cursor = cursor_blink_ms - ms % cursor_blink_ms;
    int characters = character_blink_ms - ms % character_blink_ms;
    return std::min(cursor, characters);
}

void window_shutdown() {
    if (win.shut_down) return;
    win.shut_down = true;
    write_screen_dumps(win.options);
    audio::close();
    if (win.texture != nullptr) SDL_DestroyTexture(win.texture);
    if (win.enlarged != nullptr) SDL_DestroyTexture(win.enlarged);
    if (win.renderer != nullptr) SDL_DestroyRenderer(win.renderer);
    if (win.window != nullptr) SDL_DestroyWindow(win.window);
    win.texture = nullptr;
    win.enlarged = nullptr;
    win.renderer = nullptr;
    win.window = nullptr;
    if (win.started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    report_printer_failure(win.options);
}

[[noreturn]] void cannot_open(const char* what) {
    std::fprintf(stderr, "cannot open a window (%s: %s)\n", what, SDL_GetError());
    std::exit(1);
}

// The part of a window's width or height that the picture may take.
int picture_area(int window_size) {
    return window_size - 2 * (window_size / border_divisor);
}

int window_size_for(int area) {
    int size = area;
    while (picture_area(size) < area)
        ++size;
    return size;
}

// The picture's 4:3 area when the window opens, in halves of 640 x 480 (once, one and a half
// times, twice, ...).
int initial_halves() {
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return default_halves;
    int halves = 2;
    while (window_size_for(320 * (halves + 1)) <= bounds.w * screen_share &&
           window_size_for(240 * (halves + 1)) <= bounds.h * screen_share)
        ++halves;
    return halves;
}

void start_window() {
    if (win.started || win.shut_down) return;
    // Without a display SDL would fall back to a window nobody sees; asked for, that is fine.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("SDL_VIDEODRIVER") == nullptr) {
        std::fprintf(stderr, "cannot open a window (no display)\n");
        std::exit(1);
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) cannot_open("video");
    win.started = true;
    std::atexit(window_shutdown);
    // Every mode fills the same 4:3 screen, so the window's size does not depend on the mode.
    int halves = initial_halves();
    win.window = SDL_CreateWindow(win.options.program_name.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                  SDL_WINDOWPOS_UNDEFINED, window_size_for(320 * halves),
                                  window_size_for(240 * halves), SDL_WINDOW_RESIZABLE);
    if (win.window == nullptr) cannot_open("window");
    win.renderer = SDL_CreateRenderer(win.window, -1, 0);
    if (win.renderer == nullptr) cannot_open("renderer");
}

// A texture of the given size, made anew when the size changed.
SDL_Texture* sized_texture(SDL_Texture*& texture, int& width, int& height, int wanted_width,
                           int wanted_height, int access) {
    if (texture != nullptr && width == wanted_width && height == wanted_height) return texture;
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_RGB888, access, wanted_width,
                                wanted_height);
    width = wanted_width;
    height = wanted_height;
    return texture;
}

// The picture into `dest`: pixel blocks of one size where a whole multiple fits, else enlarged
// by whole factors and shrunk smoothly, so that every pixel keeps its sharp edges but the last.
void copy_picture(const Placement& placement, const SDL_Rect& dest) {
    if (placement.exact || !SDL_RenderTargetSupported(win.renderer)) {
        SDL_RenderCopy(win.renderer, win.texture, nullptr, &dest);
        return;
    }
    SDL_Texture* enlarged =
        sized_texture(win.enlarged, win.enlarged_width, win.enlarged_height,
                      win.picture.width * placement.scale_x, win.picture.height * placement.scale_y,
                      SDL_TEXTUREACCESS_TARGET);
    if (enlarged == nullptr || SDL_SetRenderTarget(win.renderer, enlarged) != 0) {
        SDL_RenderCopy(win.renderer, win.texture, nullptr, &dest);
        return;
    }
    SDL_RenderCopy(win.renderer, win.texture, nullptr, nullptr);
    SDL_SetRenderTarget(win.renderer, nullptr);
    SDL_SetTextureScaleMode(enlarged, SDL_ScaleModeLinear);
    SDL_RenderCopy(win.renderer, enlarged, nullptr, &dest);
}

void present_picture() {
    win.last_present = HostClock::now();
    win.shown_phase = blink_phase();
    draw_screen(win.shown_phase, win.picture);
    if (sized_texture(win.texture, win.texture_width, win.texture_height, win.picture.width,
                      win.picture.height, SDL_TEXTUREACCESS_STREAMING) == nullptr)
        return;
    SDL_UpdateTexture(win.texture, nullptr, win.picture.pixels.data(),
                      win.picture.width * int(sizeof(uint32_t)));
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(win.renderer, &width, &height) != 0) return;
    Placement placement = fit_picture(picture_area(width), picture_area(height), win.picture.width,
                                      win.picture.height);
    SDL_Rect dest{width / border_divisor + placement.x, height / border_divisor + placement.y,
                  placement.width, placement.height};
    uint32_t border = win.picture.border;
    SDL_SetRenderDrawColor(win.renderer, uint8_t(border >> 16), uint8_t(border >> 8),
                           uint8_t(border), 0xFF);
    SDL_RenderClear(win.renderer);
    copy_picture(placement, dest);
    SDL_RenderPresent(win.renderer);
}

void window_present() {
    start_window();
    if (win.renderer != nullptr && !win.closed) present_picture();
    audio::feed();
}

void handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            win.swallow_text = window::key_pressed(event.key.keysym);
            break;
        case SDL_TEXTINPUT:
            if (!win.swallow_text) window::text_typed(event.text.text);
            win.swallow_text = false;
            break;
        case SDL_WINDOWEVENT:
            if (!win.closed && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
                present_picture();
            }
            break;
        case SDL_QUIT:
            // Closing the window breaks the program off as Ctrl-Break does: it ends at its next
            // DOS key check, or when it next waits, as nobody can type any more.
            win.closed = true;
            SDL_HideWindow(win.window);
            machine::signal_break();
            break;
        default:
            break;
    }
}

void handle_pending_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle_event(event);
}

void window_poll(bool) {
    if (!win.started || win.shut_down || !machine::host_input_due(win.input_poll)) return;
    audio::feed();
    handle_pending_events();
}

void window_wait(uint64_t deadline_ms, bool wake_on_key) {
    window_present();
    for (;;) {
        if (win.closed) machine::terminate(0);
        if (wake_on_key && machine::ring_has_key()) return;
        uint64_t now = machine::clock_now_ms();
        if (now >= deadline_ms) return;
        audio::feed();
        uint64_t until_deadline_ms = std::min<uint64_t>(deadline_ms - now, INT_MAX);
        int timeout_ms = deadline_ms == UINT64_MAX ? -1 : int(until_deadline_ms);
        // The blinking goes on while the program waits.
        if (win.picture.blinking) {
            timeout_ms =
                timeout_ms < 0 ? ms_to_next_blink() : std::min(timeout_ms, ms_to_next_blink());
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, audio::sleep_limit_ms(timeout_ms)) != 0) {
            handle_event(event);
            handle_pending_events();
        }
        // A stream of events (the mouse moving over the window) is not a picture each.
        BlinkPhase phase = blink_phase();
        bool blinked = phase.cursor_shown != win.shown_phase.cursor_shown ||
                       phase.characters_shown != win.shown_phase.characters_shown;
        if (!win.closed && (blinked || HostClock::now() - win.last_present >= present_interval))
            present_picture();
    }
}

// A command run by the program keeps the terminal the window was started from.
void window_nothing() {}

void window_resume() {
    if (win.renderer != nullptr && !win.closed) present_picture();
}

}  // namespace

void install_window(const HostOptions& options) {
    win = WindowState{};
    win.options = options;
    win.started_at = HostClock::now();
    if (options.sound) audio::enable();
    machine::HostLink& link = machine::host_link();
    link.present = window_present;
    link.poll_input = window_poll;
    link.wait = window_wait;
    link.shutdown = window_shutdown;
    link.suspend = window_nothing;
    link.resume = window_resume;
}

}  // namespace host
