// The variable whose storage holds the font that N: with s switches on.
#pragma once

#include "pgmrun/screen/font.h"

namespace pgmrun {

enum class FontVariable { none, no_data, found };

// name - the font data of the variable at the scan pointer, which becomes the font's variable:
// none when no variable reference stands there, no_data for a variable that is neither a string
// nor a far block.
FontVariable read_font_variable(FontData& data);
// Whether the font's variable still holds the storage it had when the font was taken from it
// (D:, F: with j and the variables cleared by L: give it other storage).
bool font_variable_unchanged();

}  // namespace pgmrun
