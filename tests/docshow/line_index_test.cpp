// The line index, title and menu-pick table built from the document block.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "docshow/document.h"

namespace docshow {
namespace {

// A block as the builder writes it: the text, then blanks; the stored length counts one more.
std::unique_ptr<DocumentBlock> block_of(const std::string& text) {
    auto block = std::make_unique<DocumentBlock>();
    // Zeroes the whole block first, so that whatever the block holds besides the text and its
    // length is the same in every test.
    std::memset(block.get(), 0, sizeof(DocumentBlock));
    std::memset(block->doc_text, ' ', doc_text_size);
    // The text has to fit in doc_text. The copy overwrites blanks from the start and adds no
    // terminating zero.
    std::memcpy(block->doc_text, text.data(), text.size());
    // The length goes in low byte first. A text of 21 bytes stores 22, as the bytes 22 and 0, and
    // an empty text stores 1.
    uint16_t stored = uint16_t(text.size() + 1);
    block->stored_length[0] = uint8_t(stored & 0xFF);
    block->stored_length[1] = uint8_t(stored >> 8);
    return block;
}

// Callers often pass a temporary block that is gone once the call's statement ends, so the tests
// read only positions, counts and flags from the returned Document.
std::unique_ptr<Document> index_of(const DocumentBlock& block, bool print = false,
                                   bool file = false) {
    auto doc = std::make_unique<Document>();
    build_line_index(block, print, file, *doc);
    return doc;
}

// With the default, 2 lines give "x\rx\r". An empty `each` leaves bare line ends, so a line costs
// a single byte.
std::string lines_of(int count, const char* each = "x") {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(each) + "\r";
    return text;
}

TEST(LineIndex, TitleAndThreeLinesEachEndingInALineEnd) {
    auto doc = index_of(*block_of("pGuide\rone\rtwo\rthree\r"));
    // Positions count from 1: p is 1, Guide is 2 to 6, its line end is 7, so the body starts at 8.
    EXPECT_EQ(doc->body_start, 8);
    EXPECT_EQ(doc->title_start, 2);
    EXPECT_EQ(doc->title_end, 6);
    EXPECT_TRUE(doc->has_flag_letter);
    EXPECT_EQ(doc->last_line, 3);
    EXPECT_EQ(doc->line_index[1], 8);
    EXPECT_EQ(doc->line_index[2], 12);
    EXPECT_EQ(doc->line_index[3], 16);
    // One entry past the last line closes the index. The text has 21 bytes, so entry 4 is 22,
    // where a fourth line would start.
    EXPECT_EQ(doc->line_index[4], doc->text_end + 1);
    EXPECT_TRUE(doc->print_allowed);
    EXPECT_FALSE(doc->file_allowed);
}

TEST(LineIndex, TenMarkersRecordOnlyTheFirstNine) {
    std::string text = "#T\r";
    std::vector<uint16_t> markers;
    for (int line = 1; line <= 5; ++line) {
        for (int k = 0; k < 2; ++k) {
            text += "a";
            // Taken before the marker is appended, so size + 1 is the marker's own position
            // counted from 1. The first three are 5, 8 and 12.
            markers.push_back(uint16_t(text.size() + 1));
            text += "\x0f";
            text += "7";
        }
        text += "\r";
    }
    auto doc = index_of(*block_of(text));
    // Must hold before the loop below, which reads nine entries. Picks count from 1 and the vector
    // from 0, hence n - 1.
    ASSERT_EQ(doc->pick_count, 9);
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(doc->menu_picks[n], markers[n - 1]) << "pick " << n;
}

TEST(LineIndex, MarkersCountOnlyInBodyLinesOneToNinetyNine) {
    // The literal is split after \x0f because a hex escape takes in every hex digit that follows,
    // and the 5 would become part of it.
    std::string text =
        "#\x0f"
        "5 title marker\r" +
        lines_of(98);
    uint16_t line_99_marker = uint16_t(text.size() + 1);
    text +=
        "\x0f"
        "1\r";
    text +=
        "\x0f"
        "2\r";  // line 100
    auto doc = index_of(*block_of(text));
    EXPECT_EQ(doc->last_line, 100);
    ASSERT_EQ(doc->pick_count, 1);
    EXPECT_EQ(doc->menu_picks[1], line_99_marker);
}

TEST(LineIndex, TheByteAtTheStoredLengthIsIgnored) {
    for (char extra : {'\r', '\x0f'}) {
        auto block = block_of("a\rb");
        // Index 3 is position 4, just past the three bytes of text. If it were read, a line end or
        // a marker would show up in the checks below.
        block->doc_text[3] = uint8_t(extra);  // position 4 = stored length
        auto doc = index_of(*block);
        EXPECT_EQ(doc->text_end, 3) << int(extra);
        EXPECT_EQ(doc->last_line, 2) << int(extra);
        EXPECT_EQ(doc->line_index[3], 4) << int(extra);
        EXPECT_EQ(doc->pick_count, 0) << int(extra);
    }
}

TEST(LineIndex, MoreLinesThanTheIndexHoldsEndTheDocumentThere) {
    auto doc = index_of(*block_of(lines_of(8000, "")));
    EXPECT_EQ(doc->last_line, 6999);
    // Entry 7000 is taken by the closing position, which leaves entries 1 to 6999 for lines.
    EXPECT_EQ(doc->line_index[7000], doc->text_end + 1);
}

struct Case {
    const char* name;
    std::string text;
    // The permissions handed to build_line_index; `print` and `file` below are those expected
    // afterwards. They differ only where the text starts with a flag letter.
    bool stored_print, stored_file;
    uint16_t body_start, last_line;
    bool print, file, titled;
};

TEST(LineIndex, Table) {
    const Case cases[] = {
        {"final line without line end", "pGuide\rone\rtwo\rthree", false, false, 8, 3, true, false,
         true},
        {"blank first keeps stored flags", " one\rtwo\r", true, false, 1, 2, true, false, false},
        {"no flag, stored file flag", "one\rtwo\r", false, true, 1, 2, false, true, false},
        {"flag f", "fT\rone\r", false, false, 4, 1, false, true, true},
        {"flag # turns both off", "#T\rone\r", true, true, 4, 1, false, false, true},
        {"title only", "pJust a title\r", false, false, 15, 0, true, false, true},
        {"empty text", "", false, false, 1, 0, false, false, false},
        {"one empty line", "\r", false, false, 1, 1, false, false, false},
        {"capital P is text", "PT\rone\r", false, false, 1, 2, false, false, false},
    };
    for (const Case& c : cases) {
        auto doc = index_of(*block_of(c.text), c.stored_print, c.stored_file);
        EXPECT_EQ(doc->body_start, c.body_start) << c.name;
        EXPECT_EQ(doc->last_line, c.last_line) << c.name;
        EXPECT_EQ(doc->print_allowed, c.print) << c.name;
        EXPECT_EQ(doc->file_allowed, c.file) << c.name;
        EXPECT_EQ(doc->has_flag_letter, c.titled) << c.name;
        EXPECT_EQ(doc->line_index[1], c.body_start) << c.name;
        // In the title-only case last_line is 0, so this is entry 1 again: 14 bytes of text give
        // 15, which is also body_start.
        EXPECT_EQ(doc->line_index[c.last_line + 1], doc->text_end + 1) << c.name;
        EXPECT_EQ(doc->text_end, c.text.size()) << c.name;
    }
}

}  // namespace
}  // namespace docshow
