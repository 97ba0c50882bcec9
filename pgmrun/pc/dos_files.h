// DOS file names on the host's file system.
#pragma once

#include <string>

namespace pgmrun {

// The host path of a DOS file name. Backslashes and slashes both separate components; a drive
// letter ("C:") is dropped, so "C:\A\B" names /A/B and "C:B" names B in the current directory.
// Each component is matched without regard to case: an exact match wins, else the first entry
// of the directory (in byte order) that equals it ignoring case; a component with no match is
// kept as written, so a new file gets the name the program gave it.
std::string resolve_dos_path(const std::string& dos_name);

// The standard library's existence test on a DOS name: true for an existing file that is not a
// directory.
bool dos_file_exists(const std::string& dos_name);

}  // namespace pgmrun
