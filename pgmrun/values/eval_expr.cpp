// The operator levels of the expression evaluator: each reads its operands from the statement
// text, pops them and pushes its result at once.
#include "pgmrun/line/errors.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/values/evaluator.h"
#include "pgmrun/values/number_text.h"
#include "pgmrun/values/operators.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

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

// The left operand of a relation decides: when it is a text, both are compared as texts.
double relation_result(Operator op) {
    if (values.stack_depth < 2 || !is_string_entry(entry_at(uint16_t(values.stack_depth - 2)))) {
        const double right = pop_number();
        return apply_to_numbers(op, pop_number(), right);
    }
    const StringRef right = pop_string();
    return apply_to_numbers(op, compare_texts(pop_string(), right), 0);
}

bool concat_strings() {
    StringRef right = pop_string();
    StringRef left = pop_string();
    StringRef joined;
    if (!join_in_scratch(left, right, joined)) {
        report_error(message::sspace);
        return false;
    }
    return push_string(joined.text, joined.length);
}

// unary := [ '-' | '^' | '~' ] primary
bool eval_unary() {
    skip_spaces();
    uint8_t prefix = scan_char();
    if (prefix != '-' && prefix != '^' && prefix != '~') return eval_primary();
    ++scan;
    skip_spaces();
    if (!eval_primary()) return false;
    return push_number(apply_prefix(prefix, pop_number()));
}

// Pops the two operands of the operator and pushes its result.
bool apply(Operator op) {
    if (op == Operator::concat) return concat_strings();
    if (is_relation(op)) return push_number(relation_result(op));
    const double right = pop_number();
    return push_number(apply_to_numbers(op, pop_number(), right));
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
        OperatorText next = read_operator(near_ptr(scan));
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
    if (is_digit(scan_char())) {
        uint16_t value = 0;
        while (is_digit(scan_char())) {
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
