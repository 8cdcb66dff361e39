// The quick-save and quick-load icons of the right-hand column.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/EditorFixture.h"
#include "screens/UnsavedChanges.h"
#include "map/MapFile.h"

namespace {

namespace fs = std::filesystem;

// A fresh working directory with an empty WORLDS folder, left again at the end.
class WorkingDir {
public:
    // The old directory is noted before the change, so that the destructor can go back to it.
    // WORLDS has to exist because the tests use paths relative to the working directory, such as
    // WORLDS/quicksave.swd.
    WorkingDir() {
        char pattern[] = "/tmp/tervala-quicksave-XXXXXX";
        // mkdtemp replaces the six X's inside the array itself, which is why the pattern is a
        // writable char array and not a string literal.
        const char* made = mkdtemp(pattern);
        EXPECT_NE(nullptr, made);
        dir_ = made ? made : "";
        previous_ = fs::current_path();
        fs::create_directory(dir_ / "WORLDS");
        fs::current_path(dir_);
    }
    // The process leaves the directory before it is removed. The error_code overload reports a
    // failed removal without throwing out of the destructor.
    ~WorkingDir() {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // A copy would remove the same directory a second time.
    WorkingDir(const WorkingDir&) = delete;
    WorkingDir& operator=(const WorkingDir&) = delete;

private:
    fs::path dir_, previous_;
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
    EXPECT_FALSE(m.view->modified()) << "a quick-save counts as saved";
    const std::string saved = readFile("WORLDS/quicksave.swd");
    ASSERT_EQ(mapFileSize(64, 64), saved.size());
    EXPECT_TRUE(sameBytes(writtenDirectly(*m.view->map, "direct.swd"), saved));
    // Taken before the next edit, so it still holds the saved vertices when the reloaded map is
    // compared.
    const MapData savedMap = *m.view->map;

    m.press(500, 500, 6);  // changes the quick load must take back
    // Both values are moved away from the 1 and 60 expected after the load, so the checks below
    // show a real reset.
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
    // An undo right after the load must change nothing; an entry left from the earlier edits would
    // alter these vertices.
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
