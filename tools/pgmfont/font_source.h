// The font source that pgmfont reads: settings and glyph drawings in text, made into the font
// data that N: with s takes from a variable.
#pragma once

#include <string>

namespace pgmfont {

struct CompileResult {
    bool ok = false;
    std::string font;   // the font file's bytes
    std::string error;  // "line N: what is wrong" when not ok
};

// The source's text into font data (see usage in main.cpp for the form of the source).
CompileResult compile_font(const std::string& source);

}  // namespace pgmfont
