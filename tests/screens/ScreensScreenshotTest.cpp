// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen and window of the start menu, the options, the editor's dialogs, world
// creation and the tool windows, drawn at 1024 x 768 through the main loop. Each check is
// that every button of the shown windows is really visible on the display: a pixel near its
// corner on screen is the one the button drew. With TERVALA_SCREENSHOT_DIR set the frames are also
// written there as PNG files, to be looked at.
#include "ScreenFixture.h"

#include "editor/ToolWindows.h"
#include "map/MapFile.h"
#include "screens/EditorMenu.h"
#include "screens/LoadDialog.h"
#include "screens/OptionsMenu.h"
#include "screens/QuitQuestion.h"
#include "screens/SaveDialog.h"
#include "support/PngFiles.h"
#include "editor/ResizeWindow.h"
#include "editor/WorldCreation.h"

using namespace screentest;

namespace {

class ScreensScreenshot : public ScreenTest {
protected:
    // Two frames, so that everything opened by the last clicks has been drawn.
    void draw() {
        h.mouseMotion(1023, 0);  // the pointer out of the way, marking nothing
        h.steps(2);
    }

    void expectButtonsVisible(UiWindow* w) {
        ASSERT_NE(nullptr, w);
        for (UiButton* b : w->buttons) {
            if (!b) continue;
            const int cx = 3, cy = 3;  // inside the bevel, clear of the caption and any mark
            ASSERT_NE(nullptr, b->surface) << w->title << ": button \"" << (b->text ? b->text : "") << "\"";
            EXPECT_EQ(hexColour(rgbPixel(b->surface, cx, cy)), hexColour(h.displayPixel(w->x + b->x + cx, w->y + b->y + cy)))
                << w->title << ": button \"" << (b->text ? b->text : "") << "\" at " << b->x << ", " << b->y;
        }
    }
    void expectButtonsVisible(UiMenu* m) {
        ASSERT_NE(nullptr, m);
        for (UiButton* b : m->buttons) {
            if (!b) continue;
            const int cx = 3, cy = 3;
            ASSERT_NE(nullptr, b->surface);
            EXPECT_EQ(hexColour(rgbPixel(b->surface, cx, cy)), hexColour(h.displayPixel(b->x + cx, b->y + cy)))
                << "menu button \"" << (b->text ? b->text : "") << "\"";
        }
    }

    void save(const char* name) {
        EXPECT_TRUE(saveScreenshotIfAsked(app().display, name)) << "screenshot " << name;
    }
};

TEST_F(ScreensScreenshot, StartMenuAndOptions) {
    openStartMenu();
    draw();
    expectButtonsVisible(activeMenu());
    save("screens-start-menu");

    clickButton(activeMenu(), "Optionen");
    draw();
    expectButtonsVisible(activeMenu());
    save("screens-options");
}

TEST_F(ScreensScreenshot, MainMenuWithQuestionAndDialogs) {
    enterEditor();
    editorMenu(Open);
    draw();
    expectButtonsVisible(window("Hauptmenu"));
    quitQuestion(Open);  // over the menu's upper buttons
    draw();
    expectButtonsVisible(window("Beenden?"));
    save("screens-main-menu-quit");
    clickParam(window("Beenden?"), 2);

    clickButton(window("Hauptmenu"), "Karte laden");
    UiWindow* load = window("Laden");
    typeInto(load, load->textFields[0], "Insel.swd");
    draw();
    expectButtonsVisible(load);
    save("screens-load-dialog");
    clickButton(load, "Abbrechen");

    clickButton(window("Hauptmenu"), "Karte speichern");
    UiWindow* saveDialogWindow = window("Speichern");
    typeInto(saveDialogWindow, saveDialogWindow->textFields[0], "fehlt/k.swd");
    {
        CapturedStdout quiet;
        clickButton(saveDialogWindow, "Speichern");
    }
    draw();
    expectButtonsVisible(saveDialogWindow);
    save("screens-save-dialog-failed");
}

TEST_F(ScreensScreenshot, WorldCreation) {
    enterEditor();
    clickBarIcon(BarWorld);
    UiWindow* w = window("Welt erschaffen");
    clickParam(w, 8);   // wasteland
    clickParam(w, 10);  // second texture
    clickParam(w, 14);  // border 1
    draw();
    expectButtonsVisible(w);
    save("screens-world-creation");

    clickButton(w, "Gr\xf6\xdf" "e \xe4ndern");
    UiWindow* resize = window("Gr\xf6\xdf" "e \xe4ndern");
    ASSERT_NE(nullptr, resize);
    clickParam(resize, ResizeLeftMinusMany + 1);   // one column off on the left
    clickParam(resize, ResizeBottomMinusMany + 3);  // 16 rows more at the bottom
    clickParam(resize, ResizeTextureUp);
    draw();
    expectButtonsVisible(resize);
    save("screens-resize");
}

TEST_F(ScreensScreenshot, RandomWorld) {
    enterEditor();
    clickBarIcon(BarWorld);
    clickButton(window("Welt erschaffen"), "Zufall");
    UiWindow* w = window("Zufallswelt");
    ASSERT_NE(nullptr, w);
    clickParam(w, 11);  // three players
    draw();
    expectButtonsVisible(w);
    save("screens-random-world");
}

TEST_F(ScreensScreenshot, ToolWindows) {
    enterEditor();
    const BarIcon icons[] = {BarTerrain, BarTrees, BarResources, BarLandscape, BarAnimals, BarPlayers};
    for (BarIcon icon : icons) clickBarIcon(icon);
    draw();
    for (const char* title : {"Terrain", "B\xe4ume", "Rohstoffe", "Landschaft", "Tiere", "Spieler"})
        expectButtonsVisible(window(title));
    save("screens-tool-windows-greenland");

    // The other landscape types' button sets, and the cursor window where the terrain one was.
    for (int type : {1, 2}) {
        closeToolWindows();
        {
            CapturedStdout quiet;
            ASSERT_TRUE(view()->openView(nullptr, 32, 32, type, 8, 0, 8));
        }
        for (BarIcon icon : {BarTrees, BarLandscape, BarResources, BarAnimals}) clickBarIcon(icon);
        if (type == 1) clickBarIcon(BarTerrain); else clickCursorIcon();
        draw();
        save(type == 1 ? "screens-tool-windows-wasteland" : "screens-tool-windows-winter-cursor");
    }
    UiWindow* cursor = window("Cursor");
    ASSERT_NE(nullptr, cursor);
    clickParam(cursor, 1);
    clickButton(cursor, "Hexagon");
    draw();
    expectButtonsVisible(cursor);
    save("screens-cursor-window-random-square");
}

}  // namespace
