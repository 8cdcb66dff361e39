// SPDX-License-Identifier: GPL-3.0-or-later
// The map view's frame: surface, frame pictures by resolution, icon bars, cursor markers,
// status texts, vertex overlays and the text line.
#include <gtest/gtest.h>

#include <sstream>

#include "render/Seam.h"
#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "map/MapFile.h"
#include "render/TerrainFixture.h"
#include "render/TerrainRenderer.h"
#include "render/TextLine.h"
#include "support/AppHarness.h"
#include "ui/UiFont.h"

using namespace terraintest;

namespace {

// A colour that names a store entry.
constexpr uint32_t colourOf(int index) { return 0x400000u | uint32_t(index); }

// Fills a store entry with the colour made from its own index, so a pixel read back from a frame
// tells which picture was drawn there. The last two arguments are the hotspot, which is subtracted
// from the drawing position.
void solid(int index, int w, int h, int nx = 0, int ny = 0) { setSolidPicture(index, w, h, colourOf(index), nx, ny); }

// A picture whose every pixel tells its own position.
uint32_t positionColour(int x, int y) { return uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | (x >> 8) << 4 | (y >> 8); }

// Lets a test tell which part of a picture was copied, not just which picture. The low bytes of x
// and y go to red and green and their higher bits share blue: (630, 13) becomes 0x760D20, so
// positions stay distinct well beyond 640 x 480.
void positionPicture(int index, int w, int h) {
    setSolidPicture(index, w, h, 0);
    // The solid fill above comes first because it sets up the surface that is overwritten here.
    // Its pitch counts bytes, so the row is found on a byte pointer before the cast to 32-bit
    // pixels.
    SDL_Surface* s = PictureStore[index].surface;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = positionColour(x, y);
}

// Common ground for the frame tests: they put recognisable pictures in the global stores, render a
// view and read single pixels of its surface. Members are built in order, so the harness is up
// before the pictures and outlives them.
class MapViewRender : public ::testing::Test {
protected:
    // The animation state is global; resetting it keeps frame counters advanced by one test from
    // choosing other pictures in the next.
    void SetUp() override { terrainAnimation = TerrainAnimation(); }

    // A view without a map, sized by the screen on its first frame.
    ViewPtr view(int colourDepth = 32) { return makeView(nullptr, 0, 0, colourDepth); }

    uint32_t at(MapEditorView& v, int x, int y) { return rgbPixel(v.viewSurface, x, y); }

    AppHarness harness;
    TerrainPictures pictures;
};

}  // namespace

// Each screen size with a frame of its own must show that frame, the largest one as a left and a
// right half. Probes near both upper corners tell the halves apart; at the other sizes they see
// the same picture.
TEST_F(MapViewRender, FramePictureFollowsTheResolution) {
    solid(PIC_MAP_FRAME_640, 640, 480);
    solid(PIC_MAP_FRAME_800, 800, 600);
    solid(PIC_MAP_FRAME_1024, 1024, 768);
    solid(PIC_MAP_FRAME_1280_LEFT, 640, 1024);
    solid(PIC_MAP_FRAME_1280_RIGHT, 640, 1024);
    // The four ornaments are consecutive entries in the order top left, top right, bottom left,
    // bottom right.
    for (int k = 0; k < 4; ++k) solid(PIC_CORNER_TOP_LEFT + k, 20, 10);
    struct Case {
        int w, h;
        int left, right;  // frame picture seen at (1, 1) and at (w - 2, 1)
    } cases[] = {
        {640, 480, PIC_MAP_FRAME_640, PIC_MAP_FRAME_640},
        {800, 600, PIC_MAP_FRAME_800, PIC_MAP_FRAME_800},
        {1024, 768, PIC_MAP_FRAME_1024, PIC_MAP_FRAME_1024},
        {1280, 1024, PIC_MAP_FRAME_1280_LEFT, PIC_MAP_FRAME_1280_RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        ASSERT_TRUE(harness.setDisplaySize(c.w, c.h));
        // A new view for each size keeps anything made for the previous size out of the result.
        auto v = view();
        v->render();
        ASSERT_TRUE(v->viewSurface);
        EXPECT_EQ(v->viewSurface->w, c.w);
        EXPECT_EQ(v->viewSurface->h, c.h);
        EXPECT_EQ(at(*v, 1, 1), colourOf(c.left));
        EXPECT_EQ(at(*v, c.w - 2, 1), colourOf(c.right));
        // Corner ornaments 12 pixels in from each corner.
        EXPECT_EQ(at(*v, 12, 12), colourOf(PIC_CORNER_TOP_LEFT));
        // The ornaments are 20 x 10, so the top right one covers x from w - 32 to w - 13 and y
        // from 12 to 21. This probe and the next are its opposite corners, which fixes both place
        // and size.
        EXPECT_EQ(at(*v, c.w - 13, 21), colourOf(PIC_CORNER_TOP_LEFT + 1));
        EXPECT_EQ(at(*v, c.w - 32, 12), colourOf(PIC_CORNER_TOP_LEFT + 1));
        EXPECT_EQ(at(*v, 31, c.h - 13), colourOf(PIC_CORNER_TOP_LEFT + 2));
        EXPECT_EQ(at(*v, c.w - 13, c.h - 13), colourOf(PIC_CORNER_TOP_LEFT + 3));
        // One pixel diagonally outside the bottom right ornament the frame picture shows again.
        EXPECT_EQ(at(*v, c.w - 33, c.h - 23), colourOf(c.right));
    }
}

// A size without its own frame is built from 150 x 150 corners of the 640 x 480 one, joined by
// strips 12 pixels thick and repeated every 150 pixels. The bottom and right strips are taken from
// the small frame's top and left edges, as the source positions of the probes show.
TEST_F(MapViewRender, OtherSizesGetTheFramePiecedFromTheSmallOne) {
    positionPicture(PIC_MAP_FRAME_640, 640, 480);
    solid(PIC_BAR_BACKGROUND, 480, 40);
    ASSERT_TRUE(harness.setDisplaySize(1366, 768));
    auto v = view();
    v->render();
    const int W = 1366, H = 768;
    // Pairs a point of the view with the point of the small frame it must come from. At x = 1349
    // the strip begun at 1200 is at offset 149, hence source 150 + 149 = 299. The right corner
    // already starts at 1216, so this also proves that strips are drawn over corners.
    struct Probe {
        const char* what;
        int x, y;    // on the view
        int sx, sy;  // in the small frame
    } probes[] = {
        {"top-left corner", 0, 0, 0, 0},
        {"top-left corner", 149, 149, 149, 149},
        {"bottom-left corner", 20, H - 150 + 20, 20, 330 + 20},
        {"top-right corner", W - 150 + 140, 13, 490 + 140, 13},
        {"bottom-right corner", W - 1, H - 1, 639, 479},
        {"top strip", 150, 0, 150, 0},
        {"top strip", 1200 + 149, 11, 299, 11},  // the last strip reaches into the corner
        {"bottom strip", 150 + 70, H - 12 + 5, 150 + 70, 5},
        {"left strip", 11, 300 + 10, 11, 160},
        {"left strip", 5, 600 + 100, 5, 250},  // the last strip covers part of the corner
        {"right strip", W - 12 + 3, 600 + 100, 3, 250},  // below the side bar
    };
    for (const Probe& p : probes)
        EXPECT_EQ(at(*v, p.x, p.y), positionColour(p.sx, p.sy)) << p.what << " at (" << p.x << ", " << p.y << ")";
    // Inside the frame nothing of it is drawn; the bottom bar is centred on x = 683.
    EXPECT_EQ(at(*v, 300, 300), 0u);
    // The bar is 480 x 40 and centred, so it covers x from 443 to 922 on the lowest 40 rows; the
    // last probe lies one pixel left of it.
    EXPECT_EQ(at(*v, 683 - 240, H - 40), colourOf(PIC_BAR_BACKGROUND));
    EXPECT_EQ(at(*v, 683 + 239, H - 1), colourOf(PIC_BAR_BACKGROUND));
    EXPECT_NE(at(*v, 683 - 241, H - 20), colourOf(PIC_BAR_BACKGROUND));
}

// Drawing and clicking use separate positions, so this test ties them together: an icon must be
// drawn at its place and lie within the columns that react to it. On a 1024 wide screen icon 2611
// covers x from 280 to 307, inside its area from 276 to 313.
TEST_F(MapViewRender, BarIconsLieInsideTheirHitAreas) {
    // Icon positions (relative to W/2 and H) and the hit areas of the bottom bar (x relative
    // to W/2, y from H - 35 to H - 3), in bar order.
    struct Icon {
        int picture;
        int dx, dy;
        int hitLeft, hitRight;
    } bottom[] = {
        {2611, -232, -35, -236, -199}, {2610, -195, -35, -199, -162}, {2608, -158, -37, -162, -125},
        {2609, -121, -32, -125, -88},  {2613, -84, -37, -88, -51},    {2614, -48, -36, -51, -14},
        {2612, -10, -34, -14, 23},     {2513, 96, -35, 96, 133},      {2525, 131, -37, 131, 168},
        {2615, 166, -37, 166, 203},    {2521, 207, -35, 203, 240},
    };
    for (const Icon& i : bottom) solid(i.picture, 28, 28);
    solid(PIC_QUICK_LOAD_SAVE, 34, 34);
    solid(2647, 12, 12);
    solid(2648, 12, 12);
    // The middle size has no frame picture of its own, so the bar is checked there with the pieced
    // frame too.
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1366, 768}, std::pair{800, 600}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        ASSERT_TRUE(harness.setDisplaySize(w, h));
        auto v = view();
        v->render();
        for (const Icon& i : bottom) {
            // Find the icon on the bar row through its centre line.
            int first = -1, last = -1, top = -1, bottomRow = -1;
            // Searches the lowest 60 rows for the icon's colour and keeps the bounds of what it
            // finds. Columns are visited in rising order, so the first hit is the left edge and
            // the latest the right; rows start over in each column and need a real minimum and
            // maximum.
            for (int x = 0; x < w; ++x)
                for (int y = h - 60; y < h; ++y)
                    if (at(*v, x, y) == colourOf(i.picture)) {
                        if (first < 0) first = x;
                        last = x;
                        if (top < 0 || y < top) top = y;
                        bottomRow = std::max(bottomRow, y);
                    }
            SCOPED_TRACE("icon " + std::to_string(i.picture));
            // Stops here if the icon is missing, as the bounds would still be -1.
            ASSERT_GE(first, 0) << "not drawn";
            EXPECT_EQ(first, w / 2 + i.dx);
            EXPECT_EQ(top, h + i.dy);
            EXPECT_GE(first, w / 2 + i.hitLeft);
            EXPECT_LE(last, w / 2 + i.hitRight);
            // Vertically the centre is tested, not the edges, because icons may begin above the
            // area: 2608 starts at h - 37 while the area starts at h - 35. Its centre, h - 24,
            // lies well inside.
            const int middle = (top + bottomRow) / 2;
            EXPECT_GE(middle, h - 35);
            EXPECT_LE(middle, h - 3);
        }
        // Right-hand column: x from W - 37; quick load, quick save and the cursor window.
        EXPECT_EQ(at(*v, w - 37, h / 2 + 162), colourOf(PIC_QUICK_LOAD_SAVE));
        // The opposite corner of the 34 x 34 picture, which pins its size as well as its position.
        EXPECT_EQ(at(*v, w - 37 + 33, h / 2 + 162 + 33), colourOf(PIC_QUICK_LOAD_SAVE));
        EXPECT_EQ(at(*v, w - 37, h / 2 + 200 + 33), colourOf(PIC_QUICK_LOAD_SAVE));
        // The four small pictures of the cursor window form a square with 2647 at the top left and
        // bottom right and 2648 at the other two corners.
        EXPECT_EQ(at(*v, w - 33, h / 2 - 237), colourOf(2647));
        EXPECT_EQ(at(*v, w - 20 + 11, h / 2 - 235), colourOf(2648));
        EXPECT_EQ(at(*v, w - 33, h / 2 - 220 + 11), colourOf(2648));
        EXPECT_EQ(at(*v, w - 9, h / 2 - 209), colourOf(2647));
    }
}

// One view is rendered again and again while its conditions change, to show when the surface is
// replaced: not for a mere redraw, but after a change of colour depth or screen size.
TEST_F(MapViewRender, SurfaceFollowsScreenSizeAndShadingMode) {
    auto v = view(8);
    v->render();
    ASSERT_TRUE(v->viewSurface);
    EXPECT_EQ(v->viewSurface->format->BitsPerPixel, 8);
    EXPECT_EQ(v->viewSurface->w, 1024);
    ASSERT_TRUE(v->viewSurface->format->palette);
    // An 8-bit surface holds indices, so its palette has to match the stored one entry by entry
    // for the colours to be right.
    for (int k = 0; k < 256; ++k) {
        const SDL_Color& got = v->viewSurface->format->palette->colors[k];
        const SDL_Color& want = PaletteStore[3].colors[k];
        ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b) << "palette entry " << k;
    }
    // The address serves as identity: the second render must reuse this surface.
    SDL_Surface* first = v->viewSurface;
    v->render();
    EXPECT_EQ(v->viewSurface, first) << "made again without a reason";

    v->colourDepth = 32;  // what key P does
    // The new depth is announced through this flag, whereas for the screen size below the test
    // sets no flag and the view has to notice it.
    v->surfaceStale = true;
    v->render();
    EXPECT_EQ(v->viewSurface->format->BitsPerPixel, 32);

    ASSERT_TRUE(harness.setDisplaySize(800, 600));
    v->render();
    EXPECT_EQ(v->viewSurface->w, 800);
    EXPECT_EQ(v->viewSurface->h, 600);
    EXPECT_EQ(v->viewWidth, 800);
}

// Where steep ground folds over, the rasterizer leaves single pixels between neighbouring
// triangles; a frame shows them black, not as the previous frame left them.
TEST_F(MapViewRender, NoPixelOfAnEarlierFrameShows) {
    auto map = makeMap(40, 64);
    // Pairs of rows alternate between 5 and 11, and the column adds 0 to 2, so the ground rises
    // and drops steeply every second row.
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 40; ++c) setHeight(*map, c, r, 5 + ((r / 2) % 2) * 6 + c % 3);
    auto v = makeView(std::move(map), 0, 0);
    v->scrollX = 300, v->scrollY = 200;
    // This first frame creates the surface that is painted over below.
    v->render();
    SurfacePtr frames[2];
    // The surface is filled with black and then with white before the same frame is drawn. A pixel
    // the renderer leaves alone would keep its filling and differ between the two results.
    for (Uint32 before : {0x000000u, 0xFFFFFFu}) {
        SDL_FillRect(v->viewSurface, nullptr, before);
        v->render();
        // Black gives index 0 and white index 1. Each frame is copied because the next pass paints
        // over the view's surface.
        frames[before != 0] = SurfacePtr(makeSurface(1024, 768, 32));
        SDL_BlitSurface(v->viewSurface, nullptr, frames[before != 0].get(), nullptr);
    }
    EXPECT_EQ(firstDifference(frames[0].get(), frames[1].get()), "");
}

// On very low screens the texts are left out. The cases sit on both sides of the two limits:
// status texts appear from height 29, the scroll lock message from 54.
TEST_F(MapViewRender, StatusTextsNeedTheirHeight) {
    constexpr uint32_t SMALL = 0x102030, LARGE = 0x302010;
    // A font holds seven entries per glyph slot. Entry 5 of the small font and entry 2 of the
    // large one get different colours, so one pixel tells which font was drawn.
    for (int slot = 0; slot < FONT_GLYPH_SLOTS; ++slot) {
        setSolidPicture(PIC_FONT_9 + 7 * slot + 5, 4, 6, SMALL);
        setSolidPicture(PIC_FONT_14 + 7 * slot + 2, 6, 10, LARGE);
    }
    struct Case {
        int height;
        bool status, lock;
    } cases[] = {{28, false, false}, {29, true, false}, {40, true, false}, {53, true, false}, {54, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.height));
        ASSERT_TRUE(harness.setDisplaySize(300, c.height));
        auto v = view();
        // Locked in every case, so that the height alone decides whether the message appears.
        v->lockHorizontal = true;
        v->render();
        // Comparing the match with the expected flag checks presence and absence in one line.
        EXPECT_EQ(at(*v, 20, 20) == SMALL, c.status) << "cursor vertex text";
        EXPECT_EQ(at(*v, 100, 20) == SMALL, c.status) << "height limits text";
        EXPECT_EQ(at(*v, 20, 40) == LARGE, c.lock) << "scroll lock message";
    }
}

TEST_F(MapViewRender, ScrollLockMessageNamesTheLockedDirections) {
    // The glyph colour carries the glyph's picture index, so the first glyphs spell the text.
    for (int slot = 0; slot < FONT_GLYPH_SLOTS; ++slot) {
        const int index = PIC_FONT_14 + 7 * slot + 2;
        setSolidPicture(index, 6, 10, colourOf(index));
    }
    // Gives the colour of a string's first glyph; passing the text one character further on gives
    // the second.
    auto firstLetter = [](const char* text) { return colourOf(glyphIndex(14, 2, uint8_t(text[0]))); };
    struct Case {
        bool horizontal, vertical;
        const char* text;
    } cases[] = {
        {true, true, "Bewegung gesperrt"},
        {true, false, "Horizontale Bewegung gesperrt"},
        {false, true, "Vertikale Bewegung gesperrt"},
    };
    for (const Case& c : cases) {
        auto v = view();
        v->lockHorizontal = c.horizontal;
        v->lockVertical = c.vertical;
        v->render();
        EXPECT_EQ(at(*v, 20, 40), firstLetter(c.text)) << c.text;
        // The glyphs are 6 pixels wide, so the second letter starts at 20 + 6.
        EXPECT_EQ(at(*v, 26, 40), firstLetter(c.text + 1)) << c.text;
    }
    // With neither direction locked the place of the message stays black.
    auto unlocked = view();
    unlocked->render();
    EXPECT_EQ(at(*unlocked, 20, 40), 0u);
}

TEST_F(MapViewRender, CursorMarkerFollowsTheMode) {
    for (int index : {2645, 2646, 2647, 2648, 2649, 2650, 2651, 2652, 2653, 2654, 2706, 2707}) solid(index, 6, 6);
    // The picture expected for each mode, indexed by the mode number. Several modes share one:
    // 2647 stands for modes 2, 4 and 14, and 2651 for 9 and 10.
    const int markers[] = {2645, 2646, 2647, 2648, 2647, 2706, 2649, 2707, 2650, 2651, 2651, 2653, 2652, 2654, 2647};
    for (int mode = 0; mode <= 14; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        auto v = view();
        // This view has no map opened, so the test supplies the cursor cells. One is active and
        // its neighbour is not, which shows that the active flag decides about drawing.
        v->cursor.reset(new CursorEntry[CURSOR_CELLS]);
        v->cursor[7].vertexActive = true;
        v->cursor[7].screenX = 200, v->cursor[7].screenY = 300;
        v->cursor[8].screenX = 400, v->cursor[8].screenY = 300;  // not active
        v->mode = mode;
        v->render();
        // A marker's top-left corner lies 10 pixels left of and above the vertex, so (200, 300)
        // gives (190, 290).
        EXPECT_EQ(at(*v, 190, 290), colourOf(markers[mode]));
        EXPECT_EQ(at(*v, 390, 290), 0u);
        // This point lies outside the first marker, which ends at x = 195, so mode 3, whose first
        // marker is also 2648, cannot confuse the check.
        EXPECT_EQ(at(*v, 200, 293) == colourOf(2648), mode == ModePlane) << "second marker of the plane tool";
    }
}

// A tiny bar with a different colour in each pixel makes the turn traceable: width and height
// swap, and the transparent pixel must stay transparent after the conversion to 8 bits.
TEST_F(MapViewRender, SideBarIsTheBarPictureTurnedUpright) {
    // A 4 x 3 bar: palette colours 1..11 and one transparent (black) pixel.
    setSolidPicture(PIC_BAR_BACKGROUND, 4, 3, 0);
    SDL_Surface* bar = PictureStore[PIC_BAR_BACKGROUND].surface;
    SDL_SetColorKey(bar, SDL_SRCCOLORKEY, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(bar->pixels) + y * bar->pitch)[x] =
                (x == 2 && y == 1) ? 0 : paletteColour(1 + x + 4 * y);
    auto v = view();
    v->render();
    SDL_Surface* side = v->sideBarSurface;
    ASSERT_TRUE(side);
    ASSERT_EQ(side->w, 3);
    ASSERT_EQ(side->h, 4);
    EXPECT_EQ(side->format->BitsPerPixel, 8);
    ASSERT_TRUE(side->flags & SDL_SRCCOLORKEY);
    // Palette index 0 is (0, 255, 0); the colour nearest black decides the key.
    int nearestBlack = 0, best = 1 << 30;
    for (int k = 0; k < 256; ++k) {
        const uint32_t c = paletteColour(k);
        // Squared distance from black, summed over red, green and blue. Its maximum, 3 * 255 * 255
        // = 195075, is far below the starting value, and among equal entries the lowest index
        // wins.
        const int d = int((c >> 16) * (c >> 16) + ((c >> 8) & 0xFF) * ((c >> 8) & 0xFF) + (c & 0xFF) * (c & 0xFF));
        if (d < best) best = d, nearestBlack = k;
    }
    EXPECT_EQ(side->format->colorkey, uint32_t(nearestBlack));
    // The surface is locked while its raw indices are read, as SDL requires for surfaces that need
    // locking.
    SDL_LockSurface(side);
    for (int sy = 0; sy < 3; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            // The turn is a quarter counter-clockwise: source pixel (sx, sy) lands at (sy, 3 -
            // sx), so the source's top right pixel (3, 0) becomes the top left one.
            const int expected = (sx == 2 && sy == 1) ? nearestBlack : 1 + sx + 4 * sy;
            EXPECT_EQ(int(rawPixel(side, sy, 3 - sx)), expected) << "source pixel (" << sx << ", " << sy << ")";
        }
    SDL_UnlockSurface(side);
    // Drawn at the right edge, centred vertically: (W - bar height, H/2 - bar width / 2).
    EXPECT_EQ(at(*v, 1024 - 3, 384 - 2), paletteColour(1 + 3));  // source (3, 0)
    SDL_Surface* made = side;
    v->render();
    EXPECT_EQ(v->sideBarSurface, made) << "the side bar is made once";
}

// Rendering also applies the current tool while it is held. The test controls the clock, and
// frames without the button come first, so a rise in height can be put down to holding it.
TEST_F(MapViewRender, HeldToolIsAppliedBeforeTheTerrainIsDrawn) {
    auto v = std::make_unique<MapEditorView>();
    CapturedStdout quiet;  // no landscape graphics here; their log is noise
    ASSERT_TRUE(v->openView(nullptr, 16, 16, 0, 8, 0, 8));
    quiet.finish();
    // Clears whatever opening left in the cursor, so that just the vertex set below is worked on.
    for (int k = 0; k < CURSOR_CELLS; ++k) v->cursor[k] = CursorEntry();
    v->cursor[0].x = 5, v->cursor[0].y = 5, v->cursor[0].vertexActive = true;
    v->mode = ModeRaise;
    v->undoSnapshotPending = false;
    v->render();
    // Time is moved on by hand between frames, so the result does not depend on how fast the test
    // runs.
    seam::advanceTicks(10);
    v->render();
    EXPECT_EQ(v->map->at(5, 5).h, 10) << "raised without the button held";
    v->toolHeld = true;
    for (int frame = 0; frame < 3; ++frame) {
        seam::advanceTicks(10);
        v->render();
    }
    // Only a rise is asked for, so the number of steps in three frames stays open.
    EXPECT_GT(v->map->at(5, 5).h, 10);
}

// The low digit of the type is the picture a tree starts with, so neighbouring trees can sway out
// of step. Type 0x35 starts at 2724 + 5 = 2729, reaches 2731 at frame 2 and wraps to 2724 at frame
// 3.
TEST_F(MapViewRender, TreesSwayThroughTheirEightPictures) {
    for (int index = 2724; index <= 2731; ++index) solid(index, 1, 1);
    SurfacePtr s(makeSurface(10, 10, 32));
    MapVertex tree;
    tree.objectInfo = 0xC4, tree.objectType = 0x35;
    const int expected[] = {2729, 2730, 2731, 2724, 2725, 2726, 2727, 2728, 2729};
    auto v = view();
    for (int frame = 0; frame < 9; ++frame) {
        // The ninth pass is frame 0 again and must return to the first picture.
        terrainAnimation.objectFrame = frame % 8;
        v->drawVertexOverlays(s.get(), tree, 5, 5);
        EXPECT_EQ(rgbPixel(s.get(), 5, 5), colourOf(expected[frame])) << "object frame " << frame;
    }
}

TEST_F(MapViewRender, ObjectPictureByInfoAndType) {
    // For the trees the first hex digit of the type selects a group, and groups lie 15 entries
    // apart: with info 0xC4, type 0xB3 is in the third group, 2724 + 30 + 3 = 2757. Info 0xC5
    // continues at 2784. A low digit of 8 draws nothing, and other infos use the whole type as a
    // table position with gaps.
    struct Case {
        uint8_t info, type;
        int picture;  // -1: nothing
    } cases[] = {
        {0x80, 9, 2657},   {0xC4, 0x70, 2739}, {0xC4, 0xB3, 2757}, {0xC4, 0xF7, 2776}, {0xC4, 0x38, -1},
        {0xC5, 0x32, 2786}, {0xC5, 0x71, 2800}, {0xC5, 0xB0, 2807}, {0xC5, 0xF0, 2822}, {0xC6, 0x31, 2838},
        {0xC6, 0x70, -1},  {0xC8, 0x00, 2852}, {0xC8, 0x0A, 2862}, {0xC8, 0x0B, -1},   {0xC8, 0x0F, 2867},
        {0xC8, 0x12, 2893}, {0xC8, 0x14, 2895}, {0xC8, 0x15, -1},  {0xC8, 0x16, 2908}, {0xC8, 0x18, 2677},
        {0xC8, 0x1E, 2683}, {0xC8, 0x22, 2898}, {0xC8, 0x25, 2901}, {0xC8, 0x27, 2903}, {0xC8, 0x28, -1},
        {0xCC, 3, 2870},   {0xCD, 5, 2878},   {0x00, 0, -1},     {0xC7, 0x30, -1},
    };
    auto v = view();
    for (const Case& c : cases) {
        std::ostringstream name;
        name << std::hex << "info 0x" << int(c.info) << ", type 0x" << int(c.type);
        SCOPED_TRACE(name.str());
        // Empties the stores, so a picture from an earlier case cannot stand in for the expected
        // one.
        resetStores();
        if (c.picture >= 0) solid(c.picture, 3, 3, 1, 2);  // hotspot (1, 2)
        SurfacePtr s(makeSurface(10, 10, 32));
        v->drawVertexOverlays(s.get(), [&] {
            MapVertex m;
            m.objectInfo = c.info, m.objectType = c.type;
            return m;
        }(), 5, 5);
        if (c.picture >= 0) {
            // The vertex is at (5, 5) and the hotspot is (1, 2), so the picture begins at (4, 3)
            // and the pixel to its left stays black.
            EXPECT_EQ(rgbPixel(s.get(), 4, 3), colourOf(c.picture)) << "top-left at the point minus the hotspot";
            EXPECT_EQ(rgbPixel(s.get(), 3, 3), 0u);
        } else {
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x) ASSERT_EQ(rgbPixel(s.get(), x, y), 0u);
        }
    }
}

// The low three bits of a resource are its amount, drawn as that many markers 4 pixels apart: 0x4B
// gives 3 and 0x48 gives none. Build help also uses the low three bits, so 0x0C counts as 4; with
// texture 0x4E a 4 becomes the harbour picture instead.
TEST_F(MapViewRender, ResourcesAnimalsAndBuildHelp) {
    for (int index : {2596, 2597, 2598, 2599, 2663, 2668, 2709, 2710, 2711, 2712, 2713, 2714}) solid(index, 1, 1);
    struct Case {
        const char* name;
        uint8_t resource, animal, build, rsu;
        bool buildHelp;
        std::vector<std::pair<int, int>> drawn;  // (picture, pixels above the vertex)
    } cases[] = {
        {"three markers", 0x4B, 0, 0, 0, false, {{2597, 4}, {2597, 8}, {2597, 12}}},
        {"one of each kind", 0x41, 0, 0, 0, false, {{2598, 4}}},
        {"fish", 0x52, 0, 0, 0, false, {{2596, 4}, {2596, 8}}},
        {"granite", 0x5A, 0, 0, 0, false, {{2599, 4}, {2599, 8}}},
        {"empty deposit", 0x48, 0, 0, 0, false, {}},
        {"unknown kind", 0x63, 0, 0, 0, false, {}},
        {"animal 1", 0, 1, 0, 0, false, {{2663, 0}}},
        {"animal 6", 0, 6, 0, 0, false, {{2668, 0}}},
        {"animal 7", 0, 7, 0, 0, false, {}},
        {"build help off", 0, 0, 3, 0, false, {}},
        {"build help 3", 0, 0, 3, 0, true, {{2711, 0}}},
        {"harbour place", 0, 0, 4, 0x4E, true, {{2714, 0}}},
        {"large place", 0, 0, 0x0C, 0x08, true, {{2712, 0}}},
        {"castle", 0, 0, 5, 0, true, {{2713, 0}}},
        {"build 6", 0, 0, 6, 0, true, {}},
    };
    auto v = view();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapVertex m;
        m.resource = c.resource, m.animal = c.animal, m.build = c.build, m.rsuTexture = c.rsu;
        v->buildHelpVisible = c.buildHelp;
        // The vertex sits near the bottom at row 35, which leaves room for the stack of markers
        // above it.
        SurfacePtr s(makeSurface(5, 40, 32));
        v->drawVertexOverlays(s.get(), m, 2, 35);
        // The whole column is compared, so a marker too many fails just as a missing one does.
        for (int y = 0; y < 40; ++y) {
            uint32_t expected = 0;
            for (auto [picture, above] : c.drawn)
                if (y == 35 - above) expected = colourOf(picture);
            ASSERT_EQ(rgbPixel(s.get(), 2, y), expected) << "at " << 35 - y << " pixels above the vertex";
        }
    }
}

TEST_F(MapViewRender, TextLineLaysOutGlyphsAndStopsAtTheRightEdge) {
    // Each glyph used gets a width of 2..5 by its slot and a colour naming its picture:
    // A 3, B 4, C 5, D 2, ì 5 and í 3 pixels wide.
    auto glyph = [](int size, uint8_t byte) {
        const int index = glyphIndex(size, 5, byte);
        // Undoes the index formula: the division by 7 drops the entry number 5 and leaves the
        // slot, from which the width follows.
        const int slot = (index - (size == 14 ? PIC_FONT_14 : PIC_FONT_9)) / 7;
        setSolidPicture(index, 2 + slot % 4, 3, colourOf(index));
        return colourOf(index);
    };
    struct Case {
        const char* name;
        int size;
        // A hex escape takes in all hex digits after it, so the cases write the letter A as a
        // separate literal; joined together it would become part of the escape.
        const char* text;
        // At width 20, A and B end at x = 16 and the 5 pixel wide C would reach 21. The line stops
        // there, and D is not drawn although its 2 pixels would still fit.
        int surfaceWidth;
        std::vector<std::pair<int, uint8_t>> glyphs;  // (x, byte) of every glyph drawn
    } cases[] = {
        {"two letters", 9, "AB", 40, {{10, 'A'}, {13, 'B'}}},
        {"small i grave advances like i acute", 9, "\xec" "A", 40, {{10, 0xEC}, {13, 'A'}}},
        {"large i grave keeps its width", 14, "\xec" "A", 40, {{10, 0xEC}, {15, 'A'}}},
        {"ends at the first glyph crossing the edge", 9, "ABCD", 20, {{10, 'A'}, {13, 'B'}}},
        {"unknown size is the small font", 12, "AB", 40, {{10, 'A'}, {13, 'B'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int font = c.size == 14 ? 14 : 9;
        for (const char* p = c.text; *p; ++p) glyph(font, uint8_t(*p));
        // In the small font byte 0xEC advances by the width of 0xED, so that glyph must exist even
        // where the text lacks it: the next letter starts at 10 + 3 = 13, although the drawn glyph
        // is 5 wide.
        glyph(font, 0xED);
        SurfacePtr s(makeSurface(c.surfaceWidth, 6, 32));
        drawTextLine(s.get(), c.text, 10, 1, c.size, 5);
        for (auto [x, byte] : c.glyphs)
            EXPECT_EQ(rgbPixel(s.get(), x, 1), colourOf(glyphIndex(font, 5, byte))) << "glyph at x = " << x;
        // Finds the rightmost pixel drawn, which must be the end of the last expected glyph: its x
        // plus its width minus 1.
        int lastDrawn = -1;
        for (int x = 0; x < c.surfaceWidth; ++x)
            if (rgbPixel(s.get(), x, 1) != 0) lastDrawn = x;
        const auto [lastX, lastByte] = c.glyphs.back();
        EXPECT_EQ(lastDrawn, lastX + int(PictureStore[glyphIndex(font, 5, lastByte)].width) - 1)
            << "something drawn after the last glyph";
    }
}

namespace {

// The frame as 32-bit colours, whatever the view surface's depth.
SurfacePtr colours(SDL_Surface* frame) {
    // The blit turns palette indices into real colours. Two 8-bit frames can then be compared even
    // if their palettes order the same colours differently.
    SurfacePtr copy(makeSurface(frame->w, frame->h, 32));
    SDL_BlitSurface(frame, nullptr, copy.get(), nullptr);
    return copy;
}

}  // namespace

// After G, O or W the 8-bit view draws with the new landscape's palette: the frame is the one
// the same map opened afresh as that landscape shows.
TEST(LandscapeSwitchView, EightBitFrameTakesTheNewLandscapesColours) {
    AppHarness harness;
    LOAD_GAME_DATA_OR_SKIP(harness);
    const std::string switched = std::string(AppHarness::gameDataDir()) + "/WORLDS/switched-landscape.swd";
    // Declared outside the block, so the copied frame outlives the view it came from.
    SurfacePtr afterSwitch;
    {
        MapEditorView view;
        CapturedStdout quiet;
        ASSERT_TRUE(view.openView("WORLDS/insel.swd", 32, 32, 0, 8, 4, 5));
        view.colourDepth = 8;
        terrainAnimation = TerrainAnimation();
        // A frame in the old landscape comes first, so that the switch has to replace colours
        // already in use.
        view.render();
        view.switchLandscape(2);
        terrainAnimation = TerrainAnimation();
        view.render();
        quiet.finish();
        afterSwitch = colours(view.viewSurface);
        // The switched map is saved so that a second view can open it from the start as the new
        // landscape.
        ASSERT_TRUE(writeMapFile(switched.c_str(), 5, view.map.get()));
    }
    MapEditorView fresh;
    CapturedStdout quiet;
    ASSERT_TRUE(fresh.openView(switched.c_str(), 32, 32, 0, 8, 4, 5));
    quiet.finish();
    // The file is needed no longer once opened; removing it before the next checks keeps a failure
    // there from leaving it behind.
    std::remove(switched.c_str());
    ASSERT_EQ(fresh.map->type, 2);
    fresh.colourDepth = 8;
    // Animations are put back to frame 0 here as before the switched frame, so that a difference
    // can come from the colours and not from the clock.
    terrainAnimation = TerrainAnimation();
    fresh.render();
    EXPECT_EQ(firstDifference(colours(fresh.viewSurface).get(), afterSwitch.get()), "");
}
