// pgmrun --trace FILE: each line whose statement runs, written to FILE as it runs.
#pragma once

#include <cstdio>
#include <string>

namespace pgmrun {

// Null unless --trace named a file; the statement loop asks nothing more of a run without one.
extern std::FILE* trace_file;

// Opens the trace; false with the reason when the file cannot be written.
bool open_trace(const std::string& path, std::string& reason);

// Around each line fetched: before its head is read, the program, the line's offset and number
// and its text as written are taken; when its statement is about to run, they are written (once,
// an X: and the statement of its string being one); after the line, what changed since the line
// before it in the trace, of the condition flags and the specials.
void trace_line_read();
void trace_statement_runs();
void trace_line_done();

}  // namespace pgmrun
