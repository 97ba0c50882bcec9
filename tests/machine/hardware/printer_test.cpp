// The parallel port, the printer status and interrupt 17h.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "machine/bios/registers.h"
#include "machine/hardware/ports.h"
#include "machine/hardware/printer.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;

namespace {

// Selects bits 7, 5, 4 and 3 of the interrupt 17h status: not busy, out of paper, selected and I/O
// error. Acknowledge and time-out are left out of the comparison.
constexpr uint8_t ready_mask = 0xB8;
// Not busy and selected, with paper and without an error.
constexpr uint8_t ready = 0x90;

// Binary mode keeps carriage returns and line feeds as they are, so the tests can compare exact
// bytes.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Function 2 asks for the status of the printer in DX without printing anything; the answer comes
// in AH.
uint8_t bios_status() {
    Registers r;
    r.ax = 0x0200;
    r.dx = 0;
    bios_interrupt(0x17, r);
    return r.ah();
}

}  // namespace

struct PrinterTest : BootedMachine {
    std::filesystem::path dir;
    void SetUp() override {
        BootedMachine::SetUp();
        // The process number and test name keep the files of tests running side by side apart.
        dir = std::filesystem::temp_directory_path() /
              ("printer_test_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The sink outlives a test's own objects, so it is detached before its directory is
        // removed.
        set_printer_sink("");
        std::filesystem::remove_all(dir);
    }
};

TEST_F(PrinterTest, ReadyOnlyWithAWritableSink) {
    struct Case {
        const char* what;
        std::string path;
        bool ready;
    };
    const Case cases[] = {
        {"no sink", "", false},
        {"writable file", (dir / "out.prn").string(), true},
        {"missing directory", (dir / "missing" / "out.prn").string(), false},
        {"a directory", dir.string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_printer_sink(c.path);
        EXPECT_EQ((printer_status_byte() & ready_mask) == ready, c.ready);
        EXPECT_EQ((bios_status() & ready_mask) == ready, c.ready);
        // The port carries acknowledge and error with the opposite sense to the BIOS byte, so bits
        // 6 and 3 are flipped first: 0xD8 at the port becomes 0x90.
        EXPECT_EQ(((port_in(0x379) ^ 0x48) & ready_mask) == ready, c.ready);
    }
}

TEST_F(PrinterTest, OutputIsAppendedAndOnDiskAtOnce) {
    auto path = dir / "out.prn";
    {
        // The inner block closes the stream, putting the old text on disk before the sink opens
        // the file.
        std::ofstream existing(path, std::ios::binary);
        existing << "old\n";
    }
    set_printer_sink(path.string());
    Registers r;
    r.ax = 0x0041;
    ASSERT_TRUE(bios_interrupt(0x17, r));
    EXPECT_EQ(r.ah() & ready_mask, ready);
    printer_write('\r');
    printer_write('\n');
    EXPECT_EQ(read_file(path), "old\nA\r\n") << "nothing stays buffered";

    // Through the port: the data latch is printed when the strobe is raised.
    port_out(0x378, 'Z');
    // Bit 0 is the strobe: 0x0D raises it and 0x0C lowers it. The single Z in the file shows that
    // lowering prints nothing more.
    port_out(0x37A, 0x0D);
    port_out(0x37A, 0x0C);
    EXPECT_EQ(port_in(0x378), 'Z');
    EXPECT_EQ(read_file(path), "old\nA\r\nZ");
}

TEST_F(PrinterTest, WithoutSinkNothingIsWritten) {
    set_printer_sink("");
    EXPECT_NE(printer_write('x') & ready_mask, ready);
    Registers r;
    r.ax = 0x0200;
    r.dx = 1;
    EXPECT_FALSE(bios_interrupt(0x17, r)) << "only printer 0 exists";
}

// A printer that stops taking bytes is not ready from then on; the process is not ended by the
// signal a pipe without a reader raises.
TEST_F(PrinterTest, AFailedWriteMakesThePrinterNotReady) {
    const std::filesystem::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK lets the read end open before there is a writer. A reader must exist when the
    // sink opens the pipe.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    struct Case {
        const char* what;
        std::string path;
        int failure;
    };
    // /dev/full can be opened but refuses every write, so the failure comes with the byte and not
    // with the sink.
    const Case cases[] = {
        {"a full disk", "/dev/full", ENOSPC},
        {"a pipe whose reader went away", fifo.string(), EPIPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_printer_sink(c.path);
        // Closed only after the sink is attached; from here a write to the pipe fails with EPIPE.
        if (c.failure == EPIPE) ::close(reader);
        EXPECT_EQ(bios_status() & ready_mask, ready) << "ready until a byte fails";
        EXPECT_NE(printer_write('x') & ready_mask, ready);
        EXPECT_NE(bios_status() & ready_mask, ready);
        EXPECT_EQ(printer_failure_errno(), c.failure);
    }
    set_printer_sink((dir / "good").string());
    EXPECT_EQ(printer_failure_errno(), 0) << "a new sink starts afresh";
}
