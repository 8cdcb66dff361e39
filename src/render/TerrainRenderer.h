// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the visible part of the triangle field: every vertex owns two textured, shaded
// triangles, neighbouring terrains get border strips, and a second pass hands every drawn
// vertex to the view for its objects and symbols. The map is a torus: the view shows the
// endless plane of the map repeated side by side and one above the other.
#include <SDL.h>

#include <cstdint>

struct MapData;
struct MapVertex;
struct PictureEntry;
class MapView;

// The two animation counters, advanced while triangles are drawn (process-wide).
struct TerrainAnimation {
    int terrainFrame = 0;  // 0..14: water and the id-16 region slide one pixel per step
    int objectFrame = 0;   // 0..7: tree pictures
    uint32_t terrainClock = 0;
    uint32_t objectClock = 0;
    bool started = false;  // both clocks start at the first triangle drawn

    // What the editor's drawing (the one that advances the counters) put into the frame, so
    // the main loop knows when the picture changes by the clock alone. Set while drawing;
    // the main loop clears them before each frame.
    struct Shown {
        bool triangles = false;  // the counters followed the clock
        bool water = false;      // a triangle whose texture moves with the terrain frame
        bool trees = false;      // a vertex whose picture moves with the object frame
    };
    Shown shown;

    // Steps the terrain frame after more than 170 ms, the object frame after more than 30 ms.
    void advance(uint32_t now);
    // The first moment advance() steps a counter: either, or only those `shown` holds (false
    // when it holds neither).
    uint32_t nextStep() const;
    bool nextShownStep(uint32_t& at) const;
};
extern TerrainAnimation terrainAnimation;

// Rows and columns of the endless plane of repeated maps (first..last, inclusive; any
// integer, taken modulo the map's size when walked).
struct SweepRange {
    int firstRow = 0, lastRow = -1;
    int firstColumn = 0, lastColumn = -1;
};

// Pass 1 textures the triangles, pass 2 draws the border strips and the vertex overlays.
enum TerrainPass { PASS_TEXTURES = 1, PASS_BORDERS = 2 };
extern TerrainPass terrainPass;  // the pass drawTriangle draws; drawTerrain walks both itself

// A surface to draw terrain on: `depth` bits with default masks, at 8 bits the landscape view
// palette as its logical palette; null on failure.
SDL_Surface* createTerrainSurface(int width, int height, int depth);

// The rows and columns drawTerrain walks for this view: every one whose triangles, strips or
// overlays can reach it, with heights as they are.
SweepRange terrainRange(const MapData& map, int scrollX, int scrollY, int viewWidth, int viewHeight,
                        const MapView& view);

// Both passes over the view (scrollX, scrollY, viewWidth x viewHeight) in map pixels. The map
// repeats endlessly in both directions, so every pixel of the view shows terrain, however
// small the map (black where folded ground leaves a gap); the rows are drawn top to bottom, so nearer objects cover farther ones
// across the map's edges as well. The view supplies the shading mode (`colourDepth`), `bordersVisible` and, in the second pass,
// `drawVertexOverlays` of every vertex whose triangles are drawn.
void drawTerrain(SDL_Surface* surface, const MapData& map, int scrollX, int scrollY, int viewWidth,
                 int viewHeight, MapView& view);

// What drawTerrain reads and writes besides the map, the view and its surface. The editor's
// drawing advances the process-wide animation and blits the store's pictures. Several calls
// may draw at once on other threads, each into a surface of its own, when none advances the
// animation and each blits pictures of its own (SDL keeps the last target of a blit in the
// picture it blits, and its run-length encoding there): the textures, the shading tables and
// the store are only read.
struct TerrainSources {
    const PictureEntry* pictures;  // indexed as the picture store, for the vertex overlays
    bool animate;                  // the animation advances by the clock as triangles are drawn
};
void drawTerrain(SDL_Surface* surface, const MapData& map, int scrollX, int scrollY, int viewWidth,
                 int viewHeight, MapView& view, const TerrainSources& sources);

// One triangle of the current pass, corners in drawing order (the apex first). The corners
// are copies, so a seam triangle can carry a virtual position; whether it counts as an RSU
// or a USD triangle (and so which texture byte it shows) follows from the corner order.
void drawTriangle(SDL_Surface* surface, const MapData& map, MapView& view, int scrollX, int scrollY,
                  int viewWidth, int viewHeight, MapVertex corner1, MapVertex corner2, MapVertex corner3);
