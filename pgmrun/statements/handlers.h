// The statement handlers, the dispatch table that names them by letter and the statement loop.
#pragma once

#include <array>
#include <cstdint>

#include "pgmrun/line/statement.h"

namespace pgmrun {

// A statement handler: the statement it runs, the scan pointer free for its use.
using StatementHandler = void (*)(const Statement& statement);
// The dispatch table, indexed by the lower-case statement letter; null entries are no statement.
extern StatementHandler statement_table[26];

// A statement letter that one of its modifiers makes another statement (T: with s, the screen
// commands); a null handler is a form that is not built, reported like a letter without one.
struct ModifiedStatement {
    uint8_t letter = 0;
    bool StatementModifiers::*modifier = nullptr;
    StatementHandler handler = nullptr;
};
// The handler that runs the statement, by its letter and modifiers; null when there is none.
StatementHandler handler_for(const Statement& statement);

// What a letter between the statement letter and the colon does: a modifier, a condition, an
// attempt digit, or (end) no such letter, where the letters stop.
enum class HeadLetter : uint8_t {
    end,
    // Modifiers, kept in the record: x, j, h, s, p, v.
    x,
    j,
    h,
    s,
    p,
    v,
    // The direction of the file statements (i, o), kept from statement to statement.
    in,
    out,
    ignored,  // r
    // Conditions: y, n, c, e and a digit (the attempt).
    on_match,
    on_no_match,
    on_condition,
    on_error,
    attempt,
};
// Sets the modifier of a letter's role in the record; false for a role that is no modifier.
inline bool set_modifier(StatementModifiers& m, HeadLetter role) {
    switch (role) {
        case HeadLetter::x:
            m.x_flag = true;
            return true;
        case HeadLetter::j:
            m.j_flag = true;
            return true;
        case HeadLetter::h:
            m.hold_flag = true;
            return true;
        case HeadLetter::s:
            m.s_flag = true;
            return true;
        case HeadLetter::p:
            m.p_flag = true;
            return true;
        case HeadLetter::v:
            m.v_flag = true;
            return true;
        default:
            return false;
    }
}
// Indexed by the character, either case.
inline constexpr std::array<HeadLetter, 256> head_letters = [] {
    std::array<HeadLetter, 256> table{};
    constexpr struct {
        char letter;
        HeadLetter role;
    } letters[] = {{'x', HeadLetter::x},           {'j', HeadLetter::j},
                   {'h', HeadLetter::h},           {'s', HeadLetter::s},
                   {'p', HeadLetter::p},           {'v', HeadLetter::v},
                   {'i', HeadLetter::in},          {'o', HeadLetter::out},
                   {'r', HeadLetter::ignored},     {'y', HeadLetter::on_match},
                   {'n', HeadLetter::on_no_match}, {'c', HeadLetter::on_condition},
                   {'e', HeadLetter::on_error}};
    for (const auto& l : letters) {
        table[uint8_t(l.letter)] = l.role;
        table[uint8_t(l.letter - 'a' + 'A')] = l.role;
    }
    for (char digit = '0'; digit <= '9'; ++digit)
        table[uint8_t(digit)] = HeadLetter::attempt;
    return table;
}();

void accept_statement(const Statement& statement);     // A:
void compute_statement(const Statement& statement);    // C:
void dimension_statement(const Statement& statement);  // D:
void end_statement(const Statement& statement);        // E:
void file_statement(const Statement& statement);       // F:
void graphics_statement(const Statement& statement);   // G:
void jump_statement(const Statement& statement);       // J:
void keep_statement(const Statement& statement);       // K:
void link_statement(const Statement& statement);       // L:
void match_statement(const Statement& statement);      // M:
void font_statement(const Statement& statement);       // N:
void problem_statement(const Statement& statement);    // P:
void sound_statement(const Statement& statement);      // S:
void type_statement(const Statement& statement);       // T:
void screen_commands(const Statement& statement);      // T: with the modifier s
void use_statement(const Statement& statement);        // U:
void run_statement(const Statement& statement);        // V:
void wait_statement(const Statement& statement);       // W:
// X: puts the text of its string into the line buffer, which the statement loop then runs.
void execute_statement(const Statement& statement);

// The U: fallback at the end of the text: the label sought names a program file, entered as the
// subroutine; `statement` is the U: that started the search.
void load_used_program(const Statement& statement);

// The statement loop: fetches and runs the next line (or the end of the program) until the
// program stops; run_next_line is one pass of it, `statement` the record of the line last read.
[[noreturn]] void run_program();
void run_next_line(Statement& statement);

extern bool commands_refused;  // --no-commands
extern bool lesson_sandbox;    // --sandbox: also every file the lesson names in its folder

// Start-up: the record file of K: is "k.rec" until P:k names another.
void init_record_file_name();

}  // namespace pgmrun
