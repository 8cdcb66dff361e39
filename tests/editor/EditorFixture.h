// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers for the editing tests: views on new maps, height edits, vertex comparison.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "render/Seam.h"
#include "editor/BuildHelp.h"
#include "editor/Undo.h"
#include "editor/MapEditorView.h"
#include "map/MapFile.h"
#include "map/MapGrid.h"
#include "render/VertexGeometry.h"
#include "support/AppHarness.h"

namespace editortest {

// The fake clock and mouse for tests that run without the application harness.
struct FakeSeam {
    explicit FakeSeam(uint32_t ticks = 0) { seam::installFake(ticks); }
    ~FakeSeam() { seam::removeFake(); }
    FakeSeam(const FakeSeam&) = delete;
    FakeSeam& operator=(const FakeSeam&) = delete;
};

// A view on a new map without the application object: the view size is set by hand.
inline std::unique_ptr<MapEditorView> makeView(int width, int height, int texture = 0x08, int viewWidth = 1024,
                                               int viewHeight = 768) {
    auto view = std::make_unique<MapEditorView>();
    view->viewWidth = viewWidth;
    view->viewHeight = viewHeight;
    CapturedStdout quiet;  // the landscape graphics are missing here; their log is noise
    const bool opened = view->openView(nullptr, width, height, 0, texture, 0, texture);
    quiet.finish();
    EXPECT_TRUE(opened) << "no " << width << " x " << height << " map";
    return view;
}

// The application with a new 64 x 64 map open and one frame drawn.
struct MapHarness {
    AppHarness h;
    MapEditorView* view = nullptr;
    explicit MapHarness(int width = 1024, int height = 768) : h(width, height) {
        view = h.openMap(64, 64);
        EXPECT_NE(nullptr, view);
        h.step();
    }
    // Points at a vertex, holds the left button for `frames` frames and lets go.
    void press(int x, int y, int frames) {
        h.mouseMotion(x, y);
        h.step();
        h.buttonDown(SDL_BUTTON_LEFT, x, y);
        h.steps(frames);
        h.buttonUp(SDL_BUTTON_LEFT, x, y);
        h.step();
    }
    void key(SDLKey key) {
        h.keyDown(key);
        h.keyUp(key);
        h.step();
    }
};

// Sets heights without any tool, then recomputes everything the opened map would have.
inline void setHeight(MapEditorView& view, int x, int y, int h) {
    view.map->at(x, y).h = uint8_t(h);
    vertexPosition(*view.map, x, y);
}
inline void refresh(MapEditorView& view) { view.computeDerivedValues(); }

// All cursor cells off, then the listed vertices on (their cells are rewritten).
inline void activateOnly(MapEditorView& view, const std::vector<GridPos>& vertices) {
    for (int k = 0; k < CURSOR_CELLS; ++k) view.cursor[k] = CursorEntry();
    for (size_t k = 0; k < vertices.size(); ++k) {
        CursorEntry& c = view.cursor[k];
        c.x = vertices[k].x;
        c.y = vertices[k].y;
        c.vertexActive = c.rsuActive = c.usdActive = true;
    }
}

// The dispatcher's time stamp lives for the whole program. This sets it to the current fake
// time without editing anything (nor leaving a stroke recorded), so the next application 5 ms
// later acts whatever earlier tests left behind.
inline void primeToolClock(MapEditorView& view) {
    const int32_t mode = view.mode;
    const bool pending = view.undoSnapshotPending;
    view.mode = -1;
    view.undoSnapshotPending = false;
    view.applyTool();
    view.endStroke();
    view.mode = mode;
    view.undoSnapshotPending = pending;
}

// Every field of a vertex record; empty when equal, otherwise the differing fields.
inline std::string vertexDifference(const MapVertex& a, const MapVertex& b) {
    // Plain strings: runs that compare whole maps after every step call this for every vertex.
    std::string out;
    auto field = [&](const char* name, long x, long y) {
        if (x != y) out += std::string(" ") + name + " " + std::to_string(x) + " vs " + std::to_string(y);
    };
    field("column", a.column, b.column);
    field("row", a.row, b.row);
    field("x", a.x, b.x);
    field("y", a.y, b.y);
    field("z", a.z, b.z);
    field("h", a.h, b.h);
    field("i", a.i, b.i);
    for (int k = 0; k < 3; ++k) {
        if (a.flatVector[k] != b.flatVector[k]) out += " flatVector[" + std::to_string(k) + "]";
        if (a.vertexVector[k] != b.vertexVector[k]) out += " vertexVector[" + std::to_string(k) + "]";
    }
    field("rsuTexture", a.rsuTexture, b.rsuTexture);
    field("usdTexture", a.usdTexture, b.usdTexture);
    field("road", a.road, b.road);
    field("objectType", a.objectType, b.objectType);
    field("objectInfo", a.objectInfo, b.objectInfo);
    field("animal", a.animal, b.animal);
    field("unknown1", a.unknown1, b.unknown1);
    field("build", a.build, b.build);
    field("unknown2", a.unknown2, b.unknown2);
    field("unknown3", a.unknown3, b.unknown3);
    field("resource", a.resource, b.resource);
    field("shading", a.shading, b.shading);
    field("unknown5", a.unknown5, b.unknown5);
    return out;
}

// Compares two vertex arrays of one map size; reports the first few differing vertices.
inline ::testing::AssertionResult sameVertices(const MapData& expected, const MapData& actual) {
    if (expected.width != actual.width || expected.height != actual.height)
        return ::testing::AssertionFailure() << "sizes differ";
    int shown = 0;
    std::ostringstream out;
    for (size_t k = 0; k < expected.vertices.size(); ++k) {
        std::string d = vertexDifference(expected.vertices[k], actual.vertices[k]);
        if (d.empty()) continue;
        if (shown++ < 5)
            out << "\n  vertex (" << k % expected.width << ", " << k / expected.width << "):" << d
                << "  (expected vs got)";
    }
    if (shown == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << shown << " vertices differ" << out.str();
}

// Every value a vertex derives from the file's bytes, and the map's size in pixels, as opening
// those bytes afresh at the current zoom computes them.
// `bytes` are the map's own, encodeMap(map).
inline ::testing::AssertionResult derivedAsOpened(const MapData& map, const std::vector<uint8_t>& bytes) {
    MapEditorView fresh;
    fresh.map.reset(readMapFile(bytes.data(), bytes.size()));
    if (!fresh.map) return ::testing::AssertionFailure() << "the map's own bytes do not read back";
    fresh.computeDerivedValues();
    if (fresh.map->pixelWidth != map.pixelWidth || fresh.map->pixelHeight != map.pixelHeight)
        return ::testing::AssertionFailure() << "pixel size " << map.pixelWidth << " x " << map.pixelHeight
                                             << ", opened " << fresh.map->pixelWidth << " x "
                                             << fresh.map->pixelHeight;
    return sameVertices(*fresh.map, map);
}
inline ::testing::AssertionResult derivedAsOpened(const MapData& map) { return derivedAsOpened(map, encodeMap(map)); }

}  // namespace editortest
