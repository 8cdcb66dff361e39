// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window icon's size and pixels, which the build paints with tervala-icon (tools/icon) into a
// source file that only the editor program links (library tervala_window_icon). Beside the
// version, the one header of the application the companion programs take: the painter needs
// the size.
#include <cstdint>

constexpr int WINDOW_ICON_SIZE = 32;
// RGBA, row by row, straight (not premultiplied) alpha.
extern const uint8_t WINDOW_ICON_PIXELS[WINDOW_ICON_SIZE * WINDOW_ICON_SIZE * 4];
