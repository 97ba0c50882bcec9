// Find and repeat.
#pragma once

#include <cstdint>
#include <string>

namespace docshow {

extern std::string find_text_buffer;  // FindText, at most 28 characters
extern uint16_t last_found_pos;

void find_text(uint8_t key);  // 'F' or 'R'

}  // namespace docshow
