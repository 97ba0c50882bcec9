// The variable whose storage holds the sprite set that G: draws from.
#pragma once

namespace pgmrun {

// s name: the variable at the scan pointer becomes the sprite set when its storage holds one (a
// string or a far block of at least 2218 bytes); false when no such variable stands there.
bool choose_sprite_variable();
// At the start of every G:: a set whose variable has since been given other storage (D:, F:
// with j, the variables cleared by L:) is no longer drawn from or written into.
void check_sprite_variable();

}  // namespace pgmrun
