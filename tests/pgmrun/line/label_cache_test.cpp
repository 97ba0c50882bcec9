// Label lines entering the cache, label references, and the compiled references written into
// the program text.
#include <string>

#include "tests/pgmrun/label_fixture.h"

namespace pgmrun {
namespace {

using LabelCacheTest = LabelFixture;

// Feeds label lines to the interpreter one at a time and checks what the label cache, the label
// text and the program text hold afterwards. A label line enters through define_label; a reference
// is read by read_label and resolved by find_label, which gives the offset of the label's line or
// 0xFFFF. A found name may be replaced in the program text by 0xFD and an index byte. New label
// lines have to come at rising offsets, because a line below jumps.scan_limit counts as already
// seen.
TEST_F(LabelCacheTest, ReadsReferences) {
    struct Row {
        const char* text;
        bool read;
        std::string label;
        uint16_t advance;
    };
    // Names are folded to lower case and end after eight characters. A compiled reference is two
    // bytes long, but 0xFB bytes after it are skipped too, so the fourth row advances by 4 with a
    // two-byte label.
    const Row rows[] = {
        {"LoOp rest", true, "loop", 4},
        {"abcdefghij", true, "abcdefgh", 8},
        {"9a,b", true, "9a", 2},
        {"\xFD\x25\xFB\xFBxy", true, "\xFD\x25", 4},
        {"\xFD\x25xy", true, "\xFD\x25", 2},
        {"!x", false, "", 0},
        {" x", false, "", 0},
        {"", false, "", 0},
    };
    for (const Row& row : rows) {
        // Cleared for each row, so that a name left by the row before cannot show up where nothing
        // is read.
        set_near_byte(layout::label_text, 0);
        put_line(0, row.text);
        EXPECT_EQ(read_label(), row.read) << row.text;
        EXPECT_EQ(label_text(), row.label) << row.text;
        EXPECT_EQ(scan - layout::line_buffer, row.advance) << row.text;
    }
}

TEST_F(LabelCacheTest, LabelLineEntersOnceWithSixCharacters) {
    read_line(0, "T:a");
    read_line(4, "*AbcDefgh T:x");
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(label_text(), "abcdefgh");  // the whole name, for the forward search
    EXPECT_EQ(near_byte(scan), ' ');

    // The first reading raised jumps.scan_limit to 5, so offset 4 now lies below it and adds no
    // second entry.
    read_line(4, "*AbcDefgh T:x");  // read again on a later pass
    EXPECT_EQ(entries(), 1);

    struct Row {
        const char* reference;
        uint16_t offset;
    };
    // The cache keeps six characters and the comparison is exact: "abcdef" matches, while the full
    // "abcdefgh" does not.
    const Row rows[] = {
        {"abcdef", 4}, {"ABCDEF", 4}, {"abcdefg", 0xFFFF}, {"abcdefgh", 0xFFFF}, {"abcde", 0xFFFF}};
    for (const Row& row : rows) {
        // Marks the text as not being the program line, which keeps find_label from writing a
        // compiled reference into the program.
        conditions.borrowed_line_flag = true;
        EXPECT_EQ(look_up(20, row.reference), row.offset) << row.reference;
    }
}

TEST_F(LabelCacheTest, NameLongerThanEightCharactersLeavesTheRestAsStatement) {
    read_line(0, "*abcdefghT:x");
    // The name takes a to h, so scan stops at the ninth character and the statement T:x can still
    // run.
    EXPECT_EQ(near_byte(scan), 'T');
}

TEST_F(LabelCacheTest, BareStarLinesAndOddLabels) {
    read_line(10, "* T:x");
    EXPECT_EQ(jumps.star_line, 10);
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(label_text(), "");

    read_line(20, "*");
    EXPECT_EQ(jumps.star_line, 20);

    // After a label, an unreadable one must not leave the old name behind for the search.
    read_line(30, "*good");
    read_line(40, "*-x");
    EXPECT_EQ(label_text(), "");
    // "*good" and "*-x" each took an entry: an unreadable name still uses one, unlike a bare star.
    EXPECT_EQ(entries(), 2);
}

TEST_F(LabelCacheTest, FullCacheReportsAndKeepsTheTop) {
    for (uint16_t i = 0; i < 499; ++i) {
        // Eight bytes per line leave room for the longest, "*l498", and keep the offsets rising up
        // to 498 * 8 = 3984.
        read_line(uint16_t(i * 8), "*l" + std::to_string(i));
    }
    EXPECT_EQ(entries(), 499);
    EXPECT_FALSE(conditions.error_flag);

    read_line(4000, "*extra");
    EXPECT_TRUE(conditions.error_flag);
    EXPECT_EQ(entries(), 499);
    read_line(4010, "*more");
    EXPECT_EQ(entries(), 499);

    conditions.borrowed_line_flag = true;
    EXPECT_EQ(look_up(5000, "extra"), 0xFFFF);
    EXPECT_EQ(look_up(5000, "more"), 0xFFFF);
    EXPECT_EQ(look_up(5000, "l498"), 498 * 8);
}

TEST_F(LabelCacheTest, FoundNameIsCompiledIntoTheProgramText) {
    read_line(0, "*one");
    read_line(10, "*two");
    const std::string line = "JN:Two rest";
    EXPECT_EQ(look_up(30, line, 3), 10);
    // Only two bytes are overwritten, so the "o" of "Two" stays behind the reference. The index
    // byte is 0x20 plus the entry number: "two" is entry 1, hence 0x21.
    EXPECT_EQ(program_bytes(30, 11), std::string("JN:\xFD\x21o rest"));
    // The copy in the line buffer is not touched.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(near_ptr(layout::line_buffer))), line);

    // The next fetch of the line reads the compiled reference.
    const std::string compiled = program_bytes(30, 11);
    put_line(30, compiled);
    scan = uint16_t(layout::line_buffer + 3);
    ASSERT_TRUE(read_label());
    EXPECT_EQ(find_label(), 10);
    EXPECT_EQ(program_bytes(30, 11), compiled);
}

TEST_F(LabelCacheTest, NamesThatAreNeverCompiled) {
    for (uint16_t i = 0; i < 201; ++i) {
        read_line(uint16_t(i * 8), "*l" + std::to_string(i));
    }
    read_line(2000, "*z");

    struct Row {
        const char* name;
        bool borrowed;
        bool compiled;
        uint8_t index_byte;
    };
    // The index byte of entry 199 is 32 + 199 = 231.
    const Row rows[] = {
        {"z", false, false, 0},     // one character
        {"l5", true, false, 0},     // text that is not the program line
        {"l200", false, false, 0},  // beyond the first 200 entries
        {"l199", false, true, 231},
    };
    for (const Row& row : rows) {
        const std::string line = std::string("J:") + row.name;
        conditions.borrowed_line_flag = row.borrowed;
        EXPECT_NE(look_up(3000, line, 2), 0xFFFF) << row.name;
        const std::string bytes = program_bytes(3002, 2);
        if (row.compiled) {
            EXPECT_EQ(uint8_t(bytes[0]), 0xFD) << row.name;
            EXPECT_EQ(uint8_t(bytes[1]), row.index_byte) << row.name;
        } else {
            EXPECT_EQ(program_bytes(3002, uint16_t(line.size() - 2)), line.substr(2)) << row.name;
        }
    }
}

TEST_F(LabelCacheTest, SectionsOfEnteredPrograms) {
    read_line(0, "*caller");
    // entries() counts from base to top, so moving base up hides the caller's labels without
    // removing them.
    label_cache.base = label_cache.top;  // a program entered through U: starts its own section
    // Without this reset, offset 0 of the new program would count as seen, since "*caller" was
    // read at the same offset.
    jumps.scan_limit = 0;
    read_line(0, "*first");
    read_line(8, "*second");

    conditions.borrowed_line_flag = true;
    EXPECT_EQ(look_up(20, "caller"), 0xFFFF);
    put_line(20, "\xFD\x21");
    ASSERT_TRUE(read_label());
    // Compiled indexes count from base: 0x21 means entry 1 of this section, "second" at offset 8,
    // and not entry 1 of the whole cache.
    EXPECT_EQ(find_label(), 8);

    empty_label_section();
    EXPECT_EQ(entries(), 0);
    // Emptying the section leaves the scan limit alone: it is still 8 + 1 from reading "*second".
    EXPECT_EQ(jumps.scan_limit, 9);
    EXPECT_EQ(look_up(20, "first"), 0xFFFF);
}

}  // namespace
}  // namespace pgmrun
