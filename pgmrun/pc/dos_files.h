// DOS file names on the host's file system.
#pragma once

#include <sys/types.h>

#include <string>

namespace pgmrun {

// The host path of a DOS file name. Backslashes and slashes both separate components; a drive
// letter ("C:") is dropped, so "C:\A\B" names /A/B and "C:B" names B in the current directory.
// Each component is matched without regard to case: an exact match wins, else the first entry
// of the directory (in byte order) that equals it ignoring case; a component with no match is
// kept as written, so a new file gets the name the program gave it.
std::string resolve_dos_path(const std::string& dos_name);
// The same with relative names taken in `folder` (a path that ends with '/') instead of the
// current directory.
std::string resolve_dos_path_in(const std::string& folder, const std::string& dos_name);
// The name without its drive letter.
std::string without_drive(const std::string& dos_name);

// The standard library's existence test on a DOS name: true for an existing file that is not a
// directory.
bool dos_file_exists(const std::string& dos_name);

// --sandbox, for lessons from an unknown source: from this call on, every file a lesson names
// (K:, L:, U:, F:, pictures, fonts, the record file) lies inside `folder`, the lesson's folder.
void confine_lesson_files(const std::string& folder);
bool lesson_folder_only();

// Opens a file a lesson names, as open(2) does with `flags` and `mode` (close-on-exec added):
// the DOS name's host path, or while the lesson is confined to its folder the name resolved in
// that folder. There an absolute name, a ".." or a link that leads out of the folder is refused
// as a file that is not there (ENOENT). Every statement that opens a file calls this.
int open_lesson_file(const std::string& dos_name, int flags, mode_t mode = 0666);

}  // namespace pgmrun
