// Writing to host files without being ended by the kernel's signals.
#include "machine/hardware/write_fully.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <initializer_list>
#include <vector>

namespace machine {

namespace {

// While the write runs, SIGPIPE and SIGXFSZ are blocked; one that the write raised is taken
// from the pending set before they are let through again. The mask goes back to what it was, so
// that commands started later get the signals as usual.
struct QuietSignals {
    sigset_t quiet{};
    sigset_t saved{};
    sigset_t pending_before{};

    QuietSignals() {
        sigemptyset(&quiet);
        sigaddset(&quiet, SIGPIPE);
        sigaddset(&quiet, SIGXFSZ);
        sigprocmask(SIG_BLOCK, &quiet, &saved);
        sigpending(&pending_before);
    }
    ~QuietSignals() {
        const int write_errno = errno;
        sigset_t pending{};
        sigpending(&pending);
        for (int signal_number : {SIGPIPE, SIGXFSZ}) {
            if (sigismember(&pending, signal_number) == 1 &&
                sigismember(&pending_before, signal_number) == 0) {
                sigset_t one{};
                sigemptyset(&one);
                sigaddset(&one, signal_number);
                const timespec no_wait{0, 0};
                sigtimedwait(&one, nullptr, &no_wait);
            }
        }
        sigprocmask(SIG_SETMASK, &saved, nullptr);
        errno = write_errno;
    }
};

}  // namespace

bool write_fully(int fd, const void* bytes, size_t count) {
    const int saved_errno = errno;
    QuietSignals quiet;
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = ::write(fd, p, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        p += written;
        count -= size_t(written);
    }
    errno = saved_errno;
    return true;
}

bool append_whole(int fd, const void* bytes, size_t count) {
    struct stat before {};
    if (::fstat(fd, &before) != 0) return false;
    if (write_fully(fd, bytes, count)) return true;
    const int write_errno = errno;
    if (S_ISREG(before.st_mode)) {
        const int ignored = ::ftruncate(fd, before.st_size);
        (void)ignored;
    }
    errno = write_errno;
    return false;
}

namespace {

// The new bytes at `at`, and with `cut_after` nothing past them; or the file as it was. Only the
// bytes the new ones cover can be lost, so only those are kept to be put back.
bool write_keeping_old(int fd, off_t at, const void* bytes, size_t count, bool cut_after) {
    struct stat before {};
    if (::fstat(fd, &before) != 0) return false;
    if (!S_ISREG(before.st_mode)) return write_fully(fd, bytes, count);
    std::vector<char> covered(at < before.st_size ? std::min(size_t(before.st_size - at), count)
                                                  : 0);
    size_t kept = 0;
    while (kept < covered.size()) {
        const ssize_t got =
            ::pread(fd, covered.data() + kept, covered.size() - kept, at + off_t(kept));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        kept += size_t(got);
    }
    if (::lseek(fd, at, SEEK_SET) == at && write_fully(fd, bytes, count) &&
        (!cut_after || ::ftruncate(fd, at + off_t(count)) == 0)) {
        return true;
    }
    const int write_errno = errno;
    // When putting the old bytes back fails as well, nothing more can be done.
    if (::lseek(fd, at, SEEK_SET) == at) write_fully(fd, covered.data(), covered.size());
    const int ignored = ::ftruncate(fd, before.st_size);
    (void)ignored;
    errno = write_errno;
    return false;
}

}  // namespace

bool write_whole_at(int fd, off_t at, const void* bytes, size_t count) {
    return write_keeping_old(fd, at, bytes, count, false);
}

bool replace_whole(int fd, const void* bytes, size_t count) {
    return write_keeping_old(fd, 0, bytes, count, true);
}

}  // namespace machine
