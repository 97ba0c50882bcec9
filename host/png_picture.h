// A picture as a PNG file's bytes, through libpng.
#pragma once

#include <string>

#include "host/screen_picture.h"

namespace host {

// False with the library's reason in `error` when the picture cannot be encoded.
bool encode_png(const Picture& picture, std::string& bytes, std::string& error);

}  // namespace host
