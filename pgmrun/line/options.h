// The settings of P: that other statements read.
#pragma once

#include <cstdint>

namespace pgmrun {

// The answer timeout that P: gives for no limit (and the default): about 15 hours, which A: takes
// as no deadline at all.
constexpr uint32_t no_answer_timeout = 1000000;

struct ProgramOptions {
    uint16_t answer_max = 80;
    bool esc_to_sysx = false;    // e
    bool fkeys_to_sysx = false;  // f
    bool goto_answers = false;   // g
    bool ignore_errors = false;  // i
    bool lower_answers = false;  // l
    bool printer_echo = false;   // p
    bool strip_spaces = false;   // s
    bool upper_answers = false;  // u
    uint32_t answer_timeout =
        no_answer_timeout;  // ticks; record_file_name lives in the data segment
};

extern ProgramOptions options;

}  // namespace pgmrun
