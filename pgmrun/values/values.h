// The value model: the evaluation stack, the number store, the string scratch and variables.
#pragma once

#include <cstdint>

namespace pgmrun {

// A string value: near offset of its first character and a 16-bit signed length.
struct StringRef {
    uint16_t text = 0;
    int16_t length = 0;
};
// The length of a string value, never negative.
inline uint16_t length_of(StringRef s) {
    return s.length < 0 ? 0 : uint16_t(s.length);
}

// Specials written by the statements and read by the evaluator.
struct MatchResult {
    uint16_t position = 0;     // %m
    uint16_t length = 0;       // %l
    uint16_t alternative = 0;  // %n
};
extern MatchResult match_result;
extern int16_t last_length;  // %len
extern int32_t answer_time;  // ticks the last answer of A: took
// The state of the random generator of rnd and sfl; seeded from the tick count at start-up.
extern uint32_t rng_state;

// What the built-in functions key, xcr, ycr, xpx, ypx and mod read from the keyboard and the
// screen, which lie beside the values rather than below them: start-up points these at the
// screen's own. Until then no key is read and every position is 0.
inline constexpr int16_t no_position = 0;
struct ScreenReadings {
    uint8_t (*read_key)() = nullptr;  // the waiting key's code, the cursor hidden meanwhile
    const int16_t* cursor_col = &no_position;
    const int16_t* cursor_row = &no_position;
    const int16_t* pen_x = &no_position;
    const int16_t* pen_y = &no_position;
    const int16_t* video_mode = &no_position;
};
extern ScreenReadings screen_readings;

// Start-up, in this order with init_labels between them: init_values allocates the number store
// and the string scratch, init_variable_table the variable table (records 0 and 1 set up) and
// the evaluation stack.
void init_values();
void init_variable_table();
void reset_statement_values();  // empty stack, scratch and temporaries reset
float attempt_count();          // %a, number store slot 0
void set_attempt_count(float value);

// Both are false (reported) when the stack is full; push_number also when no temporary is left.
bool push_number(double value);
bool push_string(uint16_t text, int16_t length);
double pop_number();
StringRef pop_string();
int16_t truncate16(double value);
bool parse_variable(bool allow_subscript);
bool parse_subscript();
bool eval_expr();
int16_t eval_int();
void assign_value();

void clear_variables();

}  // namespace pgmrun
