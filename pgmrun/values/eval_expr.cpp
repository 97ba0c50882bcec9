// The operator levels of the expression evaluator: each reads its operands from the statement
// text, pops them and pushes its result at once.
#include <cstring>

#include "pgmrun/core/errors.h"
#include "pgmrun/core/statement.h"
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

// product := unary { ( '*' | '/' | '%' ) unary }
bool eval_product() {
    if (!eval_unary()) return false;
    for (;;) {
        uint8_t op = scan_char();
        if (op != '*' && op != '/' && op != '%') return true;
        ++scan;
        if (!eval_unary()) return false;
        pop_operands();
        double result;
        if (op == '*') {
            result = left_operand * right_operand;
        } else if (op == '%') {
            result = remainder16(left_operand, right_operand);
        } else if (right_operand == 0) {
            conditions.error_flag = true;
            result = right_operand;
        } else {
            result = left_operand / right_operand;
        }
        if (!push_number(result)) return false;
    }
}

// sum := product { ( '+' | '-' | '!!' ) product }
bool eval_sum() {
    if (!eval_product()) return false;
    for (;;) {
        uint8_t op = scan_char();
        bool concat = op == '!' && scan_char_at(1) == '!';
        if (op != '+' && op != '-' && !concat) return true;
        scan = uint16_t(scan + (concat ? 2 : 1));
        if (!eval_product()) return false;
        if (concat) {
            if (!concat_strings()) return false;
            continue;
        }
        pop_operands();
        double result = op == '+' ? left_operand + right_operand : left_operand - right_operand;
        if (!push_number(result)) return false;
    }
}

enum class Relation { none, less, greater, equal, less_equal, greater_equal, not_equal };

// '<' | '>' | '=' | '<=' | '>=' | '<>'
Relation read_relation() {
    uint8_t c = scan_char();
    Relation r = Relation::none;
    if (c == '<') {
        r = Relation::less;
        if (scan_char_at(1) == '>') r = Relation::not_equal;
        if (scan_char_at(1) == '=') r = Relation::less_equal;
    } else if (c == '>') {
        r = Relation::greater;
        if (scan_char_at(1) == '=') r = Relation::greater_equal;
    } else if (c == '=') {
        r = Relation::equal;
    }
    if (r == Relation::none) return r;
    bool two =
        r == Relation::not_equal || r == Relation::less_equal || r == Relation::greater_equal;
    scan = uint16_t(scan + (two ? 2 : 1));
    return r;
}

bool holds(Relation r, double left, double right) {
    switch (r) {
        case Relation::less:
            return left < right;
        case Relation::greater:
            return left > right;
        case Relation::equal:
            return left == right;
        case Relation::less_equal:
            return left <= right;
        case Relation::greater_equal:
            return left >= right;
        case Relation::not_equal:
            return left != right;
        case Relation::none:
            break;
    }
    return false;
}

// relation := sum { relational-operator sum }
bool eval_relation() {
    if (!eval_sum()) return false;
    for (;;) {
        Relation r = read_relation();
        if (r == Relation::none) return true;
        if (!eval_sum()) return false;
        pop_for_compare();
        if (!push_number(holds(r, left_operand, right_operand) ? 1.0 : 0.0)) return false;
    }
}

}  // namespace

// expression := relation { ( '&' | '!' ) relation }, where '!!' is not this '!'
bool eval_expr() {
    NestingLevel level;
    if (nesting > nesting_max) {
        report_error(message::expression);
        return false;
    }
    if (!eval_relation()) return false;
    for (;;) {
        uint8_t op = scan_char();
        if (op != '&' && !(op == '!' && scan_char_at(1) != '!')) return true;
        ++scan;
        if (!eval_relation()) return false;
        pop_operands();
        bool result = op == '&' ? (left_operand != 0 && right_operand != 0)
                                : (left_operand != 0 || right_operand != 0);
        if (!push_number(result ? 1.0 : 0.0)) return false;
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
