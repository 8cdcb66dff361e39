// SPDX-License-Identifier: GPL-3.0-or-later
// What the undo history costs and what it says when it must let steps go: the whole-map steps
// are kept packed, only the bytes the action can change, and still come back exactly; on a
// large map a long run of them stays undoable within the budget the process's memory leaves
// it; the first time the budget drops old steps the user is told, once for the map.
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "map/MapFile.h"
#include "support/FileBytes.h"

using editortest::derivedAsOpened;

namespace {

// The sample continent's ground repeated over a large map, as a real map of that size carries
// ground, trees, animals and deposits everywhere.
bool fillWithContinent(MapEditorView& view) {
    const std::vector<uint8_t> bytes = readBytes(std::string(AppHarness::gameDataDir()) + "/WORLDS/kontinent.swd");
    const std::unique_ptr<MapData> sample(readMapFile(bytes.data(), bytes.size()));
    if (!sample) return false;
    MapData& m = *view.map;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) setFileBytes(m.at(x, y), fileBytes(sample->at(x % sample->width, y % sample->height)));
    view.computeDerivedValues();
    view.scanHeadquarters();
    return true;
}

struct WholeMapKey {
    UndoKind kind;
    int type;  // of the landscape switch
    const char* name;
};
// Each changes the map the ones before it left: after a mirror the same mirror has nothing to do.
const WholeMapKey KEY_CYCLE[] = {
    {UndoKind::MirrorX, 0, "X"}, {UndoKind::HalfTurn, 0, "R"},  {UndoKind::Landscape, 1, "O"},
    {UndoKind::MirrorY, 0, "Y"}, {UndoKind::HalfTurn, 0, "R"},  {UndoKind::Landscape, 2, "W"},
    {UndoKind::MirrorX, 0, "X"}, {UndoKind::MirrorY, 0, "Y"},   {UndoKind::Landscape, 0, "G"},
};
constexpr size_t KEY_COUNT = sizeof KEY_CYCLE / sizeof KEY_CYCLE[0];

}  // namespace

// A mirror or half turn keeps only the bytes it can change: every other byte, the ones no tool
// writes included, must come back as it was all the same. Each vertex's bytes are drawn at random
// (the derived ones then computed as opening the map would), on maps of one band (one of them
// with a middle vertex the half turn keeps in place) and on one split into bands over several
// threads.
TEST(UndoBudget, PackedStepsGiveBackEveryByte) {
    const struct {
        int width, height;
    } sizes[] = {{48, 40}, {31, 17}, {310, 240}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        auto view = editortest::makeView(size.width, size.height);
        ASSERT_TRUE(view->map && view->history);
        uint32_t seed = 12345;
        auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
        const uint8_t textures[] = {0x00, 0x01, 0x03, 0x04, 0x05, 0x08, 0x0B, 0x0C, 0x0D, 0x0E, 0x12};
        for (MapVertex& v : view->map->vertices) {
            uint8_t* b = fileBytesOf(v);
            for (size_t k = 0; k < MAP_VERTEX_FILE_BYTES; ++k) b[k] = uint8_t(next());
            v.h = uint8_t(next() % 0x3D);
            v.rsuTexture = textures[next() % sizeof textures];
            v.usdTexture = textures[next() % sizeof textures];
            if (next() % 3 != 0) v.objectInfo = v.objectType = 0;
            if (v.objectInfo == 0x80) v.objectInfo = 0xC4;  // headquarters only where the scan finds them
            v.resource = uint8_t(0x40 + next() % 0x20);  // deposits, kept on mining ground
        }
        view->computeDerivedValues();
        view->scanHeadquarters();

        CapturedStdout quiet;
        const UndoKind keys[] = {UndoKind::MirrorX, UndoKind::HalfTurn, UndoKind::MirrorY, UndoKind::HalfTurn,
                                 UndoKind::MirrorX, UndoKind::MirrorY};
        std::vector<std::vector<uint8_t>> states{encodeMap(*view->map)};
        for (UndoKind kind : keys) {
            view->wholeMapAction(kind);
            states.push_back(encodeMap(*view->map));
        }
        std::vector<size_t> wrong;  // the states Q did not give back
        for (size_t k = states.size() - 1; k-- > 0;) {
            view->undo();
            if (states[k] != encodeMap(*view->map)) wrong.push_back(k);
        }
        quiet.finish();
        EXPECT_EQ(std::vector<size_t>(), wrong) << "the states before these keys did not come back";
        EXPECT_TRUE(derivedAsOpened(*view->map, states[0]));
    }
}

// Fifty whole-map keys on 1024 x 1024: the process may take ten times the map's file, of which
// the vertex records take four and the file's bytes one, so the history gets at most two.
TEST(UndoBudget, FiftyWholeMapStepsOnALargeMapStayUndoable) {
    auto view = editortest::makeView(1024, 1024);
    ASSERT_TRUE(view->map && view->history);
    if (!fillWithContinent(*view)) GTEST_SKIP() << "no sample continent in " << AppHarness::gameDataDir();
    const std::vector<uint8_t> original = encodeMap(*view->map);
    const size_t fileSize = original.size();

    constexpr size_t STEPS = 50;
    std::vector<size_t> kept;  // steps the history holds after each key
    std::vector<uint8_t> halfway, undoneHalfway;
    {
        CapturedStdout quiet;  // the landscape graphics are missing here; their log is noise
        for (size_t k = 0; k < STEPS; ++k) {
            const WholeMapKey& key = KEY_CYCLE[k % KEY_COUNT];
            view->wholeMapAction(key.kind, key.type);
            kept.push_back(view->history->done);
            if (k + 1 == STEPS / 2) halfway = encodeMap(*view->map);
        }
    }
    size_t first = 0;  // the first key after which the history does not hold every step so far
    while (first < STEPS && kept[first] == first + 1) ++first;
    const size_t memory = view->history->memory;
    EXPECT_LE(memory, 2 * fileSize) << "the history takes " << memory << " bytes for " << kept.back()
                                    << " steps, the file " << fileSize;
    ASSERT_EQ(STEPS, first) << "after key " << first << " (" << KEY_CYCLE[first % KEY_COUNT].name << ") the history holds "
                            << kept[first] << " steps";

    {
        CapturedStdout quiet;
        for (size_t k = STEPS; k-- > 0;) {
            view->undo();
            if (k == STEPS / 2) undoneHalfway = encodeMap(*view->map);
        }
    }
    EXPECT_TRUE(halfway == undoneHalfway) << "undone to the middle";
    EXPECT_FALSE(view->history->canUndo());
    EXPECT_TRUE(original == encodeMap(*view->map)) << "undone to the map as opened";
    EXPECT_TRUE(derivedAsOpened(*view->map, original));
}

// When the budget drops the oldest steps, the map says so and the log has one line; later drops
// say nothing more until another map is opened.
TEST(UndoBudget, TheFirstDroppedStepIsToldOnceForEachMap) {
    const char* const told = "\xc4lteste R\xfc" "ckg\xe4ngig-Schritte verworfen";
    const std::string logLine = "\nUndo history full: oldest steps dropped";
    editortest::MapHarness m;
    for (int map = 0; map < 2; ++map) {
        SCOPED_TRACE(map == 0 ? "the first map" : "a map opened after it");
        MapEditorView& view = *m.view;
        for (int x = 0; x < 20; ++x) editortest::setHeight(view, x, 5, 30 + x);  // something to mirror
        editortest::refresh(view);
        view.history->budget = 3 * sizeof(UndoStep) + 1000;  // about three small steps

        CapturedStdout log;
        // Mirror and turn in turn, each changing what the last left, until a step is dropped.
        const SDLKey keys[] = {SDLK_x, SDLK_r};
        int pressed = 0;
        while (view.history->oldestDropped == 0 && pressed < 20) {
            m.key(keys[pressed % 2]);
            ++pressed;
            if (view.history->oldestDropped == 0) {
                EXPECT_EQ(nullptr, view.notice) << "nothing dropped yet";
            }
        }
        ASSERT_GT(view.history->oldestDropped, 0u) << "the budget never dropped a step";
        ASSERT_NE(nullptr, view.notice);
        EXPECT_STREQ(told, view.notice);
        EXPECT_TRUE(view.history->canUndo()) << "the newest steps stay";

        seam::advanceTicks(NOTICE_MS);
        m.h.step();
        ASSERT_EQ(nullptr, view.notice) << "the notice's time is up";
        const size_t dropped = view.history->oldestDropped;
        for (int k = 0; k < 6; ++k) m.key(keys[(pressed + k) % 2]);
        EXPECT_GT(view.history->oldestDropped, dropped) << "more steps went";
        EXPECT_EQ(nullptr, view.notice) << "but they are not told again";
        EXPECT_EQ(logLine, log.finish()) << "one line in the log";

        m.view = m.h.openMap(64, 64);
        ASSERT_NE(nullptr, m.view);
        m.h.step();
    }
}
