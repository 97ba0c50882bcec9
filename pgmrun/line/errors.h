// Error reporting, the label prompt, the keyboard routines and the end of the run.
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

// Near offset of a 256-byte translation table in the data segment, 0 for none (made by N:).
extern uint16_t key_translation;

uint8_t get_key();            // 1..255: the character, or scan code + 128 for keys without one
uint8_t get_key_no_cursor();  // as get_key, with cursor_type 0 during the wait
bool keyboard_poll();         // DOS key check (Ctrl-C ends the run here)
void flush_keys();
void unget_key();
[[noreturn]] void stop_program();

}  // namespace pgmrun
