// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Making a map larger or smaller on any of its four sides: a new map whose vertices are the
// old ones moved by the amounts added on the left and at the top, with new ground around them
// and whatever lies outside a crop removed. The editor's "Größe ändern" window
// (editor/ResizeWindow.cpp) and `tervala-tool resize` call it; the map view's undo step keeps
// the map it replaced.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "map/MapData.h"

// Vertices each side grows by; a negative amount crops.
struct ResizeSides {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const ResizeSides& o) const {
        return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
    }
};

constexpr int RESIZE_MIN_SIDE = 32;
constexpr int RESIZE_WINDOW_MAX_SIDE = 1024;  // the sizes the editor makes worlds of
constexpr int RESIZE_FILE_MAX_SIDE = 0xFFFF;  // what a map file's header holds

// A new vertex outside the old area: height 10, no objects, the bytes of a new map.
constexpr uint8_t RESIZE_NEW_HEIGHT = 10;

// Why a map of width x height vertices is not one the editor makes: each side RESIZE_MIN_SIDE
// to `maxSide`, an even height so the last row is odd as the grid's seam needs, within the
// memory a load may take; in words for the tool, empty when it is one.
std::string mapSizeProblem(long width, long height, int maxSide);

// Why `sides` cannot resize a map of width x height vertices to sides of RESIZE_MIN_SIDE to
// `maxSide` as mapSizeProblem has it, in words for the tool; empty when they can. Odd rows sit
// half a cell right of even ones, so rows come and go at the top in pairs only.
std::string resizeProblem(int width, int height, ResizeSides sides, int maxSide);

// The map resized. New vertices get `texture` on both triangles, or without one the textures
// of the nearest old vertex (the new position clamped into the old area), its harbour mark
// left behind. Headquarters records move with their vertices (those outside a crop become
// NO_POSITION), the player count follows, and every derived value is computed as when a map is
// opened. Null when resizeProblem finds a fault for RESIZE_FILE_MAX_SIDE or memory runs out.
std::unique_ptr<MapData> resizeMap(const MapData& map, ResizeSides sides, std::optional<uint8_t> texture);

// What a crop by `sides` removes with the vertices outside the new area.
struct CropLosses {
    size_t objects = 0;  // trees and landscape objects
    size_t animals = 0;
    size_t headquarters = 0;
};
CropLosses countCropLosses(const MapData& map, ResizeSides sides);
