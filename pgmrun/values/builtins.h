// The built-in functions: recognition of a call, the table of their names and numbers, and the
// functions themselves, each of which pops its arguments and pushes one result.
#pragma once

#include <cstdint>

#include "pgmrun/line/statement.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

// A function pops its arguments and pushes its result; false (reported) when it pushed nothing.
using BuiltinFunction = bool (*)();

// What follows the first argument of a call.
enum class BuiltinArguments : uint8_t {
    one,           // nothing
    two,           // [ ',' ] second (required)
    one_or_two,    // [ ',' second ]: the function number then goes up by one
    one_or_three,  // [ ',' second [ ',' ] third ]: the function number then goes up by one
};

struct BuiltinName {
    char letters[4];  // three lower-case letters and a NUL
    uint8_t number;   // the function number call_builtin runs
    BuiltinArguments arguments;
};

// The 46 names in the order they are tried.
extern const BuiltinName BuiltinNames[46];

// The function whose call starts at `text` (three letters of its name, any case, and a blank or
// '('), null when none does. Inline: the evaluator asks this of every operand.
inline const BuiltinName* builtin_called_at(const uint8_t* text) {
    // The cheap test first: a variable's name is seldom three letters and a '(' or a blank.
    if (text[3] != '(' && text[3] != ' ') return nullptr;
    auto is_lower_letter = [](uint8_t c) { return c >= 'a' && c <= 'z'; };
    const uint8_t a = to_lower(text[0]), b = to_lower(text[1]), c = to_lower(text[2]);
    if (!is_lower_letter(a) || !is_lower_letter(b) || !is_lower_letter(c)) return nullptr;
    for (const BuiltinName& name : BuiltinNames) {
        if (uint8_t(name.letters[0]) == a && uint8_t(name.letters[1]) == b &&
            uint8_t(name.letters[2]) == c) {
            return &name;
        }
    }
    return nullptr;
}
// name { ' ' } '(' arguments ')' at the scan pointer: found after the call was read and its
// result pushed; none, with nothing consumed, when no built-in name stands there; failed after a
// report when the call is malformed or the function fails.
Lookup parse_builtin();
// Runs function `number` on the arguments on the stack; false when it pushed nothing.
bool call_builtin(uint8_t number);

// Scratch room for a string result of `length` characters and its NUL: the offset of the room,
// or 0 after "sspace error". The guarded form keeps one byte more free, as the guarded functions
// always have; neither ever writes past the usable end of the scratch.
uint16_t guarded_scratch(int32_t length);
uint16_t unguarded_scratch(int32_t length);
// Pushes the `length` characters written at `at` (from one of the two above) as the result,
// with a NUL after them, and moves scratch_ptr past both.
bool push_scratch_result(uint16_t at, uint16_t length);
// A string of the one character `c`.
bool push_character(uint8_t c);
// Takes an argument that the function does not look at off the stack, unconverted.
inline void drop_argument() {
    --values.stack_depth;
}

// The functions of one argument that make a number from it and nothing else (the number
// functions from a number, asc and len from a text): the result of function `number`; false
// for a function that is not one of them. The built-in functions and decoded expressions use
// them alike.
bool number_function(uint8_t number, double x, double& result);
bool text_function(uint8_t number, StringRef text, double& result);

// Numbers: builtin_numbers.cpp.
bool builtin_abs();
bool builtin_flo();
bool builtin_int();
bool builtin_sgn();
bool builtin_sin();
bool builtin_cos();
bool builtin_atn();
bool builtin_log();
bool builtin_lne();
bool builtin_exp();
bool builtin_sqr();

// The random generator: builtin_random.cpp.
bool builtin_rnd();
bool builtin_sfl();

// Strings: builtin_strings.cpp.
bool builtin_chr();
bool builtin_asc();
bool builtin_len();
bool builtin_str();
bool builtin_cap();
bool builtin_lwr();
bool builtin_rsp();
bool builtin_tsp();
bool builtin_spc();
bool builtin_bwa();
bool builtin_dec();

// Words, replacing and finding in texts: builtin_text_search.cpp.
bool builtin_wrd();
bool builtin_swp_answer();
bool builtin_swp();
bool builtin_ins_answer();
bool builtin_ins();

// Keyboard, clock, ports, memory and files: builtin_machine.cpp.
bool builtin_key();
bool builtin_mem();
bool builtin_pek();
bool builtin_inp();
bool builtin_aux();
bool builtin_tim();
bool builtin_clk();
bool builtin_fiz();

// Screen and pen positions: builtin_screen.cpp.
bool builtin_xcr();
bool builtin_ycr();
bool builtin_xpx();
bool builtin_ypx();
bool builtin_mod();

// Arguments passed on as they are, and addresses: builtin_references.cpp.
bool builtin_unconverted();
bool builtin_seg();
bool builtin_off();

}  // namespace pgmrun
