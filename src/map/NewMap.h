// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh map: flat ground at height 10, base texture inside a border of another texture.
struct MapData;

// Null when the size is zero or the vertices cannot be allocated. The caller owns the result;
// build, shading, resource and the vectors are left for the view to compute.
MapData* createNewMap(int width, int height, int type, int baseTexture, int borderWidth, int borderTexture);
