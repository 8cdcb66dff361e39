// SPDX-License-Identifier: GPL-3.0-or-later
// The quick-save and quick-load icons of the right-hand column.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "render/Seam.h"
#include "data/GameFile.h"
#include "data/PictureStore.h"
#include "editor/EditorFixture.h"
#include "map/NewMap.h"
#include "support/SurfacePixels.h"
#include "ui/UiFont.h"
#include "screens/UnsavedChanges.h"
#include "map/MapFile.h"
#include "support/RecoverySupport.h"
#include "ui/UiWindow.h"

namespace {

namespace fs = std::filesystem;

// A fresh working directory with an empty WORLDS folder, left again at the end.
class WorkingDir {
public:
    WorkingDir() {
        if (!dir_.path().empty()) fs::create_directory(fs::path(dir_.path()) / "WORLDS");
    }

private:
    TemporaryWorkingDir dir_;
};

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string.
std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives the bytes that a map produces when it is handed straight to writeMapFile, for comparison
// with what the icons wrote.
std::string writtenDirectly(const MapData& map, const char* path) {
    EXPECT_TRUE(writeMapFile(path, 6, &map));
    return readFile(path);
}

::testing::AssertionResult sameBytes(const std::string& expected, const std::string& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    // If one string is the beginning of the other, k stops at the shorter length: "ab" against
    // "abc" reports byte 2.
    size_t k = 0;
    while (k < expected.size() && k < actual.size() && expected[k] == actual[k]) ++k;
    return ::testing::AssertionFailure() << "sizes " << expected.size() << " and " << actual.size()
                                         << ", first difference at byte " << k;
}

constexpr int W = 1024, H = 768;
// With the 1024 by 768 screen the icons are clicked at (1004, 564) for loading and (1004, 604) for
// saving.
constexpr int QUICK_LOAD_Y = H / 2 + 180, QUICK_SAVE_Y = H / 2 + 220, COLUMN_X = W - 20;

}  // namespace

TEST(QuickSave, SaveThenLoadGivesBackTheSameMap) {
    WorkingDir dir;
    editortest::MapHarness m(W, H);
    editortest::primeToolClock(*m.view);
    m.press(300, 300, 6);
    m.view->mode = ModeTexture;
    m.view->content = 0x0C;
    m.press(600, 400, 1);
    m.view->mode = ModeRaise;

    m.h.click(SDL_BUTTON_LEFT, COLUMN_X, QUICK_SAVE_Y);
    m.h.step();
    EXPECT_FALSE(m.view->toolHeld);
    EXPECT_TRUE(m.view->modified()) << "a quick-save is no save of the map";
    const std::string saved = readFile("WORLDS/quicksave.swd");
    ASSERT_EQ(mapFileSize(64, 64), saved.size());
    EXPECT_TRUE(sameBytes(writtenDirectly(*m.view->map, "direct.swd"), saved));
    const MapData savedMap = *m.view->map;

    m.press(500, 500, 6);  // changes the quick load must take back
    m.view->cursorSize = 6;
    m.view->maxHeight = 30;
    MapEditorView* const view = m.view;
    m.h.click(SDL_BUTTON_LEFT, COLUMN_X, QUICK_LOAD_Y);
    m.h.step();
    ASSERT_TRUE(view->modified()) << "the changes since the quick-save are asked about first";
    CapturedStdout quiet;  // the log of the missing landscape graphics
    unsavedChangesQuestion(UNSAVED_CHANGES_GO_ON);
    m.h.step();
    quiet.finish();
    ASSERT_EQ(view, m.h.app().mapView) << "the view is rebuilt in place";
    ASSERT_NE(nullptr, view->map);
    EXPECT_TRUE(sameBytes(saved, writtenDirectly(*view->map, "reloaded.swd")));
    EXPECT_TRUE(editortest::sameVertices(savedMap, *view->map));
    EXPECT_EQ(ModeRaise, view->mode);
    EXPECT_EQ(1, view->cursorSize);
    EXPECT_EQ(60, view->maxHeight);
    EXPECT_FALSE(view->toolHeld);
    const MapData reloaded = *view->map;
    view->undo();
    EXPECT_TRUE(editortest::sameVertices(reloaded, *view->map)) << "the history starts empty";
}

TEST(QuickSave, LoadWithoutAFileMakesANewMap) {
    WorkingDir dir;
    editortest::MapHarness m(W, H);
    m.h.click(SDL_BUTTON_LEFT, COLUMN_X, QUICK_LOAD_Y);
    CapturedStdout quiet;  // the log of the missing landscape graphics
    m.h.step();
    quiet.finish();
    const MapData& map = *m.h.app().mapView->map;
    ASSERT_EQ(32, map.width);
    ASSERT_EQ(32, map.height);
    EXPECT_EQ(0, map.type);
    for (const MapVertex& v : map.vertices) {
        // The border is four vertices wide: rows and columns 0 to 3 and 28 to 31 of the 32.
        const bool border = v.row < 4 || v.row >= 28 || v.column < 4 || v.column >= 28;
        ASSERT_EQ(10, v.h);
        ASSERT_EQ(border ? 5 : 8, v.rsuTexture) << "(" << v.column << ", " << v.row << ")";
    }
}

namespace {

constexpr const char* QUICKSAVE_PATH = "WORLDS/quicksave.swd";

// The pixels of the view where a notice goes, as the view draws them at this moment.
std::vector<uint32_t> noticeArea(MapEditorView& view) {
    view.render();
    std::vector<uint32_t> pixels;
    for (int y = 56; y < 80; ++y)
        for (int x = 16; x < 420; ++x) pixels.push_back(rgbPixel(view.viewSurface, x, y));
    return pixels;
}

// Whether the view draws its notice now: the same moment drawn with and without it. Without
// the game's fonts its glyphs are given white blocks.
bool noticeDrawn(MapEditorView& view) {
    for (const char* p = view.notice; p && *p; ++p) {
        const int glyph = glyphIndex(14, 2, uint8_t(*p));
        if (!PictureStore[glyph].surface) AppHarness::setPicture(glyph, 6, 12, 0xFFFFFF);
    }
    const char* notice = view.notice;
    const std::vector<uint32_t> with = noticeArea(view);
    view.notice = nullptr;
    const std::vector<uint32_t> without = noticeArea(view);
    view.notice = notice;
    return with != without;
}

}  // namespace

// A failed quick-save keeps the old file and the unsaved changes, logs the failure and shows
// it over the map for NOTICE_MS.
TEST(QuickSave, FailureIsLoggedAndShownOnTheMapForAWhile) {
    struct Case {
        const char* what;
        long writeLimit;  // bytes the disk takes; negative: no limit
        bool readOnly;
        const char* logged;
    };
    const Case cases[] = {
        {"a full disk", 100, false, "\nSaving map file: WORLDS/quicksave.swd...failure"},
        {"a read-only quick-save file", -1, true,
         "\nSaving map file: WORLDS/quicksave.swd...failure: no permission to write the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkingDir dir;
        editortest::MapHarness m(W, H);
        editortest::primeToolClock(*m.view);
        {
            std::unique_ptr<MapData> old(createNewMap(8, 8, 1, 8, 1, 5));
            ASSERT_TRUE(writeMapFile(QUICKSAVE_PATH, FILE_MAP_QUICK, old.get()));
        }
        if (c.readOnly) {
            ASSERT_EQ(0, chmod(QUICKSAVE_PATH, 0444));
        }
        const std::string before = readFile(QUICKSAVE_PATH);
        m.press(300, 300, 6);
        ASSERT_TRUE(m.view->modified());

        setWriteLimitForTest(c.writeLimit);
        CapturedStdout log;
        m.h.click(SDL_BUTTON_LEFT, COLUMN_X, QUICK_SAVE_Y);
        m.h.step();
        const std::string logged = log.finish();
        setWriteLimitForTest(-1);

        EXPECT_EQ(std::string(c.logged), logged);
        EXPECT_TRUE(m.view->modified()) << "the changes are still unsaved";
        EXPECT_EQ(before, readFile(QUICKSAVE_PATH)) << "the old quick-save stays";
        ASSERT_NE(nullptr, m.view->notice);
        EXPECT_STREQ("Schnellspeichern fehlgeschlagen", m.view->notice);
        EXPECT_TRUE(noticeDrawn(*m.view));

        seam::advanceTicks(NOTICE_MS - m.h.frameMs - 1);
        m.h.step();
        EXPECT_TRUE(noticeDrawn(*m.view)) << "still shown just before its time is up";
        seam::advanceTicks(1);
        m.h.step();
        EXPECT_EQ(nullptr, m.view->notice) << "gone once its time is up";
        chmod(QUICKSAVE_PATH, 0644);
    }
}

// A quick-save too large for memory to read back keeps the open map and says so.
TEST(QuickSave, LoadRunningOutOfMemoryKeepsTheOpenMap) {
    WorkingDir dir;
    editortest::MapHarness m(W, H);
    {
        std::unique_ptr<MapData> other(createNewMap(8, 8, 1, 8, 1, 5));
        ASSERT_TRUE(writeMapFile(QUICKSAVE_PATH, FILE_MAP_QUICK, other.get()));
    }
    const MapData* open = m.view->map.get();
    failLoadAllocationForTest(2);  // the vertices, once the file is read
    CapturedStdout log;
    m.h.click(SDL_BUTTON_LEFT, COLUMN_X, QUICK_LOAD_Y);
    m.h.step();
    const std::string logged = log.finish();
    failLoadAllocationForTest(0);
    EXPECT_EQ(open, m.view->map.get());
    EXPECT_EQ(64, m.view->map->width);
    EXPECT_EQ(0u, logged.find("\nLoading map file: WORLDS/quicksave.swd...failure: out of memory")) << logged;
    ASSERT_NE(nullptr, m.view->notice);
    EXPECT_STREQ("Karte nicht lesbar", m.view->notice);
}

// The quick-save file is a snapshot for the game: the map open from its own file keeps that
// file, its unsaved changes, the title's mark and its recovery copies, so loading another map
// still asks and the changes are still in a copy.
TEST(QuickSave, LeavesTheMapsFileUnsavedChangesAndRecoveryCopiesAlone) {
    WorkingDir dir;
    StateFolder state;
    editortest::MapHarness m(W, H);
    const char* const own = "WORLDS/insel.swd";
    ASSERT_TRUE(writeMapFile(own, FILE_MAP, m.view->map.get()));
    {
        CapturedStdout quiet;
        ASSERT_TRUE(m.view->openViewOrDefault(own));
        ASSERT_TRUE(writeMapFile(QUICKSAVE_PATH, FILE_MAP_QUICK, m.view->map.get()));  // an old quick-save
    }
    ASSERT_EQ(own, m.view->filePath);
    const std::string ownBefore = readFile(own);
    m.h.step();
    editortest::primeToolClock(*m.view);
    m.press(300, 300, 6);
    ASSERT_TRUE(m.view->modified());
    {
        CapturedStdout quiet;
        ASSERT_TRUE(writeRecoveryCopyNow(m.view));
    }
    const std::vector<std::string> copies = state.names();
    ASSERT_EQ(1u, copies.size());
    const uint64_t savedState = m.view->savedState;

    m.h.click(SDL_BUTTON_LEFT, COLUMN_X, QUICK_SAVE_Y);
    m.h.step();
    autosaveFinish();
    EXPECT_TRUE(sameBytes(writtenDirectly(*m.view->map, "direct.swd"), readFile(QUICKSAVE_PATH)))
        << "the quick-save file holds the map with its changes";
    EXPECT_TRUE(m.view->modified());
    EXPECT_EQ(savedState, m.view->savedState);
    EXPECT_EQ(own, m.view->filePath) << "the map's file is still its own";
    char* title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    EXPECT_STREQ("*insel.swd - Tervala Mapeditor", title);
    EXPECT_EQ(ownBefore, readFile(own)) << "the map's own file was written";
    EXPECT_EQ(copies, state.names()) << "the recovery copy went with a save that saved nothing";

    m.h.click(SDL_BUTTON_LEFT, COLUMN_X, QUICK_LOAD_Y);
    m.h.step();
    bool asked = false;
    for (const UiWindow* w : m.h.app().windows)
        asked |= w && w->title && std::string(w->title) == "Ungespeicherte \xc4nderungen";
    EXPECT_TRUE(asked) << "quick-load threw the unsaved changes away without asking";
    unsavedChangesQuestion(QUESTION_NO);
    m.h.step();
}
