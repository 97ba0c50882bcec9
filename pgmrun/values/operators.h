// The operators of expressions: how they are written, how strongly they bind, and what they
// compute from their operands, for the evaluator that reads the text and for decoded lines.
#pragma once

#include <cstdint>
#include <iterator>

#include "pgmrun/line/statement.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

enum class Operator : uint8_t {
    none,
    either,  // !
    both,    // &
    less,
    greater,
    equal,
    less_equal,
    greater_equal,
    not_equal,
    add,
    subtract,
    concat,
    multiply,
    divide,
    remainder,
};

// Binding strength, in the order of Operator: every operator of a level binds its operands
// from the left.
inline constexpr int operator_levels[] = {0, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4};
static_assert(std::size(operator_levels) == size_t(Operator::remainder) + 1);

inline int level_of(Operator op) {
    return operator_levels[size_t(op)];
}
inline bool is_relation(Operator op) {
    return level_of(op) == 2;
}

struct OperatorText {
    Operator op = Operator::none;
    uint16_t length = 0;
};

// '*' | '/' | '%' | '+' | '-' | '!!' | '<' | '>' | '=' | '<=' | '>=' | '<>' | '&' | '!'
// at `text`, which is not consumed.
inline OperatorText read_operator(const uint8_t* text) {
    switch (text[0]) {
        case '*':
            return {Operator::multiply, 1};
        case '/':
            return {Operator::divide, 1};
        case '%':
            return {Operator::remainder, 1};
        case '+':
            return {Operator::add, 1};
        case '-':
            return {Operator::subtract, 1};
        case '!':
            if (text[1] == '!') return {Operator::concat, 2};
            return {Operator::either, 1};
        case '<':
            if (text[1] == '>') return {Operator::not_equal, 2};
            if (text[1] == '=') return {Operator::less_equal, 2};
            return {Operator::less, 1};
        case '>':
            if (text[1] == '=') return {Operator::greater_equal, 2};
            return {Operator::greater, 1};
        case '=':
            return {Operator::equal, 1};
        case '&':
            return {Operator::both, 1};
        default:
            return {};
    }
}

inline double remainder16(double left, double right) {
    int32_t d = truncate16(right);
    if (d == 0) d = 1;
    int32_t n = truncate16(left);
    return double(int16_t(n % d));
}

// The result of an operator on two numbers (every operator but the concatenation); a division by
// zero sets the error flag and gives 0. Always inline: decoded lines apply it where the operator
// is known, and the call would cost more than the operation.
[[gnu::always_inline]] inline double apply_to_numbers(Operator op, double left, double right) {
    switch (op) {
        case Operator::either:
            return left != 0 || right != 0 ? 1.0 : 0.0;
        case Operator::both:
            return left != 0 && right != 0 ? 1.0 : 0.0;
        case Operator::less:
            return left < right ? 1.0 : 0.0;
        case Operator::greater:
            return left > right ? 1.0 : 0.0;
        case Operator::equal:
            return left == right ? 1.0 : 0.0;
        case Operator::less_equal:
            return left <= right ? 1.0 : 0.0;
        case Operator::greater_equal:
            return left >= right ? 1.0 : 0.0;
        case Operator::not_equal:
            return left != right ? 1.0 : 0.0;
        case Operator::add:
            return left + right;
        case Operator::subtract:
            return left - right;
        case Operator::multiply:
            return left * right;
        case Operator::remainder:
            return remainder16(left, right);
        case Operator::divide:
            if (right == 0) {
                conditions.error_flag = true;
                return right;
            }
            return left / right;
        case Operator::none:
        case Operator::concat:
            break;
    }
    return 0;
}

// The left operand of a relation between two texts, against a right operand of 0: the first
// difference of their bytes, the shorter one continuing with blanks.
double compare_texts(StringRef left, StringRef right);
// The prefix operators '-', '^' and '~' on a number.
inline double apply_prefix(uint8_t prefix, double value) {
    return prefix == '-' ? 0.0 - value : (value == 0 ? 1.0 : 0.0);
}
// The two texts one after the other at scratch_ptr, which moves past them and their NUL; false,
// with nothing written, when the scratch has too little room.
bool join_in_scratch(StringRef left, StringRef right, StringRef& joined);

}  // namespace pgmrun
