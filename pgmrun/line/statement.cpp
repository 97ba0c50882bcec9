// The statement line's scan pointer and the state kept from statement to statement.
#include "pgmrun/line/statement.h"

namespace pgmrun {

uint16_t scan = 0;
ConditionState conditions;
uint8_t file_direction = 0;

}  // namespace pgmrun
