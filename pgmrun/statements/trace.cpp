// The trace of a run: each line that runs and what it changed, written as the run goes.
#include "pgmrun/statements/trace.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "machine/bios/cp437_text.h"
#include "machine/hardware/memory.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/values/author_text.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

std::FILE* trace_file = nullptr;

namespace {

// What a trace line reports when it changed: the condition flags and the specials.
struct Specials {
    bool match = false;
    bool condition = false;
    bool error = false;
    float attempts = 0;      // %a
    std::string answer;      // %b
    MatchResult matched{};   // %m, %l, %n
    int16_t length = 0;      // %len
    uint16_t return_to = 0;  // %e
};

Specials current_specials() {
    Specials s;
    s.match = conditions.match_flag;
    s.condition = conditions.condition_flag;
    s.error = conditions.error_flag;
    s.attempts = attempt_count();
    const char* answer = reinterpret_cast<const char*>(near_ptr(layout::answer_buffer));
    s.answer.assign(answer, strnlen(answer, layout::answer_buffer_size));
    s.matched = match_result;
    s.length = last_length;
    s.return_to = innermost_return_offset();
    return s;
}

// Where the lines of the program in a segment end, as an editor counts them. Made again when
// another program is there.
struct LineEnds {
    uint16_t segment = 0;
    uint16_t length = 0;
    std::string program;
    std::vector<uint16_t> offsets;
};

struct TraceState {
    bool started = false;
    Specials reported;
    // One for each segment that held a program: a subroutine file and its caller take turns.
    std::vector<LineEnds> line_ends;
    std::string line;      // the trace line of the line fetched
    bool written = false;  // for the line fetched
};

TraceState trace;

uint32_t line_number(uint16_t segment, uint16_t offset) {
    auto kept = std::find_if(trace.line_ends.begin(), trace.line_ends.end(),
                             [&](const LineEnds& e) { return e.segment == segment; });
    LineEnds& ends = kept != trace.line_ends.end() ? *kept : trace.line_ends.emplace_back();
    const std::string& name = program_name(segment);
    if (ends.segment != segment || ends.length != program.program_length || ends.program != name) {
        ends = LineEnds{segment, program.program_length, name, {}};
        std::vector<uint8_t> text(program.program_length);
        machine::copy_from_far(text.data(), segment, 0, uint32_t(text.size()));
        const uint8_t line_end = counted_line_end(text.data(), text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == line_end) ends.offsets.push_back(uint16_t(i));
        }
    }
    const auto before = std::lower_bound(ends.offsets.begin(), ends.offsets.end(), offset);
    return uint32_t(before - ends.offsets.begin()) + 1;
}

std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The changes since the last report, each as name=value.
std::string changes(const Specials& was, const Specials& now) {
    std::string out;
    auto add = [&](const char* name, const std::string& value) {
        out += out.empty() ? "    " : " ";
        out += name;
        out += '=';
        out += value;
    };
    if (was.match != now.match) add("match", now.match ? "1" : "0");
    if (was.condition != now.condition) add("condition", now.condition ? "1" : "0");
    if (was.error != now.error) add("error", now.error ? "1" : "0");
    if (was.attempts != now.attempts) add("%a", number_text(now.attempts));
    if (was.answer != now.answer) {
        add("%b", "\"" +
                      machine::cp437_to_utf8(reinterpret_cast<const uint8_t*>(now.answer.data()),
                                             now.answer.size()) +
                      "\"");
    }
    if (was.matched.position != now.matched.position) add("%m", number_text(now.matched.position));
    if (was.matched.length != now.matched.length) add("%l", number_text(now.matched.length));
    if (was.matched.alternative != now.matched.alternative)
        add("%n", number_text(now.matched.alternative));
    if (was.length != now.length) add("%len", number_text(now.length));
    if (was.return_to != now.return_to) add("%e", number_text(now.return_to));
    return out;
}

}  // namespace

bool open_trace(const std::string& path, std::string& reason) {
    trace_file = std::fopen(path.c_str(), "w");
    if (trace_file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    // Each line reaches the file as it is written: a run that goes wrong may end any moment.
    std::setvbuf(trace_file, nullptr, _IOLBF, 0);
    return true;
}

void trace_line_read() {
    if (!trace.started) {
        trace.reported = current_specials();
        trace.started = true;
    }
    const uint16_t segment = program.program_segment;
    const std::string written = author_text(near_ptr(layout::line_buffer));
    const std::string& name = program_name(segment);
    trace.written = false;
    trace.line =
        (name.empty() ? std::string("?") : name) + ":" +
        std::to_string(line_number(segment, program.line_offset)) + " @" +
        std::to_string(program.line_offset) + " " +
        machine::cp437_to_utf8(reinterpret_cast<const uint8_t*>(written.data()), written.size());
}

void trace_statement_runs() {
    if (trace.written) return;
    trace.written = true;
    std::fprintf(trace_file, "%s\n", trace.line.c_str());
}

void trace_line_done() {
    if (!trace.written) return;
    const Specials now = current_specials();
    const std::string changed = changes(trace.reported, now);
    trace.reported = now;
    if (!changed.empty()) std::fprintf(trace_file, "%s\n", changed.c_str());
}

}  // namespace pgmrun
