// libpng is loaded when a picture is first written (--png), not when the program starts: linked
// directly, it and zlib would add about 0.3 ms to every start of pgmrun and docshow. As with
// SDL (sdl_library.cpp), the host calls the library's functions as usual and their definitions
// here open the library and go on to its own function.
#include <dlfcn.h>
#include <png.h>

#include <cstdio>

extern "C" {

int png_image_write_to_memory(png_imagep image, void* memory, png_alloc_size_t* memory_bytes,
                              int convert_to_8_bit, const void* buffer, png_int_32 row_stride,
                              const void* colormap) {
    static void* const library = dlopen("libpng16.so.16", RTLD_NOW | RTLD_LOCAL);
    static const auto real = library != nullptr
                                 ? reinterpret_cast<decltype(&png_image_write_to_memory)>(
                                       dlsym(library, "png_image_write_to_memory"))
                                 : nullptr;
    if (real == nullptr) {
        std::snprintf(image->message, sizeof image->message, "libpng16.so.16 is not installed");
        return 0;
    }
    return real(image, memory, memory_bytes, convert_to_8_bit, buffer, row_stride, colormap);
}

}  // extern "C"
