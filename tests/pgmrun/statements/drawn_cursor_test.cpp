// The cursor that A: draws in the graphics modes while it waits for a key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/bios/graphics_services.h"
#include "machine/bios/host_link.h"
#include "machine/bios/keyboard.h"
#include "pgmrun/line/options.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/statements/handlers.h"
#include "tests/pgmrun/interpreter_fixture.h"

namespace pgmrun {
namespace {

constexpr int corner = 24;  // the picture looked at: the top left 24 x 24 dots

std::vector<uint8_t> corner_picture() {
    std::vector<uint8_t> dots;
    for (int y = 0; y < corner; ++y)
        for (int x = 0; x < corner; ++x)
            dots.push_back(machine::read_dot(0, uint16_t(x), uint16_t(y)));
    return dots;
}

std::vector<uint8_t> while_waiting;

// The front-end's wait: it sees the picture as the program left it, then the user types Enter.
void look_then_type_enter(uint64_t, bool) {
    while_waiting = corner_picture();
    machine::push_key(0x1C0D);
}

class DrawnCursor : public InterpreterFixture {
protected:
    static void run(const char* op_code, const std::string& operand, StatementModifiers with = {}) {
        put_statement(op_code, operand);
        const Statement statement = statement_at_scan(with);
        if (op_code[0] == 'G') {
            graphics_statement(statement);
        } else if (op_code[0] == 'A') {
            accept_statement(statement);
        } else {
            screen_commands(statement);
        }
    }
};

// The cell at column 1, row 1 covers the dots 8..15 of rows 8..15.
bool in_cell(int x, int y) {
    return x >= 8 && x < 16 && y >= 8 && y < 16;
}

TEST_F(DrawnCursor, AnswerShowsTheCursorInItsCellAndLeavesThePictureAsItWas) {
    struct Row {
        int mode;
        // The dots of the cell's bottom row while A: waits, from colour 2 under it.
        std::vector<uint8_t> bottom_row;
    };
    const std::vector<Row> rows = {
        // The underscore, the cursor a mode set chooses, in the text colour 7 (3 of 4 colours)
        // by exclusive-or over colour 2.
        {4, std::vector<uint8_t>(8, 2 ^ 3)},
        {13, std::vector<uint8_t>(8, 2 ^ 7)},
        // Mode 19 inverts the bottom row of the cell with 15, whatever the cursor type.
        {19, std::vector<uint8_t>(8, 2 ^ 15)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode));
        run("TS:", "m" + std::to_string(row.mode), {.s_flag = true});
        run("G:", "c2;g0,0;b24,24");
        run("TS:", "g1,1", {.s_flag = true});
        const std::vector<uint8_t> before = corner_picture();
        while_waiting.clear();
        machine::host_link().wait = look_then_type_enter;
        run("A:", "", {.hold_flag = true});
        machine::host_link().wait = nullptr;
        ASSERT_EQ(while_waiting.size(), before.size());
        for (int x = 8; x < 16; ++x)
            EXPECT_EQ(while_waiting[15 * corner + x], row.bottom_row[x - 8]) << x;
        for (int y = 0; y < corner; ++y) {
            for (int x = 0; x < corner; ++x) {
                if (in_cell(x, y)) continue;
                EXPECT_EQ(while_waiting[y * corner + x], before[y * corner + x]) << x << "," << y;
            }
        }
        EXPECT_EQ(corner_picture(), before);
    }
}

TEST_F(DrawnCursor, CursorTypeZeroDrawsNoCursorExceptTheBarOfMode19) {
    for (int mode : {4, 19}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        run("TS:", "m" + std::to_string(mode) + ";c0;g1,1", {.s_flag = true});
        const std::vector<uint8_t> before = corner_picture();
        machine::host_link().wait = look_then_type_enter;
        run("A:", "", {.hold_flag = true});
        machine::host_link().wait = nullptr;
        EXPECT_EQ(while_waiting == before, mode != 19);
        EXPECT_EQ(corner_picture(), before);
    }
}

}  // namespace
}  // namespace pgmrun
