// SPDX-License-Identifier: GPL-3.0-or-later
// The editor main menu with the load and save dialogs, used as a user uses them: typed names,
// files written and read back, failures.
#include "ScreenFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "app/Recovery.h"
#include "data/GameFile.h"
#include "editor/Minimap.h"
#include "editor/Region.h"
#include "map/MapCatalog.h"
#include "map/MapFile.h"
#include "screens/EditorMenu.h"
#include "screens/LoadDialog.h"
#include "screens/SaveDialog.h"
#include "support/ReadOnlyFileSystem.h"
#include "support/RecoverySupport.h"
#include "ui/UiSelectBox.h"

using namespace screentest;

namespace {

// Compared whole with strcmp against the dialog's texts, so a change of wording in the save dialog
// has to be made here too, or the message count below drops to zero.
const char FAILURE_TEXT[] = "Speichern fehlgeschlagen";

class DialogsTest : public ScreenTest {
protected:
    void TearDown() override { setWriteLimitForTest(-1); }

    // Returns null if the menu or the dialog is not there. The check is an EXPECT with an early
    // return because ASSERT macros only work in functions that return void.
    UiWindow* openFromMainMenu(const char* entry, const char* title) {
        clickBarIcon(BarMainMenu);
        UiWindow* menu = window("Hauptmenu");
        EXPECT_NE(nullptr, menu);
        if (!menu) return nullptr;
        clickButton(menu, entry);
        return window(title);
    }
    // In the save dialog, field 0 holds the path, 1 the map's name and 2 its author. A null window
    // gives a null field, so a caller can check once.
    static UiTextField* field(UiWindow* w, int k) { return w ? w->textFields[k] : nullptr; }

    // Replaces what a field shows, as a user does: backspace over it, then type.
    void retype(UiWindow* w, int k, const std::string& typed) {
        UiTextField* f = field(w, k);
        ASSERT_NE(nullptr, f);
        clickToTheEnd(w, f);
        backspaces(int(std::strlen(f->text())));
        typeInto(w, f, typed);
    }

    // Saves the open map under `name` through the main menu's save dialog.
    UiWindow* saveAs(const std::string& name, const std::string& mapName = "", const std::string& author = "") {
        UiWindow* dialog = openFromMainMenu("Karte speichern", "Speichern");
        EXPECT_NE(nullptr, dialog);
        if (!dialog) return nullptr;
        // The path field already shows "WORLDS/" and typing adds to it, so this must not clear the
        // field first as retype does.
        typeInto(dialog, field(dialog, 0), name);
        // An empty argument leaves the field as the dialog filled it from the map; it does not
        // blank it.
        if (!mapName.empty()) retype(dialog, 1, mapName);
        if (!author.empty()) retype(dialog, 2, author);
        clickButton(dialog, "Speichern");
        // A save that succeeds closes the dialog, so callers may use this pointer only where they
        // expect the save to fail.
        return dialog;
    }

    // A failed ASSERT in here leaves only this helper and not the calling test, which goes on with
    // the map it had.
    void loadFrom(const std::string& name) {
        UiWindow* dialog = openFromMainMenu("Karte laden", "Laden");
        ASSERT_NE(nullptr, dialog);
        typeInto(dialog, field(dialog, 0), name);
        CapturedStdout quiet;  // the landscape graphics' log
        clickButton(dialog, "Laden");
    }

    // The line of a dialog's map list that reads `text`, -1 when there is none.
    static int32_t lineOf(const UiSelectBox* box, const std::string& text) {
        for (int32_t k = 0; box && k < box->lineCount; ++k)
            if (box->options[k] && box->options[k]->text && text == box->options[k]->text) return k;
        return -1;
    }
    // A click on line `k` of the dialog's list, scrolled into view first as the user would.
    void clickLine(UiWindow* dialog, UiSelectBox* box, int32_t k) {
        box->scrollToLine(k);
        click(dialog->x + box->x + 30, dialog->y + box->y + 10 + k * fontLineHeight(9) - box->scrollOffset + 3);
    }
    static std::string fieldText(UiWindow* w) { return w && w->textFields[0] ? w->textFields[0]->text() : ""; }
    static bool showsText(UiWindow* w, const std::string& text) {
        for (UiFont* t : w->texts)
            if (t && t->text && text == t->text) return true;
        return false;
    }

    // Saves the open map under the name `typed` set into the save dialog's field, and expects
    // the file `onDisk` to be the map's file then; it is removed afterwards.
    void expectSavedAs(const std::string& typed, const std::string& onDisk) {
        UiWindow* dialog = openFromMainMenu("Karte speichern", "Speichern");
        ASSERT_NE(nullptr, dialog);
        dialog->textFields[0]->setText(typed.c_str());
        clickButton(dialog, "Speichern");
        h.step();
        EXPECT_EQ(nullptr, window("Speichern"));
        EXPECT_TRUE(fileExists(onDisk));
        EXPECT_EQ(onDisk, view()->filePath);
        std::remove(onDisk.c_str());
    }

    // Puts a fresh map in the view, so that whatever a later load shows must come from the file
    // and cannot be left over from the map that was saved.
    void replaceMap(int width, int height, int type) {
        CapturedStdout quiet;
        ASSERT_TRUE(view()->openView(nullptr, width, height, type, 8, 0, 8));
    }
};

TEST_F(DialogsTest, SavedFileIsWhatTheWriterWritesAndLoadsBack) {
    enterEditor();
    ScratchMapFile saved("Save");
    view()->map->at(7, 9).h = 23;
    view()->map->at(7, 9).objectType = 0x31;

    UiWindow* dialog = openFromMainMenu("Karte speichern", "Speichern");
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(1024 / 2 - dialog->width / 2, dialog->x) << "centred";
    EXPECT_EQ(768 / 2 - 100, dialog->y);
    EXPECT_STREQ("", field(dialog, 0)->text()) << "a new map has no file to propose";
    EXPECT_NE(nullptr, window("Hauptmenu")) << "the main menu stays open under the dialog";
    typeInto(dialog, field(dialog, 0), saved.name());
    EXPECT_EQ(saved.name(), field(dialog, 0)->text()) << "capitals typed with Shift, the rest lower case";
    retype(dialog, 1, "Insel Nord");
    retype(dialog, 2, "Karla");
    clickButton(dialog, "Speichern");
    h.step();
    EXPECT_EQ(nullptr, window("Speichern")) << "a successful save closes the dialog";
    EXPECT_EQ(nullptr, window("Bitte warten"));
    EXPECT_STREQ("Insel Nord", view()->map->name);
    EXPECT_STREQ("Karla", view()->map->author);

    const std::string reference = saved.path() + ".reference";
    ASSERT_TRUE(writeMapFile(reference.c_str(), FILE_MAP, view()->map.get()));
    const std::vector<uint8_t> expected = fileBytes(reference);
    std::remove(reference.c_str());
    const std::vector<uint8_t> written = fileBytes(saved.path());
    ASSERT_EQ(expected.size(), written.size());
    for (size_t k = 0; k < expected.size(); ++k)
        ASSERT_EQ(expected[k], written[k]) << "byte " << k;

    // Another map, then the saved one back through the load dialog.
    replaceMap(64, 48, 2);
    loadFrom(saved.name());
    h.step();
    EXPECT_EQ(nullptr, window("Laden"));
    ASSERT_TRUE(view()->map);
    EXPECT_EQ(32, view()->map->width);
    EXPECT_EQ(0, view()->map->type);
    EXPECT_STREQ("Insel Nord", view()->map->name);
    EXPECT_EQ(23, view()->map->at(7, 9).h);
    EXPECT_EQ(0x31, view()->map->at(7, 9).objectType);
}

// A name mistyped or a file that is no map costs nothing, even once the unsaved-changes
// question was answered yes: the open map stays with its changes and their recovery copy, the
// log says why in one line, and the dialog stays open saying the map could not be read. A
// map that reads replaces it and closes the tool windows.
TEST_F(DialogsTest, LoadingAFileThatCannotBeReadKeepsTheOpenMapAndTheDialog) {
    StateFolder state;
    enterEditor();
    replaceMap(64, 48, 1);
    view()->map->at(3, 3).h = 30;
    view()->unrecordedChange();
    {
        CapturedStdout quiet;
        ASSERT_TRUE(writeRecoveryCopyNow(view()));
    }
    const std::vector<std::string> copies = state.names();
    ASSERT_EQ(1u, copies.size());
    const MapData* open = view()->map.get();
    const uint64_t mapState = view()->mapState;

    ScratchMapFile damaged("Kaputt");
    ScratchMapFile folder("Ordner");
    ScratchMapFile unreadable("Geheim");
    ScratchMapFile sound("Gut");
    {
        std::vector<uint8_t> bytes = encodeMap(*view()->map);
        bytes.resize(bytes.size() / 2);  // cut off in its blocks
        std::FILE* f = std::fopen(damaged.path().c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    ASSERT_EQ(0, mkdir(folder.path().c_str(), 0700));
    ASSERT_TRUE(writeMapFile(unreadable.path().c_str(), FILE_MAP, view()->map.get()));
    ASSERT_EQ(0, chmod(unreadable.path().c_str(), 0));
    const struct {
        const char* what;
        std::string path;
        const char* reason;
        const char* shown;
    } cases[] = {
        {"a name mistyped", "WORLDS/nirgends.swd", "no such file", "Datei nicht gefunden"},
        {"a damaged file", damaged.path(), "not a map file, or damaged", "Keine Karte oder besch\xe4" "digt"},
        {"a folder", folder.path(), "not a regular file", "Keine gew\xf6hnliche Datei"},
        {"a file the user may not read", unreadable.path(), "no permission to read the file", "Keine Leseberechtigung"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.path == unreadable.path() && access(c.path.c_str(), R_OK) == 0) continue;  // root reads it
        UiWindow* dialog = openFromMainMenu("Karte laden", "Laden");
        ASSERT_NE(nullptr, dialog);
        retype(dialog, 0, c.path);
        clickButton(dialog, "Laden");
        UiWindow* question = window("Ungespeicherte \xc4nderungen");
        ASSERT_NE(nullptr, question) << "the changes are asked about first";
        CapturedStdout log;
        clickButton(question, "Ja");
        h.step();
        const std::string logged = log.finish();

        EXPECT_EQ("\nLoading map file: " + c.path + "...failure: " + c.reason, logged);
        EXPECT_EQ(c.reason, view()->openFailure);
        EXPECT_EQ(open, view()->map.get()) << "the open map stays";
        EXPECT_EQ(64, view()->map->width);
        EXPECT_EQ(30, view()->map->at(3, 3).h);
        EXPECT_EQ(mapState, view()->mapState) << "with its unsaved changes";
        EXPECT_TRUE(view()->viewOpen);
        autosaveFinish();
        EXPECT_EQ(copies, state.names()) << "the copy of the changes that were kept went";
        ASSERT_EQ(dialog, window("Laden")) << "the dialog stays open";
        EXPECT_NE(nullptr, text(dialog, "Karte nicht lesbar"));
        EXPECT_NE(nullptr, text(dialog, c.shown)) << "and why";
        EXPECT_EQ(nullptr, window("Bitte warten"));
        clickButton(dialog, "Abbrechen");
        h.step();
    }
    chmod(unreadable.path().c_str(), 0644);
    rmdir(folder.path().c_str());

    // A map that reads replaces the open one, closes the tool windows, and the copies of the
    // changes thrown away go.
    ASSERT_TRUE(writeMapFile(sound.path().c_str(), FILE_MAP, view()->map.get()));
    editorMenu(Close);  // the tool windows would open over it
    h.step();
    clickBarIcon(BarTerrain);
    clickBarIcon(BarOverview);
    ASSERT_NE(nullptr, window("Terrain"));
    UiWindow* dialog = openFromMainMenu("Karte laden", "Laden");
    ASSERT_NE(nullptr, dialog);
    retype(dialog, 0, sound.path());
    clickButton(dialog, "Laden");
    {
        CapturedStdout quiet;
        clickButton(window("Ungespeicherte \xc4nderungen"), "Ja");
    }
    h.step();
    EXPECT_EQ(nullptr, window("Laden"));
    EXPECT_EQ(nullptr, window("Terrain"));
    EXPECT_EQ(nullptr, window("\xdc" "bersicht"));
    EXPECT_EQ(nullptr, window("Bitte warten"));
    EXPECT_EQ(0, app().callbackCount) << "the minimap still ticks";
    EXPECT_EQ(sound.path(), view()->filePath);
    EXPECT_FALSE(view()->modified());
    autosaveFinish();
    EXPECT_TRUE(state.names().empty()) << "the copy of the changes thrown away stayed";
}

// A save that fails, or a name that would leave the map folder or not fit the file system,
// keeps the dialog with a message that says why, in lines that end before the buttons; only a
// failed write logs. Nothing on disk changes.
TEST_F(DialogsTest, FailedOrRefusedSaveKeepsTheDialogOpenAndSaysSo) {
    enterEditor();
    ScratchMapFile existing("Full");
    ASSERT_TRUE(writeMapFile(existing.path().c_str(), FILE_MAP, view()->map.get()));
    const std::vector<uint8_t> before = fileBytes(existing.path());
    view()->map->at(3, 3).h = 30;

    const char* const SLASH = "Name nicht erlaubt:\nkein / im Namen";
    const char* const DOTS = "Name nicht erlaubt:\nkein .. im Namen";
    const char* const LEADING_DOT = "Name nicht erlaubt:\nkein . vorn";
    const char* const EMPTY = "Dateiname fehlt";
    const char* const TOO_LONG = "Name zu lang:\n\xe4, \xdf, \xe9 usw. z\xe4hlen doppelt";
    const char* const MESSAGES[] = {SLASH, DOTS, LEADING_DOT, EMPTY, TOO_LONG, FAILURE_TEXT};
    struct Case {
        const char* what;
        std::string name;
        long writeLimit;
        const char* message;
        bool typed;  // else set into the field: the test types no umlauts
    };
    const Case cases[] = {
        {"a name with a folder", "fehlt/k.swd", -1, SLASH, true},
        {"out of the folder", "../k.swd", -1, SLASH, true},
        {"dots inside", "a..b", -1, DOTS, true},
        {"a hidden file", ".k", -1, LEADING_DOT, true},
        {"no name", "", -1, EMPTY, true},
        {"umlauts past the file system's 255 bytes", std::string(126, '\xfc'), -1, TOO_LONG, false},
        {"a full disk over an existing file", existing.name(), 100, FAILURE_TEXT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setWriteLimitForTest(c.writeLimit);
        const MapData* mapBefore = view()->map.get();
        CapturedStdout log;
        UiWindow* dialog = saveAs(c.typed ? c.name : "", "Versuch");
        if (!c.typed) dialog->textFields[0]->setText(c.name.c_str());
        clickButton(dialog, "Speichern");  // a second try shows the message once
        if (UiWindow* question = window("\xdc" "berschreiben?")) clickButton(question, "Ja");
        const std::string logged = log.finish();
        setWriteLimitForTest(-1);
        h.step();

        ASSERT_EQ(dialog, window("Speichern")) << "the dialog stays open";
        int messages = 0;
        for (UiFont* t : dialog->texts) {
            if (!t || !t->text || std::none_of(std::begin(MESSAGES), std::end(MESSAGES), [t](const char* m) {
                    return std::strcmp(t->text, m) == 0;
                }))
                continue;
            ++messages;
            EXPECT_STREQ(c.message, t->text);
            EXPECT_EQ(9, t->fontSize);
            EXPECT_EQ(2, t->colour);
            const UiTextField* author = dialog->textFields[2];
            EXPECT_GE(t->y, author->y + author->height) << "the message stands under the fields";
            EXPECT_LT(t->x + t->width, button(dialog, "Speichern")->x) << "the message ends before the buttons";
        }
        EXPECT_EQ(1, messages);
        const std::string line = "\nSaving map file: WORLDS/" + c.name + "...failure";
        EXPECT_EQ(c.message == FAILURE_TEXT, logged.find(line) != std::string::npos) << "log was: " << logged;
        EXPECT_EQ(nullptr, window("Bitte warten"));
        EXPECT_EQ(mapBefore, view()->map.get()) << "the map in memory stays";
        EXPECT_EQ(30, view()->map->at(3, 3).h);
        EXPECT_EQ(before, fileBytes(existing.path())) << "the existing file is untouched";
        EXPECT_FALSE(fileExists("k.swd") || fileExists("WORLDS/.k") || fileExists("WORLDS/a..b"));
        EXPECT_EQ(c.name, fieldText(dialog)) << "the name is still there to be corrected";

        clickButton(dialog, "Abbrechen");
        h.step();
        EXPECT_EQ(nullptr, window("Speichern"));
    }

    // The same dialog saves once the disk has room again.
    saveAs(existing.name());
    if (UiWindow* question = window("\xdc" "berschreiben?")) clickButton(question, "Ja");
    h.step();
    EXPECT_EQ(nullptr, window("Speichern"));
    EXPECT_NE(before, fileBytes(existing.path()));
}

// A target the writer refuses is named in the failure message, which follows the latest
// attempt.
TEST_F(DialogsTest, RefusedSaveSaysWhy) {
    enterEditor();
    ScratchMapFile readOnly("Fest");
    ScratchMapFile folder("Ordner");
    ASSERT_TRUE(writeMapFile(readOnly.path().c_str(), FILE_MAP, view()->map.get()));
    ASSERT_EQ(0, chmod(readOnly.path().c_str(), 0444));
    ASSERT_EQ(0, mkdir(folder.path().c_str(), 0700));
    const std::vector<uint8_t> before = fileBytes(readOnly.path());
    view()->map->at(3, 3).h = 30;

    struct Case {
        const char* what;
        const ScratchMapFile& target;
        const char* message;
        const char* logged;
    };
    const Case cases[] = {
        {"a read-only file", readOnly, "Speichern fehlgeschlagen:\nDatei schreibgesch\xfctzt",
         "...failure: no permission to write the file"},
        {"a folder", folder, "Speichern fehlgeschlagen:\nZiel ist keine Datei", "...failure: not a regular file"},
    };
    UiWindow* dialog = openFromMainMenu("Karte speichern", "Speichern");
    ASSERT_NE(nullptr, dialog);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        retype(dialog, 0, c.target.name());
        CapturedStdout log;
        clickButton(dialog, "Speichern");
        UiWindow* question = window("\xdc" "berschreiben?");
        ASSERT_NE(nullptr, question) << "both are there already";
        clickButton(question, "Ja");
        h.step();
        const std::string logged = log.finish();
        ASSERT_EQ(dialog, window("Speichern")) << "the dialog stays open";
        int messages = 0;
        for (UiFont* t : dialog->texts)
            if (t && t->text && std::strncmp(t->text, FAILURE_TEXT, std::strlen(FAILURE_TEXT)) == 0) ++messages;
        EXPECT_EQ(1, messages);
        EXPECT_NE(nullptr, text(dialog, c.message));
        EXPECT_NE(std::string::npos, logged.find("\nSaving map file: " + c.target.path() + c.logged)) << logged;
    }
    EXPECT_EQ(before, fileBytes(readOnly.path()));
    struct stat st;
    EXPECT_TRUE(stat(folder.path().c_str(), &st) == 0 && S_ISDIR(st.st_mode)) << "the folder stays";
    chmod(readOnly.path().c_str(), 0644);
    rmdir(folder.path().c_str());
}

// A file system mounted read-only (which a test cannot mount: the writer's question to the
// system answers as one would) is named as such, in the dialog and in the log, not as a
// permission the user could change.
TEST_F(DialogsTest, ReadOnlyFileSystemIsNamedAsSuch) {
    enterEditor();
    ScratchMapFile target("Nurlesen");
    setFileSystemCallsForTest(readonlyfs::accessRefused());
    CapturedStdout log;
    UiWindow* dialog = saveAs(target.name());
    h.step();
    const std::string logged = log.finish();
    setFileSystemCallsForTest(nullptr);
    ASSERT_EQ(dialog, window("Speichern")) << "the dialog stays open";
    EXPECT_NE(nullptr, text(dialog, "Speichern fehlgeschlagen:\nDateisystem schreibgesch\xfctzt"));
    const std::string line = "\nSaving map file: " + target.path() + "...failure: read-only file system";
    EXPECT_NE(std::string::npos, logged.find(line)) << logged;
    EXPECT_FALSE(fileExists(target.path()));
}

// A map that memory cannot hold costs nothing: the open map stays as it was, the log says
// why in one line, and the dialog stays open saying the map could not be read.
TEST_F(DialogsTest, LoadRunningOutOfMemoryKeepsTheOpenMap) {
    enterEditor();
    ScratchMapFile saved("Gross");
    ASSERT_TRUE(writeMapFile(saved.path().c_str(), FILE_MAP, view()->map.get()));
    replaceMap(64, 48, 2);
    const MapData* open = view()->map.get();
    const uint64_t state = view()->mapState;

    struct Case {
        const char* what;
        int failing;  // the allocation of the load that fails
    };
    for (const Case& c : {Case{"the file's bytes", 1}, Case{"the vertices", 2}}) {
        SCOPED_TRACE(c.what);
        UiWindow* dialog = openFromMainMenu("Karte laden", "Laden");
        ASSERT_NE(nullptr, dialog);
        typeInto(dialog, field(dialog, 0), saved.name());
        failLoadAllocationForTest(c.failing);
        CapturedStdout log;
        clickButton(dialog, "Laden");
        h.step();
        const std::string logged = log.finish();
        failLoadAllocationForTest(0);

        EXPECT_EQ(open, view()->map.get()) << "the open map stays";
        EXPECT_EQ(64, view()->map->width);
        EXPECT_EQ(2, view()->map->type);
        EXPECT_EQ(state, view()->mapState);
        EXPECT_TRUE(view()->viewOpen);
        const std::string line = "\nLoading map file: " + saved.path() + "...failure: out of memory";
        EXPECT_EQ(0u, logged.find(line)) << logged;
        EXPECT_EQ(std::string::npos, logged.find('\n', 1)) << "one line: " << logged;
        ASSERT_EQ(dialog, window("Laden")) << "the dialog stays open";
        EXPECT_NE(nullptr, text(dialog, "Karte nicht lesbar"));
        EXPECT_NE(nullptr, text(dialog, "Zu wenig Speicher")) << "and why";
        EXPECT_EQ(nullptr, window("Bitte warten"));
        clickButton(dialog, "Abbrechen");
        h.step();
    }

    // With memory the same file loads.
    loadFrom(saved.name());
    h.step();
    EXPECT_EQ(nullptr, window("Laden"));
    EXPECT_EQ(32, view()->map->width);
    EXPECT_EQ(saved.path(), view()->filePath);
}

TEST_F(DialogsTest, FieldsHoldTheirLimits) {
    enterEditor();
    // A name read from a file may fill all 20 bytes without a terminator.
    std::memcpy(view()->map->name, "ABCDEFGHIJKLMNOPQRST", 20);
    std::strcpy(view()->map->author, "Autor");
    UiWindow* dialog = openFromMainMenu("Karte speichern", "Speichern");
    ASSERT_NE(nullptr, dialog);
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRS", field(dialog, 1)->text()) << "shown cut to 19";
    EXPECT_STREQ("Autor", field(dialog, 2)->text());

    typeInto(dialog, field(dialog, 2), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(19u, std::strlen(field(dialog, 2)->text()));
    // The file name scrolls in its 21 columns up to 200 characters.
    const std::string longName(205, 'w');
    for (size_t k = 0; k < longName.size(); k += 25) typeInto(dialog, field(dialog, 0), longName.substr(k, 25));
    EXPECT_EQ(longName.substr(0, 200), field(dialog, 0)->text());
    EXPECT_GT(field(dialog, 0)->firstShown, 0u) << "the end of the name is shown";

    for (int k = 0; k < 200; k += 25) backspaces(25);
    ScratchMapFile saved("Cut");
    typeInto(dialog, field(dialog, 0), saved.name());
    clickButton(dialog, "Speichern");
    h.step();
    EXPECT_EQ(nullptr, window("Speichern"));
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRS", view()->map->name);
    EXPECT_STREQ("Autorabcdefghijklmn", view()->map->author);
    const std::vector<uint8_t> bytes = fileBytes(saved.path());
    ASSERT_GT(bytes.size(), size_t(40));
    // The name's 20 bytes follow the ten-byte file tag.
    EXPECT_EQ(std::string("ABCDEFGHIJKLMNOPQRS") + '\0', std::string(bytes.begin() + 10, bytes.begin() + 30));
}

// The file name's 200 characters are characters: with 40 umlauts the name takes 240 bytes of
// UTF-8 on disk, 244 with ".swd", and is saved.
TEST_F(DialogsTest, FileNameOfTwoHundredCharactersWithUmlautsIsSaved) {
    enterEditor();
    std::string typed, onDisk;
    for (int k = 0; k < 40; ++k) {
        typed += "\xfc";
        onDisk += "\xc3\xbc";
    }
    const std::string tail = std::to_string(100000 + getpid() % 10000) + std::string(154, 'k');
    typed += tail;
    onDisk = "WORLDS/" + onDisk + tail + ".swd";
    UiWindow* dialog = openFromMainMenu("Karte speichern", "Speichern");
    ASSERT_NE(nullptr, dialog);
    dialog->textFields[0]->setText((typed + "kk").c_str());
    EXPECT_EQ(typed, fieldText(dialog)) << "cut at 200 characters";
    clickButton(dialog, "Abbrechen");
    h.step();
    expectSavedAs(typed, onDisk);
}

// Typed on a German layout, the map's name and author reach the file as the Latin-1 bytes
// the format holds, and come back from it.
TEST_F(DialogsTest, NamesTypedWithUmlautsAreSavedAsLatin1) {
    enterEditor();
    ScratchMapFile saved("Umlaut");
    UiWindow* dialog = openFromMainMenu("Karte speichern", "Speichern");
    ASSERT_NE(nullptr, dialog);
    typeInto(dialog, field(dialog, 0), saved.name());
    // The literals are broken after \xDF and \xC4 because the next letters, e and c, are hex
    // digits and would join the escape. The l and h in the author are not, so no break is needed
    // there.
    const std::string name = "Gro\xDF" "e \xC4" "cker", author = "M\xFCller & S\xF6hne";
    for (int k : {1, 2}) {
        UiTextField* f = field(dialog, k);
        click(dialog->x + f->x + f->width / 2, dialog->y + f->y + f->height / 2);
        backspaces(int(std::strlen(f->text())));
        for (char c : k == 1 ? name : author) {
            // A plain char may be signed, and then the umlauts would be negative and fail the
            // range tests for capitals.
            const uint8_t byte = uint8_t(c);
            // Letters on their keys, the rest on keys of their own; Shift for capitals.
            const bool capital = (byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE);
            // In Latin-1 a capital lies 0x20 below its small letter: G is 0x47 and its key 0x67,
            // 0xC4 goes to 0xE4. The sharp s, 0xDF, lies just past the range and is sent unshifted
            // as it is.
            const SDLKey sym = SDLKey(capital ? byte + 0x20 : byte);
            h.keyDown(sym, capital ? KMOD_LSHIFT : KMOD_NONE, byte);
            h.keyUp(sym);
        }
        h.step();
        EXPECT_EQ(k == 1 ? name : author, f->text());
    }
    clickButton(dialog, "Speichern");
    h.step();
    ASSERT_EQ(nullptr, window("Speichern"));
    const std::vector<uint8_t> bytes = fileBytes(saved.path());
    // The furthest read below ends at 51: the author starts at 36 and has 14 characters and a
    // zero.
    ASSERT_GT(bytes.size(), size_t(56));
    // The name follows the ten-byte file tag, the author the size, landscape and player count.
    EXPECT_EQ(name + '\0', std::string(bytes.begin() + 10, bytes.begin() + 11 + name.size()));
    // Ten bytes of tag, twenty of name and six for the fields between them put the author at 36.
    EXPECT_EQ(author + '\0', std::string(bytes.begin() + 36, bytes.begin() + 37 + author.size()));

    // Without a new map the typed names would still be in memory, and the check after the load
    // would prove nothing about the file.
    replaceMap(32, 32, 0);
    loadFrom(saved.name());
    // The save dialog fills its fields from the map, so opening it again shows the loaded names as
    // the user would see them.
    dialog = openFromMainMenu("Karte speichern", "Speichern");
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(name, field(dialog, 1)->text());
    EXPECT_EQ(author, field(dialog, 2)->text());
}

// The callbacks are called directly and not through the menu, so each window stands alone and the
// count at the end can be zero.
TEST_F(DialogsTest, RightClickCancelsEachOfThem) {
    enterEditor();
    struct Case {
        UiCallback open;
        const char* title;
    };
    const Case cases[] = {{loadDialog, "Laden"}, {saveDialog, "Speichern"}, {editorMenu, "Hauptmenu"}};
    for (const Case& c : cases) {
        c.open(Open);
        c.open(Open);
        EXPECT_EQ(1, windowsTitled(c.title)) << "Open twice shows it once";
        UiWindow* w = window(c.title);
        ASSERT_NE(nullptr, w) << c.title;
        rightClick(w->x + w->width / 2, w->y + w->height - 6);
        h.step();
        EXPECT_EQ(nullptr, window(c.title)) << c.title;
    }
    EXPECT_EQ(0, app().windowCount);
    ASSERT_TRUE(view()->map) << "cancelling changed nothing";
    EXPECT_EQ(32, view()->map->width);
}

// The load dialog lists the folder's maps; a click shows the map's preview and names its file,
// a double click or "Laden" opens it. A damaged file is listed greyed and cannot be chosen.
TEST_F(DialogsTest, LoadDialogOpensAMapChosenFromItsList) {
    enterEditor();
    ScratchMapFile damaged("Broken");
    {
        std::FILE* f = std::fopen(damaged.path().c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fputs("WORLD_V1.0 but nothing more", f);
        std::fclose(f);
    }
    UiWindow* dialog = openFromMainMenu("Karte laden", "Laden");
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(1024 / 2 - dialog->width / 2, dialog->x) << "centred";
    EXPECT_EQ("WORLDS/", fieldText(dialog)) << "a new map chooses no line";
    UiSelectBox* list = dialog->selectBoxes[0];
    ASSERT_NE(nullptr, list);
    const int32_t insel = lineOf(list, "Gr\xfcne Insel (insel.swd)");
    const int32_t canyon = lineOf(list, "Der Canyon (canyon.swd)");
    const int32_t broken = lineOf(list, damaged.name() + "  (besch\xe4" "digt)");
    ASSERT_GE(insel, 0);
    ASSERT_GE(canyon, 0);
    ASSERT_GE(broken, 0);
    EXPECT_LT(canyon, insel) << "sorted by the maps' names";
    EXPECT_EQ(nullptr, list->options[broken]->callback) << "a damaged file cannot be chosen";
    EXPECT_EQ(nullptr, dialog->ownPicture) << "no preview before a choice";

    clickLine(dialog, list, broken);
    EXPECT_EQ("WORLDS/", fieldText(dialog));
    clickLine(dialog, list, canyon);
    EXPECT_EQ("WORLDS/canyon.swd", fieldText(dialog));
    ASSERT_NE(nullptr, dialog->ownPicture);
    EXPECT_EQ(72, dialog->ownPicture->w);
    const MapCatalogEntry canyonHeader = readMapCatalogEntry("WORLDS", "canyon.swd");
    EXPECT_TRUE(showsText(dialog, "72 x 60, \xd6" "dland"));
    EXPECT_TRUE(showsText(dialog, "Author: " + canyonHeader.author));
    EXPECT_TRUE(showsText(dialog, "Spieler: " + std::to_string(canyonHeader.playerCount)));

    // A double click on another line opens that map at once.
    clickLine(dialog, list, insel);
    {
        CapturedStdout quiet;
        clickLine(dialog, list, insel);
    }
    h.step();
    EXPECT_EQ(nullptr, window("Laden"));
    ASSERT_TRUE(view()->map);
    EXPECT_EQ(64, view()->map->width);
    EXPECT_EQ("WORLDS/insel.swd", view()->filePath);

    // Opened again, the dialog chooses the open map's line; "Laden" opens what the field names.
    dialog = openFromMainMenu("Karte laden", "Laden");
    ASSERT_NE(nullptr, dialog);
    list = dialog->selectBoxes[0];
    EXPECT_EQ("WORLDS/insel.swd", fieldText(dialog));
    EXPECT_EQ(lineOf(list, "Gr\xfcne Insel (insel.swd)"), list->selectedLine);
    clickLine(dialog, list, lineOf(list, "Der Canyon (canyon.swd)"));
    {
        CapturedStdout quiet;
        clickButton(dialog, "Laden");
    }
    h.step();
    EXPECT_EQ(72, view()->map->width);
}

// Each line names the map and its file, so two maps of one name are told apart; a line too
// long for the list ends in "..." before the scroll bar; control bytes in a header show as
// '?'; a map too large to open is greyed like a damaged one. Keys move the choice once the
// list has been clicked.
TEST_F(DialogsTest, LoadDialogListTellsTheMapsApart) {
    enterEditor();
    const std::string title = "Zwilling " + std::to_string(getpid() % 10000);
    ScratchMapFile first("Zwilling"), second("Zwilling-zwei");
    // 245 bytes: as long as a name the writer can save, longer than the field held before.
    const std::string longStem = "Lang-" + std::string(232, 'x');
    ScratchMapFile longName(longStem.c_str());
    ScratchMapFile control("Steuerzeichen"), huge("Riesig");
    std::strcpy(view()->map->name, title.c_str());
    for (const ScratchMapFile* f : {&first, &second, &longName})
        ASSERT_TRUE(writeMapFile(f->path().c_str(), FILE_MAP, view()->map.get()));
    std::strcpy(view()->map->name, "Zwei\nZeilen");
    std::strcpy(view()->map->author, "A\x85" "B");
    ASSERT_TRUE(writeMapFile(control.path().c_str(), FILE_MAP, view()->map.get()));
    // 4300 x 4300 vertices, sparse: whole on disk, but more than a load may take.
    std::vector<uint8_t> header = fileBytes(first.path());
    header.resize(MAP_HEADER_SIZE);
    header[2348] = header[2350] = 4300 & 0xFF;
    header[2349] = header[2351] = 4300 >> 8;
    {
        std::FILE* f = std::fopen(huge.path().c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(header.data(), 1, header.size(), f);
        std::fclose(f);
        ASSERT_EQ(0, truncate(huge.path().c_str(), off_t(mapFileSize(4300, 4300))));
    }

    UiWindow* dialog = openFromMainMenu("Karte laden", "Laden");
    ASSERT_NE(nullptr, dialog);
    UiSelectBox* list = dialog->selectBoxes[0];
    const int32_t one = lineOf(list, title + " (" + first.name() + ")");
    const int32_t two = lineOf(list, title + " (" + second.name() + ")");
    const int32_t big = lineOf(list, huge.name() + "  (zu gro\xdf)");
    const int32_t ctrl = lineOf(list, "Zwei?Zeilen (" + control.name() + ")");
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);
    ASSERT_GE(big, 0);
    ASSERT_GE(ctrl, 0);
    int32_t cut = -1;
    for (int32_t k = 0; k < list->lineCount; ++k) {
        const std::string line = list->options[k]->text;
        if (line.compare(0, title.size() + 7, title + " (Lang-") == 0) cut = k;
    }
    ASSERT_GE(cut, 0);
    const std::string cutLine = list->options[cut]->text;
    EXPECT_EQ("...", cutLine.substr(cutLine.size() - 3));
    list->scrollToLine(cut);
    ASSERT_TRUE(dialog->render());
    EXPECT_LE(list->options[cut]->x + list->options[cut]->width, list->width - 21 - 2) << "ends before the bar";

    // The greyed map cannot be chosen; the chosen line's own file opens, the long one too.
    EXPECT_EQ(nullptr, list->options[big]->callback);
    EXPECT_EQ(6, list->options[big]->colour);
    clickLine(dialog, list, big);
    EXPECT_EQ("WORLDS/", fieldText(dialog));
    clickLine(dialog, list, ctrl);
    EXPECT_EQ("WORLDS/" + control.name(), fieldText(dialog));
    EXPECT_TRUE(showsText(dialog, "Author: A?B"));
    clickLine(dialog, list, cut);
    EXPECT_EQ(longName.path(), fieldText(dialog)) << "the whole name, not the cut line";

    // The clicked list takes the arrows: from one twin to the other, sorted by file name.
    ASSERT_EQ(two + 1, one) << "\"-\" sorts before \"1\"";
    clickLine(dialog, list, two);
    EXPECT_TRUE(list->keyFocus);
    h.keyDown(SDLK_DOWN);
    h.keyUp(SDLK_DOWN);
    h.step();
    EXPECT_EQ(one, list->selectedLine);
    EXPECT_EQ(first.path(), fieldText(dialog));
    clickButton(dialog, "Abbrechen");
    h.step();
}

// The wheel scrolls the list; a folder that cannot be read gives one line saying so.
TEST_F(DialogsTest, LoadDialogListScrollsWithTheWheelAndSaysWhenTheFolderIsUnreadable) {
    enterEditor();
    std::vector<std::unique_ptr<ScratchMapFile>> many;
    for (int k = 0; k < 40; ++k) {
        many.emplace_back(new ScratchMapFile(("M" + std::to_string(k)).c_str()));
        ASSERT_TRUE(writeMapFile(many.back()->path().c_str(), FILE_MAP, view()->map.get()));
    }
    UiWindow* dialog = openFromMainMenu("Karte laden", "Laden");
    ASSERT_NE(nullptr, dialog);
    UiSelectBox* list = dialog->selectBoxes[0];
    ASSERT_GE(list->lineCount, 40);
    const int x = dialog->x + list->x + 30, y = dialog->y + list->y + 40;
    h.mouseMotion(x, y);
    h.click(SDL_BUTTON_WHEELDOWN, x, y);
    h.step();
    EXPECT_GT(list->scrollOffset, 0);
    clickButton(dialog, "Abbrechen");
    h.step();

    // A file where the folder should be, in a game folder of its own.
    int32_t lines = -1;
    std::string line;
    {
        TemporaryWorkingDir folder;
        ASSERT_FALSE(folder.path().empty());
        std::fclose(std::fopen("WORLDS", "wb"));
        dialog = openFromMainMenu("Karte laden", "Laden");
        lines = dialog ? dialog->selectBoxes[0]->lineCount : -1;
        line = lines == 1 ? dialog->selectBoxes[0]->options[0]->text : "";
    }
    EXPECT_EQ(1, lines);
    EXPECT_EQ("Ordner WORLDS/ nicht lesbar", line);
}

// The save dialog lists the taken names: choosing one fills the field, and saving over another
// map's file asks first. A name without extension gets ".swd"; umlauts reach the disk as UTF-8.
TEST_F(DialogsTest, SaveDialogAsksBeforeReplacingAnotherMap) {
    enterEditor();
    ScratchMapFile other("Other");
    const std::string otherName = "Andere " + std::to_string(getpid() % 10000);
    std::strcpy(view()->map->name, otherName.c_str());
    ASSERT_TRUE(writeMapFile(other.path().c_str(), FILE_MAP, view()->map.get()));
    const std::vector<uint8_t> before = fileBytes(other.path());
    view()->map->at(5, 5).h = 40;

    for (const char* answer : {"Nein", "Ja"}) {
        SCOPED_TRACE(answer);
        UiWindow* dialog = openFromMainMenu("Karte speichern", "Speichern");
        ASSERT_NE(nullptr, dialog);
        UiSelectBox* list = dialog->selectBoxes[0];
        const int32_t line = lineOf(list, otherName + " (" + other.name() + ")");
        ASSERT_GE(line, 0);
        clickLine(dialog, list, line);
        EXPECT_EQ(other.name(), fieldText(dialog));
        clickButton(dialog, "Speichern");
        UiWindow* question = window("\xdc" "berschreiben?");
        ASSERT_NE(nullptr, question);
        EXPECT_EQ(before, fileBytes(other.path())) << "nothing written before the answer";
        clickButton(question, answer);
        h.step();
        if (std::string(answer) == "Nein") {
            EXPECT_EQ(dialog, window("Speichern")) << "no keeps the dialog";
            EXPECT_EQ(before, fileBytes(other.path()));
            clickButton(dialog, "Abbrechen");
            h.step();
        } else {
            EXPECT_EQ(nullptr, window("Speichern"));
            EXPECT_NE(before, fileBytes(other.path()));
            EXPECT_EQ(other.path(), view()->filePath);
        }
    }
    // Its own file again is saved without asking.
    UiWindow* dialog = openFromMainMenu("Karte speichern", "Speichern");
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(other.name(), fieldText(dialog)) << "the map's own file is proposed";
    clickButton(dialog, "Speichern");
    h.step();
    EXPECT_EQ(nullptr, window("\xdc" "berschreiben?"));
    EXPECT_EQ(nullptr, window("Speichern"));

    // No extension: ".swd" is added; the Latin-1 name becomes UTF-8 on disk.
    const std::string typed = "Gro\xdf" "e Ebene " + std::to_string(getpid() % 10000);
    const std::string onDisk = "WORLDS/Gro\xc3\x9f" "e Ebene " + std::to_string(getpid() % 10000) + ".swd";
    expectSavedAs(typed, onDisk);
}


// The clipboard saved as a stamp from the save dialog, in a folder of its own that the first
// stamp makes, and chosen again from the load dialog's list: back into the clipboard, ready to
// paste, the open map and its file left as they were.
TEST_F(DialogsTest, AStampSavedFromTheClipboardComesBackFromTheMapList) {
    enterEditor();
    TemporaryWorkingDir folder;  // a game folder without stamps
    ASSERT_FALSE(folder.path().empty());
    ASSERT_EQ(0, mkdir("WORLDS", 0777));
    view()->map->at(3, 4).objectInfo = 0xC4;
    view()->map->at(3, 4).objectType = 0x33;
    view()->map->at(5, 6).h = 17;
    const Region stamp = copyRegion(*view()->map, 2, 2, 6, 5);
    const uint64_t state = view()->mapState;

    UiWindow* dialog = openFromMainMenu("Karte speichern", "Speichern");
    ASSERT_NE(nullptr, dialog);
    typeInto(dialog, field(dialog, 0), "hain");
    clickButton(dialog, "Auswahl als Stempel");
    h.step();
    EXPECT_TRUE(showsText(dialog, "Zwischenablage leer:\nerst eine Auswahl kopieren")) << "nothing copied yet";
    EXPECT_FALSE(fileExists("WORLDS/STAMPS/hain.swd"));
    view()->clipboard = stamp;
    retype(dialog, 1, "Hain");
    clickButton(dialog, "Auswahl als Stempel");
    h.step();
    EXPECT_EQ(nullptr, window("Speichern"));
    ASSERT_TRUE(fileExists("WORLDS/STAMPS/hain.swd"));
    EXPECT_EQ("", view()->filePath) << "the map's own file stays as it was";
    EXPECT_EQ(state, view()->mapState);
    EXPECT_STREQ("Ohne Namen", view()->map->name) << "the name field named the stamp, not the map";

    view()->clipboard = Region();
    const std::vector<uint8_t> map = encodeMap(*view()->map);
    dialog = openFromMainMenu("Karte laden", "Laden");
    ASSERT_NE(nullptr, dialog);
    UiSelectBox* list = dialog->selectBoxes[0];
    const int32_t line = lineOf(list, "Stempel: Hain (hain.swd)");
    ASSERT_GE(line, 0);
    clickLine(dialog, list, line);
    EXPECT_EQ("WORLDS/STAMPS/hain.swd", fieldText(dialog));
    ASSERT_NE(nullptr, dialog->ownPicture) << "the stamp's preview";
    EXPECT_EQ(150, dialog->ownPicture->w) << "6 vertices wide, each 25 pixels: the preview's square filled";
    EXPECT_TRUE(showsText(dialog, "6 x 5, Gr\xfcnland"));
    clickButton(dialog, "Laden");
    h.step();
    EXPECT_EQ(nullptr, window("Laden"));
    EXPECT_EQ(6, view()->clipboard.width);
    EXPECT_TRUE(stamp.bytes == view()->clipboard.bytes);
    EXPECT_EQ(ModePaste, view()->mode);
    EXPECT_EQ(map, encodeMap(*view()->map));
    EXPECT_EQ("", view()->filePath);
}

}  // namespace
