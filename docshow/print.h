// Printing and saving to file.
#pragma once

#include <cstdint>

namespace docshow {

extern uint8_t page_length;  // 13..199, 66 at start-up

void print_document();

}  // namespace docshow
