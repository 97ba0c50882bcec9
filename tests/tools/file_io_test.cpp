// The tools' file reading and replacing.
#include "tools/common/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tools {
namespace {

namespace fs = std::filesystem;

// Runs read_whole_file and replace_file against a real directory that SetUp empties and creates
// anew before each test and TearDown deletes. Tests name files with path(), write them through
// replace_file or a stream, and read them back with contents_of(). entries() counts what the
// directory holds, so a stray temporary file shows up as an extra entry. Error texts are compared
// whole: the path as the caller gave it, a colon and the system's reason.
class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's directory.
        dir = fs::path(::testing::TempDir()) / ("file_io_test_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    std::string contents_of(const std::string& file) const {
        std::string text, error;
        EXPECT_TRUE(read_whole_file(file, text, error)) << error;
        return text;
    }
    size_t entries() const {
        return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    fs::path dir;
};

TEST_F(FileIoTest, ReadingNamesTheFileAndTheReason) {
    std::string text, error;
    EXPECT_FALSE(read_whole_file(path("missing"), text, error));
    EXPECT_EQ(error, path("missing") + ": No such file or directory");
    EXPECT_FALSE(read_whole_file(dir.string(), text, error));
    EXPECT_EQ(error, dir.string() + ": Is a directory");
    // The explicit length keeps the NUL at index 1; without it the string would end after the 'a'.
    std::string bytes("a\0b\r\n\x1A", 6);
    std::ofstream(path("binary"), std::ios::binary) << bytes;
    EXPECT_EQ(contents_of(path("binary")), bytes);
}

TEST_F(FileIoTest, ReplacingLeavesOneWholeFileWithItsMode) {
    std::string error;
    ASSERT_TRUE(replace_file(path("out"), "first", 0640, error)) << error;
    ASSERT_TRUE(replace_file(path("out"), "second", 0755, error)) << error;
    EXPECT_EQ(contents_of(path("out")), "second");
    struct stat info {};
    ASSERT_EQ(::stat(path("out").c_str(), &info), 0);
    // The mask drops the file type bits from st_mode. The result must be the second call's 0755,
    // not the 0640 the file had before.
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    EXPECT_EQ(entries(), 1u) << "no temporary file is left beside it";
}

TEST_F(FileIoTest, ALinkIsFollowedAndKept) {
    std::string error;
    ASSERT_TRUE(replace_file(path("target"), "old", 0644, error)) << error;
    fs::create_symlink(path("target"), path("link"));
    ASSERT_TRUE(replace_file(path("link"), "new", 0644, error)) << error;
    EXPECT_TRUE(fs::is_symlink(path("link")));
    EXPECT_EQ(contents_of(path("target")), "new");
}

TEST_F(FileIoTest, RefusalsChangeNothing) {
    std::string error;
    fs::create_directory(path("folder"));
    EXPECT_FALSE(replace_file(path("folder"), "text", 0644, error));
    EXPECT_EQ(error, path("folder") + ": Is a directory");
    EXPECT_TRUE(fs::is_directory(path("folder")));
    EXPECT_FALSE(replace_file(path("none/out"), "text", 0644, error));
    EXPECT_EQ(error, path("none/out") + ": No such file or directory");
    // The one entry is the folder made above, so neither refusal left a temporary file or created
    // the parent "none".
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileIoTest, ADeviceIsWrittenIntoNotReplaced) {
    std::string error;
    EXPECT_TRUE(replace_file("/dev/null", "text", 0644, error)) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // Not every system has this device. Where it exists, each write to it fails with ENOSPC, which
    // exercises the write failure without filling a disk.
    if (fs::is_character_file("/dev/full")) {
        EXPECT_FALSE(replace_file("/dev/full", "text", 0644, error));
        EXPECT_EQ(error, "/dev/full: No space left on device");
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }
}

}  // namespace
}  // namespace tools
