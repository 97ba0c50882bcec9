// The operator levels of the expression evaluator: each reads its operands from the statement
// text, pops them and pushes its result at once.
#include <cstring>
#include <iterator>

#include "pgmrun/line/errors.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/values/evaluator.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

double left_operand = 0;
double right_operand = 0;

constexpr uint16_t concat_reserve = 10;

// Statement lines cannot nest deeper than this; text evaluated from elsewhere could, and would
// otherwise run the evaluator's own stack out.
constexpr int nesting_max = 200;
int nesting = 0;
struct NestingLevel {
    NestingLevel() { ++nesting; }
    ~NestingLevel() { --nesting; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
};

void pop_operands() {
    right_operand = pop_number();
    left_operand = pop_number();
}

// The left operand decides: strings are compared byte by byte, the shorter one continuing with
// blanks, and the first difference becomes left_operand against a right_operand of 0.
void pop_for_compare() {
    if (values.stack_depth < 2 || !is_string_entry(entry_at(uint16_t(values.stack_depth - 2)))) {
        pop_operands();
        return;
    }
    StringRef right = pop_string();
    StringRef left = pop_string();
    left_operand = 0;
    right_operand = 0;
    int left_length = left.length < 0 ? 0 : left.length;
    int right_length = right.length < 0 ? 0 : right.length;
    const uint8_t* l = near_ptr(left.text);
    const uint8_t* r = near_ptr(right.text);
    for (int i = 0; i < left_length || i < right_length; ++i) {
        int a = i < left_length ? l[i] : ' ';
        int b = i < right_length ? r[i] : ' ';
        if (a != b) {
            left_operand = a - b;
            return;
        }
    }
}

bool concat_strings() {
    StringRef right = pop_string();
    StringRef left = pop_string();
    uint16_t left_length = left.length < 0 ? 0 : uint16_t(left.length);
    uint16_t right_length = right.length < 0 ? 0 : uint16_t(right.length);
    if (uint32_t{left_length} + right_length + concat_reserve > scratch_room()) {
        report_error(message::sspace);
        return false;
    }
    uint16_t at = values.scratch_ptr;
    std::memmove(near_ptr(at), near_ptr(left.text), left_length);
    std::memmove(near_ptr(uint16_t(at + left_length)), near_ptr(right.text), right_length);
    uint16_t length = uint16_t(left_length + right_length);
    set_near_byte(uint16_t(at + length), 0);
    values.scratch_ptr = uint16_t(at + length + 1);
    return push_string(at, int16_t(length));
}

// unary := [ '-' | '^' | '~' ] primary
bool eval_unary() {
    skip_spaces();
    uint8_t prefix = scan_char();
    if (prefix != '-' && prefix != '^' && prefix != '~') return eval_primary();
    ++scan;
    skip_spaces();
    if (!eval_primary()) return false;
    double value = pop_number();
    return push_number(prefix == '-' ? 0.0 - value : (value == 0 ? 1.0 : 0.0));
}

double remainder16(double left, double right) {
    int32_t d = truncate16(right);
    if (d == 0) d = 1;
    int32_t n = truncate16(left);
    return double(int16_t(n % d));
}

enum class Operator {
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
constexpr int operator_levels[] = {0, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4};
static_assert(std::size(operator_levels) == size_t(Operator::remainder) + 1);

int level_of(Operator op) {
    return operator_levels[size_t(op)];
}

struct OperatorText {
    Operator op = Operator::none;
    uint16_t length = 0;
};

// '*' | '/' | '%' | '+' | '-' | '!!' | '<' | '>' | '=' | '<=' | '>=' | '<>' | '&' | '!'
// at the scan pointer, which stays where it is.
OperatorText read_operator() {
    switch (scan_char()) {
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
            if (scan_char_at(1) == '!') return {Operator::concat, 2};
            return {Operator::either, 1};
        case '<':
            if (scan_char_at(1) == '>') return {Operator::not_equal, 2};
            if (scan_char_at(1) == '=') return {Operator::less_equal, 2};
            return {Operator::less, 1};
        case '>':
            if (scan_char_at(1) == '=') return {Operator::greater_equal, 2};
            return {Operator::greater, 1};
        case '=':
            return {Operator::equal, 1};
        case '&':
            return {Operator::both, 1};
        default:
            return {};
    }
}

bool holds(Operator op, double left, double right) {
    switch (op) {
        case Operator::less:
            return left < right;
        case Operator::greater:
            return left > right;
        case Operator::equal:
            return left == right;
        case Operator::less_equal:
            return left <= right;
        case Operator::greater_equal:
            return left >= right;
        case Operator::not_equal:
            return left != right;
        default:
            break;
    }
    return false;
}

// Pops the two operands of the operator and pushes its result.
bool apply(Operator op) {
    double result = 0;
    switch (level_of(op)) {
        case 1:
            pop_operands();
            result = (op == Operator::both ? (left_operand != 0 && right_operand != 0)
                                           : (left_operand != 0 || right_operand != 0))
                         ? 1.0
                         : 0.0;
            break;
        case 2:
            pop_for_compare();
            result = holds(op, left_operand, right_operand) ? 1.0 : 0.0;
            break;
        case 3:
            if (op == Operator::concat) return concat_strings();
            pop_operands();
            result =
                op == Operator::add ? left_operand + right_operand : left_operand - right_operand;
            break;
        default:
            pop_operands();
            if (op == Operator::multiply) {
                result = left_operand * right_operand;
            } else if (op == Operator::remainder) {
                result = remainder16(left_operand, right_operand);
            } else if (right_operand == 0) {
                conditions.error_flag = true;
                result = right_operand;
            } else {
                result = left_operand / right_operand;
            }
            break;
    }
    return push_number(result);
}

}  // namespace

// expression := relation { ( '&' | '!' ) relation }
// relation   := sum { relational-operator sum }
// sum        := product { ( '+' | '-' | '!!' ) product }
// product    := unary { ( '*' | '/' | '%' ) unary }
// Read in one loop: an operator waits until the next one binds no more strongly, then takes its
// operands from the stack, so values are pushed and popped in the order of the grammar.
bool eval_expr() {
    NestingLevel level;
    if (nesting > nesting_max) {
        report_error(message::expression);
        return false;
    }
    constexpr int levels = 4;
    Operator pending[levels] = {};
    int waiting = 0;
    for (;;) {
        if (!eval_unary()) return false;
        OperatorText next = read_operator();
        const int next_level = level_of(next.op);
        while (waiting > 0 && level_of(pending[waiting - 1]) >= next_level) {
            if (!apply(pending[--waiting])) return false;
        }
        if (next.op == Operator::none) return true;
        scan = uint16_t(scan + next.length);
        pending[waiting++] = next.op;
    }
}

// digits (the value, wrapping at 16 bits, and nothing after it) | expression
int16_t eval_int() {
    uint16_t before = scan;
    skip_spaces();
    if (scan_char() >= '0' && scan_char() <= '9') {
        uint16_t value = 0;
        while (scan_char() >= '0' && scan_char() <= '9') {
            value = uint16_t(value * 10 + (scan_char() - '0'));
            ++scan;
        }
        return int16_t(value);
    }
    scan = before;
    if (!eval_expr()) return limits::no_integer;
    return truncate16(pop_number());
}

}  // namespace pgmrun
