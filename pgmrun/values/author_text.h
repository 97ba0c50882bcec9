// A statement line as its author wrote it.
#pragma once

#include <cstdint>
#include <string>

namespace pgmrun {

// The line (up to its NUL) with the references that running it wrote into the program text
// shown by their names again: a variable's reference and its filler bytes by the variable's
// name, a label's compiled reference by the first two characters of the label (the rest of the
// name still stands behind it). A reference that names nothing any more stays as it is.
std::string author_text(const uint8_t* line);

}  // namespace pgmrun
