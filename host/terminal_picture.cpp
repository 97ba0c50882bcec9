// Graphics modes in the terminal: asking what it draws, and sending sixels or half blocks.
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/picture_fit.h"
#include "host/screen_picture.h"
#include "host/terminal.h"
#include "host/terminal_images.h"
#include "machine/hardware/video_output.h"
#include "machine/hardware/write_fully.h"

namespace host::terminal {

namespace {

using HostClock = std::chrono::steady_clock;

// Pictures follow each other at most this often (about 30 a second), so that an animation
// does not flood a terminal that takes longer to draw a picture than the program to make it.
constexpr auto picture_interval = std::chrono::milliseconds(33);
// How long the terminal may take to answer what it draws; the last of the questions, the
// device attributes, is answered by every terminal that is a VT100 at all.
constexpr int answer_timeout_ms = 500;
// Sixel support is attribute 4 of the primary device attributes.
constexpr int sixel_attribute = 4;
// A terminal that says nothing of its colour registers has the 256 of most sixel terminals.
constexpr int default_colour_registers = 256;
// A terminal that tells no sizes in pixels: a common cell of 8 x 16.
constexpr int default_cell_width = 8;
constexpr int default_cell_height = 16;

// What the terminal said of itself.
struct TerminalAnswers {
    bool sixels = false;
    int colour_registers = default_colour_registers;
    int max_sixel_width = 0;  // 0: not told
    int max_sixel_height = 0;
    int cell_width = 0;  // 0: not told
    int cell_height = 0;
};

// Where the last sixel image went, and in which border, so that a change of either clears
// the screen first.
struct SixelFrame {
    int column = -1;
    int row = -1;
    int width = 0;
    int height = 0;
    uint32_t border = 0;
    bool operator==(const SixelFrame&) const = default;
};

struct PictureState {
    int input_fd = -1;
    int output_fd = -1;
    TerminalGraphics graphics = TerminalGraphics::ask;
    bool asked = false;
    TerminalAnswers answers{};
    bool sixels = false;
    TerminalColours colours = TerminalColours::palette256;
    bool last_cell_writable = true;
    machine::DisplayedPicture current{};  // read anew for every look at the screen
    // What the terminal shows now.
    bool shown_valid = false;
    machine::DisplayedPicture shown{};
    SixelFrame sixel_frame{};
    BlockScreen blocks{};
    HostClock::time_point last_sent{};
    bool held_back = false;  // a picture waits for its interval to pass
    bool held_back_full = false;
};

PictureState pictures;

// A terminal that takes no more bytes loses the rest of the picture, and nothing else.
void write_all(std::string_view text) {
    machine::write_fully(pictures.output_fd, text.data(), text.size());
}

// The numbers of a CSI answer between its introducer and its final byte.
std::vector<int> answer_numbers(std::string_view parameters) {
    std::vector<int> numbers{0};
    for (char c : parameters) {
        if (c >= '0' && c <= '9') {
            numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 1 << 20);
        } else if (c == ';') {
            numbers.push_back(0);
        }
    }
    return numbers;
}

// Takes one answer: "ESC [ ? 1 ; ... c" (attributes), "ESC [ ? 1 ; 0 ; N S" (colour registers),
// "ESC [ ? 2 ; 0 ; W ; H S" (largest sixel image), "ESC [ 6 ; H ; W t" (cell size).
void take_answer(std::string_view parameters, char final_byte, TerminalAnswers& answers) {
    bool private_answer = !parameters.empty() && parameters.front() == '?';
    std::vector<int> numbers = answer_numbers(parameters);
    if (final_byte == 'c' && private_answer) {
        answers.sixels =
            std::find(numbers.begin() + 1, numbers.end(), sixel_attribute) != numbers.end();
    } else if (final_byte == 'S' && private_answer && numbers.size() >= 3 && numbers[1] == 0) {
        if (numbers[0] == 1 && numbers[2] > 0) answers.colour_registers = numbers[2];
        if (numbers[0] == 2 && numbers.size() >= 4) {
            answers.max_sixel_width = numbers[2];
            answers.max_sixel_height = numbers[3];
        }
    } else if (final_byte == 't' && !private_answer && numbers.size() >= 3 && numbers[0] == 6) {
        answers.cell_height = numbers[1];
        answers.cell_width = numbers[2];
    }
}

// Asks the terminal what it draws and reads the answers up to the device attributes, the
// last one. Keys typed meanwhile go back to curses in their order.
TerminalAnswers ask_terminal() {
    TerminalAnswers answers;
    write_all("\x1b[?1;1;0S\x1b[?2;1;0S\x1b[16t\x1b[c");
    std::string typed;
    std::string pending;  // an answer begun
    auto deadline = HostClock::now() + std::chrono::milliseconds(answer_timeout_ms);
    bool done = false;
    while (!done) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - HostClock::now());
        if (left.count() <= 0) break;
        pollfd ready{pictures.input_fd, POLLIN, 0};
        int polled = poll(&ready, 1, int(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) break;
        char buffer[256];
        ssize_t got = read(pictures.input_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t i = 0; i < got && !done; ++i) {
            char c = buffer[i];
            if (pending.empty()) {
                if (c == '\x1b') {
                    pending = c;
                } else {
                    typed += c;
                }
                continue;
            }
            pending += c;
            if (pending.size() == 2 && c != '[') {
                typed += pending;
                pending.clear();
            } else if (pending.size() > 2 && c >= 0x40 && c <= 0x7E) {
                take_answer(std::string_view(pending).substr(2, pending.size() - 3), c, answers);
                done = c == 'c';
                pending.clear();
            } else if (pending.size() > 64) {
                pending.clear();
            }
        }
    }
    typed += pending;
    for (auto c = typed.rbegin(); c != typed.rend(); ++c)
        ungetch(static_cast<unsigned char>(*c));
    return answers;
}

TerminalColours terminal_colours() {
    const char* colour_term = std::getenv("COLORTERM");
    if (colour_term != nullptr &&
        (std::strcmp(colour_term, "truecolor") == 0 || std::strcmp(colour_term, "24bit") == 0))
        return TerminalColours::direct;
    if (tigetflag("RGB") > 0 || COLORS >= 0x1000000) return TerminalColours::direct;
    if (COLORS >= 256) return TerminalColours::palette256;
    if (COLORS >= 16) return TerminalColours::sixteen;
    return TerminalColours::eight;
}

void decide_form() {
    pictures.asked = true;
    if (pictures.graphics != TerminalGraphics::blocks) pictures.answers = ask_terminal();
    pictures.sixels = pictures.graphics == TerminalGraphics::sixel ||
                      (pictures.graphics == TerminalGraphics::ask && pictures.answers.sixels);
    pictures.colours = terminal_colours();
    // A terminal that wraps at once would scroll when its bottom-right cell is written.
    pictures.last_cell_writable = tigetflag("xenl") > 0;
}

// The size of a cell in pixels: as the terminal's size tells it, or as it answered.
void cell_size(int& width, int& height) {
    winsize size{};
    if (ioctl(pictures.output_fd, TIOCGWINSZ, &size) == 0 && size.ws_xpixel > 0 &&
        size.ws_ypixel > 0 && size.ws_col > 0 && size.ws_row > 0) {
        width = size.ws_xpixel / size.ws_col;
        height = size.ws_ypixel / size.ws_row;
    } else if (pictures.answers.cell_width > 0 && pictures.answers.cell_height > 0) {
        width = pictures.answers.cell_width;
        height = pictures.answers.cell_height;
    } else {
        width = default_cell_width;
        height = default_cell_height;
    }
}

// The picture as one sixel image, as large as fits at 4:3 above the bottom row (an image that
// reached into it would scroll the screen), centred in the border colour.
std::string sixel_text(const machine::DisplayedPicture& shown, bool full) {
    int cell_width = 0, cell_height = 0;
    cell_size(cell_width, cell_height);
    int area_width = COLS * cell_width;
    // A band of six rows may reach below the image's height.
    int above_bottom_row = std::max(1, LINES - 1) * cell_height;
    int area_height = std::max(6, above_bottom_row - 5);
    if (pictures.answers.max_sixel_width > 0)
        area_width = std::min(area_width, pictures.answers.max_sixel_width);
    if (pictures.answers.max_sixel_height > 0)
        area_height = std::min(area_height, pictures.answers.max_sixel_height);
    Placement placement = fit_picture(area_width, area_height, shown.width_px, shown.height_px);
    SixelFrame frame;
    frame.column = std::clamp((COLS * cell_width - placement.width) / 2 / cell_width, 0, COLS - 1);
    frame.row = std::max(0, (above_bottom_row - placement.height) / 2 / cell_height);
    frame.width = placement.width;
    frame.height = placement.height;
    frame.border = rgb_value(shown.border);
    std::string out;
    if (full || !(frame == pictures.sixel_frame)) {
        out += "\x1b[0m" + background_sequence(frame.border, pictures.colours) + "\x1b[2J";
        pictures.sixel_frame = frame;
    }
    out += "\x1b[" + std::to_string(frame.row + 1) + ";" + std::to_string(frame.column + 1) + "H";
    out += sixel_image(scaled_picture(shown, placement.width, placement.height),
                       pictures.answers.colour_registers);
    out += "\x1b[0m";
    return out;
}

std::string block_text(const machine::DisplayedPicture& shown, bool full) {
    int cell_width = 0, cell_height = 0;
    cell_size(cell_width, cell_height);
    if (full) pictures.blocks = BlockScreen{};
    BlockScreen wanted =
        block_screen(shown, COLS, LINES, cell_width, cell_height, pictures.colours);
    return block_update(wanted, pictures.blocks, pictures.colours, pictures.last_cell_writable);
}

}  // namespace

void setup_pictures(int input_fd, int output_fd, TerminalGraphics graphics) {
    pictures = PictureState{};
    pictures.input_fd = input_fd;
    pictures.output_fd = output_fd;
    pictures.graphics = graphics;
}

void render_picture(bool full) {
    if (!pictures.asked) decide_form();
    machine::DisplayedPicture& shown = pictures.current;
    if (!machine::read_displayed_picture(shown)) return;
    full = full || pictures.held_back_full || !pictures.shown_valid;
    if (!full && !pictures.held_back && shown == pictures.shown) return;
    if (HostClock::now() - pictures.last_sent < picture_interval) {
        pictures.held_back = true;
        pictures.held_back_full = full;
        return;
    }
    write_all(pictures.sixels ? sixel_text(shown, full) : block_text(shown, full));
    // The two swap their buffers: neither allocates while the mode stays.
    std::swap(pictures.shown, pictures.current);
    pictures.shown_valid = true;
    pictures.last_sent = HostClock::now();
    pictures.held_back = false;
    pictures.held_back_full = false;
}

int picture_due_ms() {
    if (!pictures.held_back) return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        pictures.last_sent + picture_interval - HostClock::now());
    return int(std::max<long>(0, left.count()));
}

void forget_picture() {
    pictures.shown_valid = false;
    pictures.held_back = false;
    pictures.held_back_full = false;
    pictures.sixel_frame = SixelFrame{};
    pictures.blocks = BlockScreen{};
}

}  // namespace host::terminal
