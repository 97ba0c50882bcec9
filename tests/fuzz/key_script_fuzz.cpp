// Key scripts: any text is either read into keys or refused with a message that names its place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto keys = host::parse_key_script(script, error);
    if (!keys && error.empty()) __builtin_trap();
    if (keys && keys->size() > script.size()) __builtin_trap();  // at most one key a character
    host::key_by_name(script);
    return 0;
}
