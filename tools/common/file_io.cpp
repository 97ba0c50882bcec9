// Reading and replacing files for the tools, with errors that name the file and the reason.
#include "tools/common/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace tools {

namespace {

// Reads whole files and replaces them through POSIX calls, reporting failure as false plus a text
// built from the path and errno. Because fail() reads errno, code that closes or unlinks after an
// error saves the value first and restores it. replace_file() resolves links, refuses directories,
// writes devices and pipes directly, and sends regular or new files through a temporary file and a
// rename.
bool fail(std::string& error, const std::string& path) {
    error = path + ": " + std::strerror(errno);
    return false;
}

bool write_all(int fd, const std::string& contents) {
    size_t done = 0;
    while (done < contents.size()) {
        // A write may take only part of the data, so the loop resumes at the first byte not yet
        // written.
        ssize_t wrote = ::write(fd, contents.data() + done, contents.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += size_t(wrote);
    }
    return true;
}

// The file a path stands for: the target of a symbolic link is replaced, not the link.
std::string resolved(const std::string& path) {
    char real[PATH_MAX];
    // realpath fails when the file does not exist yet; the path is then used as given, which lets
    // replace_file create new files.
    if (::realpath(path.c_str(), real) == nullptr) return path;
    return real;
}

}  // namespace

bool read_whole_file(const std::string& path, std::string& contents, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(error, path);
    struct stat info {};
    // Opening a directory read-only succeeds, so it is caught here, and errno is set by hand
    // because no call has failed.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return fail(error, path);
    }
    contents.clear();
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            int saved = errno;
            ::close(fd);
            errno = saved;
            return fail(error, path);
        }
        if (got == 0) break;
        contents.append(buffer, size_t(got));
    }
    ::close(fd);
    return true;
}

bool replace_file(const std::string& path, const std::string& contents, mode_t mode,
                  std::string& error) {
    std::string target = resolved(path);
    struct stat info {};
    bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return fail(error, path);
    }
    if (exists && !S_ISREG(info.st_mode)) {
        // Without O_CREAT or O_TRUNC the existing node is only written to; mode is not applied to
        // it.
        int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return fail(error, path);
        bool written = write_all(fd, contents);
        int saved = errno;
        ::close(fd);
        errno = saved;
        return written || fail(error, path);
    }
    // The temporary file shares the target's directory, and so its file system, which rename needs
    // in order to swap the file in one step.
    std::string temporary = target + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return fail(error, path);
    // mkstemp creates the file with mode 0600, and fchmod sets the exact bits regardless of the
    // umask. fsync comes before the rename so that the new name does not reach the disk ahead of
    // its data.
    bool written = write_all(fd, contents) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int saved = errno;
    // close can report a late write error. It counts only if all went well so far, so that an
    // earlier reason is not overwritten.
    if (::close(fd) != 0 && written) {
        written = false;
        saved = errno;
    }
    if (written && ::rename(temporary.c_str(), target.c_str()) == 0) return true;
    if (written) saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    return fail(error, path);
}

}  // namespace tools
