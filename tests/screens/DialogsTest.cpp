// The editor main menu with the load and save dialogs, used as a user uses them: typed names,
// files written and read back, failures.
#include "ScreenFixture.h"

#include <sys/stat.h>

#include "data/GameFile.h"
#include "editor/Minimap.h"
#include "map/MapFile.h"
#include "screens/EditorMenu.h"
#include "screens/LoadDialog.h"
#include "screens/SaveDialog.h"

using namespace screentest;

namespace {

const char FAILURE_TEXT[] = "Speichern fehlgeschlagen";

class DialogsTest : public ScreenTest {
protected:
    void TearDown() override { setMapWriteLimitForTest(-1); }

    UiWindow* openFromMainMenu(const char* entry, const char* title) {
        clickBarIcon(BarMainMenu);
        UiWindow* menu = window("Hauptmenu");
        EXPECT_NE(nullptr, menu);
        if (!menu) return nullptr;
        clickButton(menu, entry);
        return window(title);
    }
    static UiTextField* field(UiWindow* w, int k) { return w ? w->textFields[k] : nullptr; }

    // Replaces what a field shows, as a user does: backspace over it, then type.
    void retype(UiWindow* w, int k, const std::string& typed) {
        UiTextField* f = field(w, k);
        ASSERT_NE(nullptr, f);
        click(w->x + f->x + f->width / 2, w->y + f->y + f->height / 2);
        backspaces(int(std::strlen(f->text())));
        typeInto(w, f, typed);
    }

    // Saves the open map under `name` through the main menu's save dialog.
    UiWindow* saveAs(const std::string& name, const std::string& mapName = "", const std::string& author = "") {
        UiWindow* dialog = openFromMainMenu("Karte speichern", "Speichern");
        EXPECT_NE(nullptr, dialog);
        if (!dialog) return nullptr;
        typeInto(dialog, field(dialog, 0), name);
        if (!mapName.empty()) retype(dialog, 1, mapName);
        if (!author.empty()) retype(dialog, 2, author);
        clickButton(dialog, "Speichern");
        return dialog;
    }

    void loadFrom(const std::string& name) {
        UiWindow* dialog = openFromMainMenu("Karte laden", "Laden");
        ASSERT_NE(nullptr, dialog);
        typeInto(dialog, field(dialog, 0), name);
        CapturedStdout quiet;  // the landscape graphics' log
        clickButton(dialog, "Laden");
    }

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
    EXPECT_EQ(1024 / 2 - 140, dialog->x);
    EXPECT_EQ(768 / 2 - 100, dialog->y);
    EXPECT_STREQ("WORLDS/", field(dialog, 0)->text());
    EXPECT_NE(nullptr, window("Hauptmenu")) << "the main menu stays open under the dialog";
    typeInto(dialog, field(dialog, 0), saved.name());
    EXPECT_EQ(saved.path(), field(dialog, 0)->text()) << "capitals typed with Shift, the rest lower case";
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

TEST_F(DialogsTest, LoadingAMissingNameGivesANewMapAndClosesToolWindows) {
    enterEditor();
    replaceMap(64, 48, 1);
    clickBarIcon(BarTerrain);
    clickBarIcon(BarOverview);
    ASSERT_NE(nullptr, window("Terrain"));

    loadFrom("nirgends.swd");
    h.step();
    EXPECT_EQ(nullptr, window("Laden"));
    EXPECT_EQ(nullptr, window("Terrain"));
    EXPECT_EQ(nullptr, window("\xdc" "bersicht"));
    EXPECT_EQ(nullptr, window("Bitte warten"));
    EXPECT_EQ(0, app().callbackCount) << "the minimap still ticks";
    ASSERT_TRUE(view()->map);
    const MapData& map = *view()->map;
    EXPECT_EQ(32, map.width);
    EXPECT_EQ(32, map.height);
    EXPECT_EQ(0, map.type);
    EXPECT_EQ(5, map.at(0, 0).rsuTexture);
    EXPECT_EQ(8, map.at(16, 16).rsuTexture);
}

// A save that fails keeps the dialog with a message and a log line; nothing on disk changes.
TEST_F(DialogsTest, FailedSaveKeepsTheDialogOpenAndSaysSo) {
    enterEditor();
    ScratchMapFile existing("Full");
    ASSERT_TRUE(writeMapFile(existing.path().c_str(), FILE_MAP, view()->map.get()));
    const std::vector<uint8_t> before = fileBytes(existing.path());
    view()->map->at(3, 3).h = 30;

    struct Case {
        const char* what;
        std::string name;
        long writeLimit;
    };
    const Case cases[] = {
        {"a folder that does not exist", "fehlt/k.swd", -1},
        {"no name, only the folder", "", -1},
        {"a full disk over an existing file", existing.name(), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setMapWriteLimitForTest(c.writeLimit);
        const MapData* mapBefore = view()->map.get();
        CapturedStdout log;
        UiWindow* dialog = saveAs(c.name, "Versuch");
        clickButton(dialog, "Speichern");  // a second try shows the message once
        const std::string logged = log.finish();
        setMapWriteLimitForTest(-1);
        h.step();

        ASSERT_EQ(dialog, window("Speichern")) << "the dialog stays open";
        int messages = 0;
        for (UiFont* t : dialog->texts) {
            if (!t || !t->text || std::strcmp(t->text, FAILURE_TEXT) != 0) continue;
            ++messages;
            EXPECT_EQ(9, t->fontSize);
            EXPECT_EQ(2, t->colour);
            const UiTextField* author = dialog->textFields[2];
            EXPECT_GE(t->y, author->y + author->height) << "the message stands under the fields";
        }
        EXPECT_EQ(1, messages);
        const std::string line = "\nSaving map file: WORLDS/" + c.name + "...failure";
        EXPECT_NE(std::string::npos, logged.find(line)) << "log was: " << logged;
        EXPECT_EQ(nullptr, window("Bitte warten"));
        EXPECT_EQ(mapBefore, view()->map.get()) << "the map in memory stays";
        EXPECT_EQ(30, view()->map->at(3, 3).h);
        EXPECT_EQ(before, fileBytes(existing.path())) << "the existing file is untouched";

        clickButton(dialog, "Abbrechen");
        h.step();
        EXPECT_EQ(nullptr, window("Speichern"));
    }

    // The same dialog saves once the disk has room again.
    UiWindow* dialog = saveAs(existing.name());
    h.step();
    EXPECT_EQ(nullptr, window("Speichern"));
    EXPECT_NE(before, fileBytes(existing.path()));
    (void)dialog;
}

// A target the writer refuses names its reason under the failure message, and the reason
// follows the latest attempt.
TEST_F(DialogsTest, RefusedSaveSaysWhy) {
    enterEditor();
    ScratchMapFile readOnly("Fest");
    ASSERT_TRUE(writeMapFile(readOnly.path().c_str(), FILE_MAP, view()->map.get()));
    ASSERT_EQ(0, chmod(readOnly.path().c_str(), 0444));
    const std::vector<uint8_t> before = fileBytes(readOnly.path());
    view()->map->at(3, 3).h = 30;

    CapturedStdout log;
    UiWindow* dialog = saveAs(readOnly.name());
    const std::string logged = log.finish();
    h.step();
    ASSERT_EQ(dialog, window("Speichern"));
    EXPECT_NE(nullptr, text(dialog, FAILURE_TEXT));
    const UiFont* reason = text(dialog, "Datei schreibgesch\xfctzt");
    ASSERT_NE(nullptr, reason) << "the reason is shown";
    EXPECT_GT(reason->y, text(dialog, FAILURE_TEXT)->y) << "under the failure message";
    EXPECT_NE(std::string::npos,
              logged.find("\nSaving map file: " + readOnly.path() + "...failure: no permission to write the file"))
        << logged;
    EXPECT_EQ(before, fileBytes(readOnly.path()));

    // The folder itself: not a file to replace.
    retype(dialog, 0, "WORLDS/");
    CapturedStdout quiet;
    clickButton(dialog, "Speichern");
    quiet.finish();
    EXPECT_EQ(nullptr, text(dialog, "Datei schreibgesch\xfctzt"));
    EXPECT_NE(nullptr, text(dialog, "Ziel ist keine Datei"));
    chmod(readOnly.path().c_str(), 0644);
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
    typeInto(dialog, field(dialog, 0), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_STREQ("WORLDS/abcdefghijklmn", field(dialog, 0)->text()) << "21 characters with the folder";

    backspaces(21 - 7);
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

// Typed on a German layout, the map's name and author reach the file as the Latin-1 bytes
// the format holds, and come back from it.
TEST_F(DialogsTest, NamesTypedWithUmlautsAreSavedAsLatin1) {
    enterEditor();
    ScratchMapFile saved("Umlaut");
    UiWindow* dialog = openFromMainMenu("Karte speichern", "Speichern");
    ASSERT_NE(nullptr, dialog);
    typeInto(dialog, field(dialog, 0), saved.name());
    const std::string name = "Gro\xDF" "e \xC4" "cker", author = "M\xFCller & S\xF6hne";
    for (int k : {1, 2}) {
        UiTextField* f = field(dialog, k);
        click(dialog->x + f->x + f->width / 2, dialog->y + f->y + f->height / 2);
        backspaces(int(std::strlen(f->text())));
        for (char c : k == 1 ? name : author) {
            const uint8_t byte = uint8_t(c);
            // Letters on their keys, the rest on keys of their own; Shift for capitals.
            const bool capital = (byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE);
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
    ASSERT_GT(bytes.size(), size_t(56));
    // The name follows the ten-byte file tag, the author the size, landscape and player count.
    EXPECT_EQ(name + '\0', std::string(bytes.begin() + 10, bytes.begin() + 11 + name.size()));
    EXPECT_EQ(author + '\0', std::string(bytes.begin() + 36, bytes.begin() + 37 + author.size()));

    replaceMap(32, 32, 0);
    loadFrom(saved.name());
    dialog = openFromMainMenu("Karte speichern", "Speichern");
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(name, field(dialog, 1)->text());
    EXPECT_EQ(author, field(dialog, 2)->text());
}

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

}  // namespace
