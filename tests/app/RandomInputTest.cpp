// SPDX-License-Identifier: GPL-3.0-or-later
// A long stream of random input through the stepped main loop on the stand-in game data:
// clicks on whatever widgets are showing and anywhere else, drags, every key of the map view,
// held modifiers, typing, quick saves and loads, world creation. After every frame the
// registries must be within capacity with their counts matching the occupied slots, and
// every map file written in the meantime must read back to the same bytes.
//
// The suite runs 20,000 events with small worlds. The long run is the same test with
//   TERVALA_RANDOM_EVENTS=1000000 TERVALA_RANDOM_LARGE_WORLDS=1 build-sanitize/tests/test_app
//     --gtest_filter=RandomInput.*
// It writes the stand-in game data itself when the build has not generated it.
// (TERVALA_RANDOM_SEED picks another stream; TERVALA_RANDOM_TRACE=1 prints every action, for
// finding the input that led to a crash).
#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/StartupData.h"
#include "data/GameFile.h"
#include "datakit/DataKit.h"
#include "editor/MapEditorView.h"
#include "map/MapFile.h"
#include "screens/StartMenu.h"
#include "support/AppHarness.h"
#include "support/FileBytes.h"
#include "ui/UiButton.h"
#include "ui/UiMenu.h"
#include "ui/UiPicture.h"
#include "ui/UiSelectBox.h"
#include "ui/UiTextField.h"
#include "ui/UiWindow.h"

namespace {

namespace fs = std::filesystem;

long settingFromEnvironment(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

struct Rect {
    int x, y, w, h;
};

// A file of the maps folder as last seen; a save replaces the file, so the inode changes.
struct FileStamp {
    ino_t inode = 0;
    off_t size = 0;
    long long modified = 0;
    bool operator!=(const FileStamp& o) const { return inode != o.inode || size != o.size || modified != o.modified; }
};

std::map<std::string, FileStamp> scanFolder(const std::string& folder) {
    std::map<std::string, FileStamp> files;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return files;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        struct stat st;
        if (name == "." || name == ".." || stat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        files[name] = {st.st_ino, st.st_size, (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    }
    closedir(dir);
    return files;
}

struct Figures {
    long events = 0;
    long frames = 0;
    long mapsSaved = 0;      // files written and read back
    long quickSaves = 0;     // of those, quick saves compared with the map in memory
    long mapsOpened = 0;     // new map data in the view: editor entered, loads, creations
    long largestMap = 0;     // vertices
    long programRestarts = 0;
    int mostWindows = 0, mostMenus = 0, mostCallbacks = 0;
    std::map<std::string, long> windowsOpened;  // by title
    long menusOpened = 0;
};

// Long runs say how far they have got.
constexpr long PROGRESS_EVERY = 50000;

class RandomSession {
public:
    RandomSession(AppHarness& h, const std::string& folder, uint32_t seed, bool largeWorlds, bool trace)
        : h_(h), folder_(folder), random_(seed), largeWorlds_(largeWorlds), trace_(trace) {
        worlds_ = folder_ + "/WORLDS";
        files_ = scanFolder(worlds_);
    }

    void run(long events) {
        long nextReport = PROGRESS_EVERY;
        while (figures_.events < events && !::testing::Test::HasFatalFailure()) {
            action();
            if (queued_ >= 6 || chance(45)) frame();
            if (events > PROGRESS_EVERY && figures_.events >= nextReport) {
                std::fprintf(stderr, "%ld events, %ld frames, %ld maps saved, %ld opened\n", figures_.events,
                             figures_.frames, figures_.mapsSaved, figures_.mapsOpened);
                nextReport += PROGRESS_EVERY;
            }
        }
        releaseEverything();
        frame();
    }

    const Figures& figures() const { return figures_; }

    // What is registered, for a run that seems to have got stuck.
    std::string describe() const {
        std::string out;
        for (const UiMenu* m : h_.app().menus) {
            if (!m) continue;
            out += "menu background " + std::to_string(m->background) + (m->active ? " active" : " inactive") +
                   (m->closeRequested ? " closing" : "") + ":";
            for (const UiButton* b : m->buttons)
                if (b) out += std::string(" [") + (b->text ? b->text : "picture") + "]";
            out += "\n";
        }
        for (const UiWindow* w : h_.app().windows)
            if (w) out += std::string("window \"") + (w->title ? w->title : "") + "\"\n";
        return out;
    }

private:
    // --- randomness ---
    int below(int n) { return n <= 1 ? 0 : int(random_() % uint32_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }

    int displayW() const { return h_.app().display ? h_.app().display->w : h_.app().screenWidth; }
    int displayH() const { return h_.app().display ? h_.app().display->h : h_.app().screenHeight; }

    void note(const char* what, int a = 0, int b = 0) {
        if (trace_) std::fprintf(stderr, "event %ld: %s %d %d\n", figures_.events, what, a, b);
    }

    // --- pushing events ---
    SDLMod modifiers() const {
        int mod = KMOD_NONE;
        if (held_.count(SDLK_LSHIFT)) mod |= KMOD_LSHIFT;
        if (held_.count(SDLK_RSHIFT)) mod |= KMOD_RSHIFT;
        if (held_.count(SDLK_LCTRL)) mod |= KMOD_LCTRL;
        if (held_.count(SDLK_LALT)) mod |= KMOD_LALT;
        return SDLMod(mod);
    }
    void counted() {
        ++figures_.events;
        ++queued_;
    }
    void keyPress(SDLKey key) {
        h_.keyDown(key, modifiers());
        counted();
        h_.keyUp(key, modifiers());
        counted();
    }
    void motion(int x, int y, int xrel, int yrel) {
        h_.mouseMotion(x, y, xrel, yrel);
        counted();
        pointerX_ = x;
        pointerY_ = y;
    }
    void click(uint8_t button, int x, int y) {
        motion(x, y, x - pointerX_, y - pointerY_);
        h_.buttonDown(button, x, y);
        counted();
        h_.buttonUp(button, x, y);
        counted();
    }
    void clickIn(const Rect& r, uint8_t button = SDL_BUTTON_LEFT) {
        click(button, clampX(r.x + below(std::max(r.w, 1))), clampY(r.y + below(std::max(r.h, 1))));
    }
    int clampX(int x) const { return std::max(0, std::min(x, displayW() - 1)); }
    int clampY(int y) const { return std::max(0, std::min(y, displayH() - 1)); }

    // --- what is on screen to click ---
    bool clickable(const UiButton* b) const {
        // The short run keeps worlds small: the large steps of the world size are left alone.
        return largeWorlds_ || std::string(b->text ? b->text : "").find("128") == std::string::npos;
    }

    std::vector<Rect> widgetTargets() const {
        std::vector<Rect> targets;
        const EditorApp& app = h_.app();
        for (const UiWindow* w : app.windows) {
            if (!w || w->closeRequested) continue;
            targets.push_back({w->x, w->y, w->width, 22});  // title bar with its boxes
            for (const UiButton* b : w->buttons)
                if (b && clickable(b)) targets.push_back({w->x + b->x, w->y + b->y, b->width, b->height});
            for (const UiPicture* p : w->pictures)
                if (p) targets.push_back({w->x + p->x, w->y + p->y, p->width, p->height});
            for (const UiTextField* f : w->textFields)
                if (f) targets.push_back({w->x + f->x, w->y + f->y, f->width, f->height});
            for (const UiSelectBox* s : w->selectBoxes)
                if (s) targets.push_back({w->x + s->x, w->y + s->y, s->width, s->height});
        }
        for (const UiMenu* m : app.menus) {
            if (!m || !m->active || m->closeRequested) continue;
            for (const UiButton* b : m->buttons)
                if (b) targets.push_back({b->x, b->y, b->width, b->height});
            for (const UiPicture* p : m->pictures)
                if (p) targets.push_back({p->x, p->y, p->width, p->height});
            for (const UiTextField* f : m->textFields)
                if (f) targets.push_back({f->x, f->y, f->width, f->height});
            for (const UiSelectBox* s : m->selectBoxes)
                if (s) targets.push_back({s->x, s->y, s->width, s->height});
        }
        return targets;
    }

    // The map view's icon bar and right-hand column.
    std::vector<Rect> iconTargets() const {
        std::vector<Rect> icons;
        if (!h_.app().mapView) return icons;
        const int W = displayW(), H = displayH();
        for (int left : {-236, -199, -162, -125, -88, -51, -14, 96, 131, 166, 203})
            icons.push_back({W / 2 + left, H - 35, 37, 32});
        for (int top : {-239, 162, 200}) icons.push_back({W - 37, H / 2 + top, 37, 37});
        return icons;
    }

    bool textFieldTakingKeys() const {
        for (const UiWindow* w : h_.app().windows) {
            if (!w || w->closeRequested || !w->focused) continue;
            for (const UiTextField* f : w->textFields)
                if (f && f->inputActive) return true;
        }
        for (const UiMenu* m : h_.app().menus) {
            if (!m || !m->active) continue;
            for (const UiTextField* f : m->textFields)
                if (f && f->inputActive) return true;
        }
        return false;
    }

    // --- actions ---
    void action() {
        if (h_.app().splashShown) {
            click(SDL_BUTTON_LEFT, below(displayW()), below(displayH()));
            return;
        }
        if (largeWorlds_ && chance(2)) return createLargeWorld();
        const int roll = below(100);
        if (roll < 28) clickWidget();
        else if (roll < 36) clickIcon();
        else if (roll < 44) clickAnywhere();
        else if (roll < 52) drag();
        else if (roll < 60) motion(below(displayW()), below(displayH()), between(-20, 20), between(-20, 20));
        else if (roll < 82) pressMapKey();
        else if (roll < 88) holdOrRelease();
        else if (roll < 94) typeText();
        else if (roll < 97) quickSave();
        else quickLoad();
    }

    void clickWidget() {
        const std::vector<Rect> targets = widgetTargets();
        if (targets.empty()) return clickAnywhere();
        note("widget");
        clickIn(targets[size_t(below(int(targets.size())))], chance(90) ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT);
    }

    // Random clicks seldom walk the world size far from its minimum, so the long run also
    // widens a world on purpose and creates it, when the world window is showing.
    void createLargeWorld() {
        std::vector<Rect> larger;
        Rect create{};
        bool found = false;
        for (const UiWindow* w : h_.app().windows) {
            if (!w || w->closeRequested) continue;
            for (const UiButton* b : w->buttons) {
                if (!b || !b->text) continue;
                const Rect r{w->x + b->x, w->y + b->y, b->width, b->height};
                if (std::string(b->text) == "->128") larger.push_back(r);
                if (std::string(b->text) == "Welt erschaffen") {
                    create = r;
                    found = true;
                }
            }
        }
        if (!found || larger.empty()) return clickIcon();
        note("large world");
        for (int n = between(1, 8); n > 0; --n) {
            clickIn(larger[size_t(below(int(larger.size())))]);
            frame();
        }
        clickIn(create);
        frame();
    }

    void clickIcon() {
        const std::vector<Rect> icons = iconTargets();
        if (icons.empty()) return clickWidget();
        const size_t k = size_t(below(int(icons.size())));
        note("icon", int(k));
        // Quick save and load have their own actions, with the checks that go with them.
        if (k >= icons.size() - 2) return clickIcon();
        clickIn(icons[k]);
    }

    void clickAnywhere() {
        static const uint8_t buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE,
                                          SDL_BUTTON_WHEELUP, SDL_BUTTON_WHEELDOWN};
        note("click");
        click(buttons[below(6)], below(displayW()), below(displayH()));
    }

    // A press, a few moves and the release: tools on the map, right-drag scrolling, windows
    // dragged by their title bars or resized.
    void drag() {
        const uint8_t button = chance(65) ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
        int x = below(displayW()), y = below(displayH());
        const std::vector<Rect> targets = widgetTargets();
        if (!targets.empty() && chance(30)) {
            const Rect& r = targets[size_t(below(int(targets.size())))];
            x = clampX(r.x + below(std::max(r.w, 1)));
            y = clampY(r.y + below(std::max(r.h, 1)));
        }
        note("drag", x, y);
        motion(x, y, 0, 0);
        h_.buttonDown(button, x, y);
        counted();
        for (int n = between(1, 6); n > 0; --n) {
            const int nx = clampX(x + between(-60, 60)), ny = clampY(y + between(-60, 60));
            motion(nx, ny, nx - x, ny - y);
            x = nx;
            y = ny;
            if (chance(40)) frame();  // the tool acts in the frames while the button is down
        }
        h_.buttonUp(button, x, y);
        counted();
    }

    void pressMapKey() {
        static const SDLKey common[] = {
            SDLK_SPACE, SDLK_1,      SDLK_2,        SDLK_3,      SDLK_4,        SDLK_5,      SDLK_6,
            SDLK_7,     SDLK_8,      SDLK_9,        SDLK_KP1,    SDLK_KP2,      SDLK_KP3,    SDLK_KP4,
            SDLK_KP5,   SDLK_KP6,    SDLK_KP7,      SDLK_KP8,    SDLK_KP9,      SDLK_KP_PLUS, SDLK_KP_MINUS,
            SDLK_INSERT, SDLK_HOME,  SDLK_PAGEUP,   SDLK_DELETE, SDLK_END,      SDLK_PAGEDOWN, SDLK_q,
            SDLK_p,     SDLK_F9,     SDLK_F10,      SDLK_F11,    SDLK_UP,       SDLK_DOWN,   SDLK_LEFT,
            SDLK_RIGHT, SDLK_F1,     SDLK_F2,       SDLK_F3,     SDLK_F4,       SDLK_F6,     SDLK_F8,
            SDLK_ESCAPE, SDLK_RETURN, SDLK_BACKSPACE, SDLK_TAB,  SDLK_a,        SDLK_z,      SDLK_F12,
        };
        // Whole-map work: landscape reloads, mirrors, the half turn, zoom recomputes.
        static const SDLKey heavy[] = {SDLK_g, SDLK_o, SDLK_w, SDLK_x, SDLK_y, SDLK_r, SDLK_F5, SDLK_F7};
        const SDLKey key = chance(12) ? heavy[below(int(std::size(heavy)))] : common[below(int(std::size(common)))];
        note("key", int(key));
        keyPress(key);
    }

    void holdOrRelease() {
        static const SDLKey holdable[] = {SDLK_LSHIFT, SDLK_LCTRL, SDLK_LALT, SDLK_b, SDLK_h, SDLK_RSHIFT};
        const SDLKey key = holdable[below(int(std::size(holdable)))];
        if (held_.count(key)) {
            note("release", int(key));
            held_.erase(key);
            h_.keyUp(key, modifiers());
        } else {
            note("hold", int(key));
            h_.keyDown(key, modifiers());
            held_.insert(key);
        }
        counted();
    }

    // Letters, digits, dots, dashes and underscores; no slashes, so a typed file name stays
    // inside the maps folder. Sometimes the name of a map that is there.
    void typeText() {
        std::string text;
        if (chance(40)) {
            std::vector<std::string> names;
            for (const auto& entry : files_) names.push_back(entry.first);
            if (!names.empty()) text = names[size_t(below(int(names.size())))];
        }
        if (text.empty() || !textFieldTakingKeys()) {
            static const char typable[] = "abcdefghijklmnopqrstuvwxyz0123456789.-_";
            for (int n = between(1, 12); n > 0; --n) text += typable[below(int(sizeof typable - 1))];
        }
        note("type", int(text.size()));
        for (char c : text) {
            const bool upper = c >= 'A' && c <= 'Z';
            SDLKey key = c == '_' ? SDLK_MINUS : SDLKey(upper ? c - 'A' + 'a' : c);
            const bool shifted = upper || c == '_';
            if (shifted) held_.insert(SDLK_RSHIFT);
            keyPress(key);
            if (shifted) held_.erase(SDLK_RSHIFT);
            if (queued_ >= 40) frame();
        }
        if (chance(30)) keyPress(chance(50) ? SDLK_RETURN : SDLK_BACKSPACE);
    }

    // The quick-save icon, in a frame of its own, so the file can be compared with the map
    // that was in memory when it was written.
    void quickSave() {
        frame();
        const std::vector<Rect> icons = iconTargets();
        if (icons.empty()) return clickWidget();
        note("quick save");
        const std::string path = worlds_ + "/quicksave.swd";
        const FileStamp before = files_.count("quicksave.swd") ? files_["quicksave.swd"] : FileStamp();
        const bool toolWasHeld = h_.app().mapView->toolHeld;
        clickIn(icons.back());
        frame();
        MapEditorView* view = h_.app().mapView;
        // A window over the icon takes the click, and nothing is saved.
        const bool saved = files_.count("quicksave.swd") && files_["quicksave.swd"] != before;
        if (!saved || !view || toolWasHeld || view->toolHeld) return;
        const std::string check = folder_ + "/expected.swd";
        ASSERT_TRUE(writeMapFile(check.c_str(), FILE_MAP_QUICK, view->map.get()));
        const std::vector<uint8_t> expected = readBytes(check), got = readBytes(path);
        std::remove(check.c_str());
        ASSERT_EQ(expected, got) << "the quick save differs from the map in memory (event " << figures_.events << ")";
        ++figures_.quickSaves;
    }

    void quickLoad() {
        const std::vector<Rect> icons = iconTargets();
        if (icons.empty()) return clickWidget();
        note("quick load");
        clickIn(icons[icons.size() - 2]);
    }

    // Held keys and buttons are let go, so the run ends in a quiet state.
    void releaseEverything() {
        for (SDLKey key : held_) h_.keyUp(key, KMOD_NONE);
        held_.clear();
        h_.setHeldButtons(0);
    }

    // --- one frame and the checks after it ---
    void frame() {
        h_.step();
        queued_ = 0;
        ++figures_.frames;
        EditorApp& app = h_.app();
        if (!app.running) {
            // The start menu's quit entry: the next program start shows the start menu again.
            ++figures_.programRestarts;
            app.running = true;
            startMenu(Open);
        }
        checkRegistries();
        checkMapView();
        checkSavedMaps();
    }

    template <class T, size_t N>
    int occupied(T* const (&slots)[N], const char* what) {
        int count = 0;
        std::set<const T*> seen;
        for (T* slot : slots) {
            if (!slot) continue;
            ++count;
            EXPECT_TRUE(seen.insert(slot).second) << what << " registered twice (event " << figures_.events << ")";
        }
        return count;
    }

    void checkRegistries() {
        const EditorApp& app = h_.app();
        const int menus = occupied(app.menus, "menu");
        const int windows = occupied(app.windows, "window");
        int callbacks = 0;
        for (UiCallback c : app.callbacks) callbacks += c != nullptr;
        ASSERT_EQ(app.menuCount, menus) << "menuCount against occupied slots, event " << figures_.events;
        ASSERT_EQ(app.windowCount, windows) << "windowCount against occupied slots, event " << figures_.events;
        ASSERT_EQ(app.callbackCount, callbacks) << "callbackCount against occupied slots, event " << figures_.events;
        ASSERT_LE(menus, MENU_CAPACITY);
        ASSERT_LE(windows, WINDOW_CAPACITY);
        ASSERT_LE(callbacks, CALLBACK_CAPACITY);
        figures_.mostMenus = std::max(figures_.mostMenus, menus);
        figures_.mostWindows = std::max(figures_.mostWindows, windows);
        figures_.mostCallbacks = std::max(figures_.mostCallbacks, callbacks);

        for (const UiWindow* w : app.windows)
            if (w && knownWindows_.insert(w).second) ++figures_.windowsOpened[w->title ? w->title : "(untitled)"];
        for (const UiMenu* m : app.menus)
            if (m && knownMenus_.insert(m).second) ++figures_.menusOpened;
        // Pointers of destroyed containers may come back for new ones.
        for (auto it = knownWindows_.begin(); it != knownWindows_.end();)
            it = std::find(std::begin(app.windows), std::end(app.windows), *it) == std::end(app.windows)
                     ? knownWindows_.erase(it)
                     : std::next(it);
        for (auto it = knownMenus_.begin(); it != knownMenus_.end();)
            it = std::find(std::begin(app.menus), std::end(app.menus), *it) == std::end(app.menus)
                     ? knownMenus_.erase(it)
                     : std::next(it);
    }

    void checkMapView() {
        const MapEditorView* view = h_.app().mapView;
        if (!view) {
            lastMap_ = nullptr;
            return;
        }
        ASSERT_TRUE(view->viewOpen && view->map) << "a map view without a map, event " << figures_.events;
        const MapData& map = *view->map;
        ASSERT_EQ(map.vertices.size(), size_t(map.width) * map.height);
        ASSERT_TRUE(view->cursorVertexX >= 0 && view->cursorVertexX < map.width && view->cursorVertexY >= 0 &&
                    view->cursorVertexY < map.height)
            << "cursor at " << view->cursorVertexX << "," << view->cursorVertexY << " on " << map.width << "x"
            << map.height << ", event " << figures_.events;
        if (&map != lastMap_) {
            lastMap_ = &map;
            ++figures_.mapsOpened;
            figures_.largestMap = std::max(figures_.largestMap, long(map.vertices.size()));
        }
    }

    // Every file that appeared or changed in the maps folder since the last frame must parse
    // and give exactly its own bytes when written again.
    void checkSavedMaps() {
        std::map<std::string, FileStamp> now = scanFolder(worlds_);
        for (const auto& [name, stamp] : now) {
            auto before = files_.find(name);
            if (before != files_.end() && !(before->second != stamp)) continue;
            const std::vector<uint8_t> bytes = readBytes(worlds_ + "/" + name);
            std::unique_ptr<MapData> map(readMapFile(bytes.data(), bytes.size()));
            ASSERT_TRUE(map) << name << " was saved but does not read back (event " << figures_.events << ")";
            const std::string again = folder_ + "/again.swd";
            ASSERT_TRUE(writeMapFile(again.c_str(), FILE_MAP, map.get()));
            const std::vector<uint8_t> rewritten = readBytes(again);
            std::remove(again.c_str());
            ASSERT_EQ(bytes.size(), rewritten.size()) << name;
            ASSERT_TRUE(bytes == rewritten) << name << " reads back to different bytes (event " << figures_.events << ")";
            ++figures_.mapsSaved;
        }
        files_ = std::move(now);
    }

    AppHarness& h_;
    std::string folder_, worlds_;
    std::mt19937 random_;
    bool largeWorlds_;
    bool trace_;
    Figures figures_;
    int queued_ = 0;
    int pointerX_ = 0, pointerY_ = 0;
    std::set<SDLKey> held_;
    std::map<std::string, FileStamp> files_;
    std::set<const UiWindow*> knownWindows_;
    std::set<const UiMenu*> knownMenus_;
    const MapData* lastMap_ = nullptr;
};

// The stand-in game folder behind links, with a maps folder of its own to write into. Where
// the build has not generated it (a run of the test program alone), it is written here first.
void prepareFolder(bool largeMaps) {
    fs::path source = AppHarness::gameDataDir();
    if (!AppHarness::gameDataPresent()) {
        source = fs::current_path() / "stand-in";
        ASSERT_TRUE(writeGameFolder(source.string())) << "the stand-in data could not be written to " << source;
    }
    fs::create_directory_symlink(source / "GFX", "GFX");
    fs::create_directory_symlink(source / "DATA", "DATA");
    fs::create_directory("WORLDS");
    for (const fs::directory_entry& entry : fs::directory_iterator(source / "WORLDS")) {
        // Maps of 256 x 256 and more take their time under the sanitizers.
        if (!largeMaps && entry.file_size() > 200000) continue;
        fs::copy_file(entry.path(), fs::path("WORLDS") / entry.path().filename());
    }
}

TEST(RandomInput, EveryFrameKeepsRegistriesAndSavedMapsSound) {
    const long events = settingFromEnvironment("TERVALA_RANDOM_EVENTS", 20000);
    const uint32_t seed = uint32_t(settingFromEnvironment("TERVALA_RANDOM_SEED", 1));
    const bool large = settingFromEnvironment("TERVALA_RANDOM_LARGE_WORLDS", 0) != 0;
    const bool trace = settingFromEnvironment("TERVALA_RANDOM_TRACE", 0) != 0;

    TemporaryWorkingDir folder;
    ASSERT_NO_FATAL_FAILURE(prepareFolder(large));
    AppHarness h(800, 600);  // the options menu may switch to any other resolution
    {
        CapturedStdout startupLog;
        ASSERT_TRUE(loadStartupData()) << startupLog.finish();
    }
    startMenu(Open);

    RandomSession session(h, folder.path(), seed, large, trace);
    {
        CapturedStdout landscapeLogs;  // every opened map logs its landscape graphics
        session.run(events);
    }
    const Figures& f = session.figures();
    std::printf("seed %u: %ld events in %ld frames; %ld maps saved and read back (%ld quick saves matched the map "
                "in memory); %ld maps opened, largest %ld vertices; %ld menus opened; program restarts %ld; at most "
                "%d windows, %d menus, %d callbacks at once\n",
                seed, f.events, f.frames, f.mapsSaved, f.quickSaves, f.mapsOpened, f.largestMap, f.menusOpened,
                f.programRestarts, f.mostWindows, f.mostMenus, f.mostCallbacks);
    std::printf("windows opened:");
    for (const auto& [title, count] : f.windowsOpened) std::printf(" \"%s\" %ld;", title.c_str(), count);
    std::printf("\n");
    // A run that never reached the editor, or never wrote a map, has tested little.
    EXPECT_GT(f.mapsOpened, 0) << session.describe();
    EXPECT_GT(f.mapsSaved, 0) << session.describe();
}

}  // namespace
