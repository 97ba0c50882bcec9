// The window front-end without a display: its keys and what closing it does.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

#include "host/host.h"
#include "host/window.h"
#include "machine/bios/host_link.h"
#include "machine/bios/keyboard.h"
#include "machine/dos/key_check.h"
#include "machine/machine.h"

namespace {

void boot(machine::Adapter adapter) {
    host::HostOptions options;
    options.headless = true;
    options.adapter = adapter;
    host::start_front_end(options);
}

std::vector<machine::KeyWord> typed() {
    std::vector<machine::KeyWord> keys;
    while (machine::ring_has_key())
        keys.push_back(machine::read_key());
    return keys;
}

TEST(WindowKeys, KeyPressesGiveTheKeyWordsOfTheTable) {
    const struct {
        SDL_Keycode sym;
        SDL_Scancode scan;
        uint16_t mod;
        machine::KeyWord key;  // 0: left to the text event
    } cases[] = {
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 0x1C0D},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, 0x1C0D},  // no Ctrl form in the table
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 0x011B},
        {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, 0x0F00},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, 0x0E08},
        {SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, 0x3B00},
        {SDLK_F10, SDL_SCANCODE_F10, KMOD_RSHIFT, 0x5D00},
        {SDLK_F3, SDL_SCANCODE_F3, KMOD_LCTRL, 0x6000},
        {SDLK_F2, SDL_SCANCODE_F2, KMOD_LALT, 0x6900},
        {SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, 0x8600},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_RCTRL, 0x8400},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, 0x7300},
        {SDLK_HOME, SDL_SCANCODE_HOME, KMOD_LSHIFT, 0x4700},
        {SDLK_x, SDL_SCANCODE_X, KMOD_LALT, 0x2D00},
        {SDLK_1, SDL_SCANCODE_1, KMOD_LALT, 0x7800},
        {SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, 0x2E03},
        {SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 0},
        {SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, 0},
        {SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL, 0},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NUM, 0x4C35},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, 0x5230},
        {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, 0x4800},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_LCTRL, 0x8400},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, 0},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NONE, 0x4E2B},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, KMOD_NUM, 0x352F},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0x1C0D},
    };
    boot(machine::Adapter::vga);
    for (const auto& c : cases) {
        SDL_Keysym key{};
        key.sym = c.sym;
        key.scancode = c.scan;
        key.mod = c.mod;
        EXPECT_EQ(host::window::key_pressed(key), c.key != 0) << c.sym;
        std::vector<machine::KeyWord> want;
        if (c.key != 0) want.push_back(c.key);
        EXPECT_EQ(typed(), want) << c.sym << " " << c.mod;
    }
}

TEST(WindowKeys, TextIsTypedAsCodePage437Characters) {
    boot(machine::Adapter::vga);
    // ☺ is character 1, typed as Ctrl-A gives it; € is not in the code page.
    host::window::text_typed("aA1 \xC3\xA9\xE2\x98\xBA\xE2\x82\xAC");  // a A 1 space é ☺ €
    EXPECT_EQ(typed(),
              (std::vector<machine::KeyWord>{0x1E61, 0x1E41, 0x0231, 0x3920, 0x0082, 0x1E01}));
}

// A window on SDL's dummy driver that the user has closed: the quit event is in SDL's queue.
void open_and_close_window() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    host::HostOptions options;
    options.window = true;
    options.sound = false;
    host::start_front_end(options);
    machine::host_link().present();
    // The front-end loads SDL on first use; the test reaches the same library.
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    auto push_event = reinterpret_cast<int (*)(SDL_Event*)>(dlsym(sdl, "SDL_PushEvent"));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push_event(&quit);
}

TEST(WindowClosing, TheNextDosKeyCheckEndsTheProgramAsCtrlBreakDoes) {
    EXPECT_EXIT(
        {
            open_and_close_window();
            // BIOS key checks go on; the first DOS check after the event was taken ends the run.
            for (int i = 0; i < 100; ++i) {
                machine::key_available();
                usleep(2000);
            }
            std::fputs("the BIOS checks went on\n", stderr);
            try {
                for (int i = 0; i < 100; ++i) {
                    machine::dos_key_check();
                    usleep(2000);
                }
            } catch (const machine::DosBreak&) {
                std::exit(0);
            }
            std::exit(3);
        },
        testing::ExitedWithCode(0), "the BIOS checks went on");
}

TEST(WindowClosing, AWaitForAKeyEndsTheProgram) {
    EXPECT_EXIT(
        {
            open_and_close_window();
            machine::read_key();
            std::exit(3);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
