// Dots gathered as runs along rows, reduced to the cells of video memory they change.
#include "pgmrun/screen/dot_cells.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "machine/bios/video_modes.h"
#include "machine/hardware/graphics_memory_layout.h"
#include "machine/hardware/planar_memory.h"
#include "pgmrun/screen/drawing.h"

namespace pgmrun {

namespace {

constexpr uint32_t coordinate_range = 0x10000;
constexpr uint8_t exclusive_or_bit = 0x80;
constexpr uint32_t word_bits = 64;

struct DotRun {
    uint32_t row_cell = 0;  // cell of (0, y)
    uint16_t x = 0;
    uint16_t y = 0;
    uint32_t length = 0;  // at most up to x = 65535: a run never wraps its coordinate
};

// The runs of one drawing, and one bit a cell of the mode's video memory.
struct DotRunState {
    uint8_t value = 0;
    bool toggles = false;  // exclusive-or: a cell written twice is as it was
    uint32_t cell_count = 0;
    std::vector<DotRun> runs;
    std::vector<uint64_t> marked;
};

DotRunState state;

uint32_t cga_dots_per_byte(const machine::VideoModeInfo& info) {
    return info.pixel_width == 640 ? 8 : 4;
}

uint32_t cell_count(const machine::VideoModeInfo& info) {
    switch (info.kind) {
        case machine::ModeKind::cga_graphics:
            return (machine::cga_offset_mask + 1u) * cga_dots_per_byte(info);
        case machine::ModeKind::planar:
            return machine::plane_bytes * 8;
        case machine::ModeKind::linear_256:
            return coordinate_range;
        case machine::ModeKind::text:
            break;
    }
    return 0;
}

// The cell of (0, y) on the drawing page 0, as the BIOS works out a dot's address.
uint32_t row_cell(const machine::VideoModeInfo& info, uint16_t y) {
    switch (info.kind) {
        case machine::ModeKind::cga_graphics:
            return machine::cga_row_offset(y) * cga_dots_per_byte(info);
        case machine::ModeKind::planar:
            return 8u * uint16_t(y * (info.pixel_width >> 3));
        case machine::ModeKind::linear_256:
            return uint16_t(y * machine::linear_256_row_bytes);
        case machine::ModeKind::text:
            break;
    }
    return 0;
}

// Calls `each(from, to)` for the cells [from, to) of the run, which may wrap round the cells.
template <typename Each>
void for_cell_ranges(const DotRun& run, Each each) {
    const uint32_t first = (run.row_cell + run.x) % state.cell_count;
    const uint32_t first_part = std::min(run.length, state.cell_count - first);
    each(first, first + first_part);
    if (first_part < run.length) each(0u, run.length - first_part);
}

// Calls `each(word, bits, first_cell)` for the words of the marks that hold the cells
// [from, to), `bits` the marks of those cells in the word and `first_cell` the word's bit 0.
template <typename Each>
void for_mark_words(uint32_t from, uint32_t to, Each each) {
    while (from < to) {
        const uint32_t bit = from % word_bits;
        const uint32_t count = std::min(to - from, word_bits - bit);
        const uint64_t ones = count == word_bits ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
        each(state.marked[from / word_bits], ones << bit, from - bit);
        from += count;
    }
}

// Flips (exclusive-or) or sets the marks of [from, to).
void mark_range(uint32_t from, uint32_t to) {
    for_mark_words(from, to, [](uint64_t& word, uint64_t bits, uint32_t) {
        word = state.toggles ? word ^ bits : word | bits;
    });
}

// Writes each marked cell of [from, to) from the run's dot on it and clears its mark.
void draw_marked(const DotRun& run, uint32_t from, uint32_t to) {
    const uint32_t first = (run.row_cell + run.x) % state.cell_count;
    for_mark_words(from, to, [&](uint64_t& word, uint64_t bits, uint32_t first_cell) {
        for (uint64_t found = word & bits; found != 0; found &= found - 1) {
            const uint32_t cell = first_cell + uint32_t(std::countr_zero(found));
            const uint32_t along = (cell + state.cell_count - first) % state.cell_count;
            plot_dot(int16_t(run.x + along), int16_t(run.y), state.value, 1, 0);
        }
        word &= ~bits;
    });
}

}  // namespace

bool dot_writes_toggle(uint8_t value) {
    return (value & exclusive_or_bit) != 0 &&
           machine::current_mode_info().kind != machine::ModeKind::linear_256;
}

void start_dot_runs(uint8_t value) {
    state.value = value;
    state.toggles = dot_writes_toggle(value);
    state.cell_count = cell_count(machine::current_mode_info());
    state.runs.clear();
    state.marked.assign((state.cell_count + word_bits - 1) / word_bits, 0);
}

void add_dot_run(uint16_t x, uint16_t y, uint32_t length) {
    if (state.cell_count == 0) return;
    const uint32_t row = row_cell(machine::current_mode_info(), y);
    while (length > 0) {
        const uint32_t part = std::min(length, coordinate_range - x);
        state.runs.push_back({row, x, y, part});
        length -= part;
        x = 0;
    }
}

void draw_dot_runs() {
    // Runs that start on the same cell with the same dots cover the same cells: one of them
    // stands for all.
    auto same_cells = [](const DotRun& a, const DotRun& b) {
        return a.row_cell == b.row_cell && a.x == b.x && a.length == b.length;
    };
    std::sort(state.runs.begin(), state.runs.end(), [](const DotRun& a, const DotRun& b) {
        if (a.row_cell != b.row_cell) return a.row_cell < b.row_cell;
        if (a.x != b.x) return a.x < b.x;
        return a.length < b.length;
    });
    size_t kept = 0;
    for (size_t i = 0; i < state.runs.size();) {
        const DotRun run = state.runs[i];
        size_t times = 0;
        for (; i < state.runs.size() && same_cells(state.runs[i], run); ++i)
            ++times;
        if (state.toggles ? times % 2 == 1 : times > 0) state.runs[kept++] = run;
    }
    state.runs.resize(kept);
    for (const DotRun& run : state.runs)
        for_cell_ranges(run, mark_range);
    for (const DotRun& run : state.runs)
        for_cell_ranges(run, [&](uint32_t from, uint32_t to) { draw_marked(run, from, to); });
    state.runs.clear();
}

}  // namespace pgmrun
