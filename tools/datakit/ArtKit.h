// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing pieces shared by the painters: the finishing touches every sprite gets, text, and
// the motifs that appear both on the map and on buttons and icons.
#include <string>

#include "datakit/Artwork.h"

namespace datakit {

// The sprite look: a dark outline around the opaque shape and a soft shadow down-right.
Art sprite(Canvas canvas, int nx = 0, int ny = 0, bool shadow = true);

// Latin-1 text in DejaVu Sans (bold when asked), baseline at y.
void paintText(Canvas& canvas, const std::string& text, float x, float y, int pixelSize, Rgba colour,
               bool bold = false);
int textWidth(const std::string& text, int pixelSize, bool bold = false);
// Centred on x, with a dark rim for contrast.
void paintLabel(Canvas& canvas, const std::string& text, float cx, float baseline, int pixelSize, Rgba colour,
                bool bold = true);

// Vertical gradient over a rectangle.
void paintGradient(Canvas& canvas, int x, int y, int w, int h, Rgba top, Rgba bottom);

// Tree species 0..8 (0xC4/0x30, 0x70, 0xB0, 0xF0, 0xC5/0x30, 0x70, 0xB0, 0xF0, 0xC6/0x30)
// drawn with the trunk foot at (cx, baseY), `height` pixels tall; `sway` -1..1 bends the crown.
void paintTree(Canvas& canvas, int species, int landscape, float cx, float baseY, float height, float sway);

// Animals 1..6 facing left, standing on (cx, baseY), about `size` pixels long.
void paintAnimal(Canvas& canvas, int animal, float cx, float baseY, float size);

// A boulder of granite; `variant` picks its shape.
void paintRock(Canvas& canvas, float cx, float baseY, float size, int variant, Rgba colour);

// A small house: body, roof and door, with its foot at (cx, baseY).
void paintHouse(Canvas& canvas, float cx, float baseY, float width, float height, Rgba wall, Rgba roof);

// A pennant on a pole whose foot is at (x, baseY).
void paintFlag(Canvas& canvas, float x, float baseY, float height, Rgba colour);

// The seven player colours of the headquarters flags.
Rgba playerColour(int player);

}  // namespace datakit
