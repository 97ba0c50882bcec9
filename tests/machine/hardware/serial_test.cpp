// COM1's receiver fed from a host file, seen through its ports.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/machine/boot_fixture.h"
#include "machine/hardware/ports.h"
#include "machine/hardware/serial.h"

using namespace machine;

namespace {

constexpr uint16_t receive_port = 0x3F8;
// Reading this port reports the receiver's state; reading the receive port takes the byte.
constexpr uint16_t line_status_port = 0x3FD;

struct SerialTest : BootedMachine {
    std::filesystem::path dir;
    void SetUp() override {
        BootedMachine::SetUp();
        // A directory for each process and test, so that parallel runs do not share input files or
        // pipes.
        dir = std::filesystem::temp_directory_path() /
              ("serial_test_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // Detaches the source, which would otherwise stay attached after the test, before its file
        // is removed.
        set_serial_source("");
        std::filesystem::remove_all(dir);
    }
    // Looks at the status port only, so a waiting byte can be asked about repeatedly and is still
    // there for the receive port.
    bool data_ready() { return (port_in(line_status_port) & line_status::data_ready) != 0; }
};

TEST_F(SerialTest, NothingAttachedReceivesNothing) {
    EXPECT_EQ(port_in(line_status_port), 0x60);  // transmitter empty, no data
    EXPECT_EQ(port_in(receive_port), 0);
    EXPECT_FALSE(data_ready());
}

TEST_F(SerialTest, TheFileArrivesAByteForEveryReadOfTheReceiveBuffer) {
    // More bytes than one read of the source takes, so that the file is read on.
    std::string bytes;
    // Multiplying by 7 modulo 256 passes through all 256 byte values before repeating, so zero and
    // 0xFF are among the bytes sent.
    for (int i = 0; i < 600; ++i)
        bytes += char(i * 7);
    // The temporary stream closes at the end of this statement, so the whole file is written
    // before it becomes the source.
    std::ofstream(dir / "in.bin", std::ios::binary) << bytes;
    ASSERT_TRUE(set_serial_source((dir / "in.bin").string()));
    std::string received;
    // The loop relies on data ready clearing after the last byte; the comparison below then
    // catches lost, doubled or reordered bytes.
    while (data_ready()) {
        EXPECT_TRUE(data_ready()) << "looking again takes nothing";
        received += char(port_in(receive_port));
    }
    EXPECT_EQ(received, bytes);
    EXPECT_EQ(port_in(line_status_port), 0x60);
    // With nothing new the buffer still holds the last byte, as the chip's does.
    EXPECT_EQ(port_in(receive_port), uint8_t(bytes.back()));
}

TEST_F(SerialTest, TheReceiveBufferTakesTheNextByteWithoutALookAtTheStatus) {
    std::ofstream(dir / "in.bin", std::ios::binary) << "ab";
    ASSERT_TRUE(set_serial_source((dir / "in.bin").string()));
    // No status read comes first: the receive port has to fetch from the source by itself.
    EXPECT_EQ(port_in(receive_port), 'a');
    EXPECT_EQ(port_in(receive_port), 'b');
    EXPECT_FALSE(data_ready());
}

TEST_F(SerialTest, APipeWithNothingToGiveDoesNotBlock) {
    const std::string fifo = (dir / "line").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Attaching must not wait for a writer, as none has opened the pipe yet. With the read end
    // open, the writer's open below returns at once.
    ASSERT_TRUE(set_serial_source(fifo));
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    // The pipe is empty but its writer is still there, a state in which a blocking read would wait
    // forever.
    EXPECT_FALSE(data_ready());
    ASSERT_EQ(::write(writer, "z", 1), 1);
    EXPECT_TRUE(data_ready());
    EXPECT_EQ(port_in(receive_port), 'z');
    // Running dry is not final for a pipe: the earlier empty look did not stop the later byte from
    // arriving.
    EXPECT_FALSE(data_ready());
    ::close(writer);
}

TEST_F(SerialTest, AFileThatCannotBeOpenedAttachesNothing) {
    EXPECT_FALSE(set_serial_source((dir / "missing").string()));
    EXPECT_FALSE(data_ready());
}

}  // namespace
