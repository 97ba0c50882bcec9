// The sines the turtle steps and turns by, in thousandths from a table of whole degrees.
#include "pgmrun/screen/drawing.h"

namespace pgmrun {

namespace {

// sin(d) x 1000 rounded, d = 0..90 degrees, except that 1, 28, 34 and 42 degrees hold one more
// than the nearest integer (18, 470, 560, 670): the turtle's paths depend on these values.
constexpr int16_t sine_table[91] = {
    0,   18,  35,  52,  70,  87,  105, 122, 139, 156, 174, 191, 208, 225,  242,  259, 276, 292, 309,
    326, 342, 358, 375, 391, 407, 423, 438, 454, 470, 485, 500, 515, 530,  545,  560, 574, 588, 602,
    616, 629, 643, 656, 670, 682, 695, 707, 719, 731, 743, 755, 766, 777,  788,  799, 809, 819, 829,
    839, 848, 857, 866, 875, 883, 891, 899, 906, 914, 921, 927, 934, 940,  946,  951, 956, 961, 966,
    970, 974, 978, 982, 985, 988, 990, 993, 995, 996, 998, 999, 999, 1000, 1000,
};

}  // namespace

// Negative angles and angles of a turn past 720 come from arcs with odd arguments; they are
// reduced to 0..359 first, which leaves every angle the drawing normally passes as it is.
int16_t sine_deg(int angle) {
    int a = angle % 360;
    if (a < 0) a += 360;
    bool negated = a >= 180;
    if (negated) a -= 180;
    if (a > 90) a = 180 - a;
    return negated ? int16_t(-sine_table[a]) : sine_table[a];
}

}  // namespace pgmrun
