// The 4:3 placement of a picture, with whole multiples where they come near enough.
#include "host/picture_fit.h"

#include <algorithm>
#include <numeric>

namespace host {

namespace {

// A whole multiple is taken while it is at least this share of the largest 4:3 width: between
// 640 and 1280 units a 640 x 480 picture would otherwise stay small inside a wide border.
constexpr int exact_share_numerator = 3;
constexpr int exact_share_denominator = 4;

int ceil_div(int a, int b) {
    return (a + b - 1) / b;
}

}  // namespace

Placement fit_picture(int area_width, int area_height, int picture_width, int picture_height) {
    Placement placement;
    if (area_width <= 0 || area_height <= 0 || picture_width <= 0 || picture_height <= 0) {
        return placement;
    }
    // The largest 4:3 rectangle of the area.
    long wide = long(area_width) * 3, tall = long(area_height) * 4;
    int width = wide <= tall ? area_width : int(tall / 3);
    int height = wide <= tall ? int(wide / 4) : area_height;

    // The smallest whole scales that make the picture exactly 4:3: width * a : height * b = 4 : 3.
    long across = long(picture_width) * 3, down = long(picture_height) * 4;
    long divisor = std::gcd(across, down);
    long step_x = down / divisor, step_y = across / divisor;
    long multiple =
        std::min(area_width / (picture_width * step_x), area_height / (picture_height * step_y));
    if (multiple >= 1 && picture_width * step_x * multiple * exact_share_denominator >=
                             long(width) * exact_share_numerator) {
        placement.exact = true;
        placement.scale_x = int(step_x * multiple);
        placement.scale_y = int(step_y * multiple);
        width = picture_width * placement.scale_x;
        height = picture_height * placement.scale_y;
    } else {
        placement.scale_x = std::max(1, ceil_div(width, picture_width));
        placement.scale_y = std::max(1, ceil_div(height, picture_height));
    }
    placement.width = width;
    placement.height = height;
    placement.x = (area_width - width) / 2;
    placement.y = (area_height - height) / 2;
    return placement;
}

}  // namespace host
