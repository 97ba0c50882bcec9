// The dumps written at the end of a run: the text page, its attributes, the sound.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/front_end.h"
#include "host/png_picture.h"
#include "host/screen_picture.h"
#include "machine/bios/cp437_text.h"
#include "machine/dos/process.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/speaker.h"

namespace host {

namespace {

// Cells are read through the byte functions so that a page at the segment's end wraps as the
// adapter's address counter does.
uint8_t cell_byte(const machine::TextView& view, int row, int column, int which) {
    // A cell takes two bytes, the character and then its attribute, so `which` is 0 or 1. With 80
    // columns and a start of 0, row 1 column 2 is at (80 + 2) * 2 = 164 and its attribute at 165.
    // The cast below keeps 16 bits, so 0x10000 reads offset 0.
    uint32_t offset = view.start_offset + (uint32_t(row) * view.columns + uint32_t(column)) * 2;
    return machine::read_byte(view.segment, uint16_t(offset + uint32_t(which)));
}

// Both dumps return this in place of a page, so a file asked for in a graphics mode is still
// written and holds this line.
constexpr const char* graphics_notice = "(graphics mode: no text page to show)\n";

// The result counts only after fclose, which flushes what is still buffered and can fail where
// fwrite did not. It is called before `ok` is looked at, so that a short write closes the file
// too.
bool write_file(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

// Blanks at the end of a row are dropped but the row itself is not: an empty row still gives its
// newline, so line n of the dump is row n of the screen.
std::string screen_text_dump(const machine::TextView& view) {
    if (!view.text_mode) return graphics_notice;
    std::string out;
    for (int row = 0; row < view.rows; ++row) {
        int used = view.columns;
        // Character 0 shows as a blank, so it counts as one at the end of a row.
        while (used > 0) {
            uint8_t ch = cell_byte(view, row, used - 1, 0);
            if (ch != ' ' && ch != 0) break;
            --used;
        }
        for (int column = 0; column < used; ++column) {
            uint8_t ch = cell_byte(view, row, column, 0);
            machine::append_utf8(out, ch == 0 ? U' ' : machine::cp437_unicode[ch]);
        }
        out += '\n';
    }
    return out;
}

// Two hex digits a cell, background half first: 0x1F gives "1f". Nothing is trimmed, since a blank
// has an attribute too, so 80 columns give 160 digits and a newline.
std::string screen_attr_dump(const machine::TextView& view) {
    if (!view.text_mode) return graphics_notice;
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (int row = 0; row < view.rows; ++row) {
        for (int column = 0; column < view.columns; ++column) {
            uint8_t attr = cell_byte(view, row, column, 1);
            out += hex[attr >> 4];
            out += hex[attr & 0x0F];
        }
        out += '\n';
    }
    return out;
}

// A dump that fails is reported and noted through note_output_failure, and the ones after it are
// still tried.
void write_screen_dumps(const HostOptions& options) {
    auto cannot_write = [&](const std::string& path, const char* what,
                            const char* reason = nullptr) {
        // errno must be read before fprintf, which may change it. Zero means the failing call left
        // no reason there.
        if (reason == nullptr) reason = errno != 0 ? std::strerror(errno) : "write error";
        std::fprintf(stderr, "%s: %s: cannot write the %s (%s)\n", options.program_name.c_str(),
                     path.c_str(), what, reason);
        machine::note_output_failure();
    };
    // Successful library calls do not set errno back to 0, so it is cleared before each dump;
    // otherwise a stale value could be printed as the reason.
    errno = 0;
    if (!options.wav_file.empty() && !machine::write_wav(options.wav_file)) {
        cannot_write(options.wav_file, "sound");
    }
    errno = 0;
    if (!options.pixels_file.empty() && !write_file(options.pixels_file, pixel_dump())) {
        cannot_write(options.pixels_file, "pixels");
    }
    if (!options.png_file.empty()) {
        // What the screen shows, with the cursor and blinking characters in view.
        Picture picture;
        draw_screen(BlinkPhase{}, picture);
        std::string bytes, error;
        // Only a failed write_file takes its reason from errno here; the encoder brings its own
        // text.
        errno = 0;
        if (!encode_png(picture, bytes, error)) {
            cannot_write(options.png_file, "picture", error.c_str());
        } else if (!write_file(options.png_file, bytes)) {
            cannot_write(options.png_file, "picture");
        }
    }
    // The view is read once for both text dumps, so the notice about a graphics mode is printed
    // once even when both are asked for.
    if (options.screen_file.empty() && options.screen_attr_file.empty()) return;
    machine::TextView view = machine::text_view();
    if (!view.text_mode) std::fprintf(stderr, "the screen is in a graphics mode: no text dump\n");
    errno = 0;
    if (!options.screen_file.empty() && !write_file(options.screen_file, screen_text_dump(view))) {
        cannot_write(options.screen_file, "screen");
    }
    errno = 0;
    if (!options.screen_attr_file.empty() &&
        !write_file(options.screen_attr_file, screen_attr_dump(view))) {
        cannot_write(options.screen_attr_file, "screen attributes");
    }
}

}  // namespace host
