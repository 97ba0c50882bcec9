// Running decoded expressions: the steps on a stack of operands of their own, popped as the
// evaluator pops its entries, so that each conversion is made where the evaluator makes it.
#include "pgmrun/line/labels.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/values/builtins.h"
#include "pgmrun/values/decoded_expression.h"
#include "pgmrun/values/operators.h"

namespace pgmrun {

namespace {

// An operand as the evaluation stack would hold it, read where the evaluator would read it: a
// number by the place that holds it (a number variable, an array element) or by its value, a
// text, a variable that is none of these (read when it is popped), or the whole number of a
// subscript.
struct Operand {
    enum Kind : uint8_t { held, number, text, variable, whole };
    Kind kind = number;
    uint16_t at = 0;  // held: its number; variable: its record
    float value = 0;
    int32_t integer = 0;
    StringRef string{};
};

// The operands of one expression, and the temporaries the evaluator would have taken for them.
// One instance serves every run: only the entries below `depth` are ever read.
struct Evaluation {
    Operand stack[limits::eval_entries + 2];
    int depth = 0;
    uint16_t temporaries = 0;

    Operand& push() { return stack[depth++]; }
    Operand& pop() { return stack[--depth]; }
    void push_number(double value) {
        Operand& o = push();
        o.kind = Operand::number;
        o.value = float(value);
        ++temporaries;
    }
    void push_held(uint16_t at) {
        Operand& o = push();
        o.kind = Operand::held;
        o.at = at;
    }
    void push_text(StringRef string) {
        Operand& o = push();
        o.kind = Operand::text;
        o.string = string;
    }
};

bool is_text(const Operand& o) {
    return o.kind == Operand::text ||
           (o.kind == Operand::variable && record_type(o.at) == var_type::string);
}

// A text, or a variable that holds no number: its value is put in a temporary.
double pop_other_number(Evaluation& e, const Operand& o) {
    ++e.temporaries;
    if (o.kind == Operand::text) return text_to_number(o.string.text, o.string.length);
    if (o.kind == Operand::variable && record_type(o.at) == var_type::string)
        return text_to_number(record_data(o.at), variable_text_length(o.at));
    return 0;  // a far block has no value of its own
}

// The top operand as a number, as pop_number gives it: a text is converted in a temporary.
inline double pop_number(Evaluation& e) {
    const Operand& o = e.pop();
    if (o.kind == Operand::held) return near_float(o.at);
    if (o.kind == Operand::number) return o.value;
    return pop_other_number(e, o);
}

// The top operand as a text, as pop_string gives it; false when a number finds no room in the
// scratch for its digits.
bool pop_text(Evaluation& e, StringRef& text) {
    const Operand& o = e.pop();
    switch (o.kind) {
        case Operand::text:
            text = o.string;
            return true;
        case Operand::number:
            return format_in_scratch(o.value, text);
        case Operand::held:
            return format_in_scratch(near_float(o.at), text);
        case Operand::whole:
            break;
        case Operand::variable:
            if (record_type(o.at) == var_type::string) {
                text = {record_data(o.at), variable_text_length(o.at)};
            } else {
                text = {values.scratch_ptr, 0};  // a far block has no text of its own
            }
            return true;
    }
    return false;
}

bool subscript_taken(SubscriptTaken taken, uint8_t type) {
    switch (taken) {
        case SubscriptTaken::never:
            return false;
        case SubscriptTaken::always:
        case SubscriptTaken::any:
            return true;
        case SubscriptTaken::unless_number:
            return type != var_type::number;
        case SubscriptTaken::array_or_string:
            return type == var_type::array || type == var_type::string;
    }
    return false;
}

// A variable to be subscripted stays a variable; one that is not is read as its type wants.
bool push_variable(Evaluation& e, const Instruction& step, uint16_t record) {
    const uint8_t type = record_type(record);
    if (step.subscripted) {
        if (!subscript_taken(step.taken, type)) return false;
    } else if (type == var_type::number || type == var_type::array) {
        e.push_held(record_value(record));
        return true;
    }
    Operand& o = e.push();
    o.kind = Operand::variable;
    o.at = record;
    return true;
}

// A name is found as the evaluator finds it; one that is not there yet, or that is to be written
// over by its reference, is left to the evaluator.
bool push_named(Evaluation& e, const Instruction& step) {
    if (values.next_variable >= limits::table_full) return false;
    const uint16_t index = find_named_variable(step.name);
    if (index == 0 || is_rewritten_in_text(step.length, index)) return false;
    return push_variable(e, step, record_offset(index));
}

// The slice or the element that the index (and count) designate in the variable below them;
// false where the evaluator would report, and for a slice of a target that would be padded.
bool apply_subscript(Evaluation& e, const Instruction& step) {
    int32_t count = step.subscripted ? e.pop().integer : 1;
    const int32_t first = e.pop().integer - 1;
    const uint16_t record = e.pop().at;
    if (count < 0) count = 0;
    const uint16_t size = record_size(record);
    const uint8_t type = record_type(record);
    if (type == var_type::string) {
        const int32_t start = first < 0 ? 0 : (first > size ? size : first);
        const int32_t cur = variable_text_length(record);
        if (start + count > cur) {
            if (step.target) return false;
            count = cur - start < 0 ? 0 : cur - start;
        }
        e.push_text({uint16_t(record_data(record) + start), int16_t(count)});
        return true;
    }
    const int32_t index = first + 1;
    if (type == var_type::far_block || index < 0 || index > size || count != 1) return false;
    e.push_held(uint16_t(record_value(record) + index * 4));
    return true;
}

// The argument popped as the function pops it, its result pushed; false when a number finds no
// room in the scratch for the digits of the text that a text function wants.
bool call(Evaluation& e, const Instruction& step) {
    double result = 0;
    if (step.text_argument) {
        StringRef text;
        if (!pop_text(e, text)) return false;
        text_function(step.detail, text, result);
    } else {
        number_function(step.detail, pop_number(e), result);
    }
    e.push_number(result);
    return true;
}

double special_value(uint8_t which) {
    switch (which) {
        case 'm':
            return match_result.position;
        case 'n':
            return match_result.alternative;
        case 'l':
            return match_result.length;
        case 'L':
            return last_length;
        case 'e':
            return innermost_return_offset();
        default:
            return 0;
    }
}

bool apply_binary(Evaluation& e, Operator op) {
    if (op == Operator::concat) {
        StringRef right, left, joined;
        if (!pop_text(e, right) || !pop_text(e, left) || !join_in_scratch(left, right, joined)) {
            return false;
        }
        e.push_text(joined);
        return true;
    }
    if (is_relation(op) && is_text(e.stack[e.depth - 2])) {
        StringRef right, left;
        if (!pop_text(e, right) || !pop_text(e, left)) return false;
        e.push_number(apply_to_numbers(op, compare_texts(left, right), 0));
        return true;
    }
    const double right = pop_number(e);
    e.push_number(apply_to_numbers(op, pop_number(e), right));
    return true;
}

bool run(const DecodedCode& code, const DecodedExpression& expression, Evaluation& e) {
    const Instruction* step = code.steps.data() + expression.first;
    const Instruction* const end = code.steps.data() + expression.end;
    for (; step != end; ++step) {
        switch (step->step) {
            case Step::number:
                e.push_number(step->number);
                break;
            case Step::text:
                e.push_text({step->at, int16_t(step->length)});
                break;
            case Step::special:
                e.push_number(special_value(step->detail));
                break;
            case Step::variable:
                if (step->at >= values.next_variable) return false;
                if (!push_variable(e, *step, record_offset(step->at))) return false;
                break;
            case Step::name:
                if (!push_named(e, *step)) return false;
                break;
            case Step::index:
            case Step::count: {
                const int32_t whole = truncate16(pop_number(e));
                Operand& o = e.push();
                o.kind = Operand::whole;
                o.integer = whole;
                break;
            }
            case Step::subscript:
                if (!apply_subscript(e, *step)) return false;
                break;
            case Step::prefix:
                e.push_number(apply_prefix(step->detail, pop_number(e)));
                break;
            case Step::binary:
                if (!apply_binary(e, Operator(step->detail))) return false;
                break;
            case Step::call:
                if (!call(e, *step)) return false;
                break;
        }
    }
    return true;
}

Evaluation evaluation;

// The variable a name of a direct operand found last in the assignment being run: the same name
// again finds it again, as nothing in between changes the records searched.
struct NameFound {
    uint64_t letters = 0;
    uint16_t record = 0;
};

// The record of a variable of a direct operand (the place of its number), as push_variable and
// push_named find it; 0 when the steps are to run instead.
uint16_t direct_variable(const DirectOperand& o, NameFound& found) {
    uint16_t index = o.index;
    if (o.step == Step::name) {
        if (found.record != 0 && found.letters == o.name.letters) return found.record;
        if (values.next_variable >= limits::table_full) return 0;
        index = find_named_variable(o.name);
        if (index == 0 || is_rewritten_in_text(o.name.length, index)) return 0;
    } else if (index >= values.next_variable) {
        return 0;
    }
    const uint16_t record = record_offset(index);
    const uint8_t type = record_type(record);
    if (type != var_type::number && type != var_type::array) return 0;
    if (o.step == Step::name) found = {o.name.letters, record};
    return record;
}

// A direct operand's value; false when it is no number.
inline bool direct_value(const DirectOperand& o, double& value, NameFound& found) {
    if (o.step == Step::number) {
        value = o.number;
        return true;
    }
    const uint16_t record = direct_variable(o, found);
    if (record == 0) return false;
    value = near_float(record_value(record));
    return true;
}

// The value of an expression in the direct form; false when its operands are no numbers and the
// steps are to run.
inline bool direct_result(const DecodedExpression& expression, double& value, NameFound& found) {
    if (!direct_value(expression.direct[0], value, found)) return false;
    if (expression.direct_operands == 1) return true;
    double right = 0;
    if (!direct_value(expression.direct[1], right, found)) return false;
    value = float(apply_to_numbers(expression.direct_operator, value, right));
    return true;
}

Evaluation& new_evaluation() {
    evaluation.depth = 0;
    evaluation.temporaries = 0;
    return evaluation;
}

bool temporaries_suffice(uint16_t most) {
    return values.temp_number + most <= limits::temp_slot_end;
}

// A write that runs on past the end of the data segment lands in the memory behind it, where
// the program text lies, and the decoded lines are compared with the text again only after other
// code has run: the evaluator makes such a write.
bool ends_in_segment(uint16_t at, uint32_t bytes) {
    return at + bytes <= 0x10000;
}

// The assignment's write as assign_value makes it: a number, a slice, or a string variable's
// text of up to its size and the NUL behind it.
bool write_ends_in_segment(const Operand& target) {
    switch (target.kind) {
        case Operand::held:
            return ends_in_segment(target.at, sizeof(float));
        case Operand::text:
            return ends_in_segment(target.string.text,
                                   uint32_t(target.string.length < 0 ? 0 : target.string.length));
        case Operand::variable:
            return record_type(target.at) != var_type::string ||
                   ends_in_segment(record_data(target.at), record_size(target.at) + 1u);
        case Operand::number:
        case Operand::whole:
            break;
    }
    return true;
}

}  // namespace

bool run_decoded_condition(const DecodedCode& code, const DecodedExpression& condition,
                           bool& holds) {
    if (!temporaries_suffice(condition.temporaries_most)) return false;
    double value = 0;
    NameFound found;
    if (condition.direct_operands != 0 && direct_result(condition, value, found)) {
        holds = value != 0.0;
        values.temp_number = uint16_t(values.temp_number + condition.direct_temporaries);
        return true;
    }
    const uint16_t scratch_before = values.scratch_ptr;
    Evaluation& e = new_evaluation();
    if (!run(code, condition, e)) {
        values.scratch_ptr = scratch_before;
        return false;
    }
    holds = pop_number(e) != 0.0;
    values.temp_number = uint16_t(values.temp_number + e.temporaries);
    return true;
}

bool run_decoded_assignment(const DecodedCode& code, const DecodedAssignment& assignment) {
    if (!temporaries_suffice(
            uint16_t(assignment.target.temporaries_most + assignment.value.temporaries_most))) {
        return false;
    }
    const DecodedExpression& value = assignment.value;
    if (assignment.target.direct_operands == 1 && value.direct_operands != 0) {
        NameFound found;
        const uint16_t target = direct_variable(assignment.target.direct[0], found);
        double result = 0;
        if (target != 0 && direct_result(value, result, found)) {
            const uint16_t at = record_value(target);
            if (ends_in_segment(at, sizeof(float))) {
                set_near_float(at, float(result));
                values.temp_number = uint16_t(values.temp_number + value.direct_temporaries);
                return true;
            }
        }
    }
    const uint16_t scratch_before = values.scratch_ptr;
    Evaluation& e = new_evaluation();
    if (!run(code, assignment.target, e) || !run(code, assignment.value, e)) {
        values.scratch_ptr = scratch_before;
        return false;
    }
    // As assign_value: the value is taken as the target's kind wants it before anything is
    // written.
    const Operand target = e.stack[0];
    if (!write_ends_in_segment(target)) {
        values.scratch_ptr = scratch_before;
        return false;
    }
    if (target.kind == Operand::held) {
        set_near_float(target.at, float(pop_number(e)));
    } else if (target.kind == Operand::text ||
               (target.kind == Operand::variable && record_type(target.at) == var_type::string)) {
        StringRef text;
        if (!pop_text(e, text)) {
            values.scratch_ptr = scratch_before;
            return false;
        }
        if (target.kind == Operand::text) {
            assign_slice(target.string, text);
        } else {
            assign_text(target.at, text);
        }
    } else {
        pop_number(e);  // a far block has no number to hold the value
    }
    values.temp_number = uint16_t(values.temp_number + e.temporaries);
    return true;
}

}  // namespace pgmrun
