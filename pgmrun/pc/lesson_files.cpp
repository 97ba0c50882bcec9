// The files a lesson names, and the sandbox that keeps them inside the lesson's folder.
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "pgmrun/pc/dos_files.h"

namespace pgmrun {

namespace {

struct LessonFolder {
    bool only = false;
    std::string path;  // ends with '/'
    int fd = -1;       // the folder, the base of every open while confined
};

LessonFolder lesson_folder;

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// The kernel resolves the name below the folder and refuses every way out of it, also through
// links and "..", however they are put together.
int open_beneath(const std::string& relative, int flags, mode_t mode) {
    open_how how{};
    how.flags = uint64_t(flags | O_CLOEXEC);
    how.mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    int fd = -1;
    do {
        fd = int(::syscall(SYS_openat2, lesson_folder.fd, relative.c_str(), &how, sizeof how));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && (errno == EXDEV || errno == ELOOP || errno == ENOSYS)) errno = ENOENT;
    return fd;
}

}  // namespace

void confine_lesson_files(const std::string& folder) {
    lesson_folder.only = true;
    lesson_folder.path = folder.empty() ? "./" : folder;
    if (lesson_folder.path.back() != '/') lesson_folder.path += '/';
    lesson_folder.fd = ::open(lesson_folder.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

bool lesson_folder_only() {
    return lesson_folder.only;
}

int open_lesson_file(const std::string& dos_name, int flags, mode_t mode) {
    if (!lesson_folder.only)
        return ::open(resolve_dos_path(dos_name).c_str(), flags | O_CLOEXEC, mode);
    const std::string name = without_drive(dos_name);
    if (name.empty() || is_separator(name[0]) || lesson_folder.fd < 0) {
        errno = ENOENT;
        return -1;
    }
    const std::string path = resolve_dos_path_in(lesson_folder.path, name);
    return open_beneath(path.substr(lesson_folder.path.size()), flags, mode);
}

}  // namespace pgmrun
