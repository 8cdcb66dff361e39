// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving the editor, loading a map, quick-load and world creation replace the open map: with
// unsaved changes they ask first, and only then; the window's title marks the changes.
#include "screens/ScreenFixture.h"

#include <string>

#include "editor/EditorFixture.h"
#include "editor/WorldCreation.h"
#include "screens/EditorMenu.h"
#include "screens/LoadDialog.h"
#include "screens/SaveDialog.h"
#include "screens/UnsavedChanges.h"
#include "ui/UiTextField.h"

using namespace screentest;

namespace {

// Drives the running editor along five paths that replace or leave the open map, and checks
// whether a question appears, whether the map object stays the same and what the window title
// says. The fixture enters the editor before each test; edit() changes the map through queued
// mouse events, start() sets one path going, and caption() reads the title back from SDL. The
// first two tests run their cases in one application, so they open a fresh map at the start of
// each case.
constexpr const char* UNSAVED_TITLE = "Ungespeicherte \xc4nderungen";

enum class Path { Load, QuickLoad, WorldCreation, LeaveEditor, CloseButton };

class UnsavedChangesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for
        // here; otherwise enterEditor() would run in a skipped test.
        if (IsSkipped()) return;
        enterEditor();
    }

    // A press of the raise tool in the middle of the map.
    void edit() {
        h.mouseMotion(500, 380);
        h.step();
        h.buttonDown(SDL_BUTTON_LEFT, 500, 380);
        h.steps(4);
        h.buttonUp(SDL_BUTTON_LEFT, 500, 380);
        h.step();
    }
    void pressKey(SDLKey k) {
        h.keyDown(k);
        h.keyUp(k);
        h.step();
    }
    // Carries a path out up to the point where a question may appear; the answer is left to the
    // caller. An ASSERT that fails in here ends only this function, not the calling test.
    void start(Path path) {
        CapturedStdout quiet;  // the landscape graphics' log
        switch (path) {
        case Path::Load: {
            loadDialog(Open);
            h.step();
            UiWindow* dialog = window("Laden");
            ASSERT_NE(nullptr, dialog);
            dialog->textFields[0]->setText("WORLDS/insel.swd");
            clickButton(dialog, "Laden");
            break;
        }
        case Path::QuickLoad: clickQuickLoad(); break;
        case Path::WorldCreation:
            worldCreation(Open);
            h.step();
            clickButton(window("Welt erschaffen"), "Welt erschaffen");
            break;
        case Path::LeaveEditor:
            editorMenu(Open);
            h.step();
            clickButton(window("Hauptmenu"), "Editor verlassen");
            break;
        case Path::CloseButton: {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            h.step();
            break;
        }
        }
    }
    std::string caption() {
        char* title = nullptr;
        char* icon = nullptr;
        SDL_WM_GetCaption(&title, &icon);
        // The pointers lead to SDL's own strings, so the title is copied out; null becomes an
        // empty string, since std::string cannot be built from null.
        return title ? title : "";
    }
};

}  // namespace

TEST_F(UnsavedChangesTest, EachPathAsksOnlyWhenChangesWouldBeLost) {
    const struct {
        const char* name;
        Path path;
        bool beenden;  // the quit question, asked in every case
    } paths[] = {
        {"load", Path::Load, false},
        {"quick-load", Path::QuickLoad, false},
        {"world creation", Path::WorldCreation, false},
        {"leave the editor", Path::LeaveEditor, true},
        {"close button", Path::CloseButton, true},
    };
    enum class Before { Unchanged, Changed, ChangedThenUndone };
    for (const auto& path : paths)
        for (Before before : {Before::Unchanged, Before::Changed, Before::ChangedThenUndone}) {
            SCOPED_TRACE(std::string(path.name) + (before == Before::Unchanged ? ", unchanged"
                                                   : before == Before::Changed ? ", changed"
                                                                               : ", changed and undone"));
            if (!view()) enterEditor();
            worldCreation(Close);  // left open by the last case, over the map
            editorMenu(Close);
            h.step();
            {
                CapturedStdout quiet;
                // Opens the map on the view itself, past the dialogs and their question, so the
                // case starts from an unmodified map whatever the last one left behind.
                ASSERT_TRUE(view()->openView(nullptr, 32, 32, 0, 8, 4, 5));
            }
            if (before != Before::Unchanged) edit();
            if (before == Before::ChangedThenUndone) pressKey(SDLK_q);
            // Only the plain change counts as unsaved: after the undo the map equals the opened
            // one again, so that case must behave like the unchanged one.
            const bool unsaved = before == Before::Changed;
            ASSERT_EQ(unsaved, view()->modified());
            // Kept for comparing addresses only: once a path has replaced the map, this pointer
            // must not be dereferenced.
            const MapData* map = view()->map.get();

            start(path.path);
            if (path.beenden) {
                UiWindow* question = window("Beenden?");
                ASSERT_NE(nullptr, question) << "leaving asks in both cases";
                EXPECT_EQ(unsaved, question->height == 150) << "the question says what would be lost";
                clickParam(question, 2);  // no: editing goes on
                ASSERT_NE(nullptr, view());
                EXPECT_EQ(map, view()->map.get());
                EXPECT_EQ(unsaved, view()->modified());
                app().running = true;
                continue;
            }
            UiWindow* question = window(UNSAVED_TITLE);
            if (!unsaved) {
                EXPECT_EQ(nullptr, question) << "nothing to lose: no question";
                EXPECT_NE(map, view()->map.get()) << "the map was replaced at once";
                continue;
            }
            ASSERT_NE(nullptr, question);
            EXPECT_EQ(map, view()->map.get()) << "nothing happens before the answer";
            clickButton(question, "Nein");
            EXPECT_EQ(map, view()->map.get());
            EXPECT_TRUE(view()->modified());
            EXPECT_EQ(nullptr, window(UNSAVED_TITLE));

            // The answer no closed the first question and dropped the request, so the path starts
            // anew and the window is looked up again.
            start(path.path);
            question = window(UNSAVED_TITLE);
            ASSERT_NE(nullptr, question);
            {
                // The capture ends with this block, before the checks below: googletest reports on
                // standard output, and captured text that is not fetched is lost.
                CapturedStdout quiet;
                clickButton(question, "Ja");
            }
            h.step();
            EXPECT_NE(map, view()->map.get()) << "yes goes on";
            EXPECT_FALSE(view()->modified());
        }
}

// The first stroke after opening marks the title from the frame after its first change, while
// the button is still held; a press that changes nothing marks nothing, and undoing the
// stroke takes the mark away again.
TEST_F(UnsavedChangesTest, TheTitleMarksAStrokeWhileTheButtonIsHeld) {
    const struct {
        const char* name;
        uint8_t maxHeight;  // the new map's ground stands at 10
        bool changes;
    } cases[] = {{"a raise", 60, true}, {"a raise at the height limit", 10, false}};
    const std::string unmarked = "Neue Karte - Tervala Mapeditor";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            CapturedStdout quiet;
            ASSERT_TRUE(view()->openView(nullptr, 32, 32, 0, 8, 4, 5));
        }
        view()->maxHeight = c.maxHeight;
        editortest::primeToolClock(*view());
        // Ground at 10 under a limit of 60 leaves room to rise, so the star is expected; under a
        // limit of 10 the press changes nothing, marked equals unmarked, and the checks below ask
        // for the plain title throughout.
        const std::string marked = c.changes ? "*" + unmarked : unmarked;
        h.mouseMotion(500, 380);
        h.step();
        h.buttonDown(SDL_BUTTON_LEFT, 500, 380);
        h.steps(2);
        ASSERT_TRUE(view()->toolHeld);
        EXPECT_EQ(marked, caption()) << "while the button is held";
        EXPECT_EQ(c.changes, view()->modified());
        h.buttonUp(SDL_BUTTON_LEFT, 500, 380);
        h.step();
        EXPECT_EQ(marked, caption()) << "after the release";
        pressKey(SDLK_q);
        EXPECT_EQ(unmarked, caption()) << "undone";
        pressKey(SDLK_a);
        EXPECT_EQ(marked, caption()) << "redone";
    }
}

// The mark shows a difference from the last opened or saved state, not the mere fact of an edit.
// One raise is taken through undo, redo and save to show this.
TEST_F(UnsavedChangesTest, TheTitleNamesTheMapAndMarksItsChanges) {
    h.step();
    EXPECT_EQ("Neue Karte - Tervala Mapeditor", caption());
    edit();
    EXPECT_EQ("*Neue Karte - Tervala Mapeditor", caption());
    pressKey(SDLK_q);
    EXPECT_EQ("Neue Karte - Tervala Mapeditor", caption()) << "undone back to the opened map";
    pressKey(SDLK_a);
    EXPECT_EQ("*Neue Karte - Tervala Mapeditor", caption());

    ScratchMapFile saved("Mark");
    saveDialog(Open);
    h.step();
    UiWindow* dialog = window("Speichern");
    ASSERT_NE(nullptr, dialog);
    dialog->textFields[0]->setText(saved.name().c_str());
    clickButton(dialog, "Speichern");
    h.step();
    EXPECT_EQ(saved.name() + " - Tervala Mapeditor", caption()) << "saved under its new name";
    // Saving moved the reference: the state before the raise was unmarked until now, but it
    // differs from the file just written, so undoing brings the star and redoing takes it away.
    pressKey(SDLK_q);
    EXPECT_EQ("*" + saved.name() + " - Tervala Mapeditor", caption()) << "undone past the saved state";
    pressKey(SDLK_a);
    EXPECT_EQ(saved.name() + " - Tervala Mapeditor", caption()) << "redone to it";

    CapturedStdout quiet;
    ASSERT_TRUE(view()->openView("WORLDS/insel.swd", 32, 32, 0, 8, 4, 5));
    quiet.finish();
    h.step();
    EXPECT_EQ("insel.swd - Tervala Mapeditor", caption());
}

// The desktop takes the title as UTF-8: a name typed with umlauts into the save dialog (Latin-1
// in the program) reaches it as the UTF-8 name of the file it was saved as, and a file name
// that is no UTF-8 (written in Latin-1) or holds a control character still gives a well-formed
// title.
TEST_F(UnsavedChangesTest, TheTitleReachesTheDesktopAsUtf8) {
    // The process id, cut to at most four digits (12345 gives 2345), makes it unlikely that tests
    // running side by side write the same file.
    const std::string number = std::to_string(getpid() % 10000);
    const std::string savedAs = "Gr\xc3\xbcn" + number + ".swd";
    saveDialog(Open);
    h.step();
    UiWindow* dialog = window("Speichern");
    ASSERT_NE(nullptr, dialog);
    // The umlaut is the single byte fc here and the two bytes c3 bc in savedAs, so the test fails
    // if the typed bytes are passed on unchanged.
    dialog->textFields[0]->setText(("Gr\xfcn" + number).c_str());
    clickButton(dialog, "Speichern");
    h.step();
    // remove() returns 0 only when the file was there, so one call both checks the name on disk
    // and clears the file away.
    EXPECT_EQ(0, std::remove(("WORLDS/" + savedAs).c_str())) << "saved as " << savedAs;
    EXPECT_EQ(savedAs + " - Tervala Mapeditor", caption());

    // A Latin-1 byte is converted, a line break becomes a question mark, and a name that is valid
    // UTF-8 already passes unchanged, not encoded twice.
    const struct {
        const char* file;
        const char* title;
    } names[] = {
        {"WORLDS/gr\xfcne Insel.swd", "gr\xc3\xbcne Insel.swd - Tervala Mapeditor"},
        {"WORLDS/zwei\nZeilen.swd", "zwei?Zeilen.swd - Tervala Mapeditor"},
        {"WORLDS/\xe2\x82\xac.swd", "\xe2\x82\xac.swd - Tervala Mapeditor"},
    };
    for (const auto& n : names) {
        view()->filePath = n.file;
        h.step();
        EXPECT_EQ(n.title, caption()) << n.file;
    }
}
