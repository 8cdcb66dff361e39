// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop icon at every size the install provides.
#include <gtest/gtest.h>

#include "datakit/AppIcon.h"

namespace {

// Drawn at its own resolution, each size fills its square but for the rounded corners; a
// size drawn at the wrong scale would leave most of it empty or cut the frame off.
TEST(AppIcon, EverySizeFillsItsSquareButTheRoundedCorners) {
    for (int size : datakit::APP_ICON_SIZES) {
        const datakit::Canvas icon = datakit::paintAppIcon(size);
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        int opaque = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) opaque += icon.at(x, y).a >= 0.5f;
        const double covered = double(opaque) / (size * size);
        EXPECT_GT(covered, 0.9) << "at " << size << " px";
        EXPECT_LT(covered, 1.0) << "at " << size << " px: no rounded corners";
        const int last = size - 1;
        for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
            EXPECT_LT(icon.at(x, y).a, 0.5f) << "corner (" << x << ", " << y << ") at " << size << " px";
        // The frame's gold band on each side and the middle of the picture.
        const int band = (size * 3 + 63) / 64, middle = size / 2;
        for (auto [x, y] : {std::pair{middle, band}, {band, middle}, {middle, last - band}, {last - band, middle},
                            {middle, middle}})
            EXPECT_EQ(icon.at(x, y).a, 1.0f) << "(" << x << ", " << y << ") at " << size << " px";
    }
}

}  // namespace
