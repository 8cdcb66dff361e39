// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terrain texture of each landscape type: one 256 x 256 picture holding the source
// triangle of every texture id, the two animated bands (water, and the one 56 pixels lower)
// and the five border rectangles, painted so that each texture's average colour matches the
// overview map's colour for it.
#include <cstdint>
#include <vector>

#include "datakit/Canvas.h"
#include "datakit/Quantize.h"
#include "formats/GameFormats.h"

namespace datakit {

constexpr int TEXTURE_SIZE = 256;

// Palette indices of the winter ice key colours (0x3367, 0x376F, 0x3773 as 32-bit pixels:
// their low bytes are the indices the 8-bit ice test compares, their colours the 32-bit ones).
struct IceKey {
    int index;
    formats::Rgb colour;
};
constexpr IceKey ICE_KEYS[3] = {{0x67, {0x00, 0x33, 0x67}}, {0x6F, {0x00, 0x37, 0x6F}}, {0x73, {0x00, 0x37, 0x73}}};

struct TerrainTexture {
    Canvas canvas;
    std::vector<int16_t> keyIndex;  // per pixel: an ICE_KEYS index to store there, or -1
};

// Painted once per landscape type and kept.
const TerrainTexture& terrainTexture(int landscape);

// Top-left corner of the source cell of a texture id (RSU triangle (17,0), (0,30), (35,30)
// relative to it); the animated ids give a point inside their band.
struct TextureCell {
    int x;
    int y;
    bool animated;
};
TextureCell textureCell(int id);

// The overview map's colour of a texture byte on a landscape type.
formats::Rgb overviewColour(int textureByte, int landscape);

// The 8-bit texture in `palette`: key pixels get their key index, the rest their nearest colour.
formats::Picture textureToPicture(const TerrainTexture& texture, ColourMatcher& matcher);

}  // namespace datakit
