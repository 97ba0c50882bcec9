// DOS file names resolved on the host's file system, letter case ignored.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "pgmrun/pc/dos_files.h"

namespace pgmrun {

namespace {

// Turns a DOS name into a host path by walking it component by component, looking each one up in
// the directory resolved so far. The path built up to that point is therefore the input of the
// next lookup, and it has to be empty or end with '/' whenever a component is added. The existence
// test uses the same resolution, either directly or through open_lesson_file while the lesson is
// confined.
bool is_separator(char c) {
    return c == '\\' || c == '/';
}

bool exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as an exact match.
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `directory` that equals `component` ignoring case, or the component itself.
std::string match_component(const std::string& directory, const std::string& component) {
    std::string exact = directory + component;
    if (component == "." || component == ".." || exists(exact)) return component;
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return component;
    std::string best;
    while (const dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, component.c_str()) != 0) continue;
        // readdir gives no particular order, so the smallest name is kept: of "A.txt" and "A.TXT"
        // the second wins, as 'T' sorts before 't'.
        if (best.empty() || best.compare(entry->d_name) > 0) best = entry->d_name;
    }
    ::closedir(dir);
    return best.empty() ? component : best;
}

}  // namespace

std::string without_drive(const std::string& dos_name) {
    bool has_drive =
        dos_name.size() >= 2 && dos_name[1] == ':' &&
        ((dos_name[0] >= 'A' && dos_name[0] <= 'Z') || (dos_name[0] >= 'a' && dos_name[0] <= 'z'));
    return has_drive ? dos_name.substr(2) : dos_name;
}

std::string resolve_dos_path_in(const std::string& folder, const std::string& dos_name) {
    std::string rest = without_drive(dos_name);
    std::string path = folder;
    size_t pos = 0;
    if (!rest.empty() && is_separator(rest[0])) {
        // A leading separator discards `folder`: the name then starts at the host's root.
        path = "/";
        while (pos < rest.size() && is_separator(rest[pos]))
            ++pos;
    }
    while (pos < rest.size()) {
        size_t end = pos;
        while (end < rest.size() && !is_separator(rest[end]))
            ++end;
        path += match_component(path, rest.substr(pos, end - pos));
        while (end < rest.size() && is_separator(rest[end]))
            ++end;
        // A run of separators becomes one '/', so "A\\\\B" gives "A/B"; a trailing one is kept,
        // and the last component gets none of its own.
        if (end > pos && end <= rest.size() && is_separator(rest[end - 1])) path += '/';
        pos = end;
    }
    return path;
}

std::string resolve_dos_path(const std::string& dos_name) {
    return resolve_dos_path_in("", dos_name);
}

bool dos_file_exists(const std::string& dos_name) {
    if (dos_name.empty()) return false;
    struct stat st {};
    if (lesson_folder_only()) {
        // O_PATH yields a descriptor good enough for fstat without opening the file for reading,
        // so no read permission on it is needed.
        const int fd = open_lesson_file(dos_name, O_PATH);
        if (fd < 0) return false;
        const bool found = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
        ::close(fd);
        return found;
    }
    return ::stat(resolve_dos_path(dos_name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace pgmrun
