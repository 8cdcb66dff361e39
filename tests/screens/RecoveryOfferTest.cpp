// SPDX-License-Identifier: GPL-3.0-or-later
// The offer of recovery copies at start-up, driven by clicks on the stand-in game data:
// restoring after a killed editor, discarding, damaged copies, and the save that ends them.
#include "ScreenFixture.h"

#include <signal.h>
#include <sys/time.h>

#include "app/Recovery.h"
#include "render/Seam.h"
#include "data/GameFile.h"
#include "data/Translation.h"
#include "editor/EditorFixture.h"
#include "formats/GameFormats.h"
#include "map/MapFile.h"
#include "ui/UiTextField.h"
#include "screens/RecoveryOffer.h"
#include "screens/SaveDialog.h"
#include "support/RecoverySupport.h"

using namespace screentest;

namespace {

constexpr char OFFER[] = "Wiederherstellung";
constexpr char DISCARD_QUESTION[] = "Verwerfen?";

class RecoveryOfferTest : public ScreenTest {
protected:
    // Holds the copies on disk; the tests count its names() to see which copies survive a step.
    StateFolder state;

    // A map file of its own in WORLDS/, open in the editor and changed by one raise.
    void editMapFile(const ScratchMapFile& file) {
        CapturedStdout quiet;
        if (!view()) {
            ASSERT_NE(nullptr, h.openMap(32, 32));
        }
        ASSERT_TRUE(writeMapFile(file.path().c_str(), FILE_MAP, view()->map.get()));
        view()->openViewOrDefault(file.path().c_str());
        ASSERT_EQ(file.path(), view()->filePath);
        editOpenMap();
    }
    void editOpenMap() {
        editortest::primeToolClock(*view());
        const int x = view()->viewWidth / 2, y = view()->viewHeight / 2;
        h.mouseMotion(x, y);
        h.buttonDown(SDL_BUTTON_LEFT, x, y);
        h.steps(2);
        h.buttonUp(SDL_BUTTON_LEFT, x, y);
        h.step();
        ASSERT_TRUE(view()->modified());
    }
    bool copyNow() {
        CapturedStdout quiet;  // the line saying where the copy went
        return writeRecoveryCopyNow(view());
    }
    // The editor gone as a kill leaves it: no save, no question, its copies in place.
    void dropEditor() {
        autosaveFinish();
        delete app().mapView;
        app().mapView = nullptr;
    }
    // "Verwerfen" asks before it deletes: the answer, "Ja" or "Nein".
    void answerDiscard(const char* answer) {
        UiWindow* question = window(DISCARD_QUESTION);
        ASSERT_NE(nullptr, question) << "\"Verwerfen\" did not ask";
        clickButton(question, answer);
        h.step();
    }
    // Start-up as init does it: the start menu, then the offer.
    UiWindow* start() {
        startMenu(Open);
        recoveryOffer(Open);
        h.step();
        return window(OFFER);
    }
};

TEST_F(RecoveryOfferTest, AfterAKilledEditorTheStartRestoresItsMapWithUnsavedChangesUntilItIsSaved) {
    ScratchMapFile file("kill");
    ASSERT_NO_FATAL_FAILURE(editMapFile(file));
    const std::string expected = state.path() + "/expected.swd";
    {
        // The editor in a child process autosaves its changes and is killed.
        ChildProcess child([&](int reports) {
            seam::advanceTicks(AUTOSAVE_INTERVAL_MS);
            h.step();
            autosaveFinish();
            const std::vector<uint8_t> bytes = encodeMap(*view()->map);
            if (!formats::writeFile(expected, bytes)) return 1;
            report(reports, 'a');
            for (;;) h.step();
        });
        ASSERT_EQ('a', child.awaitReport(30000));
        child.signal(SIGKILL);
        child.finish(5000);
    }
    dropEditor();
    const std::vector<uint8_t> inCopy = readBytes(expected);
    ASSERT_FALSE(inCopy.empty());

    UiWindow* offer = start();
    ASSERT_NE(nullptr, offer) << "no offer at start-up";
    EXPECT_NE(nullptr, text(offer, file.name().c_str())) << "the row does not name the map";
    EXPECT_NE(nullptr, button(offer, "Verwerfen"));
    {
        CapturedStdout quiet;
        clickButton(offer, "Wiederherstellen");
    }
    ASSERT_NE(nullptr, view()) << "no editor after \"Wiederherstellen\"";
    EXPECT_TRUE(view()->modified()) << "a restored map has unsaved changes";
    EXPECT_EQ(file.path(), view()->filePath) << "the save dialog would not propose the original file";
    EXPECT_TRUE(*view()->fileImage.bytes(*view()->map) == inCopy) << "the restored map is not the copy";
    EXPECT_EQ(nullptr, window(OFFER));
    EXPECT_EQ(0, menuCount()) << "the start menu is still there";
    EXPECT_EQ(1u, state.names().size()) << "restoring is no reason to lose the copy";

    // Saved through the save dialog, which proposes the original file: the copies go.
    saveDialog(Open);
    h.step();
    UiWindow* dialog = window("Speichern");
    ASSERT_NE(nullptr, dialog);
    EXPECT_STREQ(file.name().c_str(), dialog->textFields[0]->text());
    clickButton(dialog, "Speichern");
    h.step();
    EXPECT_FALSE(view()->modified());
    EXPECT_TRUE(state.names().empty());
}

// "Wiederherstellen" is two things in German: a row's button restores its copy, the help's line
// redoes; in English each has its own word.
TEST_F(RecoveryOfferTest, InEnglishARowsButtonRestoresWhereTheHelpRedoes) {
    ScratchMapFile file("english");
    ASSERT_NO_FATAL_FAILURE(editMapFile(file));
    ASSERT_TRUE(copyNow());
    dropEditor();
    startTranslation(Language::English);
    if (std::strcmp(_("Karte laden"), "Load map") != 0) GTEST_SKIP() << "English cannot be shown here";
    startMenu(Open);
    recoveryOffer(Open);
    h.step();
    UiWindow* offer = window("Recovery");
    ASSERT_NE(nullptr, offer);
    EXPECT_NE(nullptr, button(offer, "Restore"));
    EXPECT_EQ(nullptr, button(offer, "Redo"));
    EXPECT_STREQ("Redo", _("Wiederherstellen")) << "the help's line";
}

TEST_F(RecoveryOfferTest, VerwerfenDeletesTheCopiesOfThatMapOnly) {
    ScratchMapFile file("drop");
    ASSERT_NO_FATAL_FAILURE(editMapFile(file));
    ASSERT_TRUE(copyNow());
    editOpenMap();
    ASSERT_TRUE(copyNow());
    {
        CapturedStdout quiet;
        view()->openViewOrDefault(nullptr);  // a new map, never saved
    }
    editOpenMap();
    ASSERT_TRUE(copyNow());
    dropEditor();
    ASSERT_EQ(3u, state.names().size());

    UiWindow* offer = start();
    ASSERT_NE(nullptr, offer);
    ASSERT_NE(nullptr, text(offer, "Neue Karte"));
    ASSERT_NE(nullptr, text(offer, file.name().c_str()));
    // The newest first: the new map's row, then the file's.
    UiFont* newMap = text(offer, "Neue Karte");
    UiFont* fileRow = text(offer, file.name().c_str());
    EXPECT_LT(newMap->y, fileRow->y);
    UiButton* discardFile = nullptr;
    for (UiButton* b : offer->buttons)
        if (b && std::strcmp(b->text, "Verwerfen") == 0 && b->y > fileRow->y - 10 && b->y < fileRow->y + 10)
            discardFile = b;
    ASSERT_NE(nullptr, discardFile);
    click(offer->x + discardFile->x + 4, offer->y + discardFile->y + 4);
    answerDiscard("Ja");

    const std::vector<std::string> left = state.names();
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(0u, left[0].rfind("neue-karte.", 0)) << left[0];
    offer = window(OFFER);
    ASSERT_NE(nullptr, offer) << "the other map is no longer offered";
    EXPECT_EQ(nullptr, text(offer, file.name().c_str()));
    clickButton(offer, "Verwerfen");
    answerDiscard("Ja");
    EXPECT_TRUE(state.names().empty());
    EXPECT_EQ(nullptr, window(OFFER)) << "an empty offer stays open";
    EXPECT_NE(nullptr, activeMenu()) << "the start menu went too";
}

// "Verwerfen" asks once, naming the map; no, or closing the question, goes back to the offer
// with every copy kept, and only yes deletes them. A yes that comes after the offer was
// closed deletes nothing.
TEST_F(RecoveryOfferTest, VerwerfenAsksBeforeDeleting) {
    ScratchMapFile file("ask");
    ASSERT_NO_FATAL_FAILURE(editMapFile(file));
    ASSERT_TRUE(copyNow());
    dropEditor();
    const std::vector<std::string> copies = state.names();
    ASSERT_EQ(1u, copies.size());

    UiWindow* offer = start();
    ASSERT_NE(nullptr, offer);
    enum class Answer { No, CloseBox, YesAfterTheOfferClosed, Yes };
    for (Answer answer : {Answer::No, Answer::CloseBox, Answer::YesAfterTheOfferClosed, Answer::Yes}) {
        SCOPED_TRACE(int(answer));
        if (answer == Answer::Yes) {  // offered again, as at the next start
            recoveryOffer(Open);
            h.step();
            offer = window(OFFER);
        }
        ASSERT_NE(nullptr, offer);
        clickButton(offer, "Verwerfen");
        h.step();
        UiWindow* question = window(DISCARD_QUESTION);
        ASSERT_NE(nullptr, question);
        EXPECT_NE(nullptr, text(question, ("Die Kopien von\n" + file.name() + "\nwirklich l\xf6schen?").c_str()));
        EXPECT_EQ(copies, state.names()) << "deleted before the answer";
        EXPECT_EQ(offer, window(OFFER));
        switch (answer) {
        case Answer::No: answerDiscard("Nein"); break;
        case Answer::CloseBox:
            clickCloseBox(question);
            h.step();
            break;
        case Answer::YesAfterTheOfferClosed:
            recoveryOffer(Close);
            h.step();
            answerDiscard("Ja");
            break;
        case Answer::Yes: answerDiscard("Ja"); break;
        }
        EXPECT_EQ(nullptr, window(DISCARD_QUESTION));
        if (answer == Answer::Yes) {
            EXPECT_TRUE(state.names().empty());
            EXPECT_EQ(nullptr, window(OFFER)) << "an empty offer stays open";
            continue;
        }
        EXPECT_EQ(copies, state.names());
        if (answer != Answer::YesAfterTheOfferClosed) {
            EXPECT_EQ(offer, window(OFFER)) << "back to the offer";
        } else {
            EXPECT_EQ(nullptr, window(OFFER)) << "the answer brought the closed offer back";
        }
    }
}

TEST_F(RecoveryOfferTest, ADamagedCopyIsListedAsDamagedAndCanOnlyBeDiscarded) {
    ScratchMapFile file("dmg");
    ASSERT_NO_FATAL_FAILURE(editMapFile(file));
    ASSERT_TRUE(copyNow());
    dropEditor();
    ASSERT_EQ(1u, state.names().size());
    const std::string copy = state.file(state.names()[0]);
    const std::vector<uint8_t> whole = readBytes(copy);

    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>()> damage;
    } cases[] = {
        {"cut short", [&] { return std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2)); }},
        {"a byte of the map changed", [&] {
             std::vector<uint8_t> d = whole;
             d[MAP_HEADER_SIZE + 100] ^= 0x40;
             return d;
         }},
        {"its trailer's length wrong", [&] {
             std::vector<uint8_t> d = whole;
             d[d.size() - 16] ^= 0x7F;
             return d;
         }},
        {"empty", [] { return std::vector<uint8_t>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> damaged = c.damage();
        ASSERT_TRUE(formats::writeFile(copy, damaged));

        UiWindow* offer = start();
        ASSERT_NE(nullptr, offer);
        EXPECT_NE(nullptr, text(offer, "besch\xe4" "digt"));
        EXPECT_EQ(nullptr, button(offer, "Wiederherstellen")) << "a damaged copy offered for restoring";
        ASSERT_NE(nullptr, button(offer, "Verwerfen"));
        if (&c == &cases[std::size(cases) - 1]) {
            clickButton(offer, "Verwerfen");
            answerDiscard("Ja");
            EXPECT_TRUE(state.names().empty());
        } else {
            recoveryOffer(Close);
            h.step();
        }
        startMenu(1);  // leaves the start menu for the next case
        app().running = true;
        h.step();
    }
}

// Each row has its own answers: Return picks none of them, Escape decides later, as closing
// does, and the keys typed meanwhile reach no menu.
TEST_F(RecoveryOfferTest, EscapeLeavesTheCopiesForLaterAndReturnAnswersNothing) {
    ScratchMapFile file("later");
    ASSERT_NO_FATAL_FAILURE(editMapFile(file));
    ASSERT_TRUE(copyNow());
    dropEditor();
    UiWindow* offer = start();
    ASSERT_NE(nullptr, offer);
    for (SDLKey key : {SDLK_RETURN, SDLK_KP_ENTER, SDLK_SPACE}) {
        h.keyDown(key);
        h.keyUp(key);
    }
    h.step();
    EXPECT_EQ(offer, window(OFFER));
    EXPECT_EQ(nullptr, view()) << "nothing restored";
    h.keyDown(SDLK_ESCAPE);
    h.keyUp(SDLK_ESCAPE);
    h.step();
    EXPECT_EQ(nullptr, window(OFFER));
    EXPECT_EQ(1u, state.names().size()) << "the copy waits for the next start";
    EXPECT_NE(nullptr, activeMenu());
}

TEST_F(RecoveryOfferTest, NothingIsOfferedWithoutACopyNewerThanItsFile) {
    EXPECT_EQ(nullptr, start()) << "an offer without copies";
    startMenu(1);
    app().running = true;
    h.step();

    ScratchMapFile file("old");
    ASSERT_NO_FATAL_FAILURE(editMapFile(file));
    ASSERT_TRUE(copyNow());
    // Saved later without the editor knowing (another program, another editor): the file holds
    // the newer map.
    ASSERT_TRUE(writeMapFile(file.path().c_str(), FILE_MAP, view()->map.get()));
    // Access and modification time both go a minute ahead. Copy and file are written moments
    // apart, so without this their times could be too close to tell which is newer.
    const timeval later[2] = {{time(nullptr) + 60, 0}, {time(nullptr) + 60, 0}};
    ASSERT_EQ(0, utimes(file.path().c_str(), later));
    dropEditor();
    EXPECT_EQ(nullptr, start());
    EXPECT_EQ(1u, state.names().size()) << "a copy not offered is not deleted either";
}

// The program's own start-up (init) makes the offer.
TEST(RecoveryAtStartUp, TheStartOffersTheCopiesLeftBehind) {
    if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing";
    StateFolder state;
    {
        // This harness ends with the block, before the next one begins, while the state folder
        // outlives both and carries the copy across.
        AppHarness h;
        MapEditorView* view = h.openMap(32, 32);
        ASSERT_NE(nullptr, view);
        // Changes the map behind the tools' back, so the view has to be told of it in the next
        // line.
        view->map->at(5, 5).h = 30;
        view->unrecordedChange();
        CapturedStdout quiet;
        ASSERT_TRUE(writeRecoveryCopyNow(view));
    }
    AppHarness h;
    TemporaryWorkingDir restore;  // comes back to where it was after entering the game folder
    ASSERT_EQ(0, chdir(AppHarness::gameDataDir()));
    // Queued before the run, so the main loop finds the request and returns; with no map open
    // there is no question to hold it up.
    h.quit();
    CapturedStdout log;
    ASSERT_EQ(0, h.app().run());
    log.finish();
    // The windows are still registered after run has returned. Each match adds one, so a second
    // offer would show as 2.
    int offers = 0;
    for (UiWindow* w : h.app().windows) offers += w && w->title && std::strcmp(w->title, OFFER) == 0;
    EXPECT_EQ(1, offers);
    recoveryOffer(Close);
}

}  // namespace
