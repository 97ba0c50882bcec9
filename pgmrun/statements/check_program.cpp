// pgmrun --check: each line's head read as the statement loop reads it, with the letters of the
// dispatch table, and the operands of jumps, expressions and X: strings looked at without being
// run.
#include "pgmrun/statements/check_program.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>

#include "machine/bios/cp437_text.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/pc/dos_files.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/statements/start_up.h"

namespace pgmrun {

namespace {

constexpr uint16_t largest_program = 0xFFFF;

struct LabelUse {
    std::string name;  // as read, lower case
    uint8_t letter = 0;
    uint32_t line_number = 0;
    std::string line;
};

struct CheckState {
    std::vector<ProgramFault> faults;
    std::map<std::string, uint32_t> defined;  // the stored name, and the line that defines it
    std::vector<LabelUse> uses;
    bool answer_given = false;  // an A: or an assignment to %b stands before
    // Marks of a character pattern that N: takes from the lines after its own.
    int pattern_marks_to_come = 0;
};

struct Line {
    std::string_view text;
    uint32_t number = 0;
};

std::string lower_text(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = char(to_lower(uint8_t(c)));
    return out;
}

std::string upper_letter(uint8_t letter) {
    return std::string(1, char(to_upper(letter)));
}

size_t skip_blanks(std::string_view text, size_t at) {
    while (at < text.size() && text[at] == ' ')
        ++at;
    return at;
}

void fault(CheckState& state, const Line& line, std::string message) {
    state.faults.push_back({line.number, std::string(line.text), std::move(message)});
}

// The letters and digits of a label name from `at`, at most eight.
std::string_view label_at(std::string_view text, size_t at) {
    size_t end = at;
    while (end < text.size() && end - at < label_chars && is_label_char(uint8_t(text[end])))
        ++end;
    return text.substr(at, end - at);
}

// What is wrong with the quotes and parentheses of an expression text, empty when nothing is:
// strings run from '"' to '"', and parentheses outside them pair up.
std::string balance_problem(std::string_view text) {
    bool in_string = false;
    int depth = 0;
    for (char c : text) {
        if (c == '"') {
            in_string = !in_string;
        } else if (!in_string && c == '(') {
            ++depth;
        } else if (!in_string && c == ')') {
            if (--depth < 0) return "a ')' without its '('";
        }
    }
    if (in_string) return "a quote that is not closed";
    if (depth > 0) return "a '(' without its ')'";
    return {};
}

// '(' ... up to the ')' that closes it, strings passed over; npos when nothing closes it.
size_t closing_parenthesis(std::string_view text, size_t open) {
    bool in_string = false;
    int depth = 0;
    for (size_t at = open; at < text.size(); ++at) {
        char c = text[at];
        if (c == '"') {
            in_string = !in_string;
        } else if (!in_string && c == '(') {
            ++depth;
        } else if (!in_string && c == ')' && --depth == 0) {
            return at;
        }
    }
    return std::string_view::npos;
}

void check_expression(CheckState& state, const Line& line, std::string_view text,
                      const std::string& where) {
    std::string problem = balance_problem(text);
    if (!problem.empty()) fault(state, line, problem + " in " + where);
}

void define_label(CheckState& state, const Line& line, std::string_view name) {
    std::string stored = lower_text(name.substr(0, stored_label_chars));
    auto [first, added] = state.defined.emplace(stored, line.number);
    if (added) return;
    std::string message = "the label " + lower_text(name) +
                          " is defined again; jumps find the one of line " +
                          std::to_string(first->second);
    if (name.size() > stored_label_chars) message += " (only the first six characters count)";
    fault(state, line, message);
}

// '@' letter | '#' expression | '*' [label] | label - the target of J: and U:
void check_jump(CheckState& state, const Line& line, uint8_t letter, std::string_view operand) {
    const std::string statement = upper_letter(letter) + ":";
    const char first = operand.empty() ? '\0' : operand[0];
    if (first == '@') return;
    if (first == '#') {
        check_expression(state, line, operand.substr(1), "the offset of " + statement);
        return;
    }
    if (first == '*' && (operand.size() == 1 || operand[1] == ' ')) return;  // a bare star line
    std::string_view name = label_at(operand, first == '*' ? 1 : 0);
    if (name.empty()) {
        fault(state, line, "label error: " + statement + " names no label");
        return;
    }
    state.uses.push_back({lower_text(name), letter, line.number, std::string(line.text)});
}

// #(expression) and $(expression) in the text of T:, the other sequences passed over
void check_typed_values(CheckState& state, const Line& line, std::string_view text) {
    for (size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != '#' && text[at] != '$') continue;
        const char next = text[at + 1];
        if (next == '#' || next == '$') {
            ++at;
        } else if (next == '(') {
            size_t close = closing_parenthesis(text, at + 1);
            std::string_view value = text.substr(
                at + 1, close == std::string_view::npos ? std::string_view::npos : close - at);
            check_expression(state, line, value,
                             std::string("the value ") + text[at] + "(...) of T:");
            if (close == std::string_view::npos) return;
            at = close;
        }
    }
}

void check_statement_line(CheckState& state, const Line& line, std::string_view text);

constexpr int pattern_marks = 64;

// The marks still to come after `text`, a part of a character pattern of N:; 0 also at a
// character that is no mark, where the pattern ends in a syntax error and the next line is a
// statement again.
int marks_to_come_after(std::string_view text, int marks) {
    for (char c : text) {
        if (marks == 0) break;
        if (c == '/' || c == '.') {
            --marks;
        } else if (c != ' ') {
            return 0;
        }
    }
    return marks;
}

// "text" as the whole operand is a statement line of its own; anything else an expression.
void check_execute(CheckState& state, const Line& line, std::string_view operand) {
    size_t end = operand.find_last_not_of(' ');
    if (operand.size() >= 2 && operand[0] == '"' && end != std::string_view::npos &&
        operand[end] == '"' && operand.find('"', 1) == end) {
        check_statement_line(state, line, operand.substr(1, end - 1));
        return;
    }
    check_expression(state, line, operand, "the string of X:");
}

void check_operand(CheckState& state, const Line& line, const Statement& statement,
                   std::string_view operand) {
    const uint8_t letter = statement.letter;
    switch (letter) {
        case 'a':
            state.answer_given = true;
            break;
        case 'j':
        case 'u':
            check_jump(state, line, letter, operand);
            break;
        case 'm':
            // Mx: matches a condition of its own, not the answer.
            if (!state.answer_given && !statement.modifiers.x_flag)
                fault(state, line, "M: with no A: before it to match");
            break;
        case 't':
            check_typed_values(state, line, operand);
            break;
        case 'x':
            check_execute(state, line, operand);
            break;
        case 'n': {
            const StatementModifiers& m = statement.modifiers;
            if (!m.x_flag && !m.hold_flag && !m.s_flag && !operand.empty() &&
                uint8_t(operand[0]) >= 128)
                state.pattern_marks_to_come = marks_to_come_after(operand.substr(1), pattern_marks);
            break;
        }
        case 'c':
            if (lower_text(operand).find("%b") != std::string::npos) state.answer_given = true;
            check_expression(state, line, operand, "the operand of C:");
            break;
        case 'd':
        case 'k':
        case 'p':
        case 's':
        case 'v':
        case 'w':
            check_expression(state, line, operand, "the operand of " + upper_letter(letter) + ":");
            break;
        default:
            break;
    }
}

// [*label] (letter {head letter} [(condition)] ':' operand | ':' text), as the statement loop
// reads a line's head
void check_statement_line(CheckState& state, const Line& line, std::string_view text) {
    size_t at = skip_blanks(text, 0);
    if (at < text.size() && text[at] == '*') {
        std::string_view name = label_at(text, at + 1);
        if (!name.empty()) define_label(state, line, name);
        at += 1 + name.size();
    }
    at = skip_blanks(text, at);
    if (at >= text.size() || text[at] == ':') return;  // a label alone, or a continuation line
    const size_t head = at;
    Statement statement;
    statement.letter = to_lower(uint8_t(text[at++]));
    if (statement.letter < 'a' || statement.letter > 'z') {
        fault(state, line, std::string("op code error: '") + text[head] + "' starts no statement");
        return;
    }
    while (at < text.size() && head_letters[uint8_t(text[at])] != HeadLetter::end)
        set_modifier(statement.modifiers, head_letters[uint8_t(text[at++])]);
    const std::string written = std::string(text.substr(head, at - head)) + ":";
    if (at < text.size() && text[at] == '(') {
        // The condition is an expression that runs up to the colon.
        size_t colon = at;
        for (bool in_string = false; colon < text.size() && (in_string || text[colon] != ':');
             ++colon) {
            if (text[colon] == '"') in_string = !in_string;
        }
        check_expression(state, line, text.substr(at, colon - at), "the condition of " + written);
        at = colon;
    }
    if (at >= text.size() || text[at] != ':') {
        std::string reason = at >= text.size() ? "no colon ends the statement letters"
                             : text[at] == ' ' ? "a blank stands before the colon"
                                               : std::string("'") + text[at] +
                                                     "' is no modifier or condition letter";
        fault(state, line, "op code error: " + reason);
        return;
    }
    if (statement.letter == 'r') return;
    if (handler_for(statement) == nullptr) {
        fault(state, line, "op code error: no statement " + written + " in this interpreter");
        return;
    }
    ++at;
    if (statement.letter != 't') at = skip_blanks(text, at);
    check_operand(state, line, statement, text.substr(at));
}

void check_label_uses(CheckState& state) {
    for (const LabelUse& use : state.uses) {
        const bool fits = use.name.size() <= stored_label_chars;
        if (fits && state.defined.count(use.name) != 0) continue;
        // U: enters the program file named after a label that the program does not define.
        if (use.letter == 'u' && dos_file_exists(find_on_path(use.name + ".PGM", "PIPATH")))
            continue;
        const Line line{use.line, use.line_number};
        std::string message;
        if (!fits && state.defined.count(use.name.substr(0, stored_label_chars)) != 0) {
            message = upper_letter(use.letter) + ":" + use.name +
                      " is never found: only the first six characters of a label count";
        } else {
            message = "no line defines the label " + use.name;
            if (use.letter == 'u') message += ", and there is no program " + use.name + ".PGM";
        }
        fault(state, line, message);
    }
}

}  // namespace

std::vector<ProgramFault> check_program_text(const std::vector<uint8_t>& bytes) {
    CheckState state;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const char line_end = char(counted_line_end(bytes.data(), bytes.size()));
    uint32_t line_number = 1;
    for (size_t at = 0; at < text.size();) {
        if (uint8_t(text[at]) < 0x20) {
            if (text[at] == line_end) ++line_number;
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && uint8_t(text[end]) >= 0x20)
            ++end;
        const Line line{text.substr(at, end - at), line_number};
        if (line.text.size() > line_chars_max) {
            fault(state, line,
                  "the line has " + std::to_string(line.text.size()) +
                      " characters; only the first " + std::to_string(line_chars_max) +
                      " are read");
        }
        const std::string_view read = line.text.substr(0, line_chars_max);
        if (state.pattern_marks_to_come > 0) {
            state.pattern_marks_to_come = marks_to_come_after(read, state.pattern_marks_to_come);
        } else {
            check_statement_line(state, line, read);
        }
        at = end;
    }
    check_label_uses(state);
    std::stable_sort(
        state.faults.begin(), state.faults.end(),
        [](const ProgramFault& a, const ProgramFault& b) { return a.line_number < b.line_number; });
    return std::move(state.faults);
}

int check_programs(const std::vector<std::string>& names) {
    if (names.empty()) {
        std::fprintf(stderr, "pgmrun: --check needs the NAME of a program\nTry 'pgmrun --help'.\n");
        return 2;
    }
    int status = 0;
    for (const std::string& name : names) {
        const std::string file_name = name + ".PGM";
        const std::string found = find_on_path(file_name, "PIPATH");
        std::vector<uint8_t> text = read_program_file(found, Unscramble::yes, largest_program);
        if (text.empty()) {
            std::fputs(not_found_explanation(name, file_name, "pgmrun --check").c_str(), stderr);
            status = 1;
            continue;
        }
        const std::string path = resolve_dos_path(found);
        std::vector<ProgramFault> faults = check_program_text(text);
        for (const ProgramFault& f : faults) {
            std::string shown = machine::cp437_to_utf8(
                reinterpret_cast<const uint8_t*>(f.line.data()), f.line.size());
            std::printf("%s:%u: %s\n    %s\n", path.c_str(), unsigned(f.line_number),
                        f.message.c_str(), shown.c_str());
        }
        if (faults.empty()) {
            std::printf("%s: no faults\n", path.c_str());
        } else {
            std::printf("%s: %zu fault%s\n", path.c_str(), faults.size(),
                        faults.size() == 1 ? "" : "s");
            status = 1;
        }
    }
    return status;
}

}  // namespace pgmrun
