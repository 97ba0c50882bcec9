// Finding the document block in the viewer's executable and writing a document into it.
#include <algorithm>
#include <cstddef>

#include "docshow/document.h"
#include "tools/docbuild/builder.h"

namespace docbuild {

namespace {

using docshow::DocumentBlock;
using docshow::PermissionBytes;

// Finds two byte patterns in an executable image and overwrites the fields around them, which
// turns a viewer file into one that carries a given document. find_block converts the pattern hits
// into offsets in a BlockPlace. The other functions index the image by that place without checking
// it again, so it must come from a successful find_block on the same image. write_block stores
// text, length and colours, and block_text and block_colours read them back.
constexpr size_t length_offset = offsetof(DocumentBlock, stored_length);
constexpr size_t reserved_offset = offsetof(DocumentBlock, reserved_field);
constexpr size_t text_offset = offsetof(DocumentBlock, doc_text);

template <int N, uint8_t (*byte)(int)>
std::vector<uint8_t> signature() {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < N; ++i)
        bytes.push_back(byte(i));
    return bytes;
}

// Every place where `pattern` occurs in `image`, at most two (enough to tell "once").
std::vector<size_t> occurrences(const std::vector<uint8_t>& image,
                                const std::vector<uint8_t>& pattern) {
    std::vector<size_t> found;
    auto from = image.begin();
    while (found.size() < 2) {
        auto hit = std::search(from, image.end(), pattern.begin(), pattern.end());
        if (hit == image.end()) break;
        found.push_back(size_t(hit - image.begin()));
        // Going on one byte after the hit, not after the whole match, also counts overlapping
        // matches: AA in AAA is found at 0 and 1.
        from = hit + 1;
    }
    return found;
}

}  // namespace

bool find_block(const std::vector<uint8_t>& image, BlockPlace& place, std::string& error) {
    std::vector<size_t> blocks = occurrences(
        image, signature<docshow::reserved_signature_size, docshow::reserved_signature>());
    std::vector<size_t> permissions = occurrences(
        image, signature<docshow::permission_signature_size, docshow::permission_signature>());
    if (blocks.size() != 1 || permissions.size() != 1) {
        error = blocks.empty() || permissions.empty()
                    ? "not a docshow viewer: no document block found"
                    : "more than one document block found";
        return false;
    }
    // The first test must come before the subtraction, which is unsigned and would wrap to a huge
    // offset if the pattern lay too near the start of the image.
    if (blocks[0] < reserved_offset ||
        blocks[0] - reserved_offset + sizeof(DocumentBlock) > image.size() ||
        permissions[0] + sizeof(PermissionBytes) > image.size()) {
        error = "not a docshow viewer: its document block is cut short";
        return false;
    }
    place.block = blocks[0] - reserved_offset;
    place.permissions = permissions[0];
    return true;
}

void write_block(std::vector<uint8_t>& image, const BlockPlace& place, std::string_view text,
                 const Colours& colours) {
    uint8_t* block = image.data() + place.block;
    // The stored length is one more than the text and is kept low byte first: 300 bytes give 301,
    // 0x012D, stored as 2D 01. block_text takes the one off again.
    uint16_t stored_length = uint16_t(text.size() + 1);
    block[offsetof(DocumentBlock, left_margin)] = 0;
    block[length_offset] = uint8_t(stored_length & 0xFF);
    block[length_offset + 1] = uint8_t(stored_length >> 8);
    // The byte at the stored length and everything after the text are blanks.
    std::fill(block + text_offset, block + text_offset + docshow::doc_text_size, uint8_t(' '));
    // Nothing here limits the copy, so the caller must pass a text shorter than doc_text_size;
    // build runs check_document_text first.
    std::copy(text.begin(), text.end(), block + text_offset);
    block[offsetof(DocumentBlock, default_bar_colour)] = colours.bar;
    block[offsetof(DocumentBlock, default_text_colour)] = colours.text;
    block[offsetof(DocumentBlock, default_highlight_colour)] = colours.highlight;
    uint8_t* flags = image.data() + place.permissions;
    flags[offsetof(PermissionBytes, print_allowed)] = 0;
    flags[offsetof(PermissionBytes, file_allowed)] = 0;
}

std::string block_text(const std::vector<uint8_t>& image, const BlockPlace& place) {
    const uint8_t* block = image.data() + place.block;
    size_t stored_length = block[length_offset] | (block[length_offset + 1] << 8);
    // A stored length of 0 counts as an empty text, since 0 - 1 would wrap and then be cut to the
    // largest length. The upper bound keeps a damaged length from reading past the text field.
    size_t length =
        std::min<size_t>(stored_length > 0 ? stored_length - 1 : 0, docshow::doc_text_size - 1);
    return std::string(reinterpret_cast<const char*>(block + text_offset), length);
}

Colours block_colours(const std::vector<uint8_t>& image, const BlockPlace& place) {
    const uint8_t* block = image.data() + place.block;
    return {block[offsetof(DocumentBlock, default_text_colour)],
            block[offsetof(DocumentBlock, default_highlight_colour)],
            block[offsetof(DocumentBlock, default_bar_colour)]};
}

}  // namespace docbuild
