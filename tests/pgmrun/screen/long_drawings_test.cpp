// Drawings with very large arguments take shortcuts: a bar far larger than the screen, a forward
// move with the pen up or with large step factors, an arc drawn with the pen up. Each case is drawn
// by G: and again by the plain dot-by-dot walk written out here, and both must leave the same video
// memory, BIOS data area, planes and pen. The sizes keep the walk short, yet large enough that the
// bars fold onto video memory they have drawn already: wider than many rows' worth of memory, or
// taller than the rows after which the rows' addresses repeat (1024 in mode 19, 2048 in CGA, 4096
// and 8192 in the planar modes).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "machine/bios/host_link.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/planar_memory.h"
#include "pgmrun/line/options.h"
#include "pgmrun/screen/drawing.h"
#include "pgmrun/screen/pen.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/statements/handlers.h"
#include "tests/pgmrun/started_interpreter.h"

namespace pgmrun {
namespace {

// The dot-by-dot ways, one sub-step and one dot at a time.
void walk_forward(int16_t units) {
    plot_pen();
    const int16_t step_x = sine_deg(pen.heading);
    const int16_t step_y = int16_t(-sine_deg(pen.heading + 90));
    int16_t plotted_x = pen.pen_x;
    int16_t plotted_y = pen.pen_y;
    for (int16_t unit = 0; unit < units; ++unit) {
        for (int pass_x = pen.x_steps, pass_y = pen.y_steps; pass_x > 0 || pass_y > 0;
             --pass_x, --pass_y) {
            if (pass_x > 0) sub_step(pen.pen_x, pen.pen_frac_x, step_x, screen.pixel_width);
            if (pass_y > 0) sub_step(pen.pen_y, pen.pen_frac_y, step_y, screen.pixel_height);
            if (pen.pen_x == plotted_x && pen.pen_y == plotted_y) continue;
            plot_pen();
            plotted_x = pen.pen_x;
            plotted_y = pen.pen_y;
        }
    }
}

void walk_bar(int16_t width, int16_t height) {
    const int16_t columns = std::max<int16_t>(width, 0);
    const int16_t rows = std::max<int16_t>(height, 0);
    for (int16_t column = 0; column < columns; ++column) {
        for (int16_t row = 0; row < rows; ++row)
            plot_dot(pen.pen_x, int16_t(pen.pen_y + row), pen.pen_colour, 1, screen.xor_mode);
        pen.pen_x = int16_t(pen.pen_x + 1);
    }
    pen.pen_y = int16_t(pen.pen_y + rows);
}

void walk_arc(int16_t radius, int16_t degrees) {
    const PenState centre = pen;
    pen.pen_size = 0;
    walk_forward(radius);
    pen.pen_size = centre.pen_size;
    turn(90);
    const int16_t chord = int16_t(radius * 157 / 1000);
    const int16_t half_chord = int16_t(chord - (chord >> 1));
    const int whole_chords = degrees / 9;
    const int rest = degrees % 9;
    walk_forward(half_chord);
    for (int i = 1; i < whole_chords; ++i) {
        turn(9);
        walk_forward(chord);
    }
    turn(9);
    walk_forward(half_chord);
    turn(rest);
    walk_forward(int16_t(int16_t(rest * chord) / 9));
    turn(270);
    pen.pen_x = centre.pen_x;
    pen.pen_y = centre.pen_y;
    pen.pen_frac_x = centre.pen_frac_x;
    pen.pen_frac_y = centre.pen_frac_y;
}

constexpr uint32_t bios_data_start = 0x400, bios_data_end = 0x500;
constexpr uint32_t video_start = 0xA0000, video_end = 0xC0000;

struct Outcome {
    std::vector<uint8_t> memory;
    std::vector<uint8_t> planes;
    std::tuple<int, int, int, int, int> pen_state;
    bool operator==(const Outcome&) const = default;
};

struct LongDrawing {
    const char* name;
    int mode;
    const char* before;  // G: commands that set the scene
    char letter;         // the command drawn both ways
    int first, second;
};

void run_graphics(const std::string& operand) {
    put_statement("G:", operand);
    graphics_statement(statement_at_scan());
}

Outcome draw(const LongDrawing& c, bool by_walking) {
    Outcome outcome;
    start_interpreter(virtual_clock());
    options.ignore_errors = true;
    put_statement("TS:", "m" + std::to_string(c.mode));
    screen_commands(statement_at_scan({.s_flag = true}));
    run_graphics(c.before);
    if (by_walking) {
        if (c.letter == 'b') walk_bar(int16_t(c.first), int16_t(c.second));
        if (c.letter == 'f') walk_forward(int16_t(c.first));
        if (c.letter == 'a') walk_arc(int16_t(c.first), int16_t(c.second));
        normalise_heading();
    } else {
        run_graphics(std::string(1, c.letter) + std::to_string(c.first) + "," +
                     std::to_string(c.second));
    }
    // The BIOS data area and video memory; below them the interpreter keeps its own workings.
    const auto& bytes = machine::memory().bytes;
    outcome.memory.assign(bytes.begin() + bios_data_start, bytes.begin() + bios_data_end);
    outcome.memory.insert(outcome.memory.end(), bytes.begin() + video_start,
                          bytes.begin() + video_end);
    for (const auto& plane : machine::planar_memory().planes)
        outcome.planes.insert(outcome.planes.end(), plane.begin(), plane.end());
    outcome.pen_state = {pen.pen_x, pen.pen_y, pen.pen_frac_x, pen.pen_frac_y, pen.heading};
    return outcome;
}

// Where two outcomes first differ, for the failure message.
std::string first_difference(const Outcome& a, const Outcome& b) {
    auto at = [](const std::vector<uint8_t>& x, const std::vector<uint8_t>& y) {
        return std::mismatch(x.begin(), x.end(), y.begin()).first - x.begin();
    };
    if (a.memory != b.memory) return "memory at " + std::to_string(at(a.memory, b.memory));
    if (a.planes != b.planes) return "planes at " + std::to_string(at(a.planes, b.planes));
    return "pen";
}

TEST(LongDrawings, TakeTheirShortcutsToWhatTheDotByDotWayLeaves) {
    const LongDrawing cases[] = {
        // Bars far larger than the screen, in every family of graphics modes.
        {"cga 320", 4, "", 'b', 3000, 2500},
        {"cga 320 second palette, exclusive-or", 5, "c1;b9,9;o1", 'b', 2100, 2100},
        {"cga 640 from just outside the corner", 6, "g-1,-1", 'b', 32767, 300},
        {"cga 640 exclusive-or, tall", 6, "c1;b40,40;o1", 'b', 300, 32767},
        {"ega 320, tall", 13, "c12", 'b', 40, 9000},
        {"ega 320 exclusive-or over a drawing", 13, "c5;b50,50;g100,100;o1;c9", 'b', 32767, 200},
        {"ega 320 exclusive-or, taller than the rows repeat", 13, "o1;c9", 'b', 30, 17000},
        {"ega 640 x 350 from the far corner", 16, "g639,349;c14", 'b', 2000, 4200},
        {"vga 640 x 480 from the coordinates' start", 18, "g-32768,-32768;c7", 'b', 32767, 250},
        {"vga two colours, exclusive-or", 17, "c1;b30,30;o1", 'b', 700, 9000},
        {"256 colours", 19, "c200", 'b', 32767, 200},
        {"256 colours ignore exclusive-or", 19, "c77;b20,20;o1", 'b', 1500, 2100},
        // Sizes and places just past the shortcut's threshold and around every edge.
        {"just past the threshold", 13, "g10,10;o1", 'b', 257, 256},
        {"from the left and top, one outside", 18, "g-1,-1;c2", 'b', 642, 482},
        {"from the right and bottom edge", 13, "g319,199;c3", 'b', 300, 300},
        {"one past the right and bottom edge", 13, "g320,200;c3", 'b', 300, 300},
        {"across the coordinates' end", 19, "g32767,32767;c9", 'b', 400, 400},
        {"negative width moves the pen only down", 13, "", 'b', -5, 32767},
        {"negative height moves the pen only right", 13, "", 'b', 32767, -5},
        {"a colour whose high bit combines", 13, "c5;b40,40;c131", 'b', 2000, 2000},
        {"a colour beyond the mode's", 4, "c300", 'b', 2500, 2500},
        {"twice by exclusive-or", 6, "o1;b2049,2049", 'b', 2049, 2049},
        // Forward moves with the pen up: only where the pen ends counts.
        {"pen up with a large x factor", 13, "c3,0;x3000", 'f', 3000, 0},
        {"pen up with both factors", 18, "c3,0;h37;x300;y200", 'f', 32767, 0},
        {"pen up, y factor negative", 6, "c3,0;h200;x300;y-5", 'f', 32767, 0},
        {"pen up from off the screen", 19, "c3,0;g-100,-100;h135;x50", 'f', 32767, 0},
        {"pen up from far past the screen", 16, "c3,0;g5000,5000;h315;x9", 'f', 32767, 0},
        {"pen up by a size whose low byte is 0", 4, "c3,256;h91;x99", 'f', 32767, 0},
        {"pen up, negative units", 13, "c3,0;x99", 'f', -5, 0},
        // Forward moves with the pen down take the passes between two crossings together.
        {"x factor, heading up", 13, "x3000", 'f', 3000, 0},
        {"x factor across the screen", 6, "h90;x3000", 'f', 1000, 0},
        {"both factors, slanted", 18, "h37;x300;y200", 'f', 2000, 0},
        {"y factor larger, exclusive-or", 4, "o1;h200;x3;y900", 'f', 3000, 0},
        {"negative y factor, 3 x 3 squares", 16, "c14,3;h300;x700;y-5", 'f', 3000, 0},
        {"2 x 2 squares by exclusive-or from off the screen", 13, "c9,2;o1;g-100,-100;h135;x50",
         'f', 3000, 0},
        {"from far past the screen", 19, "c40;g5000,5000;h315;x9", 'f', 32767, 0},
        {"a slow crawl", 17, "c1;h1;x2000;y2000", 'f', 200, 0},
        {"equal factors, both axes crossing often", 13, "o1;h37;x300;y300", 'f', 2000, 0},
        {"one axis crawls, the other crosses often", 4, "o1;h181;x400;y400", 'f', 2000, 0},
        {"no factors", 13, "x0;y-1", 'f', 32767, 0},
        // ... and the rounds of the screen along one axis while the other stays.
        {"a round along a row, 3 x 3 by exclusive-or", 13, "c9,3;o1;h90;x2000", 'f', 300, 0},
        {"two rounds by exclusive-or", 13, "o1;h90;x2600", 'f', 200, 0},
        {"rounds down a column, 2 x 2 by exclusive-or", 18, "c5,2;o1;h180;y2000", 'f', 300, 0},
        {"rounds while the other axis moves in its pixel", 19, "c3;h90;x5000;y5000", 'f', 200, 0},
        {"rounds from off the screen", 6, "g-5,50;h270;x3000", 'f', 300, 0},
        {"rounds up the screen, the x factor smaller", 16, "c3,3;h0;x700;y3000", 'f', 300, 0},
        // Arcs: with the pen up nothing is drawn; with the pen down every chord is.
        {"arc with the pen up", 13, "c3,0;h10;x20", 'a', 32767, 32767},
        {"arc with the pen down", 13, "h10", 'a', 2000, 720},
        {"arc by exclusive-or with a size", 18, "c9,3;o1", 'a', 900, 500},
    };
    for (const LongDrawing& c : cases) {
        const Outcome shortcut = draw(c, false);
        const Outcome walked = draw(c, true);
        EXPECT_TRUE(shortcut == walked) << c.name << ": " << first_difference(shortcut, walked);
    }
}

// Fills of the whole screen, each a step that takes a while: the front-end is shown the screen as
// they go, not only after 256 of them.
int presented = 0;

TEST(LongDrawings, PresentTheScreenAsTheyGo) {
    start_interpreter(virtual_clock());
    machine::host_link().present = [] { ++presented; };
    presented = 0;
    put_statement("TS:", "m18");
    screen_commands(statement_at_scan({.s_flag = true}));
    run_graphics("g320,240;*20(p3;p5)");
    EXPECT_GE(presented, 2);
    machine::host_link() = machine::HostLink{};
}

}  // namespace
}  // namespace pgmrun
