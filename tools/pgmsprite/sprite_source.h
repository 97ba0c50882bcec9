// The sprite sets that lessons draw with G:, made from images drawn in a text file.
#pragma once

#include <string>

namespace pgmsprite {

// The 2218 bytes of the sprite set that `source` describes, or false with `error` naming the
// line (and column) of the first fault.
bool make_sprite_set(const std::string& source, std::string& sprite_set, std::string& error);

}  // namespace pgmsprite
