// The stack of U: frames, kept in the data segment.
#include "pgmrun/line/labels.h"
#include "pgmrun/pc/data_segment.h"

namespace pgmrun {

uint16_t use_depth = 0;

namespace {

constexpr uint16_t frame_bytes = 14;

// Word order of a frame in memory.
enum FrameWord : uint16_t {
    frame_segment,
    frame_return_offset,
    frame_program_length,
    frame_cache_base,
    frame_scan_limit,
    frame_last_accept_line,
    frame_last_problem_line,
};

uint16_t frame_word(uint16_t index, FrameWord word) {
    return near_word(uint16_t(layout::use_stack + index * frame_bytes + word * 2));
}

void set_frame_word(uint16_t index, FrameWord word, uint16_t value) {
    set_near_word(uint16_t(layout::use_stack + index * frame_bytes + word * 2), value);
}

}  // namespace

UseFrame use_frame(uint16_t index) {
    return UseFrame{
        frame_word(index, frame_segment),          frame_word(index, frame_return_offset),
        frame_word(index, frame_program_length),   frame_word(index, frame_cache_base),
        frame_word(index, frame_scan_limit),       frame_word(index, frame_last_accept_line),
        frame_word(index, frame_last_problem_line)};
}

void set_use_frame(uint16_t index, const UseFrame& frame) {
    set_frame_word(index, frame_segment, frame.program_segment);
    set_frame_word(index, frame_return_offset, frame.return_offset);
    set_frame_word(index, frame_program_length, frame.program_length);
    set_frame_word(index, frame_cache_base, frame.cache_base);
    set_frame_word(index, frame_scan_limit, frame.scan_limit);
    set_frame_word(index, frame_last_accept_line, frame.last_accept_line);
    set_frame_word(index, frame_last_problem_line, frame.last_problem_line);
}

// Outside every subroutine there is no return position; 0 (the top of the program) stands in.
uint16_t innermost_return_offset() {
    return use_depth == 0 ? 0 : frame_word(uint16_t(use_depth - 1), frame_return_offset);
}

}  // namespace pgmrun
