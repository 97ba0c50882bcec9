// G: as a lesson runs it: forward steps, headings, repeats, lines, bars, arcs and fills, read back
// through the BIOS dots, and machine code drawing into the same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "machine/bios/graphics_services.h"
#include "machine/cpu/cpu.h"
#include "machine/dos/arena.h"
#include "pgmrun/screen/drawing.h"
#include "pgmrun/screen/pen.h"
#include "pgmrun/statements/handlers.h"
#include "tests/pgmrun/interpreter_fixture.h"

namespace pgmrun {
namespace {

struct Dot {
    int x = 0, y = 0;
    int colour = 0;
    auto operator<=>(const Dot&) const = default;
};

using Position = std::pair<int, int>;

class GraphicsStatement : public InterpreterFixture {
protected:
    void SetUp() override {
        InterpreterFixture::SetUp();
        options.ignore_errors = true;
        last_error_message = nullptr;
        set_mode(13);
    }

    static void set_mode(int mode) {
        put_statement("TS:", "m" + std::to_string(mode));
        screen_commands(statement_at_scan({.s_flag = true}));
    }

    static void run(std::string_view operand, bool x_flag = false) {
        put_statement("G:", operand);
        graphics_statement(statement_at_scan({.x_flag = x_flag}));
    }

    // Every dot that is not colour 0, row by row.
    static std::vector<Dot> dots() {
        std::vector<Dot> found;
        for (int y = 0; y < screen.pixel_height; ++y) {
            for (int x = 0; x < screen.pixel_width; ++x) {
                int colour = machine::read_dot(0, uint16_t(x), uint16_t(y));
                if (colour != 0) found.push_back({x, y, colour});
            }
        }
        return found;
    }

    static std::vector<Dot> row_of(int x0, int x1, int y, int colour) {
        std::vector<Dot> row;
        for (int x = x0; x <= x1; ++x)
            row.push_back({x, y, colour});
        return row;
    }

    // The rectangle's dots as text, one line a row: '.' for colour 0, else the colour in hex.
    static std::string picture(int x0, int y0, int x1, int y1) {
        std::string text;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                int colour = machine::read_dot(0, uint16_t(x), uint16_t(y));
                text += colour == 0 ? '.' : "0123456789abcdef"[colour & 15];
            }
            text += '\n';
        }
        return text;
    }

    static void draw(std::string_view rows, int x0, int y0, uint8_t colour) {
        int x = x0;
        int y = y0;
        for (char c : rows) {
            if (c == '\n') {
                x = x0;
                ++y;
                continue;
            }
            if (c == '#') machine::write_dot(0, uint16_t(x), uint16_t(y), colour);
            ++x;
        }
    }

    static Position pen_at() { return {pen.pen_x, pen.pen_y}; }

    // The dots of the screen's top left corner, row by row.
    static constexpr int corner_width = 80, corner_height = 60;
    static std::vector<uint8_t> snapshot() {
        std::vector<uint8_t> colours;
        for (int y = 0; y < corner_height; ++y)
            for (int x = 0; x < corner_width; ++x)
                colours.push_back(machine::read_dot(0, uint16_t(x), uint16_t(y)));
        return colours;
    }

    // The dots 4-connected to (x, y) through its colour within the corner, by a plain search, as
    // indices into a snapshot.
    static std::vector<size_t> connected_area(int x, int y) {
        const int width = corner_width;
        const int height = corner_height;
        const std::vector<uint8_t> colours = snapshot();
        const uint8_t colour = colours[size_t(y * width + x)];
        std::vector<bool> seen(colours.size());
        std::vector<size_t> area;
        std::vector<Position> open{{x, y}};
        seen[size_t(y * width + x)] = true;
        while (!open.empty()) {
            auto [px, py] = open.back();
            open.pop_back();
            area.push_back(size_t(py * width + px));
            const Position next[] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
            for (auto [nx, ny] : next) {
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                const size_t at = size_t(ny * width + nx);
                if (seen[at] || colours[at] != colour) continue;
                seen[at] = true;
                open.push_back({nx, ny});
            }
        }
        return area;
    }
};

TEST_F(GraphicsStatement, SineTableKeepsItsFourRaisedEntriesInEveryQuadrant) {
    const std::pair<int, int> rows[] = {
        {0, 0},      {1, 18},      {28, 470},   {34, 560},  {42, 670},  {45, 707},
        {89, 1000},  {90, 1000},   {91, 1000},  {152, 470}, {180, 0},   {181, -18},
        {208, -470}, {270, -1000}, {359, -18},  {360, 0},   {361, 18},  {449, 1000},
        {-1, -18},   {-90, -1000}, {-28, -470}, {719, -18}, {1081, 18},
    };
    for (auto [angle, sine] : rows)
        EXPECT_EQ(sine_deg(angle), sine) << angle;
}

TEST_F(GraphicsStatement, ForwardStepsAreQuarterPixelsAndTheFirstCrossingComesAfterTwo) {
    run("g160,100;h90;f40");
    EXPECT_EQ(dots(), row_of(160, 170, 100, 3));
    EXPECT_EQ(pen_at(), (Position{170, 100}));

    set_mode(13);
    run("g160,100;h0;f8");
    EXPECT_EQ(dots(), (std::vector<Dot>{{160, 98, 3}, {160, 99, 3}, {160, 100, 3}}));
    EXPECT_EQ(pen_at(), (Position{160, 98}));
}

TEST_F(GraphicsStatement, ThePenWrapsAroundTheScreenEdges) {
    run("g318,5;h90;f16");
    EXPECT_EQ(picture(0, 5, 2, 5) + picture(317, 5, 319, 5), "333\n.33\n");
    EXPECT_EQ(pen_at(), (Position{2, 5}));
    run("g5,1;h0;f12");
    EXPECT_EQ(pen_at(), (Position{5, 198}));
    EXPECT_EQ(picture(5, 0, 5, 1) + picture(5, 198, 5, 199), "3\n3\n3\n3\n");
}

TEST_F(GraphicsStatement, PenSizeAndStepFactors) {
    struct Row {
        const char* name;
        const char* operand;
        std::string picture;  // x 8..14, y 8..14
        Position pen;
    };
    const Row rows[] = {
        {"pen up moves 25 pixels without drawing",
         "g10,10;c3,0;h90;f100",
         ".......\n.......\n"
         ".......\n.......\n.......\n.......\n.......\n",
         {35, 10}},
        {"size 2 is a square right and down",
         "g10,10;c5,2;f0",
         ".......\n.......\n..55...\n..55...\n.......\n.......\n.......\n",
         {10, 10}},
        {"size 3 and up is 3 x 3 around the pen",
         "g10,10;c6,300;f0",
         ".......\n.666...\n.666...\n.666...\n.......\n.......\n.......\n",
         {10, 10}},
        {"exclusive-or squares show each dot once",
         "o1;g10,10;c7,3;f0;o0",
         ".......\n.777...\n.777...\n.777...\n.......\n.......\n.......\n",
         {10, 10}},
        {"step factors scale each axis",
         "g10,10;c1,1;x2;y0;h135;f8;x1;y1",
         ".......\n.......\n..1111.\n.......\n.......\n.......\n.......\n",
         {13, 10}},
    };
    for (const Row& row : rows) {
        set_mode(13);
        run(row.operand);
        EXPECT_EQ(picture(8, 8, 14, 14), row.picture) << row.name;
        EXPECT_EQ(pen_at(), row.pen) << row.name;
    }
}

TEST_F(GraphicsStatement, HeadingIsNormalisedAfterEveryCommand) {
    const std::pair<const char*, int> rows[] = {
        {"h-30", 330},      {"h0;r400", 40},    {"h10;l30", 340}, {"h720", 0},
        {"h5;l-32768", 13}, {"h359;r32767", 6}, {"h-9999", 81},
    };
    for (auto [operand, heading] : rows) {
        run(operand);
        EXPECT_EQ(pen.heading, heading) << operand;
    }
}

TEST_F(GraphicsStatement, RepeatDrawsASquare) {
    run("g10,10;h90;*4(f100;r90)");
    std::set<Position> expected;
    for (int i = 10; i <= 35; ++i) {
        expected.insert({i, 10});
        expected.insert({i, 35});
        expected.insert({10, i});
        expected.insert({35, i});
    }
    std::set<Position> drawn;
    for (const Dot& dot : dots())
        drawn.insert({dot.x, dot.y});
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(pen_at(), (Position{10, 10}));
    EXPECT_EQ(pen.heading, 90);
}

TEST_F(GraphicsStatement, StraightLinesDrawEveryDotOnceAlsoByExclusiveOr) {
    draw("#....#", 10, 20, 15);
    run("o1;c3;g10,20;d15,20;o0");
    EXPECT_EQ(picture(9, 20, 16, 20), ".c3333c.\n");
    EXPECT_EQ(pen_at(), (Position{15, 20}));
    run("c2;g40,30;d40,26");
    EXPECT_EQ(picture(40, 25, 40, 31), ".\n2\n2\n2\n2\n2\n.\n");
    EXPECT_EQ(pen_at(), (Position{40, 26}));
}

TEST_F(GraphicsStatement, SlantedLinesEndAtTheTargetWithinTheScreen) {
    run("c4;g0,0;d8,4");
    EXPECT_EQ(picture(0, 0, 9, 5),
              "44........\n"
              ".444......\n"
              "...444....\n"
              ".....444..\n"
              ".......44.\n"
              "..........\n");
    EXPECT_EQ(pen_at(), (Position{8, 4}));
    EXPECT_EQ(pen.pen_frac_x, 2000);

    // A target past the edge is moved to the last column and row; none of the line lands off
    // the screen, where the BIOS would put it at the start of the next row.
    set_mode(13);
    run("c1;g300,150;d5000,9000");
    EXPECT_EQ(pen_at(), (Position{319, 199}));
    EXPECT_EQ(picture(0, 151, 0, 199).find('1'), std::string::npos);

    // From far off the screen the line still ends, pixel by pixel, at its target.
    set_mode(13);
    run("c1;g-30000,-20000;d100,50");
    EXPECT_EQ(pen_at(), (Position{100, 50}));
}

TEST_F(GraphicsStatement, BarsFillColumnsAndLeaveThePenDiagonallyPast) {
    run("g10,10;c9,3;b3,2");
    EXPECT_EQ(picture(9, 9, 13, 12), ".....\n.999.\n.999.\n.....\n");
    EXPECT_EQ(pen_at(), (Position{13, 12}));
    const std::tuple<const char*, Position> odd_sizes[] = {
        {"g50,50;b-4,3", {50, 53}}, {"g50,50;b4,-3", {54, 50}}, {"g50,50;b", {50, 50}}};
    for (auto [operand, pen_after] : odd_sizes) {
        set_mode(13);
        run(operand);
        EXPECT_TRUE(dots().empty()) << operand;
        EXPECT_EQ(pen_at(), pen_after) << operand;
    }
}

TEST_F(GraphicsStatement, CircleIsAClosedPolygonAroundThePen) {
    run("g100,100;h30;c2;a40,360");
    EXPECT_EQ(pen_at(), (Position{100, 100}));
    EXPECT_EQ(pen.heading, 30);
    EXPECT_EQ(pen.pen_frac_x, 2000);
    std::set<Position> drawn;
    for (const Dot& dot : dots()) {
        drawn.insert({dot.x, dot.y});
        int dx = dot.x - 100;
        int dy = dot.y - 100;
        EXPECT_GE(dx * dx + dy * dy, 8 * 8) << dot.x << "," << dot.y;
        EXPECT_LE(dx * dx + dy * dy, 11 * 11) << dot.x << "," << dot.y;
    }
    // Closed: every dot has a neighbour on either side, including diagonals.
    for (auto [x, y] : drawn) {
        int neighbours = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                neighbours += (dx != 0 || dy != 0) && drawn.count({x + dx, y + dy});
        EXPECT_GE(neighbours, 2) << x << "," << y;
    }
}

TEST_F(GraphicsStatement, ArcsBelowNineDegreesCoverOneChordMore) {
    const std::tuple<const char*, int> rows[] = {
        {"h0;a40,5", 14},  {"h0;a40,9", 9},    {"h0;a40,90", 90}, {"h350;a40,5", 4},
        {"h0;a40,-20", 7}, {"h0;a-40,90", 90}, {"h0;a40", 9},
    };
    for (auto [operand, heading] : rows) {
        set_mode(13);
        run(std::string("g100,100;") + operand);
        EXPECT_EQ(pen.heading, heading) << operand;
        EXPECT_EQ(pen_at(), (Position{100, 100})) << operand;
        EXPECT_EQ(last_error_message, nullptr) << operand;
    }
}

TEST_F(GraphicsStatement, ExclusiveOrArcsKeepTheGapsWhereChordsMeet) {
    run("c1;g60,100;a40,360;o1;g200,100;a40,360;o0");
    std::set<Position> plain;
    std::set<Position> exclusive;
    for (const Dot& dot : dots())
        (dot.x < 130 ? plain : exclusive).insert({dot.x + (dot.x < 130 ? 140 : 0), dot.y});
    // Each chord plots its first dot where the one before ended: by exclusive-or the joints are
    // taken away again, and nothing else is.
    std::set<Position> joints;
    for (const Position& at : plain)
        if (!exclusive.count(at)) joints.insert(at);
    for (const Position& at : exclusive)
        EXPECT_TRUE(plain.count(at)) << at.first << "," << at.second;
    EXPECT_GE(joints.size(), 30u);
    EXPECT_LE(joints.size(), 41u);
}

TEST_F(GraphicsStatement, FillPaintsTheAreaAroundItsHolesAndIntoItsBays) {
    const char* shape =
        "##########\n"
        "#........#\n"
        "#.##..#..#\n"
        "#.##.#.#.#\n"
        "#....#.#.#\n"
        "####.###.#\n"
        "#........#\n"
        "#.######.#\n"
        "#.#....#.#\n"
        "###....###\n";
    draw(shape, 20, 20, 1);
    run("g28,28;p2");
    EXPECT_EQ(picture(20, 20, 29, 30),
              "1111111111\n"
              "1222222221\n"
              "1211221221\n"
              "121121.121\n"
              "122221.121\n"
              "1111211121\n"
              "1222222221\n"
              "1211111121\n"
              "121....121\n"
              "111....111\n"
              "..........\n");
}

// The fill paints exactly the 4-connected area of the colour under the pen, whatever its shape:
// random walls, compared with a plain search over the same dots.
TEST_F(GraphicsStatement, FillPaintsExactlyTheConnectedArea) {
    std::mt19937 random(15);
    for (int round = 0; round < 40; ++round) {
        set_mode(13);
        // Walls at random in the screen's top left corner, closed to the right and below.
        for (int y = 0; y <= 48; ++y) {
            for (int x = 0; x <= 64; ++x) {
                if (x == 64 || y == 48 || random() % 100 < 38)
                    machine::write_dot(0, uint16_t(x), uint16_t(y), 1);
            }
        }
        const int x0 = int(random() % 64);
        const int y0 = int(random() % 48);
        std::vector<uint8_t> expected = snapshot();
        for (size_t at : connected_area(x0, y0))
            expected[at] = 9;
        run("g" + std::to_string(x0) + "," + std::to_string(y0) + ";p9");
        ASSERT_EQ(snapshot(), expected) << "round " << round;
    }
}

TEST_F(GraphicsStatement, FillEndsWithAColourTheModeCannotShow) {
    set_mode(4);
    draw("#####\n#...#\n#####\n", 10, 10, 1);
    run("g11,11;p6");  // 6 shows as 2
    EXPECT_EQ(picture(10, 10, 14, 12), "11111\n12221\n11111\n");
    run("g12,11;p10");  // 10 shows as 2, which is already there: nothing changes
    EXPECT_EQ(picture(10, 10, 14, 12), "11111\n12221\n11111\n");
    run("g0,0;p4");  // 4 shows as 0, the colour it would replace
    EXPECT_EQ(picture(10, 10, 14, 12), "11111\n12221\n11111\n");
    EXPECT_EQ(machine::read_dot(0, 0, 0), 0);
}

TEST_F(GraphicsStatement, FillStaysOnTheScreen) {
    // A strip two columns wide at the right edge. From its last column the fill must not look
    // at the column past the edge, which the BIOS would take for the first column a row lower.
    run("c1;g317,0;d317,199;g319,10;p3");
    EXPECT_EQ(picture(0, 0, 1, 1) + picture(316, 0, 319, 1) + picture(316, 198, 319, 199),
              "..\n..\n.133\n.133\n.133\n.133\n");
    // A pen off the screen has no area around it.
    run("g-1,10;p5;g320,10;p5;g10,200;p5;g10,-1;p5");
    EXPECT_EQ(dots().size(), 2u * 200 + 200);
}

TEST_F(GraphicsStatement, FillCoversTheWholeScreen) {
    set_mode(18);
    run("g639,479;p14");
    std::vector<Dot> painted = dots();
    EXPECT_EQ(painted.size(), 640u * 480u);
}

// G: and machine code both draw through the BIOS dot calls, so each sees the other's dots.
TEST_F(GraphicsStatement, DrawingsMeetMachineCodeInVideoMemory) {
    const uint16_t code = machine::alloc_paragraphs(2);
    ASSERT_NE(code, 0);
    auto call = [code](const std::vector<uint8_t>& routine) {
        machine::copy_to_far(code, 0, routine.data(), uint32_t(routine.size()));
        machine::Registers regs;
        EXPECT_EQ(machine::call_far(code, 0, regs), machine::CpuResult::returned);
        return regs;
    };
    // for dx = 10 to 11, for cx = 10 to 12: int 10h with ah = 0Ch, al = 3, bh = 0
    const std::vector<uint8_t> bar = {
        0xBA, 0x0A, 0x00,  // mov dx, 10
        0xB9, 0x0A, 0x00,  // mov cx, 10
        0xB8, 0x03, 0x0C,  // mov ax, 0C03h
        0xB7, 0x00,        // mov bh, 0
        0xCD, 0x10,        // int 10h
        0x41,              // inc cx
        0x83, 0xF9, 0x0D,  // cmp cx, 13
        0x72, 0xF3,        // jb mov ax
        0x42,              // inc dx
        0x83, 0xFA, 0x0C,  // cmp dx, 12
        0x72, 0xEA,        // jb mov cx
        0xCB,              // retf
    };
    for (int mode : {4, 13, 18, 19}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        set_mode(mode);
        run("c3;g10,10;b3,2");
        const std::vector<Dot> drawn = dots();
        EXPECT_EQ(drawn.size(), 6u);
        set_mode(mode);
        call(bar);
        EXPECT_EQ(dots(), drawn);
        // The routine's bar stands in a frame that G: fills around it; the routine reads a dot
        // of the fill back.
        run("g8,8;d14,8;d14,13;d8,13;d8,8;g9,9;p2");
        EXPECT_EQ(picture(8, 8, 14, 13),
                  "3333333\n"
                  "3222223\n"
                  "3233323\n"
                  "3233323\n"
                  "3222223\n"
                  "3333333\n");
        // ah = 0Dh, bh = 0, cx = 12, dx = 12
        const std::vector<uint8_t> read = {0xB4, 0x0D, 0xB7, 0x00, 0xB9, 0x0C, 0x00,
                                           0xBA, 0x0C, 0x00, 0xCD, 0x10, 0xCB};
        EXPECT_EQ(call(read).al(), 2);
    }
}

TEST_F(GraphicsStatement, ErrorsStopTheStatementAfterTheCommandsBefore) {
    set_mode(13);
    run("c1;g10,10;f0;q;g20,20;f0");
    EXPECT_STREQ(last_error_message, message::syntax);
    EXPECT_EQ(dots(), (std::vector<Dot>{{10, 10, 1}}));

    last_error_message = nullptr;
    run("c1;g30,30;f0;s1;j2;g40,40;f0");
    EXPECT_EQ(last_error_message, nullptr);
    EXPECT_EQ(dots().size(), 3u);

    run("s ?");
    EXPECT_STREQ(last_error_message, message::sprite);

    machine::set_video_mode(3);
    screen.video_mode = 3;
    last_error_message = nullptr;
    run("g1,1;f0");
    EXPECT_STREQ(last_error_message, message::mode);
    EXPECT_EQ(pen_at(), (Position{40, 40}));
}

}  // namespace
}  // namespace pgmrun
