// SPDX-License-Identifier: GPL-3.0-or-later
// The region tool driven through the main loop: the selection's drag across the seams, Shift,
// Escape and its status line; Ctrl+C, Ctrl+X and Ctrl+V with the window's layers, each paste
// at the ghost one undo step; the ghost drawn at the pointer; the clipboard kept over a new map.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "editor/Region.h"
#include "editor/RegionEdit.h"
#include "editor/RegionWindow.h"
#include "map/MapFile.h"

using editortest::MapHarness;

namespace {

// Column 0 at x 400 and row 0 at about y 200: both seams of the 64 x 64 map are in view, and
// the "Auswahl" window (at the left edge) covers none of the vertices the tests point at.
void showSeams(MapEditorView& view) {
    view.scrollX = -400;
    view.scrollY = -200;
}

void pointAt(MapHarness& m, int column, int row) {
    int32_t x = 0, y = 0;
    m.view->vertexScreenPosition(column, row, x, y);
    m.h.mouseMotion(x, y);
    m.h.step();
    ASSERT_EQ(column, m.view->cursorVertexX);
    ASSERT_EQ(row, m.view->cursorVertexY);
}

void drag(MapHarness& m, GridPos from, GridPos to) {
    pointAt(m, from.x, from.y);
    int32_t x = 0, y = 0;
    m.view->vertexScreenPosition(from.x, from.y, x, y);
    m.h.buttonDown(SDL_BUTTON_LEFT, x, y);
    m.h.step();
    pointAt(m, to.x, to.y);
    m.view->vertexScreenPosition(to.x, to.y, x, y);
    m.h.buttonUp(SDL_BUTTON_LEFT, x, y);
    m.h.step();
}

void clickAt(MapHarness& m, int column, int row) {
    pointAt(m, column, row);
    int32_t x = 0, y = 0;
    m.view->vertexScreenPosition(column, row, x, y);
    m.h.click(SDL_BUTTON_LEFT, x, y);
    m.h.step();
}

void ctrl(MapHarness& m, SDLKey key) {
    m.h.keyDown(SDLK_LCTRL);
    m.h.keyDown(key);
    m.h.keyUp(key);
    m.h.keyUp(SDLK_LCTRL);
    m.h.step();
}

struct Block {
    int column, row, width, height;
};

void expectSelection(const MapEditorView& view, Block want) {
    EXPECT_TRUE(view.selection.shown);
    EXPECT_EQ(want.column, view.selection.column);
    EXPECT_EQ(want.row, view.selection.row);
    EXPECT_EQ(want.width, view.selection.width);
    EXPECT_EQ(want.height, view.selection.height);
}

// Every vertex's stored bytes varied, derived values as opening computes them.
void varyMap(MapEditorView& view) {
    std::srand(5);
    for (MapVertex& v : view.map->vertices) {
        v.h = uint8_t(std::rand() % 20);
        v.rsuTexture = uint8_t(std::rand() % 16);
        v.usdTexture = uint8_t(std::rand() % 16);
        const bool tree = std::rand() % 3 == 0;
        v.objectInfo = tree ? 0xC4 : 0;
        v.objectType = tree ? uint8_t(0x30 + std::rand() % 8) : 0;
        v.animal = uint8_t(std::rand() % 8 == 0 ? 1 + std::rand() % 6 : 0);
    }
    view.document.computeDerivedValues();
    view.document.unrecordedChange();
}

// The map as the editor's own paste or cut on a copy of `before` leaves it.
std::vector<uint8_t> expectedAfter(const MapData& before, void (*edit)(MapDocument&, void*), void* context) {
    MapDocument reference;
    reference.map = std::make_unique<MapData>(before);
    reference.scanHeadquarters();
    edit(reference, context);
    return encodeMap(*reference.map);
}

}  // namespace

TEST(RegionSelection, TheSelectionFollowsTheDragAcrossTheSeamsFromAnEvenRow) {
    struct Case {
        const char* name;
        GridPos from, to;
        Block want;
    };
    const Case cases[] = {
        {"over the left-right seam", {62, 10}, {1, 13}, {62, 10, 4, 4}},
        {"from an odd row, the top edge one row up", {5, 11}, {8, 14}, {5, 10, 4, 5}},
        {"upwards over the top-bottom seam", {5, 1}, {7, 62}, {5, 62, 3, 4}},
        {"over both seams, right to left", {1, 1}, {62, 62}, {62, 62, 4, 4}},
        {"one vertex", {3, 4}, {3, 4}, {3, 4, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapHarness m;
        showSeams(*m.view);
        m.key(SDLK_s);
        ASSERT_EQ(ModeSelect, m.view->mode);
        drag(m, c.from, c.to);
        expectSelection(*m.view, c.want);
        EXPECT_FALSE(m.view->toolHeld) << "a drag of the region tool edits nothing";
        const std::string size = "Auswahl: " + std::to_string(c.want.width) + " x " + std::to_string(c.want.height) +
                                 " Ecken ab " + std::to_string(c.want.column) + ", " + std::to_string(c.want.row);
        EXPECT_EQ(size, m.view->status.substr(0, size.size()));
    }
}

TEST(RegionSelection, ShiftGoesOnFromTheAnchorEscapeClearsAndTheMapBoundsTheSize) {
    MapHarness m;
    showSeams(*m.view);
    m.key(SDLK_s);
    drag(m, {2, 2}, {4, 4});
    expectSelection(*m.view, {2, 2, 3, 3});
    m.h.keyDown(SDLK_LSHIFT);
    m.h.step();
    EXPECT_EQ(ModeSelect, m.view->mode) << "Shift keeps the region tool";
    drag(m, {6, 7}, {6, 7});
    m.h.keyUp(SDLK_LSHIFT);
    m.h.step();
    expectSelection(*m.view, {2, 2, 5, 6});

    m.key(SDLK_ESCAPE);
    EXPECT_FALSE(m.view->selection.shown);
    EXPECT_EQ("Auswahl: ziehen zum Markieren, Umschalt erweitert", m.view->status);

    // A drag held while the view scrolls on round the map grows to the whole map, no further.
    int32_t x = 0, y = 0;
    m.view->vertexScreenPosition(10, 10, x, y);
    m.h.mouseMotion(x, y);
    m.h.buttonDown(SDL_BUTTON_LEFT, x, y);
    m.h.step();
    for (int k = 0; k < 45; ++k) {
        m.h.keyDown(SDLK_RIGHT);
        m.h.keyUp(SDLK_RIGHT);
        m.h.mouseMotion(x, y);
        m.h.step();
    }
    m.h.buttonUp(SDL_BUTTON_LEFT, x, y);
    m.h.step();
    EXPECT_EQ(64, m.view->selection.width);
    EXPECT_EQ(1, m.view->selection.height);
}

TEST(RegionClipboard, CtrlKeysCopyCutAndPasteAtTheGhostWithTheWindowsLayers) {
    MapHarness m;
    MapEditorView& view = *m.view;
    varyMap(view);
    showSeams(view);
    m.key(SDLK_s);
    drag(m, {4, 4}, {8, 9});
    ctrl(m, SDLK_c);
    const Region copied = copyRegion(*view.map, 4, 4, 5, 6);
    ASSERT_EQ(5, view.clipboard.width);
    ASSERT_EQ(6, view.clipboard.height);
    EXPECT_TRUE(view.clipboard.bytes == copied.bytes);

    ctrl(m, SDLK_v);
    ASSERT_EQ(ModePaste, view.mode) << "Ctrl's release keeps the paste";
    EXPECT_EQ("Einf\xfcgen: 5 x 6 Ecken", view.status.substr(0, 21));
    struct Paste {
        GridPos at;  // the pointer; the ghost's top row is the even one at or above it
        int row;
        int layerButton;  // pressed in the window first, -1 for none
        unsigned layers;
    };
    const Paste pastes[] = {
        {{61, 21}, 20, -1, LAYERS_ALL},  // over the left-right seam
        {{6, 63}, 62, RegionTextures, LAYER_HEIGHTS | LAYER_OBJECTS | LAYER_RESOURCES},
        {{20, 6}, 6, RegionHeights, LAYER_HEIGHTS | LAYER_RELATIVE_HEIGHTS | LAYER_OBJECTS | LAYER_RESOURCES},
    };
    std::vector<std::vector<uint8_t>> before;
    for (const Paste& p : pastes) {
        SCOPED_TRACE(std::to_string(p.at.x) + ", " + std::to_string(p.at.y));
        if (p.layerButton >= 0) regionWindow(p.layerButton);
        EXPECT_EQ(p.layers, view.regionLayers);
        before.push_back(encodeMap(*view.map));
        const MapData old = *view.map;
        struct Context {
            const Region* region;
            int column, row;
            unsigned layers;
        } context{&copied, p.at.x, p.row, p.layers};
        const std::vector<uint8_t> want = expectedAfter(
            old,
            [](MapDocument& d, void* c) {
                const Context& k = *static_cast<Context*>(c);
                ASSERT_TRUE(pasteIntoMap(d, *k.region, k.column, k.row, k.layers, 0, 60).done);
            },
            &context);
        clickAt(m, p.at.x, p.at.y);
        const std::vector<uint8_t> got = encodeMap(*view.map);
        size_t differs = 0;
        while (differs < got.size() && differs < want.size() && got[differs] == want[differs]) ++differs;
        EXPECT_TRUE(want == got) << "the click pastes where the ghost is, with the chosen layers; first difference at byte "
                                 << differs << " of " << got.size();
        EXPECT_EQ(ModePaste, view.mode) << "the ghost stays for the next paste";
    }
    // One undo step each, newest first.
    for (size_t k = before.size(); k-- > 0;) {
        m.key(SDLK_q);
        EXPECT_TRUE(before[k] == encodeMap(*view.map)) << "undo of paste " << k;
    }
    m.key(SDLK_ESCAPE);
    EXPECT_EQ(ModeSelect, view.mode);

    // Ctrl+X cuts the chosen layers (heights, objects, resources) and does not mirror.
    const MapData old = *view.map;
    const unsigned cutLayers = LAYER_HEIGHTS | LAYER_OBJECTS | LAYER_RESOURCES;
    const std::vector<uint8_t> want = expectedAfter(
        old,
        [](MapDocument& d, void*) {
            Region ignored;
            ASSERT_TRUE(cutFromMap(d, 4, 4, 5, 6, LAYER_HEIGHTS | LAYER_OBJECTS | LAYER_RESOURCES, ignored).done);
        },
        nullptr);
    ctrl(m, SDLK_x);
    EXPECT_TRUE(want == encodeMap(*view.map));
    EXPECT_TRUE(view.clipboard.bytes == copied.bytes) << "the cut copied the same block";
    EXPECT_EQ(cutLayers, view.regionLayers & ~unsigned(LAYER_RELATIVE_HEIGHTS));

    // The clipboard stays over a new map; the selection and the paste do not.
    ctrl(m, SDLK_v);
    CapturedStdout quiet;  // the landscape graphics' log
    const bool opened = view.openView(nullptr, 40, 40, 0, 8, 4, 5);
    quiet.finish();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(view.clipboard.bytes == copied.bytes);
    EXPECT_FALSE(view.selection.shown);
    EXPECT_EQ(ModeRaise, view.mode);
}

TEST(RegionClipboard, TheGhostShowsTheClipboardsObjectsAtThePointer) {
    MapHarness m;
    MapEditorView& view = *m.view;
    AppHarness::setPicture(PIC_ANIMAL_BASE + 3, 6, 6, 0xFF00FF, 3, 3);
    view.clipboard.width = view.clipboard.height = 2;
    view.clipboard.bytes.assign(4, fileBytes(view.map->at(0, 0)));
    MapVertex animal = view.map->at(0, 0);
    animal.animal = 3;
    view.clipboard.at(1, 1) = fileBytes(animal);
    ASSERT_TRUE(view.startPasting());
    pointAt(m, 12, 13);  // the ghost's first vertex: (12, 12)
    int32_t x = 0, y = 0;
    view.vertexScreenPosition(13, 13, x, y);
    EXPECT_EQ(0xFF00FFu, m.h.displayPixel(x, y)) << "the animal of the clipboard's (1, 1) over the map's (13, 13)";
    view.vertexScreenPosition(12, 12, x, y);
    EXPECT_NE(0xFF00FFu, m.h.displayPixel(x, y));
    m.key(SDLK_ESCAPE);
    view.vertexScreenPosition(13, 13, x, y);
    EXPECT_NE(0xFF00FFu, m.h.displayPixel(x, y)) << "Escape ends the paste and its ghost";
}

TEST(RegionClipboard, AClipboardLargerThanTheMapCoversItOnceAndSaysSo) {
    MapHarness m;
    MapEditorView& view = *m.view;
    MapVertex meadow = view.map->at(10, 10);
    meadow.rsuTexture = 0x0E;
    view.clipboard.width = 70;
    view.clipboard.height = 66;
    view.clipboard.bytes.assign(70 * 66, fileBytes(meadow));
    ASSERT_TRUE(view.startPasting());
    showSeams(view);
    clickAt(m, 3, 6);
    for (const MapVertex& v : view.map->vertices) ASSERT_EQ(0x0E, v.rsuTexture) << "every vertex pasted, once";
    EXPECT_STREQ("Zwischenablage gr\xf6\xdf" "er als die Karte: der Rest ist verworfen", view.notice);
    m.key(SDLK_q);
    EXPECT_EQ(0x08, view.map->at(10, 10).rsuTexture) << "one undo step";
}

// The selection is drawn only in the region tool: elsewhere, and behind the paste's ghost, the
// clipboard keys leave the map and the clipboard alone; the window's buttons show it again.
TEST(RegionClipboard, CopyAndCutActOnlyWhereTheSelectionIsShown) {
    MapHarness m;
    MapEditorView& view = *m.view;
    varyMap(view);
    showSeams(view);
    m.key(SDLK_s);
    drag(m, {4, 4}, {8, 9});
    const std::vector<uint8_t> before = encodeMap(*view.map);

    view.mode = view.savedMode = ModeRaise;  // another tool, as its icon chooses it
    ctrl(m, SDLK_c);
    ctrl(m, SDLK_x);
    EXPECT_TRUE(view.clipboard.empty()) << "nothing copied from a selection not on screen";
    EXPECT_TRUE(before == encodeMap(*view.map)) << "nothing cut from a selection not on screen";

    m.key(SDLK_s);
    ctrl(m, SDLK_c);
    ASSERT_FALSE(view.clipboard.empty());
    ctrl(m, SDLK_v);
    ASSERT_EQ(ModePaste, view.mode);
    ctrl(m, SDLK_x);
    EXPECT_TRUE(before == encodeMap(*view.map)) << "behind the ghost Ctrl+X cuts nothing";

    regionWindow(RegionCut);
    EXPECT_EQ(ModeSelect, view.mode) << "the window's button shows the selection it cuts";
    EXPECT_FALSE(before == encodeMap(*view.map));
}
