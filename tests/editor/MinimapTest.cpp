// SPDX-License-Identifier: GPL-3.0-or-later
// The overview window: its size and place, the colours of the sampled vertices, the flags and
// the view marker, scrolling by pointer and the ways it closes.
#include <cstdlib>
#include <string>

#include "render/Seam.h"
#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "editor/EditorFixture.h"
#include "editor/MapPreview.h"
#include "editor/Minimap.h"
#include "ui/UiFont.h"
#include "ui/UiWindow.h"

namespace {

// Tells whether the minimap is registered to run each frame. Callbacks are plain function
// pointers, so comparing addresses is enough; the tests use this to see that opening registers it
// and that closing or a refused opening leaves no entry behind.
bool minimapTicks(const EditorApp& app) {
    for (UiCallback c : app.callbacks)
        if (c == minimap) return true;
    return false;
}

// The application with a map open and the minimap's pictures in plain colours.
struct MinimapHarness {
    AppHarness h;
    MapEditorView* view = nullptr;
    // Opens the map but not the minimap, so a test can set pictures and map data before it calls
    // minimap(Open). EXPECT_NE is used because the ASSERT macros return from the function and
    // cannot stand in a constructor.
    MinimapHarness(int mapWidth, int mapHeight, int displayWidth = 1024, int displayHeight = 768)
        : h(displayWidth, displayHeight) {
        h.clearSplash();
        view = h.openMap(mapWidth, mapHeight);
        EXPECT_NE(nullptr, view);
    }
    // Looked up anew on every call, since the window comes and goes during a test; null while no
    // minimap is open.
    SDL_Surface* surface() const { return minimapWindow() ? minimapWindow()->surface : nullptr; }
    // The pixel of the picture band at (x, y) after one Tick.
    uint32_t drawn(int x, int y) {
        // The tick redraws the surface from the map as it is now, so a change made just before the
        // call is already in the pixel read below.
        minimap(Tick);
        // The picture starts 6 pixels from the window's left edge and 20 from its top. With 6 more
        // at the right and 10 at the bottom, a 64 x 64 picture needs a 76 x 94 window.
        return rgbPixel(surface(), 6 + x, 20 + y);
    }
};

}  // namespace

TEST(Minimap, SizeAndPlaceFollowTheScaleAndTheDisplay) {
    struct Case {
        int mapWidth, mapHeight, displayWidth, displayHeight;
        bool opens;
        int x, y, width, height;
    };
    // Width is mapWidth / s + 12 and height is mapHeight / s + 30, centred on the display. For 600
    // x 40, s = 2 gives 300 + 12 = 312 by 20 + 30 = 50, at x = (1024 - 312) / 2 = 356 and y = (768
    // - 50) / 2 = 359. A display one pixel too small in either direction refuses the window, and
    // the zeros in those rows are not compared.
    const Case cases[] = {
        {64, 64, 1024, 768, true, 474, 337, 76, 94},
        {512, 256, 1024, 768, true, 378, 305, 268, 158},  // s = 2: a 256 x 128 picture
        {1024, 1024, 1024, 768, true, 378, 241, 268, 286},
        {600, 40, 1024, 768, true, 356, 359, 312, 50},     // 600 >> 8 = 2 scales both axes
        {256, 256, 268, 286, true, 0, 0, 268, 286},        // exactly fits
        {256, 256, 267, 286, false, 0, 0, 0, 0},
        {256, 256, 268, 285, false, 0, 0, 0, 0},
        {512, 512, 200, 600, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mapWidth) + " x " + std::to_string(c.mapHeight) + " on " +
                     std::to_string(c.displayWidth) + " x " + std::to_string(c.displayHeight));
        MinimapHarness m(c.mapWidth, c.mapHeight, c.displayWidth, c.displayHeight);
        // Counted before opening, so windows the editor already has do not matter to the checks
        // below.
        const int windowsBefore = m.h.app().windowCount;
        minimap(Open);
        UiWindow* w = minimapWindow();
        if (!c.opens) {
            EXPECT_EQ(nullptr, w);
            EXPECT_EQ(windowsBefore, m.h.app().windowCount);
            EXPECT_FALSE(minimapTicks(m.h.app()));
            continue;
        }
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(c.x, w->x);
        EXPECT_EQ(c.y, w->y);
        EXPECT_EQ(c.width, w->width);
        EXPECT_EQ(c.height, w->height);
        // The literal is split because b and e are hex digits: unsplit, the escape would run on
        // into the word.
        EXPECT_STREQ("\xdc" "bersicht", w->title);
        EXPECT_EQ(-1, w->background);
        EXPECT_TRUE(w->movable && w->closable && !w->minimizable && !w->resizable);
        EXPECT_NE(nullptr, w->surface) << "rendered once at opening";
        EXPECT_TRUE(minimapTicks(m.h.app()));
        minimap(Open);
        EXPECT_EQ(windowsBefore + 1, m.h.app().windowCount) << "a second Open shows it once";
    }
}

TEST(Minimap, IconNineOpensItAndEveryFrameRedrawsThePicture) {
    MinimapHarness m(64, 64);
    m.h.step();
    // The icon's place is counted from the middle of the 1024 pixel wide display and from the
    // bottom of its 768 rows, so it holds for this display size.
    m.h.click(SDL_BUTTON_LEFT, 512 + 131 + 10, 768 - 20);
    m.h.step();
    UiWindow* w = minimapWindow();
    ASSERT_NE(nullptr, w);
    // Vertex (3, 4) lands on window pixel (6 + 3, 20 + 4) = (9, 24) at scale 1. Both texture and
    // light are set, as the colour depends on the two together.
    m.view->map->at(3, 4).rsuTexture = 0x10;
    m.view->map->at(3, 4).i = 65536;
    // A whole application frame instead of a direct minimap(Tick): this shows that the registered
    // callback runs by itself.
    m.h.step();
    EXPECT_EQ(hexColour(0xC02020), hexColour(rgbPixel(w->surface, 9, 24)));
    EXPECT_EQ(hexColour(0xC02020), hexColour(m.h.displayPixel(w->x + 9, w->y + 24))) << "and it reaches the display";
}

TEST(Minimap, ColoursByTextureAndLandscapeShadedByLight) {
    struct Case {
        uint8_t texture;
        uint8_t type;
        // Fixed point with 65536 as 1.0, multiplied into each colour channel; negative light gives
        // black.
        int32_t light;
        uint32_t rgb;
    };
    // For texture 0x05 in landscape 0 the unshaded colour is 0x1038A4. Light 137625 is about 2.1,
    // so 16, 56 and 164 become 33, 117 and 344; the last is clamped to 255, which gives 0x2175FF.
    // The harbour row works alike: 128 * 68756 / 65536 = 134, or 0x86.
    const Case cases[] = {
        {0x00, 0, 65536, 0x649014},   {0x05, 1, 65536, 0x44442C},  {0x12, 2, 65536, 0x94A0C0},
        {0x0E, 2, 65536, 0x649014},   {0x06, 0, 65536, 0x808080},  {0x13, 2, 65536, 0x808080},
        {0x48, 1, 68756, 0x868686},   // harbour-marked: grey, scaled by flat ground's light
        {0x10, 0, 32768, 0x601010},   {0x05, 0, 137625, 0x2175FF},  // brightest slope clamps blue
        {0x08, 0, -6553, 0x000000},   {0x00, 7, 65536, 0x649014},   // unknown type: greenland
    };
    MinimapHarness m(64, 64);
    minimap(Open);
    ASSERT_NE(nullptr, minimapWindow());
    for (const Case& c : cases) {
        MapVertex& v = m.view->map->at(10, 5);
        v.rsuTexture = c.texture;
        v.usdTexture = 0x00;  // only the upward triangle counts
        v.i = c.light;
        // Changed while the window is open, so the palette has to be chosen at every redraw and
        // not once at opening.
        m.view->map->type = c.type;
        EXPECT_EQ(hexColour(c.rgb), hexColour(m.drawn(10, 5)))
            << "texture 0x" << std::hex << int(c.texture) << " type " << int(c.type) << std::dec << " light " << c.light;
    }
}

TEST(Minimap, SamplesEverySthVertexOnLargeMaps) {
    MinimapHarness m(512, 256);  // s = 2
    minimap(Open);
    MapData& map = *m.view->map;
    // Fills vertices (0, 0) to (7, 5) with one known colour, 0x1038A4, which covers picture pixels
    // up to (3, 2). The odd vertices changed below would show as another colour if they were
    // sampled or averaged in.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 8; ++c) {
            map.at(c, r).rsuTexture = 0x05;
            map.at(c, r).i = 65536;
        }
    map.at(4, 2).rsuTexture = 0x10;  // sampled: picture pixel (2, 1)
    map.at(5, 2).rsuTexture = 0x00;  // odd column and odd row: never drawn
    map.at(4, 3).rsuTexture = 0x00;
    map.at(6, 3).rsuTexture = 0x00;
    EXPECT_EQ(hexColour(0xC02020), hexColour(m.drawn(2, 1)));
    // Pixel (x, y) shows vertex (2x, 2y). Vertex (6, 2) lies beside the changed (5, 2) and above
    // the changed (6, 3), so an offset of one in either direction would be noticed.
    EXPECT_EQ(hexColour(0x1038A4), hexColour(m.drawn(3, 1))) << "vertex (6, 2)";
    EXPECT_EQ(hexColour(0x1038A4), hexColour(m.drawn(3, 2))) << "vertex (6, 4)";
    EXPECT_EQ(hexColour(0x1038A4), hexColour(m.drawn(2, 0))) << "vertex (4, 0)";
}

TEST(Minimap, FlagsNumbersAndTheViewMarker) {
    MinimapHarness m(64, 64);
    // Every picture gets its own colour, so a probe tells which one was drawn last at its pixel.
    // The hotspot of (1, 1) puts a flag's top-left pixel one up and left of its headquarters.
    m.h.setPicture(PIC_HQ_FLAG_FIRST, 3, 3, 0xFF0000, 1, 1);
    m.h.setPicture(PIC_HQ_FLAG_FIRST + 1, 3, 3, 0x00FF00, 1, 1);
    m.h.setPicture(glyphIndex(9, 4, '8'), 2, 4, 0x0000FF);
    m.h.setPicture(glyphIndex(9, 4, '1'), 2, 4, 0xFFFF00);
    m.h.setPicture(glyphIndex(9, 4, '0'), 8, 4, 0xFF00FF);  // too wide at the right edge
    m.h.setPicture(PIC_VIEW_MARKER, 3, 3, 0x00FFFF, 1, 1);
    MapEditorView& view = *m.view;
    // Clears all positions first, so the four headquarters set below are the only ones that can
    // draw flags.
    for (int p = 0; p < PLAYER_NUMBERS; ++p) view.hqX[p] = view.hqY[p] = NO_POSITION;
    // Index 7 wraps round to the first flag picture. Its point is (6 + 20, 20 + 10) = (26, 30):
    // the flag covers it from (25, 29) on, while the number starts at the point itself, on top of
    // the flag.
    view.hqX[7] = 20, view.hqY[7] = 10;   // player 8: the flag of player 1
    view.hqX[0] = 40, view.hqY[0] = 10;
    view.hqX[1] = 30, view.hqY[1] = 40;
    // The point is (69, 70). The digit 1 takes columns 69 and 70; the 0 would start at 71 and, 8
    // pixels wide, reach beyond the 76 pixel window.
    view.hqX[9] = 63, view.hqY[9] = 50;   // player 10 at the right edge
    // With half the 1024 x 768 display added, the centre is at vertex (560 + 512) / 56 = 19 and
    // (280 + 384) / 28 = 23, rounded down. The marker's hotspot therefore falls on (6 + 19, 20 +
    // 23) = (25, 43).
    view.scrollX = 560;
    view.scrollY = 280;
    minimap(Open);
    minimap(Tick);
    SDL_Surface* s = m.surface();

    struct Probe {
        int x, y;
        uint32_t rgb;
        const char* what;
    };
    const Probe probes[] = {
        {25, 29, 0xFF0000, "player 8's flag, drawn by its hotspot"},
        {45, 29, 0xFF0000, "player 1's flag"},
        {35, 59, 0x00FF00, "player 2's flag"},
        {26, 30, 0x0000FF, "player 8's number over its flag"},
        {46, 30, 0xFFFF00, "player 1's number"},
        {69, 70, 0xFFFF00, "the 1 of player 10"},
        {25, 43, 0x00FFFF, "view marker at the centre of the view"},
    };
    for (const Probe& p : probes) EXPECT_EQ(hexColour(p.rgb), hexColour(rgbPixel(s, p.x, p.y))) << p.what;
    EXPECT_NE(hexColour(0xFF00FF), hexColour(rgbPixel(s, 71, 70))) << "a glyph past the right edge is left out";
}

TEST(Minimap, ScrollsToThePointerOnlyInsideThePictureBandWithTheLeftButton) {
    MinimapHarness m(512, 256);  // s = 2, a 268 x 158 window
    // The hotspot differs in x and y, so mixing up the two axes changes the result.
    m.h.setPicture(PIC_VIEW_MARKER, 3, 3, 0x00FFFF, 1, 2);
    minimap(Open);
    UiWindow* w = minimapWindow();
    ASSERT_NE(nullptr, w);
    struct Case {
        int dx, dy;
        uint8_t buttons;
        bool scrolls;
    };
    // Both borders are exclusive: the pointer counts for 6 < dx < 262 and 20 < dy < 148. Buttons
    // are a bit mask, 1 for left and 4 for right, so 5 is both held and still scrolls.
    const Case cases[] = {
        {7, 21, 1, true},   {6, 40, 1, false},  {261, 40, 1, true}, {262, 40, 1, false},
        {30, 20, 1, false}, {30, 147, 1, true}, {30, 148, 1, false}, {30, 40, 4, false},
        {30, 40, 0, false}, {30, 40, 5, true},
    };
    for (const Case& c : cases) {
        // A marker value that a scroll cannot produce, since results are multiples of 112 and 56.
        // Negative results do occur: the pointer at (7, 21) gives x = 0 and y = (21 - 2 - 20) * 56
        // = -56.
        m.view->scrollX = m.view->scrollY = -1;
        seam::setMouse(c.buttons, w->x + c.dx, w->y + c.dy);
        minimap(WindowTouched);
        const int32_t x = c.scrolls ? (c.dx - 1 - 6) * 56 * 2 : -1;
        const int32_t y = c.scrolls ? (c.dy - 2 - 20) * 28 * 2 : -1;
        EXPECT_EQ(x, m.view->scrollX) << "pointer at " << c.dx << ", " << c.dy << " buttons " << int(c.buttons);
        EXPECT_EQ(y, m.view->scrollY) << "pointer at " << c.dx << ", " << c.dy << " buttons " << int(c.buttons);
    }
}

TEST(Minimap, DraggingScrollsButATitleBarDragMovesTheWindow) {
    AppHarness h;
    // Real pictures are needed here, and the test is skipped without them.
    LOAD_GAME_DATA_OR_SKIP(h);
    h.clearSplash();
    MapEditorView* view = h.openMap(64, 64);
    ASSERT_NE(nullptr, view);
    h.step();
    minimap(Open);
    UiWindow* w = minimapWindow();
    ASSERT_NE(nullptr, w);
    // The expected scroll values take the hotspot from the loaded picture instead of fixed
    // numbers.
    const PictureEntry& marker = PictureStore[PIC_VIEW_MARKER];

    // The title bar: the window follows the pointer, the map stays.
    h.buttonDown(SDL_BUTTON_LEFT, 474 + 38, 337 + 10);
    h.step();
    h.mouseMotion(474 + 39, 337 + 11, 1, 1);
    // The two motions add up to (30, 20), which takes the window from (474, 337) to (504, 357).
    h.mouseMotion(474 + 68, 337 + 30, 29, 19);
    h.buttonUp(SDL_BUTTON_LEFT, 474 + 68, 337 + 30);
    h.step();
    EXPECT_EQ(504, w->x);
    EXPECT_EQ(357, w->y);
    EXPECT_EQ(0, view->scrollX);
    EXPECT_EQ(0, view->scrollY);

    // The picture: a press and each held motion put the view's centre under the pointer.
    h.mouseMotion(504 + 30, 357 + 40, -38, 10);  // on the way there, no button held
    h.buttonDown(SDL_BUTTON_LEFT, 504 + 30, 357 + 40);
    h.step();
    EXPECT_EQ((30 - marker.nx - 6) * 56, view->scrollX);
    EXPECT_EQ((40 - marker.ny - 20) * 28, view->scrollY);
    // The button is still held, so 20 pixels each way move the view by 20 * 56 = 1120 and 20 * 28
    // = 560.
    h.mouseMotion(504 + 50, 357 + 60, 20, 20);
    h.step();
    EXPECT_EQ((50 - marker.nx - 6) * 56, view->scrollX);
    EXPECT_EQ((60 - marker.ny - 20) * 28, view->scrollY);
    h.buttonUp(SDL_BUTTON_LEFT, 504 + 50, 357 + 60);
    h.step();
    EXPECT_EQ(504, w->x) << "dragging in the picture does not move the window";
}

TEST(Minimap, ClosesAndStopsTicking) {
    struct Case {
        const char* how;
        // A plain function pointer: the lambdas capture nothing and get all they need as
        // arguments.
        void (*close)(AppHarness&, MapEditorView&, UiWindow&);
    };
    const Case cases[] = {
        {"Close", [](AppHarness&, MapEditorView&, UiWindow&) { minimap(Close); }},
        {"right click", [](AppHarness& h, MapEditorView&, UiWindow& w) { h.click(SDL_BUTTON_RIGHT, w.x + 30, w.y + 40); }},
        {"quick load", [](AppHarness&, MapEditorView& v, UiWindow&) { v.quickLoad(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Declared before the harness, so it is destroyed after it and the application ends while
        // the temporary directory is still current.
        TemporaryWorkingDir dir;  // quick load finds no file here and makes a new map
        MinimapHarness m(64, 64);
        m.h.step();
        minimap(Open);
        UiWindow* w = minimapWindow();
        ASSERT_NE(nullptr, w);
        c.close(m.h, *m.view, *w);
        m.h.step();
        EXPECT_EQ(nullptr, minimapWindow());
        EXPECT_FALSE(minimapTicks(m.h.app()));
        // After closing, w serves only as an address to compare and must not be dereferenced.
        for (UiWindow* slot : m.h.app().windows) EXPECT_NE(w, slot) << "the window is removed";
        minimap(Open);
        EXPECT_NE(nullptr, minimapWindow()) << "and opens again";
    }
}

TEST(Minimap, TakesAScreenshotOfASampleMap) {
    AppHarness h;
    LOAD_GAME_DATA_OR_SKIP(h);
    h.clearSplash();
    MapEditorView* view = h.openMap(32, 32);
    ASSERT_NE(nullptr, view);
    {
        CapturedStdout quiet;
        ASSERT_TRUE(view->openView("WORLDS/insel.swd", 32, 32, 0, 8, 4, 5));
    }
    h.step();
    minimap(Open);
    UiWindow* w = minimapWindow();
    ASSERT_NE(nullptr, w);
    h.steps(2);
    // The picture reaches the display: a vertex near the top-left corner, clear of the marker.
    const uint32_t drawn = rgbPixel(w->surface, 8, 22);
    // Rules out a blank surface, which would match a blank display in the next check.
    EXPECT_NE(0u, drawn);
    EXPECT_EQ(hexColour(drawn), hexColour(h.displayPixel(w->x + 8, w->y + 22)));
    if (const char* dir = std::getenv("TERVALA_SCREENSHOT_DIR"))
        SDL_SaveBMP(h.app().display, (std::string(dir) + "/minimap.bmp").c_str());
}

// A map file previewed before it is opened looks exactly as the minimap of the open map.
TEST(MapPreview, MatchesTheMinimapOfTheOpenMapPixelForPixel) {
    AppHarness h;
    LOAD_GAME_DATA_OR_SKIP(h);
    h.clearSplash();
    for (const char* path : {"WORLDS/insel.swd", "WORLDS/winter.swd", "WORLDS/canyon.swd"}) {
        SCOPED_TRACE(path);
        // Made before the map is opened, so the preview depends on the file alone. The surface
        // belongs to the caller, who frees it at the end of the round.
        SDL_Surface* preview = makeMapPreview(path, 150);
        ASSERT_NE(nullptr, preview);
        MapEditorView* view = h.openMap(32, 32);
        ASSERT_NE(nullptr, view);
        {
            CapturedStdout quiet;
            ASSERT_TRUE(view->openView(path, 32, 32, 0, 8, 4, 5));
        }
        // The sizes must agree before the loop, which reads both surfaces at the same picture
        // coordinates.
        ASSERT_EQ(view->map->width, preview->w) << "the minimap's own scale: 1";
        ASSERT_EQ(view->map->height, preview->h);
        minimap(Open);
        ASSERT_NE(nullptr, minimapWindow());
        view->scrollX = 100 * int32_t(view->map->pixelWidth);  // the view marker off the picture
        minimap(Tick);
        int differing = 0;
        for (int y = 0; y < preview->h; ++y)
            for (int x = 0; x < preview->w; ++x)
                differing += rgbPixel(preview, x, y) != rgbPixel(minimapWindow()->surface, 6 + x, 20 + y);
        EXPECT_EQ(0, differing);
        // Closed before the next file, because another Open would keep a window that is already
        // there.
        minimap(Close);
        h.step();
        SDL_FreeSurface(preview);
    }
}

TEST(MapPreview, ScaleKeepsThePictureWithinItsSquare) {
    struct Case {
        int width, height, maxSide, scale;
    };
    // The longer side divided by maxSide, rounded up: 151 / 150 gives 2 and 1024 / 150 gives 7. A
    // maxSide of 0 sets no limit and leaves the minimap's own scale, 1024 >> 8 = 4.
    const Case cases[] = {
        {64, 64, 150, 1}, {150, 150, 150, 1}, {151, 40, 150, 2}, {256, 256, 150, 2},
        {1024, 1024, 150, 7}, {600, 40, 150, 4}, {40, 1000, 150, 7}, {1024, 1024, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(c.scale, previewScale(c.width, c.height, c.maxSide));
    }
}

TEST(MapPreview, NoneForAFileThatIsNotAMap) {
    AppHarness h;
    LOAD_GAME_DATA_OR_SKIP(h);
    EXPECT_EQ(nullptr, makeMapPreview("WORLDS/does-not-exist.swd", 150));
    EXPECT_EQ(nullptr, makeMapPreview("DATA", 150)) << "a folder";
}
