#pragma once
// What a vertex's resource byte becomes from the ground around it: harbour ground, shore, open
// water, a mining deposit (raised or lowered by the resource tools, kept otherwise) or none.
#include <cstdint>

struct MapVertex;

// From the 19 vertices of the radius-2 neighbourhood (neighbourVertices order), with the
// editor's mode and content deciding what the resource tools do to a deposit.
uint8_t resourceOf(const MapVertex* const* nb, int32_t mode, int32_t content);
