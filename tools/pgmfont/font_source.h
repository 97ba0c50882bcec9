// The font source that pgmfont reads: settings and glyph drawings in text, made into the font
// data that N: with s takes from a variable.
#pragma once

#include <string>

namespace pgmfont {

// The font file's bytes that `source` describes (see the usage in main.cpp for its form), or
// false with `error` naming the line of the first fault ("line N: what is wrong").
bool compile_font(const std::string& source, std::string& font, std::string& error);

}  // namespace pgmfont
