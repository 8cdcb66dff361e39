// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The painters of the data kit's pictures. The manifest names, for every index, the painter
// and the size; a painter returns the picture in true colour with its hotspot.
#include <cstdint>

#include "datakit/Canvas.h"

namespace datakit {

struct ArtRequest {
    int index = 0;      // PictureStore index
    int offset = 0;     // position inside its manifest row
    int landscape = 0;  // 0 greenland, 1 wasteland, 2 winter (landscape pictures, texture buttons)
    int width = 0;      // the manifest's size
    int height = 0;
};

struct Art {
    Canvas canvas;
    int16_t nx = 0;
    int16_t ny = 0;
};

using ArtPainter = Art (*)(const ArtRequest&);

// The interface theme, shared by all painters.
namespace theme {
constexpr Rgba INK = rgb(26, 20, 14);          // outlines and shadows
constexpr Rgba WOOD = rgb(120, 78, 44);
constexpr Rgba WOOD_DARK = rgb(72, 44, 24);
constexpr Rgba STONE = rgb(112, 108, 100);
constexpr Rgba STONE_DARK = rgb(62, 58, 54);
constexpr Rgba GOLD = rgb(228, 180, 64);
constexpr Rgba GOLD_DARK = rgb(150, 102, 30);
constexpr Rgba PAPER = rgb(206, 182, 136);
constexpr Rgba SLATE = rgb(58, 66, 86);
constexpr Rgba RED = rgb(196, 50, 40);
constexpr Rgba GREEN = rgb(70, 160, 60);
constexpr Rgba BLUE = rgb(60, 110, 200);
constexpr Rgba WHITE = rgb(246, 242, 232);
}  // namespace theme

// Interface pieces (InterfaceArt.cpp).
Art fillerArt(const ArtRequest&);
Art mapFrameArt(const ArtRequest&);
Art cornerOrnamentArt(const ArtRequest&);
Art barBackgroundArt(const ArtRequest&);
Art mouseCursorArt(const ArtRequest&);
Art testPictureArt(const ArtRequest&);
Art windowFrameArt(const ArtRequest&);  // corners, borders, bottom corner
Art windowBackgroundArt(const ArtRequest&);
Art titleBarArt(const ArtRequest&);
Art windowBoxArt(const ArtRequest&);  // resize, close and minimize boxes in their states
Art schemeTextureArt(const ArtRequest&);
Art barIconArt(const ArtRequest&);
Art quickLoadSaveArt(const ArtRequest&);
Art scrollArrowArt(const ArtRequest&);
Art quitAnswerArt(const ArtRequest&);
Art cursorMarkerArt(const ArtRequest&);

// Things on the map and their tool buttons (MapArt.cpp).
Art textureButtonArt(const ArtRequest&);
Art treeButtonArt(const ArtRequest&);
Art resourceMarkerArt(const ArtRequest&);
Art landscapeButtonArt(const ArtRequest&);
Art animalButtonArt(const ArtRequest&);
Art flagArt(const ArtRequest&);
Art animalArt(const ArtRequest&);
Art viewMarkerArt(const ArtRequest&);
Art buildHelpArt(const ArtRequest&);
Art treeArt(const ArtRequest&);
Art landscapeObjectArt(const ArtRequest&);
Art missionArt(const ArtRequest&);

// Full-screen pictures (Scenes.cpp).
Art splashArt(const ArtRequest&);
Art fallbackSplashArt(const ArtRequest&);
Art menuBackgroundArt(const ArtRequest&);
Art worldArt(const ArtRequest&);
Art worldMaskArt(const ArtRequest&);

}  // namespace datakit
