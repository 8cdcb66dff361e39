// SPDX-License-Identifier: GPL-3.0-or-later
// The map's document alone, as the tools hold it: no view, no application, no hooks.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "editor/MapDocument.h"
#include "map/MapFile.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace {

const std::string SAMPLE = std::string(TERVALA_GAMEDATA_DIR) + "/WORLDS/kontinent.swd";

// Counts what the document tells its hooks.
struct Recorder final : DocumentHooks {
    int waited = 0, changing = 0, changed = 0, turns = 0, saves = 0, snapshots = 0;
    void whileWaiting(const std::function<void()>& work) override {
        ++waited;
        work();
    }
    void landscapeChanging() override { ++changing; }
    void landscapeChanged() override { ++changed; }
    void turned() override { ++turns; }
    void saved(SaveKind kind) override { ++(kind == SaveKind::OwnFile ? saves : snapshots); }
    void oldestStepsDropped() override {}
};

}  // namespace

// Every whole-map step, done, undone and redone on a document without hooks, gives back the
// file's bytes it started from and those it made, with the content names to match.
TEST(MapDocument, WholeMapStepsUndoAndRedoWithoutAView) {
    const struct {
        const char* name;
        UndoKind kind;
        int type;
    } steps[] = {
        {"mirror x", UndoKind::MirrorX, 0},
        {"mirror y", UndoKind::MirrorY, 0},
        {"half turn", UndoKind::HalfTurn, 0},
        {"winter", UndoKind::Landscape, 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        MapDocument document;
        ASSERT_TRUE(document.openFile(SAMPLE.c_str())) << document.openFailure;
        const std::vector<uint8_t> opened = encodeMap(*document.map);

        document.wholeMapAction(s.kind, s.type);
        const std::vector<uint8_t> done = encodeMap(*document.map);
        ASSERT_NE(done, opened) << "the step changed nothing";
        EXPECT_TRUE(document.modified());
        EXPECT_EQ(*document.currentFile(), done) << "the file image is behind the map";

        document.undo();
        EXPECT_EQ(encodeMap(*document.map), opened);
        EXPECT_FALSE(document.modified()) << "undone to the content as opened";

        document.redo();
        EXPECT_EQ(encodeMap(*document.map), done);
        EXPECT_TRUE(document.modified());
    }
}

// A whole-map step's work goes through the hooks, once per step and each what it means.
TEST(MapDocument, HooksHearOfWhatTheStepsMean) {
    Recorder hooks;
    MapDocument document(&hooks);
    ASSERT_TRUE(document.openFile(SAMPLE.c_str())) << document.openFailure;
    document.wholeMapAction(UndoKind::HalfTurn);
    document.wholeMapAction(UndoKind::Landscape, 1);
    EXPECT_EQ(hooks.turns, 1);
    EXPECT_EQ(hooks.changing, 1);
    EXPECT_EQ(hooks.changed, 1);
    EXPECT_EQ(hooks.waited, 0) << "the caller shows the wait window for a step done";

    document.undo();  // the landscape switch
    document.undo();  // the half turn, written back: no turn
    EXPECT_EQ(hooks.waited, 2);
    EXPECT_EQ(hooks.changed, 2);
    EXPECT_EQ(hooks.turns, 1);
    document.redo();
    EXPECT_EQ(hooks.turns, 2);
}

// The save dialog's save makes the file the map's own; a quick save's snapshot leaves the
// document as it was; a failed write leaves both the document and no file.
TEST(MapDocument, SavesByKind) {
    TempFolder dir;
    Recorder hooks;
    MapDocument document(&hooks);
    ASSERT_TRUE(document.create(24, 24, 0, 8, 2, 5));
    document.unrecordedChange();
    const uint64_t changed = document.mapState;

    const std::string snapshot = dir / "quicksave.swd";
    ASSERT_TRUE(document.save(snapshot.c_str(), SaveKind::Snapshot));
    EXPECT_EQ(readBytes(snapshot), encodeMap(*document.map));
    EXPECT_TRUE(document.modified());
    EXPECT_EQ(document.filePath, "");
    EXPECT_EQ(hooks.saves, 0);
    EXPECT_EQ(hooks.snapshots, 1) << "the hooks hear of a snapshot as one";

    const std::string nowhere = dir / "no-folder/map.swd";
    EXPECT_FALSE(document.save(nowhere.c_str(), SaveKind::OwnFile));
    struct stat info;
    EXPECT_NE(stat(nowhere.c_str(), &info), 0);
    EXPECT_TRUE(document.modified());
    EXPECT_EQ(document.filePath, "");
    EXPECT_EQ(hooks.saves, 0);

    const std::string own = dir / "own.swd";
    ASSERT_TRUE(document.save(own.c_str(), SaveKind::OwnFile));
    EXPECT_EQ(readBytes(own), encodeMap(*document.map));
    EXPECT_FALSE(document.modified());
    EXPECT_EQ(document.mapState, changed) << "a save names no new content";
    EXPECT_EQ(document.filePath, own);
    EXPECT_EQ(document.displayName(), "own.swd");
    EXPECT_EQ(hooks.saves, 1);
    EXPECT_EQ(hooks.snapshots, 1) << "a failed save tells nothing";
}

// A file that cannot be opened keeps the map the document has, and says why.
TEST(MapDocument, AFailedOpenKeepsTheMap) {
    MapDocument document;
    ASSERT_TRUE(document.openFile(SAMPLE.c_str()));
    const MapData* kept = document.map.get();
    const std::vector<uint8_t> bytes = encodeMap(*kept);
    EXPECT_FALSE(document.openFile("/nonexistent/map.swd"));
    EXPECT_EQ(document.map.get(), kept);
    EXPECT_EQ(encodeMap(*document.map), bytes);
    EXPECT_EQ(document.filePath, SAMPLE);
    EXPECT_EQ(document.openFailure, "no such file");
    EXPECT_NE(document.openFailureShown, nullptr);
}
