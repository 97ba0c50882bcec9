// The document builder's reader and writer: every text the builder accepts comes back from the
// text it extracts as the same bytes, in the markup form and the raw form, and from the block of
// a built viewer as the same bytes and colours. The first input byte chooses the raw form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "docshow/document.h"
#include "tools/docbuild/builder.h"

namespace {

// Some code bytes around a pristine document block and the permission bytes.
std::vector<uint8_t> stand_in_viewer() {
    std::vector<uint8_t> image(64, 0x90);
    image.insert(image.end(), {0, 1, 0});
    for (int i = 0; i < docshow::reserved_signature_size; ++i)
        image.push_back(docshow::reserved_signature(i));
    image.insert(image.end(), docshow::doc_text_size, ' ');
    image.insert(image.end(), {0x70, 0x1F, 0x1E});
    image.insert(image.end(), 16, 0xCC);
    for (int i = 0; i < docshow::permission_signature_size; ++i)
        image.push_back(docshow::permission_signature(i));
    image.insert(image.end(), {1, 1});
    return image;
}

bool accepted(const std::string& input, bool raw, docbuild::DocumentText& text) {
    docbuild::Problem problem;
    std::vector<docbuild::Problem> warnings;
    if (!docbuild::read_document_text(input, {raw}, text, problem)) return false;
    if (text.source.size() != text.bytes.size()) __builtin_trap();
    return docbuild::check_document_text(text, problem, warnings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool raw = (data[0] & 1) != 0;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    docbuild::DocumentText first;
    if (!accepted(input, raw, first)) return 0;
    for (bool raw_again : {false, true}) {
        docbuild::DocumentText again;
        if (!accepted(docbuild::write_document_text(first.bytes, {raw_again}), raw_again, again))
            __builtin_trap();
        if (again.bytes != first.bytes) __builtin_trap();
    }
    static const std::vector<uint8_t> viewer = stand_in_viewer();
    std::vector<uint8_t> image = viewer;
    docbuild::BlockPlace place;
    std::string error;
    if (!docbuild::find_block(image, place, error)) __builtin_trap();
    const docbuild::Colours colours{uint8_t(data[0] | 1), 0x2E, 0x4F};
    docbuild::write_block(image, place, first.bytes, colours);
    if (docbuild::block_text(image, place) != first.bytes) __builtin_trap();
    const docbuild::Colours back = docbuild::block_colours(image, place);
    if (back.text != colours.text || back.highlight != colours.highlight || back.bar != colours.bar)
        __builtin_trap();
    return 0;
}
