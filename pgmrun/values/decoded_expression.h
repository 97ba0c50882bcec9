// Expressions of a statement line decoded once into a short list of steps, so that later runs of
// the line need not read its text again. The steps are the evaluator's own pushes, operators and
// pops in the order it makes them, with the variables by their records: a decoded expression
// gives the same values, fills the string scratch alike and sets the error flag where the
// evaluator would. Whatever the steps cannot do as the evaluator does (a report, a variable to be
// made, a name to be written over by its reference, a write past the end of the data segment)
// hands the expression back to the evaluator before anything but the scratch has changed.
#pragma once

#include <cstdint>
#include <vector>

#include "pgmrun/values/operators.h"
#include "pgmrun/values/value_model.h"

namespace pgmrun {

enum class Step : uint8_t {
    number,     // a number literal: its value
    text,       // a string literal, in the line buffer
    special,    // %m %n %l %len %e, or one of those that are 0
    variable,   // %a, %b or a reference written into the text: the record's index
    name,       // a name, looked up by its letters
    index,      // the first value of a subscript, as a whole number
    count,      // its second
    subscript,  // applies the index (and count) to the variable below them
    prefix,     // '-', '^' or '~'
    binary,     // a two-operand operator
    call,       // a built-in function of one argument that makes a number from it
};

// Which types of variable take the subscript that follows a variable step, as the evaluator
// decides it for each way of writing a variable.
enum class SubscriptTaken : uint8_t {
    never,            // %a in an expression
    always,           // %b
    unless_number,    // a reference
    array_or_string,  // a name
    any,              // the target of an assignment
};

struct Instruction {
    Step step = Step::number;
    uint8_t detail = 0;  // the operator, the prefix, the special's letter, the function
    SubscriptTaken taken = SubscriptTaken::never;
    bool subscripted = false;    // variable, name: a subscript follows; subscript: with a count
    bool target = false;         // subscript: of an assignment target, whose slices are padded
    bool text_argument = false;  // call: the function takes its argument as a text
    uint16_t at = 0;             // text: its near offset; variable: the record's index
    uint16_t length = 0;         // text, name
    float number = 0;
    VariableName name{};
};

// The steps of one line's expressions.
struct DecodedCode {
    std::vector<Instruction> steps;
    bool reads_line_text = false;  // string literals refer into the line buffer
};

// An operand read without a stack while it is a number: a literal, or a variable that holds a
// number (by its reference or its name) and takes no subscript.
struct DirectOperand {
    Step step = Step::number;  // number, variable or name
    float number = 0;
    uint16_t index = 0;  // variable
    VariableName name{};
};

// Steps [first, end) of the line's code, and the most temporaries the evaluator could take for
// them (with the pop of their value). An expression of one operand, or of two with an operator
// between them that is no concatenation, is also kept in the direct form.
struct DecodedExpression {
    uint16_t first = 0;
    uint16_t end = 0;
    uint16_t temporaries_most = 0;
    uint8_t direct_operands = 0;     // 0: the steps only
    uint8_t direct_temporaries = 0;  // taken by its literals and its operator
    Operator direct_operator = Operator::none;
    DirectOperand direct[2];
};

// One assignment of a C: line: target '=' value, read from `start`.
struct DecodedAssignment {
    uint16_t start = 0;
    DecodedExpression target;
    DecodedExpression value;
};

// Decoding reads the line buffer from the near offset `at`, as the evaluator would read it from
// the scan pointer, and on success leaves `at` where the evaluator leaves the scan pointer.
// Both are false when the text holds something that is not decoded.
bool decode_condition(uint16_t& at, DecodedCode& code, DecodedExpression& condition);
bool decode_assignment(uint16_t& at, DecodedCode& code, DecodedAssignment& assignment);

// Running the steps: false, with nothing changed but what the evaluator changes again when it
// reads the same text, when the evaluator is to run it instead. The values reset of the
// statement has been made.
bool run_decoded_condition(const DecodedCode& code, const DecodedExpression& condition,
                           bool& holds);
bool run_decoded_assignment(const DecodedCode& code, const DecodedAssignment& assignment);

}  // namespace pgmrun
