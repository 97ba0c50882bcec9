// Where a picture goes on a monitor: a PC monitor shows every mode's picture at 4:3, whatever
// its number of pixels, with the border colour around it.
#pragma once

namespace host {

struct Placement {
    int x = 0;  // the 4:3 rectangle the picture fills, in the area's units
    int y = 0;
    int width = 0;
    int height = 0;
    // Exact: each picture pixel is a block of scale_x x scale_y units. Otherwise the picture is
    // first enlarged by these whole factors, to at least the rectangle's size, and then smoothly
    // shrunk to it, which keeps the pixels' edges sharp.
    bool exact = false;
    int scale_x = 1;
    int scale_y = 1;
};

// The largest 4:3 rectangle centred in the area; a whole multiple of the picture when one is
// nearly as large.
Placement fit_picture(int area_width, int area_height, int picture_width, int picture_height);

}  // namespace host
