// The values that T: types from its text: #name, $name and #(expression).
#include "pgmrun/line/statement.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

// ( '(' expression [ ')' ] | variable ) [ ' ' ]
bool type_embedded_value() {
    uint16_t start = scan;
    uint16_t depth = values.stack_depth;
    bool found;
    if (scan_char() == '(') {
        ++scan;
        found = eval_expr();
        if (found && scan_char() == ')') ++scan;
    } else {
        found = parse_variable(false);
    }
    if (!found) {
        scan = start;
        values.stack_depth = depth;
        return false;
    }
    StringRef value = pop_string();
    for (int16_t i = 0; i < value.length; ++i)
        put_char(near_byte(uint16_t(value.text + i)));
    if (scan_char() == ' ') ++scan;
    return true;
}

}  // namespace pgmrun
