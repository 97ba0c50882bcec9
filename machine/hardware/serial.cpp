// COM1 with nothing attached.
#include "machine/hardware/serial.h"

#include <fcntl.h>
#include <unistd.h>

namespace machine {

namespace {

constexpr size_t source_chunk = 256;

struct SerialState {
    uint8_t receive_buffer = 0;  // port 3F8 read: the byte received last
    bool data_ready = false;     // line status bit 0
    int source_fd = -1;          // the host file the receiver is fed from
    uint8_t chunk[source_chunk] = {};
    size_t chunk_size = 0;  // bytes of the chunk read from the source
    size_t chunk_next = 0;  // the next of them to arrive
};

SerialState state;

// A byte arrives in the receive buffer when the source has one and the buffer is empty.
void receive() {
    if (state.data_ready || state.source_fd < 0) return;
    if (state.chunk_next == state.chunk_size) {
        const ssize_t got = ::read(state.source_fd, state.chunk, source_chunk);
        if (got <= 0) return;
        state.chunk_size = size_t(got);
        state.chunk_next = 0;
    }
    state.receive_buffer = state.chunk[state.chunk_next++];
    state.data_ready = true;
}

}  // namespace

bool set_serial_source(const std::string& path) {
    if (state.source_fd >= 0) ::close(state.source_fd);
    state = SerialState{};
    if (path.empty()) return true;
    state.source_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return state.source_fd >= 0;
}

uint8_t serial_receive_read() {
    receive();
    state.data_ready = false;
    return state.receive_buffer;
}

uint8_t serial_line_status_read() {
    receive();
    return uint8_t(line_status::holding_empty | line_status::transmitter_empty |
                   (state.data_ready ? line_status::data_ready : 0));
}

}  // namespace machine
