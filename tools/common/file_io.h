// Reading and writing the whole files of the command-line tools, with the reason of a failure.
#pragma once

#include <sys/types.h>
#include <string>

namespace tools {

// Reads the file at `path` into `contents`; on failure `error` says why, naming the file.
bool read_whole_file(const std::string& path, std::string& contents, std::string& error);

// Replaces the file at `path` by `contents` with the permission bits `mode`. A regular file (or
// a new one) is written beside its place and renamed over it, so that a failed run leaves the
// old file or none, never half of one; a device or pipe is written into as it stands.
bool replace_file(const std::string& path, const std::string& contents, mode_t mode,
                  std::string& error);

}  // namespace tools
