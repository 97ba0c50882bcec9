// The flood fill: the area of one colour around the pen, painted column by column in vertical
// spans. The fill's recursion, one call per separated span, runs on a work stack of its own, so
// its depth is bounded by the area and not by the process stack; it paints the same dots in the
// same order as the recursion would.
#include <vector>

#include "pgmrun/screen/drawing.h"
#include "pgmrun/screen/pen.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

namespace {

// One call of the span fill: column x, heading along `direction` (-1 left, +1 right).
struct FillCall {
    int16_t x = 0;
    int16_t direction = -1;
    int16_t previous_top = 0, previous_bottom = 0;  // span of the column before, rows inclusive
    int16_t top = 0, bottom = 0;                    // span of this column
    int16_t next_row = 0;                           // the row the current check goes on at
    bool looking_back = false;  // this column's rows are checked; now the column behind
};

struct Fill {
    int16_t colour = 0;
    // A painted dot that still reads as the colour being replaced: the colour is one the mode
    // cannot show (5 in a 4-colour mode reads back as 1). The fill would never end; it stops.
    bool unchanged = false;
};

// The calls waiting to go on, innermost last. Kept from fill to fill, so that a fill allocates
// only when it goes deeper than any before.
std::vector<FillCall> calls;

bool on_screen(int x, int y) {
    return x >= 0 && x < screen.pixel_width && y >= 0 && y < screen.pixel_height;
}

bool has_target(int16_t x, int16_t y) {
    return read_dot(x, y) == pen.fill_target;
}

void paint(Fill& fill, int16_t x, int16_t y, bool first) {
    plot_dot(x, y, fill.colour, 1, 0);
    if (first && has_target(x, y)) fill.unchanged = true;
}

// The span of column x through row y, which holds the target colour: down from y, then up from
// the row above it. The first dot painted shows whether the colour changes anything.
void paint_span(Fill& fill, FillCall& call, int16_t y) {
    const int16_t x = call.x;
    call.top = call.bottom = y;
    paint(fill, x, y, true);
    for (int16_t row = int16_t(y + 1); row < screen.pixel_height && has_target(x, row); ++row) {
        paint(fill, x, row, false);
        call.bottom = row;
    }
    for (int16_t row = int16_t(y - 1); row >= 0 && has_target(x, row); --row) {
        paint(fill, x, row, false);
        call.top = row;
    }
}

void enter(Fill& fill, int16_t x, int16_t y, int16_t direction) {
    FillCall& call = calls.emplace_back();
    call.x = x;
    call.direction = direction;
    call.previous_top = call.previous_bottom = y;
    paint_span(fill, call, y);
    call.next_row = call.previous_top;
}

// The rows of the span before that this column did not reach start calls of their own in the
// same direction; then the rows of this span that reach past the column behind start calls
// going back. Returns false when the call has no more rows to check.
bool check_next_row(Fill& fill, FillCall& call) {
    if (!call.looking_back) {
        if (call.next_row <= call.previous_bottom) {
            int16_t row = call.next_row++;
            if (has_target(call.x, row)) enter(fill, call.x, row, call.direction);
            return true;
        }
        call.looking_back = true;
        call.next_row = call.top;
    }
    // Behind the first column of a fill that starts at the screen's edge lies no column.
    const int16_t behind = int16_t(call.x - call.direction);
    if (behind < 0 || behind >= screen.pixel_width) return false;
    if (call.next_row > call.bottom) return false;
    int16_t row = call.next_row++;
    if (has_target(behind, row)) enter(fill, behind, row, int16_t(-call.direction));
    return true;
}

// The next column along the call's direction, through the first dot of the target colour found
// from the bottom of this span upwards; false when there is none.
bool step_to_next_column(Fill& fill, FillCall& call) {
    const int16_t x = int16_t(call.x + call.direction);
    if (x < 0 || x >= screen.pixel_width) return false;
    for (int16_t row = call.bottom; row >= call.top; --row) {
        if (!has_target(x, row)) continue;
        call.x = x;
        call.previous_top = call.top;
        call.previous_bottom = call.bottom;
        paint_span(fill, call, row);
        call.next_row = call.previous_top;
        call.looking_back = false;
        return true;
    }
    return false;
}

}  // namespace

// Only an area on the screen is filled: a pen beside or below it has no area around it.
void flood_fill(int16_t colour) {
    if (!on_screen(pen.pen_x, pen.pen_y)) return;
    pen.fill_target = read_dot(pen.pen_x, pen.pen_y);
    if (colour == pen.fill_target) return;
    Fill fill{colour, false};
    enter(fill, pen.pen_x, pen.pen_y, -1);
    while (!calls.empty() && !fill.unchanged) {
        FillCall& call = calls.back();
        if (check_next_row(fill, call)) continue;
        if (!step_to_next_column(fill, call)) calls.pop_back();
    }
    calls.clear();
}

}  // namespace pgmrun
