#pragma once
// Draws the visible part of the triangle field: every vertex owns two textured, shaded
// triangles, neighbouring terrains get border strips, and a second pass hands every drawn
// vertex to the view for its objects and symbols. The map is a torus, so near its edges
// the triangles of the opposite edge are drawn again in their wrapped position.
#include <SDL.h>

#include <cstdint>

struct MapData;
struct MapVertex;
class MapEditorView;

// The two animation counters, advanced while triangles are drawn (process-wide).
struct TerrainAnimation {
    int terrainFrame = 0;  // 0..14: water and the id-16 region slide one pixel per step
    int objectFrame = 0;   // 0..7: tree pictures
    uint32_t terrainClock = 0;
    uint32_t objectClock = 0;
    bool started = false;  // both clocks start at the first triangle drawn

    // Steps the terrain frame after more than 170 ms, the object frame after more than 30 ms.
    void advance(uint32_t now);
};
extern TerrainAnimation terrainAnimation;

// Rows and columns one sweep walks (first..last, inclusive; clamped into the map when walked).
struct SweepRange {
    int firstRow = 0, lastRow = -1;
    int firstColumn = 0, lastColumn = -1;
};

// Sweep 0 is the view itself, 1 the rows wrapped across the top or bottom edge, 2 the
// columns wrapped across the left or right edge, 3 both.
struct SweepPlan {
    bool active[4] = {true, false, false, false};
    SweepRange sweeps[4];
};
SweepPlan planSweeps(const MapData& map, int scrollX, int scrollY, int viewWidth, int viewHeight);

// Pass 1 textures the triangles, pass 2 draws the border strips and the vertex overlays.
enum TerrainPass { PASS_TEXTURES = 1, PASS_BORDERS = 2 };
extern TerrainPass terrainPass;  // process-wide; drawTerrain sets it for each pass

// A surface to draw terrain on: `depth` bits with default masks, at 8 bits the landscape view
// palette as its logical palette; null on failure.
SDL_Surface* createTerrainSurface(int width, int height, int depth);

// Both passes over the view (scrollX, scrollY, viewWidth x viewHeight) in map pixels. The
// view supplies the shading mode (`colourDepth`), `bordersVisible` and, in the second pass,
// `drawVertexOverlays` of every vertex whose triangles are drawn.
void drawTerrain(SDL_Surface* surface, const MapData& map, int scrollX, int scrollY, int viewWidth,
                 int viewHeight, MapEditorView& view);

// One triangle of the current pass, corners in drawing order (the apex first). The corners
// are copies, so a seam triangle can carry a virtual position; whether it counts as an RSU
// or a USD triangle (and so which texture byte it shows) follows from the corner order.
void drawTriangle(SDL_Surface* surface, const MapData& map, MapEditorView& view, int scrollX, int scrollY,
                  int viewWidth, int viewHeight, MapVertex corner1, MapVertex corner2, MapVertex corner3);
