// SPDX-License-Identifier: GPL-3.0-or-later
// The seven tool windows opened from the map view's icons and used by clicks: their tools,
// button tables per landscape type, touching, the two ways of closing, players and cursor.
#include "screens/ScreenFixture.h"

#include <algorithm>

#include "data/PictureIndex.h"
#include "editor/ToolWindows.h"
#include "screens/UnsavedChanges.h"
#include "render/VertexGeometry.h"

using namespace screentest;

namespace {

// Drives the editor's tool windows as a user would, by clicks on bar icons, buttons, window bodies
// and close boxes, and reads the outcome from the view's mode, content and content2. Those three
// are shared by all the tools, so a test often sets them to something else first to see which
// click changes them. The fixture enters the editor before each test, while window places and the
// chosen player can outlast a test within the process. After a window is closed the tests run a
// step before they look for it or open it again.
class ToolWindowsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before the editor is entered.
        if (IsSkipped() || HasFatalFailure()) return;
        enterEditor();
    }

    void useLandscape(int type) {
        CapturedStdout quiet;
        // A failed ASSERT leaves this helper only; the calling test goes on with the view it had.
        ASSERT_TRUE(view()->openView(nullptr, 32, 32, type, 8, 0, 8));
    }
    void key(SDLKey symbol) {
        CapturedStdout quiet;  // switching the landscape logs its graphics
        h.keyDown(symbol);
        h.keyUp(symbol);
        h.step();
    }
    // The first text that is set; empty slots in the list are passed over. The window itself must
    // not be null.
    std::string playerShown(UiWindow* w) {
        for (UiFont* t : w->texts)
            if (t && t->text) return t->text;
        return "(none)";
    }
    int activeCells() {
        int count = 0;
        for (int k = 0; k < CURSOR_CELLS; ++k) count += view()->cursor[k].vertexActive;
        return count;
    }
    // Sorted, so that a comparison doesn't depend on the order in which the window holds its
    // pictures. Negative picture numbers are skipped, and x counts from the window's client area.
    std::vector<std::pair<int, int>> marks(UiWindow* w) {  // (picture, x) of the static pictures
        std::vector<std::pair<int, int>> shown;
        for (const StaticPicture& p : w->staticPictures)
            if (p.picture >= 0) shown.push_back({p.picture, p.x - UiWindow::clientX()});
        std::sort(shown.begin(), shown.end());
        return shown;
    }
};

// The place and size a window must have, then the view's selection after its icon was clicked.
struct WindowCase {
    BarIcon icon;
    const char* title;
    int width, height, x, y;
    int mode, content, content2;
};

TEST_F(ToolWindowsTest, EachOpensAtItsPlaceWithItsTool) {
    // The order of the rows matters, as content2 carries over: resources still show the trees'
    // 0xC4, and animals the landscape's 0xCC.
    const WindowCase cases[] = {
        {BarTerrain, "Terrain", 220, 133, 0, 0, ModeTexture, 0x02, 0},
        {BarTrees, "B\xe4ume", 148, 140, 230, 0, ModeTrees, 0x30, 0xC4},
        {BarResources, "Rohstoffe", 148, 55, 0, 140, ModeRaiseResource, 0x51, 0xC4},
        {BarLandscape, "Landschaft", 112, 174, 390, 0, ModeLandscape, 0x01, 0xCC},
        {BarAnimals, "Tiere", 116, 106, 510, 0, ModeAnimals, 1, 0xCC},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.title);
        clickBarIcon(c.icon);
        UiWindow* w = window(c.title);
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(c.width, w->width);
        EXPECT_EQ(c.height, w->height);
        EXPECT_EQ(c.x, w->x);
        EXPECT_EQ(c.y, w->y);
        EXPECT_TRUE(w->movable && w->closable && w->minimizable && !w->resizable);
        EXPECT_EQ(PIC_WINDOW_BACKGROUND, w->background);
        EXPECT_EQ(c.mode, view()->mode);
        EXPECT_EQ(c.content, view()->content);
        // Windows without a second selection leave the last one as it was.
        EXPECT_EQ(c.content2, view()->content2);
    }
}

TEST_F(ToolWindowsTest, ButtonsFollowTheLandscapeType) {
    const std::vector<int32_t> terrainAll = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    const std::vector<int32_t> terrainWasteland = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    const struct {
        int type;
        BarIcon icon;
        const char* title;
        // In the order the window holds them, which need not be ascending: the wasteland trees
        // begin with 11 and 10.
        std::vector<int32_t> params;
    } cases[] = {
        {0, BarTerrain, "Terrain", terrainAll},
        {1, BarTerrain, "Terrain", terrainWasteland},
        {2, BarTerrain, "Terrain", terrainAll},
        {0, BarTrees, "B\xe4ume", {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13}},
        {1, BarTrees, "B\xe4ume", {11, 10, 6, 8}},
        {2, BarTrees, "B\xe4ume", {1, 2, 7, 9, 12}},
        {0, BarLandscape, "Landschaft", {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}},
        {1, BarLandscape, "Landschaft", {1, 2, 3, 10, 5, 6, 7, 8, 9, 11}},
        {2, BarLandscape, "Landschaft", {1, 2, 3, 5, 8, 9, 11}},
        {1, BarResources, "Rohstoffe", {1, 2, 3, 4}},
        {2, BarAnimals, "Tiere", {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " on landscape type " + std::to_string(c.type));
        useLandscape(c.type);
        clickBarIcon(c.icon);
        EXPECT_EQ(c.params, pictureParams(window(c.title)));
        // An icon whose window is still open doesn't build it again, so the next landscape type
        // would be checked against the old buttons.
        closeToolWindows();
        h.step();
    }

    // Where the pictures come from: the landscape type's base for terrain, fixed ones elsewhere.
    const struct {
        int type;
        BarIcon icon;
        const char* title;
        int32_t param;
        int x, y;
        // Terrain pictures count from the type's base with parameter 2 as the first, six to a row
        // and 34 pixels apart. Parameter 17 is thus number 15, in column 3 of row 2: x = 2 + 3 *
        // 34 = 104, y = 2 + 2 * 34 = 70. Elsewhere the place follows the list, not the parameter:
        // landscape 10 takes the fourth place on wasteland, at the start of the second row.
        int32_t picture;
    } pictures[] = {
        {0, BarTerrain, "Terrain", 2, 2, 2, PIC_TERRAIN_BUTTONS_GREENLAND},
        {1, BarTerrain, "Terrain", 17, 104, 70, PIC_TERRAIN_BUTTONS_WASTELAND + 15},
        {2, BarTerrain, "Terrain", 18, 138, 70, PIC_TERRAIN_BUTTONS_WINTER + 16},
        {2, BarTerrain, "Terrain", 8, 2, 36, PIC_TERRAIN_BUTTONS_WINTER + 6},
        {1, BarTrees, "B\xe4ume", 11, 2, 2, 2588},
        {0, BarTrees, "B\xe4ume", 9, 2, 72, 2583},
        {1, BarLandscape, "Landschaft", 10, 2, 36, 2630},
        {2, BarLandscape, "Landschaft", 11, 73, 73, 2861},
        {0, BarAnimals, "Tiere", 6, 70, 36, 2643},
        {0, BarResources, "Rohstoffe", 4, 104, 2, 2599},
    };
    for (const auto& c : pictures) {
        SCOPED_TRACE(std::string(c.title) + " parameter " + std::to_string(c.param));
        useLandscape(c.type);
        clickBarIcon(c.icon);
        UiPicture* p = picture(window(c.title), c.param);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(c.x + UiWindow::clientX(), p->x);
        EXPECT_EQ(c.y + UiWindow::clientY(), p->y);
        EXPECT_EQ(c.picture, p->picture);
        closeToolWindows();
        h.step();
    }
}

// Opening sets the same 0x30 and 0xC4 as in the test of the opening places, although the wasteland
// has its own four buttons. The two clicks then show the halves moving apart: 11 changes content
// alone, 8 changes both.
TEST_F(ToolWindowsTest, WastelandTreesStartFromTheDefaultUntilAButtonIsClicked) {
    useLandscape(1);
    clickBarIcon(BarTrees);
    UiWindow* w = window("B\xe4ume");
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(4u, pictureParams(w).size());
    EXPECT_EQ(0x30, view()->content);
    EXPECT_EQ(0xC4, view()->content2);
    clickParam(w, 11);
    EXPECT_EQ(0x70, view()->content);
    EXPECT_EQ(0xC4, view()->content2);
    clickParam(w, 8);
    EXPECT_EQ(0xF0, view()->content);
    EXPECT_EQ(0xC5, view()->content2);
}

// A button sets the selection; the same click touches the window, which sets its tool.
TEST_F(ToolWindowsTest, ButtonsSelectAndTouchingMakesTheToolActiveAgain) {
    const struct {
        BarIcon icon;
        const char* title;
        int32_t param;
        // A content2 of -1 stands for a tool that has no second selection and must leave the
        // view's value alone.
        int mode, content, content2;
    } cases[] = {
        {BarTerrain, "Terrain", 5, ModeTexture, 0x0F, -1},
        {BarTerrain, "Terrain", 18, ModeTexture, 0xBF, -1},
        {BarTrees, "B\xe4ume", 12, ModeTrees, 0xFF, 0xC4},
        {BarTrees, "B\xe4ume", 9, ModeTrees, 0x30, 0xC6},
        {BarResources, "Rohstoffe", 3, ModeRaiseResource, 0x41, -1},
        {BarLandscape, "Landschaft", 5, ModeLandscape, 0x25, 0xC8},
        {BarLandscape, "Landschaft", 11, ModeLandscape, 0x09, 0xC8},
        {BarAnimals, "Tiere", 4, ModeAnimals, 4, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " parameter " + std::to_string(c.param));
        clickBarIcon(c.icon);
        UiWindow* w = window(c.title);
        ASSERT_NE(nullptr, w);
        // Set after the window is open, since opening trees or landscape writes content2 itself.
        // If 0x77 is still there after the click, the button didn't touch it.
        view()->content2 = 0x77;
        // Moves the view to another tool first; otherwise the mode would be right already from
        // opening the window, and the click would prove nothing.
        clickBarIcon(BarHeight);
        ASSERT_EQ(ModeRaise, view()->mode);
        clickParam(w, c.param);
        EXPECT_EQ(c.mode, view()->mode);
        EXPECT_EQ(c.content, view()->content);
        EXPECT_EQ(c.content2 < 0 ? 0x77 : c.content2, view()->content2);

        // Another tool chosen on the bar; a click on the window's body brings its own back.
        clickBarIcon(BarHeight);
        // With content cleared, the value found after the click can only come from what the window
        // remembers of its last button.
        view()->content = 0;
        clickBody(w);
        EXPECT_EQ(c.mode, view()->mode);
        EXPECT_EQ(c.content, view()->content);
        closeToolWindows();
        h.step();
    }
}

TEST_F(ToolWindowsTest, ClosingByTheBoxResetsTheToolClosingFromElsewhereDoesNot) {
    clickBarIcon(BarTerrain);
    UiWindow* w = window("Terrain");
    ASSERT_NE(nullptr, w);
    // Parameter 5 selects 0x0F, which differs from both the 0x02 set at opening and the 0 set by
    // the close box, so the three outcomes can be told apart.
    clickParam(w, 5);
    clickCloseBox(w);
    h.step();
    EXPECT_EQ(nullptr, window("Terrain"));
    EXPECT_EQ(ModeRaise, view()->mode);
    EXPECT_EQ(0, view()->content);

    // The landscape switch closes it from elsewhere: the tool stays.
    clickBarIcon(BarTerrain);
    w = window("Terrain");
    ASSERT_NE(nullptr, w);
    clickParam(w, 5);
    key(SDLK_o);
    EXPECT_EQ(nullptr, window("Terrain"));
    EXPECT_EQ(ModeTexture, view()->mode);
    EXPECT_EQ(0x0F, view()->content);

    // Quick-load closes every tool window too, and each comes back where it was.
    clickBarIcon(BarTrees);
    clickBarIcon(BarTerrain);
    UiWindow* trees = window("B\xe4ume");
    ASSERT_NE(nullptr, trees);
    // A place the program wouldn't choose itself, so finding it again after the reload shows that
    // it was kept when the window closed.
    trees->x = 300;
    trees->y = 250;
    {
        CapturedStdout quiet;
        clickQuickLoad();
        unsavedChangesQuestion(UNSAVED_CHANGES_GO_ON);  // the landscape switch above is a change
    }
    h.step();
    EXPECT_EQ(nullptr, window("B\xe4ume"));
    EXPECT_EQ(nullptr, window("Terrain"));
    // Counts windows of every sort, so the question about unsaved changes must be gone as well.
    EXPECT_EQ(0, app().windowCount);
    clickBarIcon(BarTrees);
    trees = window("B\xe4ume");
    ASSERT_NE(nullptr, trees);
    EXPECT_EQ(300, trees->x);
    EXPECT_EQ(250, trees->y);
    trees->x = 230;  // where the program first puts it, for later tests in this process
    trees->y = 0;
}

TEST_F(ToolWindowsTest, PlayersWindowCountsFromOneToSixteen) {
    clickBarIcon(BarPlayers);
    UiWindow* w = window("Spieler");
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(0, w->x);
    EXPECT_EQ(200, w->y);
    EXPECT_EQ(ModeSetPlayer, view()->mode);
    EXPECT_EQ(0, view()->cursorSize);
    // Earlier closings in this process may have left player 1 chosen; "-" goes down to 0.
    clickButton(w, "-");
    clickButton(w, "-");
    EXPECT_EQ("1", playerShown(w));
    EXPECT_EQ(0, view()->content);

    // Fifteen clicks lead from 0 to 15; the other five must change nothing.
    for (int k = 0; k < 20; ++k) clickButton(w, "+");
    EXPECT_EQ("16", playerShown(w));
    EXPECT_EQ(15, view()->content);
    UiFont* number = nullptr;
    for (UiFont* t : w->texts)
        if (t) number = t;
    ASSERT_NE(nullptr, number);
    EXPECT_EQ(14, number->fontSize);
    EXPECT_EQ(2, number->colour);
    EXPECT_EQ(26 + UiWindow::clientX(), number->x);
    EXPECT_EQ(4 + UiWindow::clientY(), number->y);

    // "Gehe zu": nothing without a headquarters, centred on it with one.
    view()->scrollX = 40;
    view()->scrollY = 60;
    // The button looks up the position of the player chosen at that moment, here 15, so the entry
    // is set by hand instead of placing a headquarters on the map.
    view()->hqX[15] = view()->hqY[15] = NO_POSITION;
    clickButton(w, "Gehe zu");
    EXPECT_EQ(40, view()->scrollX);
    EXPECT_EQ(60, view()->scrollY);
    view()->hqX[15] = 20;
    view()->hqY[15] = 10;
    clickButton(w, "Gehe zu");
    // The vertex's place in the world less half the view puts it in the middle of the screen.
    EXPECT_EQ(20 * triangleWidth - view()->viewWidth / 2, view()->scrollX);
    EXPECT_EQ(10 * triangleHeight - view()->viewHeight / 2, view()->scrollY);

    // The user's close sets raise and player 1, shown as 2 at the next opening.
    view()->content2 = 0x44;
    clickCloseBox(w);
    h.step();
    EXPECT_EQ(nullptr, window("Spieler"));
    EXPECT_EQ(ModeRaise, view()->mode);
    EXPECT_EQ(0, view()->content);
    EXPECT_EQ(0, view()->content2);
    clickBarIcon(BarPlayers);
    w = window("Spieler");
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("2", playerShown(w));
    EXPECT_EQ(1, view()->content);

    // Closing from elsewhere also goes back to player 1, but keeps the tool.
    clickButton(w, "+");
    // This key takes the window away without its close box. The view keeps content 2, while the
    // window's own number returns to 1, which is why the next opening shows "2" and not "3".
    key(SDLK_g);
    EXPECT_EQ(nullptr, window("Spieler"));
    EXPECT_EQ(ModeSetPlayer, view()->mode);
    EXPECT_EQ(2, view()->content);
    clickBarIcon(BarPlayers);
    EXPECT_EQ("2", playerShown(window("Spieler")));
}

TEST_F(ToolWindowsTest, CursorWindowStepsThroughTheTriangleSettings) {
    // Each flag starts opposite to what opening must set, so the checks below can't pass by
    // chance. Size 3 is large enough for hexagon and square to cover different numbers of
    // vertices.
    view()->hexagonCursor = false;
    view()->randomVertices = true;
    view()->paintUsd = false;
    view()->cursorSize = 3;
    clickCursorIcon();
    UiWindow* w = window("Cursor");
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(210, w->width);
    EXPECT_EQ(130, w->height);
    EXPECT_TRUE(view()->hexagonCursor && view()->paintRsu && view()->paintUsd);
    EXPECT_FALSE(view()->randomVertices || view()->randomTriangles);
    EXPECT_NE(nullptr, button(w, "Hexagon"));
    EXPECT_NE(nullptr, button(w, "Cursor-Aktivit\xe4t: statisch"));
    using Marks = std::vector<std::pair<int, int>>;
    EXPECT_EQ((Marks{{2647, 8}, {2648, 17}}), marks(w));

    // A cycle of four, where each row builds on the click before: both kinds, random, RSU alone,
    // USD alone, and both again. In the random state the two paint flags are off.
    const struct {
        bool rsu, usd, random;
        Marks shown;
    } steps[] = {
        {false, false, true, {{1858, 14}}},
        {true, false, false, {{2647, 8}}},
        {false, true, false, {{2648, 17}}},
        {true, true, false, {{2647, 8}, {2648, 17}}},
    };
    // This button carries no caption, so it is found by its parameter; its state is shown by
    // static pictures of the window.
    UiButton* triangles = buttonWithParam(w, 1);
    ASSERT_NE(nullptr, triangles);
    EXPECT_EQ(nullptr, triangles->text);
    for (size_t k = 0; k < sizeof steps / sizeof steps[0]; ++k) {
        SCOPED_TRACE("click " + std::to_string(k + 1));
        clickParam(w, 1);
        EXPECT_EQ(steps[k].rsu, view()->paintRsu);
        EXPECT_EQ(steps[k].usd, view()->paintUsd);
        EXPECT_EQ(steps[k].random, view()->randomTriangles);
        EXPECT_EQ(steps[k].shown, marks(w));
    }

    // Shape and activity: the buttons are made again with the new caption, the cursor reshaped.
    const int hexagonCells = activeCells();
    // The caption names the present shape, not the one a click leads to. As the buttons are
    // replaced, each one is looked up again by its new caption.
    clickButton(w, "Hexagon");
    EXPECT_FALSE(view()->hexagonCursor);
    EXPECT_EQ(nullptr, button(w, "Hexagon"));
    ASSERT_NE(nullptr, button(w, "Quadrat"));
    EXPECT_GT(activeCells(), hexagonCells) << "the square covers more vertices";
    clickButton(w, "Quadrat");
    EXPECT_TRUE(view()->hexagonCursor);
    EXPECT_EQ(hexagonCells, activeCells());
    clickButton(w, "Cursor-Aktivit\xe4t: statisch");
    EXPECT_TRUE(view()->randomVertices);
    ASSERT_NE(nullptr, button(w, "Cursor-Aktivit\xe4t: zuf\xe4llig"));
    // Leaves the square and the random activity set, both unlike what opening sets, so a reset on
    // closing would show.
    clickButton(w, "Hexagon");

    // Closing keeps the flags and the tool.
    view()->mode = ModeLower;
    clickCloseBox(w);
    h.step();
    EXPECT_EQ(nullptr, window("Cursor"));
    EXPECT_FALSE(view()->hexagonCursor);
    EXPECT_TRUE(view()->randomVertices);
    EXPECT_EQ(ModeLower, view()->mode);
}

// The icon sets the mode; with its window already open the selection stays as it is until
// the window is touched.
TEST_F(ToolWindowsTest, BarIconWithItsWindowOpenOnlySetsTheMode) {
    clickBarIcon(BarTrees);
    UiWindow* trees = window("B\xe4ume");
    ASSERT_NE(nullptr, trees);
    // Selects 0x30 and 0xC5. Opening the terrain window then replaces only content, so the view
    // holds a mix of both tools' values until the trees window is touched.
    clickParam(trees, 5);
    clickBarIcon(BarTerrain);
    EXPECT_EQ(0x02, view()->content);
    EXPECT_EQ(0xC5, view()->content2);

    clickBarIcon(BarTrees);
    EXPECT_EQ(1, windowsTitled("B\xe4ume"));
    EXPECT_EQ(ModeTrees, view()->mode);
    EXPECT_EQ(0x02, view()->content) << "the terrain selection is still set";
    clickBody(trees);
    EXPECT_EQ(0x30, view()->content);
    EXPECT_EQ(0xC5, view()->content2);
}

}  // namespace
