// M: compares the last answer with a pattern of alternatives, elements and wildcards.
#include <cstring>

#include "pgmrun/line/errors.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

// Answer bytes beyond the buffer read as NUL, like the zeros A: leaves behind the text.
uint8_t answer_at(uint16_t index) {
    return index < layout::answer_buffer_size ? near_byte(uint16_t(layout::answer_buffer + index))
                                              : 0;
}

bool ends_element(uint8_t c) {
    return c == 0 || c == '&' || c == '@' || c == '!';
}

struct ElementTry {
    bool matched = false;
    uint16_t answer_end = 0;   // answer cursor after the element
    uint16_t pattern_end = 0;  // the character that ended the element
};

// One element tried at one answer position: counts the differences, and the exclusive-or of the
// differing characters so that two swapped characters cancel out. It gives up as soon as the
// differences are more than any outcome could forgive: a failed try tells nothing else.
ElementTry try_element(uint16_t element, uint16_t position, int tolerance) {
    const int errors_max = tolerance == 1 ? 2 : tolerance;
    int errors = 0;
    uint8_t mix = 0;
    uint16_t a = position;
    uint16_t p = element;
    for (uint8_t pc = near_byte(p); !ends_element(pc); pc = near_byte(p)) {
        uint8_t ac = answer_at(a);
        if (pc == '%' && a == 0 && ac != ' ') {
            ++p;  // the start of the answer is a word boundary; nothing is consumed
            continue;
        }
        if (pc == '*') {
            if (ac == 0) ++errors;
        } else {
            uint8_t expected = pc == '%' ? (ac == 0 ? 0 : ' ') : pc;
            if (expected != ac) {
                ++errors;
                mix ^= uint8_t(expected ^ ac);
            }
        }
        if (errors > errors_max) return {false, a, p};
        ++p;
        ++a;
    }
    bool matched = errors <= tolerance || (tolerance == 1 && errors == 2 && mix == 0);
    return {matched, a, p};
}

// Without tolerance an element that starts with a plain character can only match where the
// answer has that character: the first such position from `search` on, or the end of the text
// there (the first NUL), where the search stops.
uint16_t next_candidate(uint16_t element, uint16_t search, int tolerance) {
    const uint8_t first = near_byte(element);
    if (tolerance != 0 || ends_element(first) || first == '%' || first == '*' ||
        search >= layout::answer_buffer_size) {
        return search;
    }
    const uint8_t* from = near_ptr(uint16_t(layout::answer_buffer + search));
    const size_t rest = layout::answer_buffer_size - search;
    const void* nul = std::memchr(from, 0, rest);
    const size_t text = nul != nullptr ? size_t(static_cast<const uint8_t*>(nul) - from) : rest;
    const void* hit = std::memchr(from, first, text);
    const size_t skipped = hit != nullptr ? size_t(static_cast<const uint8_t*>(hit) - from) : text;
    return uint16_t(search + skipped);
}

// Text form: true when an alternative matched (match_result then holds its span and number).
bool match_text(uint16_t pattern, int tolerance) {
    uint16_t alternative = pattern;
    for (;;) {
        match_result.position = 999;
        match_result.length = 0;
        ++match_result.alternative;
        conditions.match_flag = false;
        uint16_t element = alternative;
        for (uint16_t search = next_candidate(element, 0, tolerance); answer_at(search) != 0;
             search = next_candidate(element, search, tolerance)) {
            ElementTry t = try_element(element, search, tolerance);
            if (!t.matched) {
                ++search;
                continue;
            }
            if (search + 1 < match_result.position) match_result.position = uint16_t(search + 1);
            if (t.answer_end > match_result.length) match_result.length = t.answer_end;
            uint8_t end = near_byte(t.pattern_end);
            if (end == '&' || end == '@') {
                element = uint16_t(t.pattern_end + 1);
                search = end == '&' ? t.answer_end : 0;
                continue;
            }
            match_result.length = uint16_t(match_result.length - (match_result.position - 1));
            return true;
        }
        // No going back to an earlier element: the alternative has failed.
        while (near_byte(element) != 0 && near_byte(element) != '!')
            ++element;
        if (near_byte(element) == 0) return false;
        alternative = uint16_t(element + 1);
    }
}

void match_expression(bool skip_on_failure) {
    if (!eval_expr()) {
        report_error(message::expression);
        return;
    }
    conditions.match_flag = pop_number() != 0.0;
    if (!conditions.match_flag) conditions.skip_to_match = skip_on_failure;
}

}  // namespace

// M:[^]alternative!alternative...   alternative: element&element@element...
// Mx: expression
void match_statement(const Statement& statement) {
    scan = statement.operand;
    if (statement.modifiers.x_flag) {
        match_expression(statement.modifiers.j_flag);
        return;
    }
    uint16_t end = scan;
    while (near_byte(end) != 0)
        ++end;
    while (end > scan && near_byte(uint16_t(end - 1)) == ' ')
        set_near_byte(--end, 0);

    if (scan_char() == 0) {
        conditions.match_flag = answer_at(0) == 0;
        return;
    }
    match_result.alternative = 0;
    bool invert = scan_char() == '^';
    if (invert) ++scan;
    int tolerance = statement.modifiers.s_flag ? 1 : 0;

    if (match_text(scan, tolerance)) {
        if (invert) {
            conditions.match_flag = false;
            conditions.skip_to_match = statement.modifiers.j_flag;
        } else {
            conditions.match_flag = true;
        }
        return;
    }
    conditions.skip_to_match = statement.modifiers.j_flag;
    if (invert) {
        conditions.match_flag = true;
        conditions.skip_to_match = false;
    }
    match_result = MatchResult{};
}

}  // namespace pgmrun
