// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's desktop icon, painted by the data kit's art code in the look of its pictures.
// The build writes it once per size with tervala-icon; the install puts it into the hicolor
// icon theme.
#include "datakit/Canvas.h"

namespace datakit {

// The sizes the desktop picks from, in pixels (square).
constexpr int APP_ICON_SIZES[] = {16, 32, 48, 64, 128, 256};

// The icon at `size` × `size` pixels, transparent outside its rounded frame.
Canvas paintAppIcon(int size);

}  // namespace datakit
