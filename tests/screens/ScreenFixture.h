// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screens driven as a user drives them: the stand-in game data loaded, the splash passed,
// clicks and typing pushed through the main loop, widgets found by what the user sees.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/EditorApp.h"
#include "editor/MapEditorView.h"
#include "screens/StartMenu.h"
#include "support/AppHarness.h"
#include "ui/UiButton.h"
#include "ui/UiFont.h"
#include "ui/UiMenu.h"
#include "ui/UiPicture.h"
#include "ui/UiSelectBox.h"
#include "ui/UiTextField.h"
#include "ui/UiWindow.h"

namespace screentest {

// The icons of the bar at the bottom of the map view, by their left edge from its middle.
enum BarIcon {
    BarHeight = -236,
    BarTerrain = -199,
    BarTrees = -162,
    BarResources = -125,
    BarLandscape = -88,
    BarAnimals = -51,
    BarPlayers = -14,
    BarOverview = 131,
    BarWorld = 166,
    BarMainMenu = 203,
};

class ScreenTest : public ::testing::Test {
protected:
    AppHarness h;

    void SetUp() override {
        LOAD_GAME_DATA_OR_SKIP(h);
        h.clearSplash();
    }

    EditorApp& app() { return h.app(); }
    MapEditorView* view() { return app().mapView; }

    // A left click as the user makes it: the pointer moves there (marking what is under it),
    // the button goes down and up, one frame runs.
    void click(int x, int y) {
        h.mouseMotion(x, y);
        h.click(SDL_BUTTON_LEFT, x, y);
        h.step();
    }
    void rightClick(int x, int y) {
        h.mouseMotion(x, y);
        h.click(SDL_BUTTON_RIGHT, x, y);
        h.step();
    }

    // The registered window with this title that is not closing; none when there is none.
    UiWindow* window(const char* title) {
        for (UiWindow* w : app().windows)
            if (w && !w->closeRequested && w->title && std::strcmp(w->title, title) == 0) return w;
        return nullptr;
    }
    int windowsTitled(const char* title) {
        int count = 0;
        for (UiWindow* w : app().windows)
            if (w && !w->closeRequested && w->title && std::strcmp(w->title, title) == 0) ++count;
        return count;
    }
    UiMenu* activeMenu() {
        for (UiMenu* m : app().menus)
            if (m && m->active && !m->closeRequested) return m;
        return nullptr;
    }
    int menuCount() {
        int count = 0;
        for (UiMenu* m : app().menus) count += m && !m->closeRequested;
        return count;
    }

    template <class Container>
    static UiButton* button(Container* container, const char* caption) {
        if (!container) return nullptr;
        for (UiButton* b : container->buttons)
            if (b && b->text && std::strcmp(b->text, caption) == 0) return b;
        return nullptr;
    }
    template <class Container>
    static UiFont* text(Container* container, const char* shown) {
        if (!container) return nullptr;
        for (UiFont* t : container->texts)
            if (t && t->text && std::strcmp(t->text, shown) == 0) return t;
        return nullptr;
    }
    static UiPicture* picture(UiWindow* window, int32_t param) {
        if (!window) return nullptr;
        for (UiPicture* p : window->pictures)
            if (p && p->clickParam == param) return p;
        return nullptr;
    }
    static UiButton* buttonWithParam(UiWindow* window, int32_t param) {
        if (!window) return nullptr;
        for (UiButton* b : window->buttons)
            if (b && b->clickParam == param) return b;
        return nullptr;
    }
    static std::vector<int32_t> pictureParams(UiWindow* window) {
        std::vector<int32_t> params;
        if (!window) return params;
        for (UiPicture* p : window->pictures)
            if (p) params.push_back(p->clickParam);
        return params;
    }

    // Widget positions are container positions; windows add their own.
    void clickButton(UiWindow* w, const char* caption) {
        UiButton* b = button(w, caption);
        ASSERT_NE(nullptr, b) << "no button \"" << caption << "\" in " << (w && w->title ? w->title : "none");
        click(w->x + b->x + b->width / 2, w->y + b->y + b->height / 2);
    }
    void clickButton(UiMenu* m, const char* caption) {
        UiButton* b = button(m, caption);
        ASSERT_NE(nullptr, b) << "no button \"" << caption << "\" in the menu";
        click(b->x + b->width / 2, b->y + b->height / 2);
    }
    void clickParam(UiWindow* w, int32_t param) {
        if (UiPicture* p = picture(w, param)) {
            click(w->x + p->x + p->width / 2, w->y + p->y + p->height / 2);
            return;
        }
        UiButton* b = buttonWithParam(w, param);
        ASSERT_NE(nullptr, b) << "no widget with parameter " << param << " in " << (w && w->title ? w->title : "none");
        click(w->x + b->x + b->width / 2, w->y + b->y + b->height / 2);
    }
    // The close box in the window's top-left corner.
    void clickCloseBox(UiWindow* w) { click(w->x + 6, w->y + 6); }
    void clickBody(UiWindow* w) { click(w->x + w->width / 2, w->y + w->height - 4); }

    // Clicks into the field and goes to the end of its text (the click puts the caret where
    // it lands), as a user who adds to the text does.
    void clickToTheEnd(UiWindow* w, UiTextField* field) {
        ASSERT_NE(nullptr, field);
        click(w->x + field->x + field->width / 2, w->y + field->y + field->height / 2);
        h.keyDown(SDLK_END);
        h.keyUp(SDLK_END);
    }
    // Then types each character; capitals with Shift, as a user does.
    void typeInto(UiWindow* w, UiTextField* field, const std::string& typed) {
        clickToTheEnd(w, field);
        for (char c : typed) key(c);
        h.step();
    }
    void key(char c) {
        const bool upper = c >= 'A' && c <= 'Z';
        const SDLKey sym = c == '_' ? SDLK_MINUS : SDLKey(upper ? c - 'A' + 'a' : c);
        const SDLMod mod = upper || c == '_' ? KMOD_LSHIFT : KMOD_NONE;
        h.keyDown(sym, mod);
        h.keyUp(sym, mod);
    }
    void backspaces(int count) {
        for (int k = 0; k < count; ++k) {
            h.keyDown(SDLK_BACKSPACE);
            h.keyUp(SDLK_BACKSPACE);
        }
        h.step();
    }

    void openStartMenu() {
        startMenu(Open);  // as start-up does
        h.step();
    }
    // Enters the editor the way the user does: the start menu's "Editor starten".
    void enterEditor() {
        openStartMenu();
        CapturedStdout quiet;  // the landscape graphics' log
        clickButton(activeMenu(), "Editor starten");
        ASSERT_NE(nullptr, view()) << "no editor after \"Editor starten\"";
    }

    void clickBarIcon(BarIcon icon) { click(view()->viewWidth / 2 + icon + 18, view()->viewHeight - 20); }
    // The right-hand column of the map view.
    void clickQuickLoad() { click(view()->viewWidth - 18, view()->viewHeight / 2 + 180); }
    void clickCursorIcon() { click(view()->viewWidth - 18, view()->viewHeight / 2 - 220); }
};

inline std::vector<uint8_t> fileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    int c;
    while ((c = std::fgetc(file)) != EOF) bytes.push_back(uint8_t(c));
    std::fclose(file);
    return bytes;
}

inline bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A map file name only this test process writes, typed as a user would; removed at the end.
class ScratchMapFile {
public:
    explicit ScratchMapFile(const char* stem) {
        name_ = std::string(stem) + std::to_string(getpid() % 10000) + ".swd";
        path_ = "WORLDS/" + name_;
    }
    ~ScratchMapFile() { std::remove(path_.c_str()); }
    ScratchMapFile(const ScratchMapFile&) = delete;
    ScratchMapFile& operator=(const ScratchMapFile&) = delete;
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }

private:
    std::string name_;
    std::string path_;
};

}  // namespace screentest
