// Where the string functions put their results: the string scratch, used up to its usable end.
#include "pgmrun/line/errors.h"
#include "pgmrun/values/builtins.h"

namespace pgmrun {

uint16_t unguarded_scratch(int32_t length) {
    if (length < 0) length = 0;
    if (int32_t{values.scratch_ptr} + length + 1 > int32_t{values.scratch_end}) {
        report_error(message::sspace);
        return 0;
    }
    return values.scratch_ptr;
}

uint16_t guarded_scratch(int32_t length) {
    return unguarded_scratch(length < 0 ? 1 : length + 1);
}

bool push_scratch_result(uint16_t at, uint16_t length) {
    set_near_byte(uint16_t(at + length), 0);
    values.scratch_ptr = uint16_t(at + length + 1);
    return push_string(at, int16_t(length));
}

bool push_character(uint8_t c) {
    const uint16_t at = unguarded_scratch(1);
    if (at == 0) return false;
    set_near_byte(at, c);
    return push_scratch_result(at, 1);
}

}  // namespace pgmrun
