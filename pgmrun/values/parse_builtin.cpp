// Calls of the built-in functions: their names, their argument forms and their numbers.
#include <iterator>

#include "pgmrun/line/errors.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/values/builtins.h"
#include "pgmrun/values/value_model.h"

namespace pgmrun {

namespace {

using enum BuiltinArguments;

// Indexed by function number; 0, 12 and 13 are no function.
constexpr BuiltinFunction functions[] = {
    nullptr,              // 0
    builtin_abs,          // 1
    builtin_key,          // 2
    builtin_rnd,          // 3
    builtin_chr,          // 4
    builtin_asc,          // 5
    builtin_len,          // 6
    builtin_str,          // 7
    builtin_flo,          // 8
    builtin_int,          // 9 int, fix
    builtin_cap,          // 10
    builtin_rsp,          // 11
    nullptr,              // 12
    nullptr,              // 13
    builtin_mem,          // 14
    builtin_sin,          // 15
    builtin_pek,          // 16
    builtin_aux,          // 17
    builtin_cos,          // 18
    builtin_atn,          // 19
    builtin_log,          // 20
    builtin_lne,          // 21
    builtin_exp,          // 22
    builtin_sqr,          // 23
    builtin_sgn,          // 24
    builtin_inp,          // 25
    builtin_tim,          // 26
    builtin_clk,          // 27
    builtin_xcr,          // 28
    builtin_ycr,          // 29
    builtin_xpx,          // 30
    builtin_ypx,          // 31
    builtin_mod,          // 32
    builtin_spc,          // 33
    builtin_sfl,          // 34
    builtin_unconverted,  // 35 vfn
    builtin_unconverted,  // 36 vst
    builtin_seg,          // 37
    builtin_off,          // 38
    builtin_fiz,          // 39
    builtin_tsp,          // 40
    builtin_unconverted,  // 41 pnt
    builtin_lwr,          // 42
    builtin_dec,          // 43
    builtin_wrd,          // 44
    builtin_bwa,          // 45
    builtin_swp_answer,   // 46 swp(s)
    builtin_swp,          // 47 swp(s1, s2)
    builtin_ins_answer,   // 48 ins(s)
    builtin_ins,          // 49 ins(s1, s2, n)
};

// expression, or "expression error " when there is none
bool read_argument() {
    if (eval_expr()) return true;
    report_error(message::expression);
    return false;
}

// The arguments after the first: the function number they make, or 0 (reported).
uint8_t read_further_arguments(const BuiltinName& name) {
    switch (name.arguments) {
        case one:
            return name.number;
        case two:
            if (scan_char() == ',') ++scan;
            return read_argument() ? name.number : 0;
        case one_or_two:
        case one_or_three:
            if (scan_char() != ',') return name.number;
            ++scan;
            if (!read_argument()) return 0;
            if (name.arguments == one_or_three) {
                if (scan_char() == ',') ++scan;
                if (!read_argument()) return 0;
            }
            return uint8_t(name.number + 1);
    }
    return 0;
}

// The character at the scan pointer is consumed, whatever it is, unless the statement ends there.
bool consume(uint8_t wanted) {
    const uint8_t c = scan_char();
    if (c != 0) ++scan;
    if (c == wanted) return true;
    report_error(message::parenthesis);
    return false;
}

}  // namespace

// clang-format off
const BuiltinName BuiltinNames[46] = {
    {"abs", 1, one},  {"key", 2, one},  {"rnd", 3, one},  {"chr", 4, one},  {"asc", 5, one},
    {"len", 6, one},  {"str", 7, one},  {"flo", 8, one},  {"int", 9, one},  {"fix", 9, one},
    {"cap", 10, one}, {"rsp", 11, one}, {"mem", 14, one}, {"sin", 15, one}, {"pek", 16, one},
    {"aux", 17, one}, {"cos", 18, one}, {"atn", 19, one}, {"log", 20, one}, {"lne", 21, one},
    {"exp", 22, one}, {"sqr", 23, one}, {"sgn", 24, one}, {"inp", 25, one}, {"tim", 26, one},
    {"clk", 27, one}, {"xcr", 28, one}, {"ycr", 29, one}, {"xpx", 30, one}, {"ypx", 31, one},
    {"mod", 32, one}, {"spc", 33, one}, {"sfl", 34, one}, {"vfn", 35, one}, {"vst", 36, one},
    {"seg", 37, one}, {"off", 38, one}, {"fiz", 39, one}, {"tsp", 40, one}, {"pnt", 41, one},
    {"lwr", 42, one}, {"dec", 43, two}, {"wrd", 44, two}, {"bwa", 45, two},
    {"swp", 46, one_or_two}, {"ins", 48, one_or_three},
};
// clang-format on

Lookup parse_builtin() {
    const BuiltinName* name = builtin_called_at(near_ptr(scan));
    if (name == nullptr) return Lookup::none;
    scan = uint16_t(scan + 3);
    skip_spaces();
    if (!consume('(') || !read_argument()) return Lookup::failed;
    const uint8_t number = read_further_arguments(*name);
    if (number == 0 || !consume(')')) return Lookup::failed;
    // A function that fails has pushed nothing: the call has no value to go on with.
    return call_builtin(number) ? Lookup::found : Lookup::failed;
}

bool call_builtin(uint8_t number) {
    if (number >= std::size(functions) || functions[number] == nullptr) return false;
    return functions[number]();
}

}  // namespace pgmrun
