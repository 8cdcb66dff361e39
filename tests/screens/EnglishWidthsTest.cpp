// SPDX-License-Identifier: GPL-3.0-or-later
// Every English text fits the widget that shows it, drawn with the game's fonts: a caption
// within its button, a text within its window or menu, a list line beside the list's scroll
// buttons, a title between the title bar's boxes. The screens are opened as a user opens them
// and every widget of every open window and menu is measured; the texts only a state shows (a
// failed save, a refused mode, the map view's notices) are measured against their widget's
// room from a table; a text's room ends at its container's edge or the first button or text
// to its right. Last, every text of the English catalogue must have been measured, so a
// new text cannot slip past. Too long a text is shortened in po/en.po, never cut on screen.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <utility>

#include "ScreenFixture.h"
#include "data/Formatted.h"
#include "data/Translation.h"
#include "editor/Minimap.h"
#include "editor/RandomWorld.h"
#include "editor/RegionWindow.h"
#include "editor/ToolWindows.h"
#include "screens/EditorMenu.h"
#include "screens/HelpWindow.h"
#include "screens/LoadDialog.h"
#include "screens/OptionsMenu.h"
#include "screens/Question.h"
#include "screens/QuitQuestion.h"
#include "screens/SaveDialog.h"
#include "screens/SaveWarning.h"
#include "ui/WaitWindow.h"
#include "editor/WorldCreation.h"

using namespace screentest;

namespace {

constexpr int32_t CAPTION_FONT = 11;  // every button's caption
constexpr int32_t TITLE_FONT = 9;
constexpr int BUTTON_BEVEL = 2;       // each side of a caption
constexpr int TITLE_BOX_ROOM = 20;    // each side of a title: the close and minimize boxes
constexpr int LIST_ROOM = 33;         // a list's left inset, its scroll buttons and their gap

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// The English catalogue's entries, read from the compiled file the editor reads.
std::vector<std::pair<std::string, std::string>> englishCatalogue() {
    std::ifstream file(catalogueFolder() + "/en/LC_MESSAGES/" + TEXT_DOMAIN + ".mo", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto word = [&bytes](size_t at) {
        uint32_t value = 0;
        for (int k = 3; k >= 0; --k) value = value << 8 | uint8_t(at + k < bytes.size() ? bytes[at + k] : 0);
        return value;
    };
    std::vector<std::pair<std::string, std::string>> entries;
    if (bytes.size() < 20 || word(0) != 0x950412deu) return entries;
    const uint32_t count = word(8), ids = word(12), texts = word(16);
    auto string = [&](uint32_t table, uint32_t k) {
        const size_t length = word(table + 8 * k), at = word(table + 8 * k + 4);
        return at + length <= bytes.size() ? bytes.substr(at, length) : std::string();
    };
    for (uint32_t k = 0; k < count; ++k)
        if (!string(ids, k).empty()) entries.emplace_back(string(ids, k), string(texts, k));
    return entries;
}

// A translated text as a pattern: its printf conversions stand for whatever they print.
std::regex shownPattern(const std::string& text) {
    static const std::regex conversion("%[-+ #0]*[0-9]*(\\.[0-9]+)?[hlzjt]*[a-zA-Z]");
    std::string pattern;
    size_t last = 0;
    for (std::sregex_iterator m(text.begin(), text.end(), conversion), end; m != end; ++m) {
        for (char c : text.substr(last, size_t(m->position()) - last))
            pattern += std::strchr("\\^$.|?*+()[]{}", c) && c ? std::string("\\") + c : std::string(1, c);
        pattern += "[^]*";
        last = size_t(m->position() + m->length());
    }
    for (char c : text.substr(last)) pattern += std::strchr("\\^$.|?*+()[]{}", c) && c ? std::string("\\") + c : std::string(1, c);
    return std::regex(pattern, std::regex::ECMAScript);
}

class EnglishWidths : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        startTranslation(Language::English);
        if (std::strcmp(_("Karte laden"), "Load map") != 0) GTEST_SKIP() << "English cannot be shown here";
        for (const auto& [id, text] : englishCatalogue())
            germanOf.emplace(text, id.substr(id.find('\004') + 1));  // the id after a context
    }

    // A text the German layout already lets overflow (a title wider than its small window) may
    // do so in English by as much, not more; texts without letters are no one's translation.
    void fits(const std::string& where, const std::string& text, int32_t font, int32_t colour, int room) {
        shown.insert(text);
        if (std::none_of(text.begin(), text.end(), [](char c) { return std::isalpha(uint8_t(c)) || uint8_t(c) >= 0xC0; }))
            return;
        int allowed = room;
        const auto german = germanOf.find(text);
        if (german != germanOf.end())
            allowed = std::max(allowed, widest(german->second, font, colour));
        for (const std::string& line : linesOf(text)) {
            const int width = textWidth(line.c_str(), font, colour);
            EXPECT_LE(width, allowed) << where << ": \"" << line << "\" is " << width << " pixels wide in font " << font
                                      << ", its widget has room for " << room;
        }
    }

    static int widest(const std::string& text, int32_t font, int32_t colour) {
        int width = 0;
        for (const std::string& line : linesOf(text)) width = std::max(width, textWidth(line.c_str(), font, colour));
        return width;
    }

    template <class Container>
    void measureWidgets(const Container& c, const std::string& where, int width, int rightBorder) {
        for (UiButton* b : c.buttons)
            if (b && b->text) fits(where + " button", b->text, CAPTION_FONT, b->textColour, b->width - 2 * BUTTON_BEVEL);
        for (UiFont* t : c.texts)
            if (t && t->text) fits(where + " text", t->text, t->fontSize, t->colour, textRoom(c, *t, width - rightBorder));
        for (UiSelectBox* box : c.selectBoxes) {
            if (!box) continue;
            for (int32_t k = 0; k < box->lineCount; ++k)
                if (box->options[k] && box->options[k]->text)
                    fits(where + " list", box->options[k]->text, box->options[k]->fontSize, box->options[k]->colour,
                         box->width - LIST_ROOM);
        }
    }

    // A text's room: up to the container's edge or the first button or text beside it on its
    // right.
    template <class Container>
    static int textRoom(const Container& c, const UiFont& t, int edge) {
        int room = edge - t.x;
        auto beside = [&t, &room](int x, int y, int height) {
            if (x > t.x && t.y < y + height && y < t.y + t.height) room = std::min(room, x - t.x);
        };
        for (UiButton* b : c.buttons)
            if (b) beside(b->x, b->y, b->height);
        for (UiFont* other : c.texts)
            if (other && other != &t && other->text && *other->text) beside(other->x, other->y, other->height);
        return room;
    }

    // Every open window and menu.
    void measureOpen(const std::string& step) {
        h.steps(2);
        for (UiWindow* w : app().windows) {
            if (!w || w->closeRequested) continue;
            const std::string where = step + ", window \"" + (w->title ? w->title : "") + "\"";
            if (w->title) fits(where + " title", w->title, TITLE_FONT, 5, w->width - 2 * TITLE_BOX_ROOM);
            measureWidgets(*w, where, w->width, UiWindow::clientX());
        }
        for (UiMenu* m : app().menus)
            if (m && !m->closeRequested && m->surface) measureWidgets(*m, step + ", menu", m->surface->w, 0);
    }

    // A text only a state shows, in the font and room of the widget that shows it.
    void fitsTranslated(const char* where, const char* id, int32_t font, int room, const std::string& filled = "") {
        fits(where, filled.empty() ? std::string(_(id)) : filled, font, 5, room);
    }

    std::set<std::string> shown;
    std::map<std::string, std::string> germanOf;  // an English text's German id
};

TEST_F(EnglishWidths, EveryTranslatedTextFitsItsWidget) {
    openStartMenu();
    measureOpen("start menu");
    clickButton(activeMenu(), "Options");
    measureOpen("options");
    clickButton(activeMenu(), "back");

    waitWindow(Open);
    measureOpen("wait");
    waitWindow(WAIT_WINDOW_CLOSE);

    {  // "back" opened the start menu again
        CapturedStdout quiet;  // the landscape graphics' log
        clickButton(activeMenu(), "Start editor");
    }
    ASSERT_NE(nullptr, view());
    for (BarIcon icon : {BarTerrain, BarTrees, BarResources, BarLandscape, BarAnimals, BarPlayers, BarOverview, BarWorld})
        clickBarIcon(icon);
    measureOpen("tool windows");
    clickButton(window("Create world"), "Resize");
    measureOpen("resize window");
    regionWindow(Open);
    measureOpen("region window");
    randomWorld(Open);  // as "Random" in "Create world" opens it
    measureOpen("random world");
    closeToolWindows();
    clickCursorIcon();
    measureOpen("cursor window");
    closeToolWindows();
    helpWindow(Open);
    measureOpen("help");
    helpWindow(Close);

    editorMenu(Open);
    quitQuestion(Open);
    measureOpen("main menu and quit question");
    clickParam(window("Quit?"), 2);
    clickButton(window("Main menu"), "Load map");
    measureOpen("load dialog");
    clickButton(window("Load"), "Cancel");
    clickButton(window("Main menu"), "Save map");
    measureOpen("save dialog");
    clickButton(window("Save"), "Cancel");
    clickButton(window("Main menu"), "Check map");
    measureOpen("map check");
    view()->map->playerCount = 3;  // but no headquarters: a problem to warn of
    warnOfMapProblems(*view()->map);
    measureOpen("save warning");

    // The questions, with a name of a usual length where they name a map.
    const std::string name = "Inselwelt-2.swd";
    askQuestion(_("Ungespeicherte \xc4nderungen"),
                formatted(_("Die ungespeicherten \xc4nderungen an\n%s\ngehen verloren."), name.c_str()), [] {});
    measureOpen("unsaved changes");
    askQuestion(_("Verwerfen?"), formatted(_("Die Kopien von\n%s\nwirklich l\xf6schen?"), name.c_str()), [] {});
    measureOpen("discard question");
    askQuestion(_("\xdc" "berschreiben?"),
                formatted(_("Die Datei\n%s\ngibt es schon. \xdc" "berschreiben?"), ("WORLDS/" + name).c_str()), [] {});
    measureOpen("overwrite question");

    // The quit question's warning with unsaved changes, from x 4 in its 212 pixels.
    fitsTranslated("quit question", "Ungespeicherte \xc4nderungen an\n%s gehen verloren.", 9, 212 - 4 - UiWindow::clientX(),
                   formatted(_("Ungespeicherte \xc4nderungen an\n%s gehen verloren."), name.c_str()));

    // The resize window's losses (250 wide, from x 10), with one and with many of each.
    for (size_t n : {size_t(1), size_t(12345)}) {
        const char* objects = n == 1 ? "%zu Objekt" : "%zu Objekte";
        const char* animals = n == 1 ? "%zu Tier" : "%zu Tiere";
        const char* headquarters = n == 1 ? "und %zu Hauptquartier" : "und %zu Hauptquartiere";
        fitsTranslated("resize losses", objects, 9, 250 - 10 - UiWindow::clientX(),
                       formatted(_("Entfernt: %s, %s"), formatted(_(objects), n).c_str(), formatted(_(animals), n).c_str()));
        fitsTranslated("resize losses", headquarters, 9, 250 - 10 - UiWindow::clientX(), formatted(_(headquarters), n));
    }

    // The map view at the narrowest display: text from x = 20 (the coordinates from 100) to the
    // side bar, 37 pixels wide; "Load" and "Save" under their icons, 35 pixels from the edge.
    const int view = 640 - 37;
    for (const char* id : {"Bewegung gesperrt (F9 oder F10 zum entsperren)", "Horizontale Bewegung gesperrt (F9 zum entsperren)",
                           "Vertikale Bewegung gesperrt (F10 zum entsperren)", "Karte nicht lesbar",
                           "Schnellspeichern fehlgeschlagen", "\xc4lteste R\xfc" "ckg\xe4ngig-Schritte verworfen",
                           "Zu wenig Speicher", "H\xf6henkarte gespeichert", "H\xf6henkarte nicht gespeichert",
                           "H\xf6henkarte nicht lesbar", "Zu wenig Speicher zum Kopieren", "Auswahl kopiert",
                           "Zu wenig Speicher zum Ausschneiden", "Auswahl ausgeschnitten", "Zu wenig Speicher zum Einf\xfcgen",
                           "Zwischenablage gr\xf6\xdf" "er als die Karte: der Rest ist verworfen",
                           "Stempel in der Zwischenablage: Klick f\xfcgt ein", "Stempel gespeichert"})
        fitsTranslated("map view line", id, 14, view - 20);
    fitsTranslated("map view heights", "min. H\xf6he: %#04x/0x3C  max. H\xf6he: %#04x/0x3C  NormalNull: 0x0A", 9, view - 100,
                   formatted(_("min. H\xf6he: %#04x/0x3C  max. H\xf6he: %#04x/0x3C  NormalNull: 0x0A"), 0x3c, 0x3c));
    for (const char* id : {"Load", "Save"}) fitsTranslated("map view icon", id, 9, 35);
    // The random world's choices in their other states (140 wide), its notes up to the
    // preview at 290, its figures' place beside the preview (590 wide).
    for (const char* id : {"wenig", "normal", "reich", "keine", "gespiegelt", "gedreht", "ja", "nein"})
        fitsTranslated("random world choice", id, CAPTION_FONT, 140 - 2 * BUTTON_BEVEL);
    fitsTranslated("random world note", "%d Spieler erst ab %d x %d", 9, 290 - 10,
                   formatted(_("%d Spieler erst ab %d x %d"), 8, 1024, 1024));
    fitsTranslated("random world note", "Symmetrie nur bei gerader Spielerzahl", 9, 290 - 10);
    fitsTranslated("random world figures", "Zu wenig Speicher f\xfcr diese Welt", 9, 590 - 290 - UiWindow::clientX());

    // The region tool's status in place of the heights, with the largest numbers.
    for (const char* id : {"Auswahl: %d x %d Ecken ab %d, %d (Strg+C, Strg+X, Strg+V, Esc)",
                           "Einf\xfc" "gen: %d x %d Ecken bei %d, %d (Klick setzt ein, Esc beendet)"})
        fitsTranslated("map view region status", id, 9, view - 100, formatted(_(id), 1024, 1024, 1023, 1023));
    fitsTranslated("map view region status", "Auswahl: ziehen zum Markieren, Umschalt erweitert", 9, view - 100);
    // The region window's layer buttons in their other states (232 and 115 wide).
    for (const char* id : {"H\xf6hen: aus", "H\xf6hen: relativ", "H\xf6hen: absolut"})
        fitsTranslated("region heights", id, CAPTION_FONT, 232 - 2 * BUTTON_BEVEL);
    for (const char* id : {"Texturen: an", "Texturen: aus", "Objekte: an", "Objekte: aus", "Rohstoffe: an", "Rohstoffe: aus"})
        fitsTranslated("region layer", id, CAPTION_FONT, 115 - 2 * BUTTON_BEVEL);

    // The save dialog's message ends before its buttons (x 10 to 170).
    for (const char* id : {"Speichern fehlgeschlagen", "Speichern fehlgeschlagen:\nZiel ist keine Datei",
                           "Speichern fehlgeschlagen:\nDatei schreibgesch\xfctzt", "Speichern fehlgeschlagen:\nOrdner schreibgesch\xfctzt",
                           "Speichern fehlgeschlagen:\nDateisystem schreibgesch\xfctzt",
                           "Speichern fehlgeschlagen:\nVerkn\xfcpfung ohne Ziel", "Speichern fehlgeschlagen:\nZu viele Verkn\xfcpfungen",
                           "Dateiname fehlt", "Name nicht erlaubt:\nkein / im Namen", "Name nicht erlaubt:\nkein .. im Namen",
                           "Name nicht erlaubt:\nkein . vorn", "Name zu lang:\n\xe4, \xdf, \xe9 usw. z\xe4hlen doppelt",
                           "Zwischenablage leer:\nerst eine Auswahl kopieren"})
        fitsTranslated("save dialog message", id, 9, 160);
    // The load dialog's details beside the list, from x 275 to the window's border (440 wide).
    const int details = 440 - 275 - UiWindow::clientX();
    for (const char* id : {"Karte nicht lesbar", "Keine gew\xf6hnliche Datei", "Karte zu gro\xdf", "Zu wenig Speicher",
                           "Datei nicht gefunden", "Keine Leseberechtigung", "Keine Karte oder besch\xe4" "digt"})
        fitsTranslated("load dialog reason", id, 9, details);
    fitsTranslated("load dialog author", "Author: ", 9, details, std::string(_("Author: ")) + "Niemand");
    fitsTranslated("load dialog players", "Spieler: ", 9, details, std::string(_("Spieler: ")) + "7");
    fitsTranslated("load dialog size", "Winterwelt", 9, details, std::string("128 x 128, ") + _("Winterwelt"));
    fitsTranslated("load dialog size", "\xd6" "dland", 9, details, std::string("128 x 128, ") + _("\xd6" "dland"));
    // The lists of maps (the save dialog's is the narrower, 235).
    fitsTranslated("map list", "Ordner WORLDS/ nicht lesbar", 9, 235 - LIST_ROOM);
    for (const char* id : {"  (besch\xe4" "digt)", "  (zu gro\xdf)"})
        fitsTranslated("map list", id, 9, 235 - LIST_ROOM, name + _(id));
    fitsTranslated("map list", "Stempel: ", 9, 235 - LIST_ROOM, _("Stempel: ") + name);

    // The map check's problem lines in its narrowest list (400 less the margins), with the
    // largest figures; its count beside the margin; the lines the save warning counts.
    const int problems = 400 - 2 * 8 - LIST_ROOM;
    for (const char* id : {"Spielerzahl %d, aber %d Hauptquartier", "Spielerzahl %d, aber %d Hauptquartiere",
                           "Spieler %d: h\xf6" "chstens %d Spieler in der Karte", "Spieler %d erreicht Spieler %d nicht"})
        fitsTranslated("map check problem", id, 9, problems, formatted(_(id), 7, 7));
    for (const char* id : {"Eintrag von Spieler %d zeigt auf kein Hauptquartier", "Hauptquartier von Spieler %d fehlt im Eintrag",
                           "Spieler %d hat zwei Hauptquartiere",
                           "Hauptquartier von Spieler %d ohne Platz f\xfcr ein gro\xdf" "es Haus"})
        fitsTranslated("map check problem", id, 9, problems, formatted(_(id), 7));
    fitsTranslated("map check problem", "Hauptquartiere passen nicht zu den Eintr\xe4gen", 9, problems);
    for (const char* words : {"Bauplatz", "Baupl\xe4tze", "Baum", "B\xe4ume", "Stein", "Steine", "Wasser", "Gold", "Eisen",
                              "Kohle", "Granit"})
        fitsTranslated("map check problem", words, 9, problems,
                       formatted(_("Spieler %d: %d %s, weniger als %s x %d"), 7, 12345, _(words), "0,8", 12345));
    for (const char* id : {"Keine Probleme", "Ein Problem"}) fitsTranslated("map check count", id, 9, 400 - 8);
    fitsTranslated("map check count", "%zu Probleme", 9, 400 - 8, formatted(_("%zu Probleme"), size_t(1234)));
    fitsTranslated("save warning", "\n... und %zu weitere", 9, 360 - 2 * 10, formatted(_("\n... und %zu weitere"), size_t(1234)));

    // The recovery offer (470 wide): a row's name up to its time at 170, the time or
    // "damaged" up to the buttons at 265.
    fitsTranslated("recovery title", "Wiederherstellung", TITLE_FONT, 470 - 2 * TITLE_BOX_ROOM);
    fitsTranslated("recovery heading", "Nicht gespeicherte \xc4nderungen von:", 9, 470 - 10 - UiWindow::clientX());
    fitsTranslated("recovery name", "Neue Karte", 9, 160);
    fitsTranslated("recovery state", "besch\xe4" "digt", 9, 95);
    fitsTranslated("recovery button", "Wiederherstellen", CAPTION_FONT, 110 - 2 * BUTTON_BEVEL,
                   C_("recovery" "\004" "Wiederherstellen"));
    fitsTranslated("recovery button", "Verwerfen", CAPTION_FONT, 80 - 2 * BUTTON_BEVEL);

    // The other states of the buttons the screens above showed in one state (200, 96, 196 and
    // 110 wide), and the refused mode below the options' panel, from the middle less 100.
    for (const char* id : {"WINDOW", "Sprache: Deutsch", "Sprache: English", "Sprache: vom System"})
        fitsTranslated("options button", id, CAPTION_FONT, 200 - 2 * BUTTON_BEVEL);
    fitsTranslated("options button", "Bildrate: %d pro Sekunde", CAPTION_FONT, 200 - 2 * BUTTON_BEVEL,
                   formatted(_("Bildrate: %d pro Sekunde"), 1000));
    fitsTranslated("options line", "Fullscreen", 11, 640 - (320 - 110),
                   formatted(_("Game Resolution: %d*%d / %s"), 2048, 1536, _("Fullscreen")));
    for (const char* id : {"Modus nicht m\xf6glich: %d x %d Vollbild", "Modus nicht m\xf6glich: %d x %d"})
        fitsTranslated("options refusal", id, 11, 640 - (320 - 100), formatted(_(id), 2048, 1536));
    fitsTranslated("cursor shape", "Quadrat", CAPTION_FONT, 96 - 2 * BUTTON_BEVEL);
    fitsTranslated("cursor activity", "Cursor-Aktivit\xe4t: zuf\xe4llig", CAPTION_FONT, 196 - 2 * BUTTON_BEVEL);
    for (const char* id : {"\xd6" "dland", "Winterwelt"})
        fitsTranslated("world creation landscape", id, CAPTION_FONT, 110 - 2 * BUTTON_BEVEL);

    const auto catalogue = englishCatalogue();
    ASSERT_FALSE(catalogue.empty()) << "no English catalogue in " << catalogueFolder();
    for (const auto& [id, text] : catalogue) {
        const std::regex pattern = shownPattern(text);
        bool measured = false;
        for (const std::string& s : shown) measured = measured || std::regex_search(s, pattern);
        EXPECT_TRUE(measured) << "\"" << text << "\" (for \"" << id << "\") was never measured: show it above or "
                              << "measure it against its widget's room";
    }
}

}  // namespace
