// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values a map derives from its vertex bytes, computed for the whole map in one pass over
// its rows: each row's vertices are visited while the rows around them are still in the cache,
// through neighbour pointers worked out once per row instead of wrapped lookups per vertex.
// Opening a map, the mirrors and the half turn call it (editor/MapTransforms.cpp,
// editor/Resources.cpp); the per-vertex functions it matches stay for the local recomputes
// after edits.
struct MapData;

enum class WholeMapPositions : bool { Kept, Computed };

// Vectors and light, build help, shading and resources (classified as outside the resource
// tools: a deposit is kept) of every vertex, as the per-vertex functions give them in row order.
// With Computed, the positions, columns and rows first. With `halfTurned`, each resource is
// first classified as on the map turned back by a quarter, which is what the half turn's two
// quarter turns, each followed by a whole recompute, leave.
void computeWholeMap(MapData& map, WholeMapPositions positions, bool halfTurned = false);
