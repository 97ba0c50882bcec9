// Writing to host files without being ended by the kernel's signals.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace machine {

// Writes all `count` bytes to the file descriptor. A pipe whose reader went away (EPIPE) and a
// file that reached the size limit (EFBIG) make the write fail, with errno set, instead of
// raising SIGPIPE or SIGXFSZ, whose default is to end the process. False on any failure; the
// bytes written before it may be in the file.
bool write_fully(int fd, const void* bytes, size_t count);

// Appends all `count` bytes to the file open for appending, or nothing: after a failed write the
// file is cut back to its size before. False (errno set) when the bytes are not in the file.
bool append_whole(int fd, const void* bytes, size_t count);

// Writes all `count` bytes at byte `at` of the file open for reading and writing, or leaves it
// as it was: after a failed write the bytes they covered are put back and the file is cut back to
// its old size. False (errno set) when the new bytes are not in the file. What is no regular file
// is written where it stands.
bool write_whole_at(int fd, off_t at, const void* bytes, size_t count);

// Makes the file open for reading and writing hold exactly these `count` bytes, or leaves it as
// write_whole_at does.
bool replace_whole(int fd, const void* bytes, size_t count);

}  // namespace machine
