// Opening a file named by a string value.
#pragma once

#include <cstdint>

namespace pgmrun {

// Opens the file named by the top string of the evaluation stack, which it pops; its size, or -1
// when it cannot be opened or is no file. A host file may be larger than DOS's 2 GiB.
int64_t open_named_file(bool use_pipath);
extern int named_file_handle;  // host file descriptor left open by open_named_file

}  // namespace pgmrun
