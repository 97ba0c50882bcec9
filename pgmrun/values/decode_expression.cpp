// Decoding an expression into steps: the evaluator's own reading of the text, step by step, with
// what it would push and apply written down instead of done.
#include "machine/hardware/memory.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/values/builtins.h"
#include "pgmrun/values/decoded_expression.h"
#include "pgmrun/values/number_text.h"
#include "pgmrun/values/operators.h"

namespace pgmrun {

namespace {

// Deeper nesting is left to the evaluator, which bounds it itself.
constexpr int nesting_most = 64;

// Where the reading stands, and what the evaluation stack would hold: entries and temporaries.
struct Decoder {
    DecodedCode& code;
    uint16_t at = 0;
    int depth = 0;
    int depth_most = 0;
    int temporaries = 0;
    int nesting = 0;
    bool target = false;  // reading an assignment target: its subscripts pad slices

    uint8_t byte(uint16_t ahead = 0) const { return near_byte(uint16_t(at + ahead)); }
    void skip_blanks() {
        while (byte() == ' ')
            ++at;
    }
    // A step that pushes `pushed` entries after popping `popped`, taking up to `temporaries`.
    void add(const Instruction& step, int popped, int pushed, int temps) {
        code.steps.push_back(step);
        depth += pushed - popped;
        if (depth > depth_most) depth_most = depth;
        temporaries += temps;
    }
};

bool expression(Decoder& d);

Instruction step_of(Step step, uint8_t detail = 0) {
    Instruction i;
    i.step = step;
    i.detail = detail;
    return i;
}

// '(' first [ ',' count ] ')'   after a variable step
bool subscript(Decoder& d) {
    ++d.at;
    if (!expression(d)) return false;
    d.add(step_of(Step::index), 1, 1, 1);
    Instruction apply = step_of(Step::subscript);
    apply.target = d.target;
    if (d.byte() == ',') {
        ++d.at;
        if (!expression(d)) return false;
        d.add(step_of(Step::count), 1, 1, 1);
        apply.subscripted = true;
    }
    if (d.byte() != ')') return false;
    ++d.at;
    d.add(apply, apply.subscripted ? 3 : 2, 1, 0);
    return true;
}

// The variable step, and its subscript when the text has one where the evaluator looks for it.
bool variable_step(Decoder& d, Instruction step) {
    const uint16_t after = d.at;
    d.skip_blanks();
    step.subscripted = step.taken != SubscriptTaken::never && d.byte() == '(';
    if (!step.subscripted) d.at = after;
    d.add(step, 0, 1, 0);
    return !step.subscripted || subscript(d);
}

// '%a' | '%b' | 0xFA index {0xFB} | name   false when none stands here or it is not decoded.
// An assignment's target takes a subscript whatever its type.
bool variable(Decoder& d, bool is_target = false) {
    const uint8_t c = d.byte();
    Instruction step = step_of(Step::variable);
    if (c == '%') {
        const uint8_t which = to_lower(d.byte(1));
        if (which != 'a' && which != 'b') return false;
        d.at = uint16_t(d.at + 2);
        step.at = which == 'b' ? 0 : 1;
        step.taken = which == 'b' ? SubscriptTaken::always : SubscriptTaken::never;
    } else if (c == reference_byte::variable) {
        step.at = uint16_t(d.byte(1) - reference_byte::index_bias);
        if (step.at >= limits::variable_records) return false;
        d.at = uint16_t(d.at + 2);
        while (d.byte() == reference_byte::filler)
            ++d.at;
        step.taken = SubscriptTaken::unless_number;
    } else if (is_letter(c)) {
        step.step = Step::name;
        step.name = read_variable_name(near_ptr(d.at));
        step.length = step.name.length;
        d.at = uint16_t(d.at + step.name.length);
        step.taken = SubscriptTaken::array_or_string;
    } else {
        return false;
    }
    if (is_target) step.taken = SubscriptTaken::any;
    return variable_step(d, step);
}

// digits [ '.' digits ] [ ( 'e' | 'E' ) [ sign ] digits ]   (a lone '.' is 0)
void number_literal(Decoder& d) {
    double value = 0;
    d.at = uint16_t(d.at + read_number_literal(near_ptr(d.at), size_t(0x10000 - d.at), value));
    Instruction step = step_of(Step::number);
    step.number = float(value);
    d.add(step, 0, 1, 1);
}

// '%' ( 'm' | 'n' | 'l' [ 'en' ] | 'e' | 'c' | 'r' | 'x' | 'y' ), either case
bool special(Decoder& d) {
    uint8_t which = to_lower(d.byte(1));
    uint16_t length = 2;
    switch (which) {
        case 'm':
        case 'n':
        case 'e':
            break;
        case 'l':
            if (to_lower(d.byte(2)) == 'e' && to_lower(d.byte(3)) == 'n') {
                which = 'L';
                length = 4;
            }
            break;
        case 'c':
        case 'r':
        case 'x':
        case 'y':
            which = '0';
            break;
        default:
            return false;
    }
    d.at = uint16_t(d.at + length);
    d.skip_blanks();
    d.add(step_of(Step::special, which), 0, 1, 1);
    return true;
}

// '"' characters '"'   (one that the line ends before its closing quote is left to the evaluator)
bool string_literal(Decoder& d) {
    ++d.at;
    Instruction step = step_of(Step::text);
    step.at = d.at;
    while (d.byte() != '"' && d.byte() != 0)
        ++d.at;
    if (d.byte() != '"') return false;
    step.length = uint16_t(d.at - step.at);
    ++d.at;
    d.code.reads_line_text = true;
    d.add(step, 0, 1, 0);
    return true;
}

// name { ' ' } '(' expression ')'   of the functions of one argument that make a number from
// it; the others are read from the text.
bool call(Decoder& d, const BuiltinName& name) {
    double unused = 0;
    const bool of_number = number_function(name.number, 0, unused);
    const bool of_text = text_function(name.number, StringRef{}, unused);
    if (name.arguments != BuiltinArguments::one || (!of_number && !of_text)) return false;
    d.at = uint16_t(d.at + 3);
    d.skip_blanks();
    if (d.byte() != '(') return false;
    ++d.at;
    if (!expression(d) || d.byte() != ')') return false;
    ++d.at;
    Instruction step = step_of(Step::call, name.number);
    step.text_argument = of_text;
    d.add(step, 1, 1, 2);
    return true;
}

// '(' expression ')' | number | built-in call | special | variable | string
bool operand(Decoder& d) {
    const uint8_t c = d.byte();
    if (c == '(') {
        ++d.at;
        if (!expression(d) || d.byte() != ')') return false;
        ++d.at;
        return true;
    }
    if (is_digit(c) || c == '.') {
        number_literal(d);
        return true;
    }
    if (const BuiltinName* name = builtin_called_at(near_ptr(d.at)); name != nullptr)
        return call(d, *name);
    if (c == '%' && special(d)) return true;
    if (c == '"') return string_literal(d);
    return variable(d);
}

// unary := [ '-' | '^' | '~' ] primary
bool unary(Decoder& d) {
    d.skip_blanks();
    const uint8_t prefix = d.byte();
    const bool prefixed = prefix == '-' || prefix == '^' || prefix == '~';
    if (prefixed) {
        ++d.at;
        d.skip_blanks();
    }
    if (!operand(d)) return false;
    d.skip_blanks();
    if (prefixed) d.add(step_of(Step::prefix, prefix), 1, 1, 2);
    return true;
}

// expression := unary { operator unary }, applied as eval_expr applies them
bool expression(Decoder& d) {
    if (++d.nesting > nesting_most) return false;
    constexpr int levels = 4;
    Operator pending[levels] = {};
    int waiting = 0;
    for (;;) {
        if (!unary(d)) return false;
        const OperatorText next = read_operator(near_ptr(d.at));
        const int next_level = level_of(next.op);
        while (waiting > 0 && level_of(pending[waiting - 1]) >= next_level) {
            const Operator op = pending[--waiting];
            d.add(step_of(Step::binary, uint8_t(op)), 2, 1, op == Operator::concat ? 0 : 3);
        }
        if (next.op == Operator::none) {
            --d.nesting;
            return true;
        }
        d.at = uint16_t(d.at + next.length);
        pending[waiting++] = next.op;
    }
}

bool is_direct(const Instruction& step) {
    return step.step == Step::number ||
           ((step.step == Step::variable || step.step == Step::name) && !step.subscripted);
}

DirectOperand direct_operand(const Instruction& step) {
    DirectOperand o;
    o.step = step.step;
    o.number = step.number;
    o.index = step.at;
    o.name = step.name;
    return o;
}

// The steps added since `first` as an expression; false when they would overflow the
// evaluation stack.
bool finish(const Decoder& d, uint16_t first, DecodedExpression& decoded) {
    decoded.first = first;
    decoded.end = uint16_t(d.code.steps.size());
    decoded.temporaries_most = uint16_t(d.temporaries);
    const Instruction* steps = d.code.steps.data() + first;
    const size_t count = decoded.end - first;
    if (count == 1 && is_direct(steps[0])) {
        decoded.direct_operands = 1;
        decoded.direct[0] = direct_operand(steps[0]);
    } else if (count == 3 && is_direct(steps[0]) && is_direct(steps[1]) &&
               steps[2].step == Step::binary && Operator(steps[2].detail) != Operator::concat) {
        decoded.direct_operands = 2;
        decoded.direct[0] = direct_operand(steps[0]);
        decoded.direct[1] = direct_operand(steps[1]);
        decoded.direct_operator = Operator(steps[2].detail);
    }
    for (uint8_t i = 0; i < decoded.direct_operands; ++i)
        decoded.direct_temporaries += decoded.direct[i].step == Step::number ? 1 : 0;
    if (decoded.direct_operands == 2) ++decoded.direct_temporaries;
    return d.depth_most <= limits::eval_entries;
}

}  // namespace

bool decode_condition(uint16_t& at, DecodedCode& code, DecodedExpression& condition) {
    Decoder d{code};
    d.at = at;
    const uint16_t first = uint16_t(code.steps.size());
    if (!expression(d)) return false;
    d.temporaries += 1;  // the pop of its value
    at = d.at;
    return finish(d, first, condition);
}

// target [ '(' subscript ')' ] '=' expression
bool decode_assignment(uint16_t& at, DecodedCode& code, DecodedAssignment& assignment) {
    Decoder d{code};
    d.at = at;
    assignment.start = at;
    d.skip_blanks();
    d.target = true;
    uint16_t first = uint16_t(code.steps.size());
    if (!variable(d, true)) return false;
    d.target = false;
    if (!finish(d, first, assignment.target)) return false;
    d.skip_blanks();
    if (d.byte() != '=') return false;
    ++d.at;
    first = uint16_t(code.steps.size());
    if (!expression(d)) return false;
    d.temporaries += 1;  // the pop of the value assigned
    at = d.at;
    return finish(d, first, assignment.value);
}

}  // namespace pgmrun
