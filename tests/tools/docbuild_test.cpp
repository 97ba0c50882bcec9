// The document builder: input rules, refusals, and the block in the viewer's image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docshow/document.h"
#include "tools/docbuild/builder.h"

namespace docbuild {
namespace {

// Takes documents through the builder in both directions. read_document_text turns input into the
// bytes the viewer shows, check_document_text then refuses or warns, and write_document_text turns
// bytes back into input. For the image, find_block must first locate the block, and the place it
// returns is what write_block, block_text and block_colours work on. The tests share no state:
// each makes its own text, or its own image from fake_viewer.
std::string read_ok(const std::string& input, bool raw = false) {
    DocumentText text;
    Problem problem;
    EXPECT_TRUE(read_document_text(input, {raw}, text, problem)) << problem.message;
    // source must keep step with bytes, one entry for each, even where several input characters
    // such as {b} become a single byte.
    EXPECT_EQ(text.source.size(), text.bytes.size());
    return text.bytes;
}

// Reads and checks; on refusal, "LINE:COLUMN: message".
std::string refusal(const std::string& input, std::vector<Problem>* warnings = nullptr) {
    DocumentText text;
    Problem problem;
    // Takes the warnings when the caller does not ask for them; they never turn an accepted text
    // into a refusal.
    std::vector<Problem> ignored;
    // The check runs only on text that was read successfully, so problem comes from the first step
    // that refused.
    if (read_document_text(input, {}, text, problem) &&
        check_document_text(text, problem, warnings ? *warnings : ignored)) {
        return "";
    }
    return std::to_string(problem.where.line) + ":" + std::to_string(problem.where.column) + ": " +
           problem.message;
}

// A stand-in for the viewer's executable: some code bytes around a pristine block.
std::vector<uint8_t> fake_viewer() {
    // Puts the block at offset 500, which WritesTheBlockFoundOnce expects back from find_block.
    std::vector<uint8_t> image(500, 0x90);
    // The last two bytes are the stored length, low byte first. It is kept as length + 1, so 1
    // means an empty text.
    image.insert(image.end(), {0, 1, 0});
    for (int i = 0; i < docshow::reserved_signature_size; ++i) {
        image.push_back(docshow::reserved_signature(i));
    }
    image.insert(image.end(), docshow::doc_text_size, ' ');
    image.insert(image.end(), {0x70, 0x1F, 0x1E});
    image.insert(image.end(), 100, 0xCC);
    for (int i = 0; i < docshow::permission_signature_size; ++i) {
        image.push_back(docshow::permission_signature(i));
    }
    // The two bytes behind the signature start as 1, so the zeros expected there after write_block
    // cannot have been there before.
    image.insert(image.end(), {1, 1});
    image.insert(image.end(), 100, 0xC3);
    return image;
}

// Tags become single bytes: {b} and {/b} give 6 and 5, {u} and {/u} 3 and 4, {i} and {/i} 16 and
// 17. {goto 12} gives byte 15 followed by the digits 12. Line ends become a lone CR.
TEST(DocbuildInput, Table) {
    struct Row {
        const char* name;
        std::string input;
        // Raw input keeps tags, UTF-8 bytes and a byte-order mark as they are; CR LF still becomes
        // CR, but a lone LF stays.
        bool raw;
        std::string bytes;
    };
    // Some literals are split because a hex escape takes in all hex digits that follow: "\x06B"
    // would be one escape, not byte 6 and a B.
    const Row rows[] = {
        {"LF", "a\nb\n", false, "a\rb\r"},
        {"CR LF", "a\r\nb\r\n", false, "a\rb\r"},
        {"lone CR", "a\rb", false, "a\rb"},
        {"control bytes pass",
         "\x03u\x04\x06"
         "b\x05\x10i\x11\t\x0f"
         "12",
         false,
         "\x03u\x04\x06"
         "b\x05\x10i\x11\t\x0f"
         "12"},
        {"style tags", "{b}B{/b}{u}U{/u}{i}I{/i}", false,
         "\x06"
         "B\x05\x03U\x04\x10I\x11"},
        {"menu target", "1 {b}Intro{/b}{goto 12}", false,
         "1 \x06Intro\x05\x0f"
         "12"},
        {"double brace", "{{b}", false, "{b}"},
        {"unknown braces are text", "{x} {bold} {", false, "{x} {bold} {"},
        {"UTF-8 to code page 437", "\xC3\xA9\xE2\x94\x80\xE2\x96\x91", false, "\x82\xC4\xB0"},
        {"not UTF-8 stays a byte", "\x82\xC4", false, "\x82\xC4"},
        {"end-of-file mark dropped", "a\n\x1A", false, "a\r"},
        {"byte-order mark dropped", "\xEF\xBB\xBFpTitle\n", false, "pTitle\r"},
        {"raw keeps a byte-order mark", "\xEF\xBB\xBF", true, "\xEF\xBB\xBF"},
        {"raw keeps markup and UTF-8 bytes", "{b}\xC3\xA9\r\n", true, "{b}\xC3\xA9\r"},
        {"raw ends lines at CR LF and CR, keeps a lone LF", "a\r\n\nb\rc\nd\n", true,
         "a\r\nb\rc\nd\n"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(read_ok(row.input, row.raw), row.bytes) << row.name;
}

TEST(DocbuildInput, RefusalsNameLineAndColumn) {
    std::string long_line(81, 'x');
    std::string many_lines;
    // 7000 lines of two bytes make 14000 bytes, well below the size refused in the first row, so
    // it is the line count that is refused.
    for (int i = 0; i < 7000; ++i)
        many_lines += "x\n";
    // expected is just the start of the message, so the wording after it may change. Columns in
    // the position count input characters, not screen width: ten tabs fill 80 screen columns, yet
    // the x behind them is at 1:11. The digit after {goto 5} is refused because the marker is
    // followed by bare digits, and 5 and 0 would read as 50.
    const struct {
        const char* name;
        std::string input;
        std::string expected;
    } rows[] = {
        {"too many bytes", std::string(30000, 'x'), "1:30000: the document is 30000 bytes long"},
        {"too many lines", many_lines, "7000:1: the document has more than 6999 lines"},
        {"line of 81 columns", "ok\n" + long_line + "\n", "2:81: the line is 81 columns wide"},
        {"tabs take 8", "\t\t\t\t\t\t\t\t\t\tx\n", "1:11: the line is 81 columns wide"},
        {"title too wide", "#" + long_line + "\nbody\n", "1:82: the title line is 81 columns"},
        {"flag letter without line end", "pTitle only", "1:1: a text that starts with 'p'"},
        {"marker without digits", "see\x0f here\n", "1:4: a menu marker (byte 15) must"},
        {"goto without number", "see {goto x}\n", "1:5: {goto N} needs the number"},
        {"digit right after goto", "1{goto 5}0 apples\n", "1:10: a digit right after {goto N}"},
        {"character outside code page 437", "it\xE2\x80\x99s\n", "1:3: character U+2019 has no"},
        {"glyph that is a control byte", "\xE2\x99\xA5\n", "1:1: character U+2665 cannot be"},
    };
    for (const auto& row : rows) {
        std::string got = refusal(row.input);
        EXPECT_EQ(got.substr(0, row.expected.size()), row.expected) << row.name << ": " << got;
    }
}

TEST(DocbuildInput, WidthCountsWhatTheViewerShows) {
    std::string eighty(80, 'x');
    EXPECT_EQ(refusal(eighty + "\n"), "");
    // Style bytes, the menu marker and its number take up no width, so 80 visible characters still
    // fit.
    EXPECT_EQ(refusal("{b}" + eighty + "{/b}{goto 1}\n"), "");
    EXPECT_EQ(refusal("\t\t\t\t\t\t\t\t\t\n"), "");
    // The leading # is not part of the title's width.
    EXPECT_EQ(refusal("#" + eighty + "\n"), "");
}

TEST(DocbuildInput, MenuTargetsOutsideTheDocumentAreWarnedAbout) {
    std::vector<Problem> warnings;
    // Targets count the lines after the title from 1, so 1 to 3 are valid here. 0 and 4 are warned
    // about, though the input has four lines with the title, and the document is still accepted.
    EXPECT_EQ(refusal("#T\n1 {goto 0}\n2 {goto 4}\n3 {goto 3}\n", &warnings), "");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].where.line, 2);
    EXPECT_EQ(warnings[1].where.line, 3);
    EXPECT_NE(warnings[1].message.find("menu target 4 is not a line"), std::string::npos);

    // The target as written, and judged by the 28 digits the viewer reads.
    const std::string zeros(28, '0');
    warnings.clear();
    EXPECT_EQ(
        refusal("#T\n1 {goto 99999999999}\n2 {goto " + zeros + "2}\n3 {goto 0002}\n", &warnings),
        "");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].message.find("menu target 99999999999 is"), std::string::npos);
    EXPECT_EQ(warnings[1].where.line, 3);
}

TEST(DocbuildImage, WritesTheBlockFoundOnce) {
    std::vector<uint8_t> image = fake_viewer();
    BlockPlace place;
    std::string error;
    ASSERT_TRUE(find_block(image, place, error)) << error;
    EXPECT_EQ(place.block, 500u);
    write_block(image, place, "pT\rabc\r", {0x07, 0x0E, 0x30});
    EXPECT_EQ(block_text(image, place), "pT\rabc\r");
    EXPECT_EQ(image[501], 8);  // stored length: 7 bytes + 1
    EXPECT_EQ(image[502], 0);
    // The byte right behind the seven text bytes must be a blank, as in the rest of the text area.
    EXPECT_EQ(image[509 + 7], ' ');
    Colours colours = block_colours(image, place);
    EXPECT_EQ(colours.text, 0x07);
    EXPECT_EQ(colours.highlight, 0x0E);
    EXPECT_EQ(colours.bar, 0x30);
    EXPECT_EQ(image[place.permissions + 8], 0);
    EXPECT_EQ(image[place.permissions + 9], 0);
    // A built viewer can serve as the viewer of the next build.
    BlockPlace again;
    // Works only if write_block leaves both signatures intact.
    ASSERT_TRUE(find_block(image, again, error));
    EXPECT_EQ(again.block, place.block);
}

TEST(DocbuildImage, RefusesAnImageWithoutOrWithTwoBlocks) {
    std::string error;
    BlockPlace place;
    std::vector<uint8_t> none(40000, 0);
    EXPECT_FALSE(find_block(none, place, error));
    EXPECT_NE(error.find("no document block found"), std::string::npos);
    // Two complete viewers in a row. With two candidates find_block must refuse rather than pick
    // one, as the text could land in the wrong place.
    std::vector<uint8_t> twice = fake_viewer();
    std::vector<uint8_t> second = fake_viewer();
    twice.insert(twice.end(), second.begin(), second.end());
    EXPECT_FALSE(find_block(twice, place, error));
    EXPECT_NE(error.find("more than one"), std::string::npos);
}

// Every document the builder accepts comes back from its text as the same bytes, in either form
// of the text; the rows are ones that did not.
TEST(DocbuildExtract, AcceptedDocumentsRoundTrip) {
    struct Row {
        const char* name;
        std::string input;
        bool raw;
    };
    // raw says how the input of a row is read the first time; the way back is tried in both forms
    // whatever it says.
    const Row rows[] = {
        {"a raw text ending with Ctrl-Z keeps it", "body\r\x1a", true},
        {"a raw Ctrl-Z alone", "\x1a", true},
        {"a menu marker in the title", "pTitle \x0f here\rbody\r", true},
        {"a marker with digits in the title",
         "#\x0f"
         "12\rbody 1{goto 1}\r",
         false},
        {"the glyph of a marker in the title", "pTitle \xe2\x98\xbc\nbody\n", false},
        {"a style byte in the title", "fA \x06b\x05\rbody\r", true},
        {"byte 10 after a line end, alone, first and last", "\n#T\r\r\n\na\nb\r\n\n", true},
        {"the glyph of byte 10", "\xe2\x97\x99\xab", false},
        {"byte 10 in the title", "pA\nB\r\nbody\r\n", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DocumentText first;
        Problem problem;
        std::vector<Problem> warnings;
        ASSERT_TRUE(read_document_text(row.input, {row.raw}, first, problem)) << problem.message;
        ASSERT_TRUE(check_document_text(first, problem, warnings)) << problem.message;
        for (bool raw : {false, true}) {
            // The text must be read with the same raw setting it was written with. The two forms
            // need different care: a final byte 26 would be dropped by the non-raw reader, so that
            // form has to express it in another way.
            const std::string text = write_document_text(first.bytes, {raw});
            DocumentText again;
            ASSERT_TRUE(read_document_text(text, {raw}, again, problem))
                << "raw " << raw << ": " << problem.message << " in " << text;
            EXPECT_TRUE(check_document_text(again, problem, warnings)) << problem.message;
            // Bytes are compared, not texts, since one document can be written in several ways,
            // for instance with LF or CR LF line ends.
            EXPECT_EQ(again.bytes, first.bytes) << "raw " << raw << ": " << text;
        }
    }
    EXPECT_EQ(read_ok("body\x1a"), "body") << "a DOS editor's end-of-file mark is not text";
}

TEST(DocbuildExtract, TextRoundTrips) {
    const std::string bytes =
        "pGuide {x}\r1 \x06Intro\x05\x0f"
        "12\r\t\x82\xC4\x01 \x03u\x04\x10i\x11\r";
    for (bool raw : {false, true}) {
        std::string text = write_document_text(bytes, {raw});
        EXPECT_EQ(read_ok(text, raw), bytes) << "raw " << raw << ": " << text;
    }
    // A literal { is written doubled, so that it cannot join with what follows to form a tag, and
    // CR becomes LF.
    EXPECT_EQ(write_document_text("\x06"
                                  "B\x05\x0f"
                                  "7{\r",
                                  {}),
              "{b}B{/b}{goto 7}{{\n");
}

}  // namespace
}  // namespace docbuild
