// Where a picture goes at 4:3.
#include <gtest/gtest.h>

#include "host/picture_fit.h"

namespace {

TEST(PictureFit, FourByThreeInTheMiddleWholeMultiplesWhereTheyFit) {
    const struct {
        int area_width, area_height, picture_width, picture_height;
        host::Placement want;
    } cases[] = {
        // 640 x 480 is 4:3 as it is: one to one, then twice, in the border that is left.
        {684, 514, 640, 480, {22, 17, 640, 480, true, 1, 1}},
        {1300, 980, 640, 480, {10, 10, 1280, 960, true, 2, 2}},
        // Twice is three quarters of the 1333 columns a wide window offers: still taken.
        {1700, 1000, 640, 480, {210, 20, 1280, 960, true, 2, 2}},
        // Once would leave a third of the window empty: enlarged twice and shrunk to fit.
        {1000, 700, 640, 480, {33, 0, 933, 700, false, 2, 2}},
        // 320 x 200 is 4:3 at five times across and six down.
        {1600, 1200, 320, 200, {0, 0, 1600, 1200, true, 5, 6}},
        {800, 600, 320, 200, {0, 0, 800, 600, false, 3, 3}},
        {800, 600, 640, 350, {0, 0, 800, 600, false, 2, 2}},
        {640, 480, 640, 200, {0, 0, 640, 480, false, 1, 3}},
        // A tall area: the width decides.
        {400, 900, 640, 400, {0, 300, 400, 300, false, 1, 1}},
        {0, 480, 640, 480, {}},
    };
    for (const auto& c : cases) {
        host::Placement got =
            host::fit_picture(c.area_width, c.area_height, c.picture_width, c.picture_height);
        std::string row = std::to_string(c.area_width) + "x" + std::to_string(c.area_height) +
                          " for " + std::to_string(c.picture_width) + "x" +
                          std::to_string(c.picture_height);
        EXPECT_EQ(got.x, c.want.x) << row;
        EXPECT_EQ(got.y, c.want.y) << row;
        EXPECT_EQ(got.width, c.want.width) << row;
        EXPECT_EQ(got.height, c.want.height) << row;
        EXPECT_EQ(got.exact, c.want.exact) << row;
        EXPECT_EQ(got.scale_x, c.want.scale_x) << row;
        EXPECT_EQ(got.scale_y, c.want.scale_y) << row;
    }
}

}  // namespace
