// Reading a host file descriptor: a read may give fewer bytes than asked for (a pipe, a
// terminal), so it is repeated until the count or the end.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace pgmrun {

// Gives the number of bytes read into `buffer`: `size`, or fewer at the end or on an error.
inline size_t read_up_to(int fd, uint8_t* buffer, size_t size) {
    size_t count = 0;
    while (count < size) {
        ssize_t got = ::read(fd, buffer + count, size - count);
        if (got <= 0) break;
        count += size_t(got);
    }
    return count;
}

}  // namespace pgmrun
