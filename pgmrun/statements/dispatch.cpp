// The dispatch table: the handler of each statement letter.
#include "pgmrun/statements/handlers.h"

namespace pgmrun {

// Indexed by statement letter, a to z, so the order matters. R: has no handler: the statement
// loop passes over remarks itself.
StatementHandler statement_table[26] = {
    accept_statement,     // a
    nullptr,              // b
    compute_statement,    // c
    dimension_statement,  // d
    end_statement,        // e
    file_statement,       // f
    graphics_statement,   // g
    nullptr,              // h
    nullptr,              // i
    jump_statement,       // j
    keep_statement,       // k
    link_statement,       // l
    match_statement,      // m
    font_statement,       // n
    nullptr,              // o
    problem_statement,    // p
    nullptr,              // q
    nullptr,              // r
    sound_statement,      // s
    type_statement,       // t
    use_statement,        // u
    run_statement,        // v
    wait_statement,       // w
    execute_statement,    // x
    nullptr,              // y
    nullptr,              // z
};

namespace {

// Looked at before the letters' table, in order.
constexpr ModifiedStatement modified_statements[] = {
    {'t', &StatementModifiers::s_flag, screen_commands},  // TS:
};

}  // namespace

StatementHandler handler_for(const Statement& statement) {
    for (const ModifiedStatement& form : modified_statements) {
        if (form.letter == statement.letter && statement.modifiers.*form.modifier)
            return form.handler;
    }
    const uint8_t letter = statement.letter;
    return letter >= 'a' && letter <= 'z' ? statement_table[letter - 'a'] : nullptr;
}

}  // namespace pgmrun
