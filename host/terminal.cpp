// The terminal front-end (ncursesw): the screen shown, keys read, the terminal handed over and
// restored.
#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "host/audio.h"
#include "host/front_end.h"
#include "host/terminal.h"
#include "machine/bios/host_link.h"
#include "machine/bios/keyboard.h"
#include "machine/bios/video.h"
#include "machine/dos/process.h"
#include "machine/hardware/clock.h"
#include "machine/hardware/printer.h"

namespace host {

namespace {

// Every signal whose default action ends the process (the real-time ones as well); SIGKILL
// cannot be caught.
constexpr int restored_signals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,   SIGTRAP,   SIGABRT,
                                    SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV,  SIGUSR2,   SIGPIPE,
                                    SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ,  SIGVTALRM, SIGPROF,
                                    SIGIO,   SIGPWR,  SIGSYS,  SIGSTKFLT};

bool is_restored_signal(int signal_number) {
    return std::find(std::begin(restored_signals), std::end(restored_signals), signal_number) !=
               std::end(restored_signals) ||
           (signal_number >= SIGRTMIN && signal_number <= SIGRTMAX);
}

struct TerminalState {
    HostOptions options;
    bool started = false;  // the curses screen was set up
    bool active = false;   // and is on the terminal now (not ended, not handed to a child)
    bool shut_down = false;
    bool have_termios = false;
    termios saved_termios{};
    // The terminal's streams: standard input and output, or /dev/tty when either carries
    // something else (a calling program's text on standard input, output to a file).
    FILE* input = nullptr;
    FILE* output = nullptr;
    int input_fd = STDIN_FILENO;
    int output_fd = STDOUT_FILENO;
    // Written by the signal handlers, which may not call curses: leave the alternate screen,
    // show the cursor, plain colours, keypad off.
    char restore_sequence[256] = {};
    size_t restore_length = 0;
    machine::HostInputPoll input_poll{};
    struct sigaction previous[NSIG] = {};  // by signal number
};

TerminalState term;

// Terminfo padding ("$<5>") is for the output routines of curses; it is left out here.
void add_restore_text(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        if (term.restore_length + 1 >= sizeof term.restore_sequence) return;
        term.restore_sequence[term.restore_length++] = *p;
    }
}

void add_restore_capability(const char* name) {
    const char* text = tigetstr(name);
    if (text != nullptr && text != reinterpret_cast<const char*>(-1)) add_restore_text(text);
}

void restore_from_signal(int signal_number) {
    if (term.active) {
        ssize_t ignored = write(term.output_fd, term.restore_sequence, term.restore_length);
        (void)ignored;
        if (term.have_termios) tcsetattr(term.input_fd, TCSANOW, &term.saved_termios);
        term.active = false;
    }
    // Back to what was there before (the default, or a sanitizer's report), then again.
    sigaction(signal_number, &term.previous[signal_number], nullptr);
    raise(signal_number);
}

void install_signal_handlers() {
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (!is_restored_signal(signal_number)) continue;
        // A signal the process was started to ignore (nohup, a shell's trap) stays ignored.
        sigaction(signal_number, nullptr, &term.previous[signal_number]);
        if (term.previous[signal_number].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = restore_from_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_NODEFER;
        sigaction(signal_number, &action, &term.previous[signal_number]);
    }
}

void end_screen() {
    if (!term.active) return;
    endwin();
    term.active = false;
}

// A DOS program left its last screen in view when it ended; the alternate screen that the
// terminal gives back would take it away, so its text is written out on the terminal again.
void leave_last_screen() {
    machine::TextView view = machine::text_view();
    if (!view.text_mode) return;
    std::string text = screen_text_dump(view);
    while (text.size() >= 2 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n')
        text.pop_back();
    if (text == "\n") return;
    std::fwrite(text.data(), 1, text.size(), term.output);
    std::fflush(term.output);
}

void terminal_shutdown() {
    if (term.shut_down) return;
    term.shut_down = true;
    write_screen_dumps(term.options);
    audio::close();
    bool screen_shown = term.active;
    end_screen();
    if (screen_shown) leave_last_screen();
    report_printer_failure(term.options);
    machine::set_screen_taken(false);
}

// Curses wide characters need a UTF-8 locale; the programs set none of their own.
void choose_locale() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool open_terminal_streams() {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        term.input = stdin;
        term.output = stdout;
        return true;
    }
    term.input = std::fopen("/dev/tty", "r");
    term.output = std::fopen("/dev/tty", "w");
    if (term.input == nullptr || term.output == nullptr) return false;
    term.input_fd = fileno(term.input);
    term.output_fd = fileno(term.output);
    if (!isatty(STDIN_FILENO)) machine::host_link().child_input_fd = term.input_fd;
    return isatty(term.input_fd) != 0;
}

void start_screen() {
    if (term.started || term.shut_down) return;
    if (!open_terminal_streams()) {
        std::fprintf(stderr, "there is no terminal to show the screen on (or use --headless)\n");
        std::exit(1);
    }
    term.have_termios = tcgetattr(term.input_fd, &term.saved_termios) == 0;
    choose_locale();
    // Ours come first, so that curses leaves SIGINT and SIGTERM to them.
    install_signal_handlers();
    if (newterm(nullptr, term.output, term.input) == nullptr) {
        std::fprintf(stderr, "cannot use the terminal (TERM=%s)\n",
                     std::getenv("TERM") ? std::getenv("TERM") : "");
        std::exit(1);
    }
    term.started = true;
    term.active = true;
    // A program that leaves through exit() rather than terminate() is restored all the same.
    std::atexit(terminal_shutdown);
    // Raw: Ctrl-C, Ctrl-Z and Ctrl-S are keys of the program, not signals of the terminal.
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    terminal::setup_keys();
    terminal::setup_colours();
    terminal::setup_pictures(term.input_fd, term.output_fd, term.options.graphics);
    // A sixel picture that a signal cuts off leaves the terminal inside its string, which the
    // string terminator ends; a terminal outside one ignores it.
    add_restore_text("\x1b\\");
    for (const char* name : {"rmkx", "sgr0", "cnorm", "rmcup"})
        add_restore_capability(name);
    machine::set_screen_taken(true);
}

void terminal_present() {
    start_screen();
    if (term.active) terminal::render(false);
    audio::feed();
}

void terminal_poll(bool) {
    if (!term.active || !machine::host_input_due(term.input_poll)) return;
    audio::feed();
    // Keys that do not fit in the ring stay in the terminal's input until the program has read
    // some, so that a pasted answer arrives whole.
    for (int i = 0; i < 64 && !machine::ring_full(); ++i) {
        if (terminal::read_input(0) == terminal::InputResult::none) return;
    }
}

void terminal_wait(uint64_t deadline_ms, bool wake_on_key) {
    terminal_present();
    for (;;) {
        if (wake_on_key && machine::ring_has_key()) return;
        uint64_t now = machine::clock_now_ms();
        if (now >= deadline_ms) return;
        audio::feed();
        if (!term.active || machine::ring_full()) {
            // Without the terminal (handed to a child), or with no room for a key, only the
            // time can pass.
            uint64_t sleep_ms = std::min<uint64_t>(deadline_ms - now, audio::sleep_limit_ms(1000));
            timespec pause{time_t(sleep_ms / 1000), long(sleep_ms % 1000) * 1000000L};
            nanosleep(&pause, nullptr);
            continue;
        }
        int timeout_ms =
            deadline_ms == UINT64_MAX ? -1 : int(std::min<uint64_t>(deadline_ms - now, INT_MAX));
        terminal::read_input(audio::sleep_limit_ms(timeout_ms));
    }
}

void terminal_suspend() {
    if (!term.active) return;
    end_screen();
    machine::set_screen_taken(false);
}

void terminal_resume() {
    if (!term.started || term.active || term.shut_down) return;
    term.active = true;
    machine::set_screen_taken(true);
    clearok(curscr, TRUE);
    terminal::render(true);
}

}  // namespace

void install_terminal(const HostOptions& options) {
    term.options = options;
    terminal::set_wide_40_columns(options.wide_40_columns);
    if (options.sound) audio::enable();
    machine::HostLink& link = machine::host_link();
    link.present = terminal_present;
    link.poll_input = terminal_poll;
    link.wait = terminal_wait;
    link.shutdown = terminal_shutdown;
    link.suspend = terminal_suspend;
    link.resume = terminal_resume;
}

}  // namespace host
