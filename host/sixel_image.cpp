// Sixel images: colour registers for the picture's colours, then bands of six rows.
#include <algorithm>
#include <bitset>

#include "host/terminal_images.h"

namespace host {

namespace {

constexpr int band_rows = 6;  // a sixel is one column of six pixels
constexpr char first_sixel = '?';
// Runs at least this long are sent as a count ("!12~"), shorter ones as they are.
constexpr int shortest_counted_run = 4;

struct Registers {
    int count = 0;
    std::array<uint8_t, 256> of_number{};  // the register each colour number uses
    std::array<machine::Rgb, 256> colour{};
};

long distance(machine::Rgb a, machine::Rgb b) {
    long red = long(a.red) - b.red, green = long(a.green) - b.green, blue = long(a.blue) - b.blue;
    return red * red + green * green + blue * blue;
}

// One register for each colour the picture shows (numbers of the same colour share it), the
// most frequent ones first when there are more colours than registers.
Registers assign_registers(const IndexedPicture& picture, int limit) {
    std::array<long, 256> pixels_of{};
    for (uint8_t number : picture.numbers)
        ++pixels_of[number];
    // Distinct colours with their pixel counts; numbers point to their colour's entry.
    std::array<int, 256> colour_index{};
    std::vector<std::pair<long, machine::Rgb>> colours;
    for (int number = 0; number < 256; ++number) {
        if (pixels_of[size_t(number)] == 0) continue;
        machine::Rgb rgb = picture.colours[size_t(number)];
        auto same = std::find_if(colours.begin(), colours.end(),
                                 [&](const auto& entry) { return entry.second == rgb; });
        if (same == colours.end()) {
            colours.emplace_back(0, rgb);
            same = colours.end() - 1;
        }
        same->first += pixels_of[size_t(number)];
        colour_index[size_t(number)] = int(same - colours.begin());
    }
    std::vector<int> order(colours.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return colours[size_t(a)].first > colours[size_t(b)].first;
    });
    Registers registers;
    registers.count = std::min(int(colours.size()), std::max(1, limit));
    std::vector<int> register_of_colour(colours.size());
    for (int r = 0; r < registers.count; ++r) {
        registers.colour[size_t(r)] = colours[size_t(order[size_t(r)])].second;
        register_of_colour[size_t(order[size_t(r)])] = r;
    }
    for (size_t i = size_t(registers.count); i < order.size(); ++i) {
        machine::Rgb rgb = colours[size_t(order[i])].second;
        int nearest = 0;
        for (int r = 1; r < registers.count; ++r) {
            if (distance(rgb, registers.colour[size_t(r)]) <
                distance(rgb, registers.colour[size_t(nearest)]))
                nearest = r;
        }
        register_of_colour[size_t(order[i])] = nearest;
    }
    for (int number = 0; number < 256; ++number) {
        if (pixels_of[size_t(number)] != 0)
            registers.of_number[size_t(number)] =
                uint8_t(register_of_colour[size_t(colour_index[size_t(number)])]);
    }
    return registers;
}

// Sixel colours are given in percent.
int percent(uint8_t level) {
    return (level * 100 + 127) / 255;
}

void append_run(std::string& out, char sixel, int length) {
    if (length >= shortest_counted_run) {
        out += '!';
        out += std::to_string(length);
        out += sixel;
    } else {
        out.append(size_t(length), sixel);
    }
}

// One register's sixels across the band, empty ones at its end left out.
void append_sixel_row(std::string& out, const uint8_t* bits, int width) {
    int end = width;
    while (end > 0 && bits[end - 1] == 0)
        --end;
    for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && bits[x + run] == bits[x])
            ++run;
        append_run(out, char(first_sixel + bits[x]), run);
        x += run;
    }
}

}  // namespace

IndexedPicture scaled_picture(const machine::DisplayedPicture& shown, int width, int height) {
    IndexedPicture picture;
    picture.width = std::max(0, width);
    picture.height = std::max(0, height);
    picture.colours = shown.colours;
    picture.numbers.assign(size_t(picture.width) * size_t(picture.height), 0);
    size_t given = shown.colour_numbers.size();
    for (int y = 0; y < picture.height; ++y) {
        long from_y = (long(y) * 2 + 1) * shown.height_px / (long(picture.height) * 2);
        for (int x = 0; x < picture.width; ++x) {
            long from_x = (long(x) * 2 + 1) * shown.width_px / (long(picture.width) * 2);
            size_t at = size_t(from_y) * shown.width_px + size_t(from_x);
            picture.numbers[size_t(y) * size_t(picture.width) + size_t(x)] =
                at < given ? shown.colour_numbers[at] : 0;
        }
    }
    return picture;
}

std::string sixel_image(const IndexedPicture& picture, int colour_registers) {
    Registers registers = assign_registers(picture, colour_registers);
    // Pixels of no colour keep what the terminal shows there (P2 = 1); every pixel gets one.
    std::string out =
        "\x1bP0;1;0q\"1;1;" + std::to_string(picture.width) + ";" + std::to_string(picture.height);
    for (int r = 0; r < registers.count; ++r) {
        const machine::Rgb& rgb = registers.colour[size_t(r)];
        out += "#" + std::to_string(r) + ";2;" + std::to_string(percent(rgb.red)) + ";" +
               std::to_string(percent(rgb.green)) + ";" + std::to_string(percent(rgb.blue));
    }
    int width = picture.width;
    std::vector<uint8_t> bits(size_t(registers.count) * size_t(width));
    for (int top = 0; top < picture.height; top += band_rows) {
        std::fill(bits.begin(), bits.end(), 0);
        std::bitset<256> present;
        int rows = std::min(band_rows, picture.height - top);
        for (int row = 0; row < rows; ++row) {
            const uint8_t* numbers = &picture.numbers[size_t(top + row) * size_t(width)];
            for (int x = 0; x < width; ++x) {
                uint8_t r = registers.of_number[numbers[x]];
                present.set(r);
                bits[size_t(r) * size_t(width) + size_t(x)] |= uint8_t(1 << row);
            }
        }
        if (top > 0) out += '-';
        bool first = true;
        for (int r = 0; r < registers.count; ++r) {
            if (!present.test(size_t(r))) continue;
            if (!first) out += '$';
            first = false;
            out += "#" + std::to_string(r);
            append_sixel_row(out, &bits[size_t(r) * size_t(width)], width);
        }
    }
    out += "\x1b\\";
    return out;
}

}  // namespace host
