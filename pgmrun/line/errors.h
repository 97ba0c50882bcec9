// Error reporting, the label prompt and the end of the run.
#pragma once

#include <cstdint>

namespace pgmrun {

// The 17-character messages (blank-padded), in table order.
namespace message {
constexpr const char* vspace = "vspace error     ";
constexpr const char* rspace = "rspace error     ";
constexpr const char* expression = "expression error ";
constexpr const char* parenthesis = "parenthesis error";
constexpr const char* subscript = "subscript error  ";
constexpr const char* quote = "quote error      ";
constexpr const char* sspace = "sspace error     ";
constexpr const char* syntax = "syntax error     ";
constexpr const char* label = "label error      ";
constexpr const char* uspace = "uspace error     ";
constexpr const char* mspace = "mspace error     ";
constexpr const char* file = "file error       ";
constexpr const char* variable = "variable error   ";
constexpr const char* xspace = "xspace error     ";
constexpr const char* op_code = "op code error    ";
constexpr const char* lspace = "lspace error     ";
constexpr const char* link = "link error       ";
constexpr const char* program_too_long = "program too long ";
constexpr const char* font = "font error       ";
constexpr const char* open = "open error       ";
constexpr const char* mode = "mode error       ";
constexpr const char* sprite = "sprite error     ";
constexpr const char* conflict = "conflict error   ";
}  // namespace message

void report_error(const char* message);
// The message of the latest report_error call, also when nothing was shown; null before any.
extern const char* last_error_message;
void label_not_found();

// Shows a report on the screen and asks whether to stop or go on: a line end, the heading, a
// line end, the program line and a line end when there is one (null: none), then the question.
// Text output lies above this layer and installs it at start-up; until then nothing is shown.
using ErrorPrompt = void (*)(const char* heading, const char* program_line);
void set_error_prompt(ErrorPrompt prompt);

[[noreturn]] void stop_program();

}  // namespace pgmrun
