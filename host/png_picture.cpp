// Encoding a picture as PNG through libpng's simplified writer.
#include "host/png_picture.h"

#include <png.h>

#include <vector>

namespace host {

// Unpacks each 0x00RRGGBB pixel into three bytes, red first, and has libpng write the finished PNG
// straight into the caller's string. On failure that string is left empty and the reason is in the
// error text.
bool encode_png(const Picture& picture, std::string& bytes, std::string& error) {
    std::vector<uint8_t> rgb;
    rgb.reserve(picture.pixels.size() * 3);
    for (uint32_t pixel : picture.pixels) {
        rgb.push_back(uint8_t(pixel >> 16));
        rgb.push_back(uint8_t(pixel >> 8));
        rgb.push_back(uint8_t(pixel));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    // The macro gives an upper bound; the write then sets size to the length used, and the second
    // resize cuts off the rest.
    bytes.resize(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr) == 0) {
        error = image.message;
        bytes.clear();
        return false;
    }
    bytes.resize(size);
    return true;
}

}  // namespace host
