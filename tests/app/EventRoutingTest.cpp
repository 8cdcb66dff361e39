// SPDX-License-Identifier: GPL-3.0-or-later
// Which of the windows, the map view and the menus receive each kind of event.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Recorders.h"
#include "data/PictureIndex.h"
#include "editor/Undo.h"
#include "render/VertexGeometry.h"
#include "support/AppHarness.h"
#include "ui/UiMenu.h"
#include "ui/UiTextField.h"
#include "ui/UiWindow.h"

namespace {

// Window `id` reports to recorder `id`; its close parameter is 100 + id.
UiWindow* addWindow(EditorApp& app, int id, int x, int y, int w, int h, int32_t flags = 0) {
    auto* window = new UiWindow(recorderFor(id), 100 + id, int16_t(x), int16_t(y), uint16_t(w), uint16_t(h),
                                nullptr, -1, flags);
    // EXPECT rather than ASSERT, because a gtest ASSERT needs a function that returns void and
    // this one returns the window.
    EXPECT_TRUE(app.registerWindow(window));
    return window;
}

// A menu whose needsRedraw shows whether a mouse event reached it.
UiMenu* addQuietMenu(EditorApp& app) {
    auto* menu = new UiMenu(0);
    EXPECT_TRUE(app.registerMenu(menu));
    // Cleared after registration, so that a true seen later was set by something that happened
    // after the menu was built.
    menu->needsRedraw = false;
    return menu;
}

// The fixture for cases that need one program only. Tests that loop over cases with a fresh
// program each use plain TEST and build their own AppHarness, so that priorities, fullscreen and
// open windows do not carry over from case to case.
class RoutingTest : public AppTest {
protected:
    // The recorded calls are kept outside the fixture, so they must be emptied by hand before each
    // test; a leftover call would break the comparisons of whole lists below.
    void SetUp() override { clearRecordedCalls(); }
    UiWindow* addWindow(int id, int x, int y, int w, int hgt, int32_t flags = 0) {
        // The leading :: is needed: inside the class the member hides the free function of the
        // same name, and an unqualified call would find only the member, which takes no app.
        return ::addWindow(app(), id, x, y, w, hgt, flags);
    }
    UiMenu* addQuietMenu() { return ::addQuietMenu(app()); }
    // Hands the event straight to the router, past the SDL queue and the main loop. No frame logic
    // runs between two routed events, so work that waits for a frame needs frameLogic() or a
    // harness step.
    void route(const SDL_Event& event) { app().routeEvent(event); }
    // A map open and, over it, a window with one text field.
    UiTextField* openMapUnderAField(MapEditorView*& view) {
        // The view comes back through the parameter. It is null when the map did not open, and
        // then the result is null too, so one check of the returned field covers both before the
        // view is used.
        view = h.openMap();
        if (!view) return nullptr;
        return addWindow(0, 100, 100, 200, 100)->addTextField(0, 0, 10, 1, 5, 2495, false);
    }
};
TEST_F(RoutingTest, ButtonPressSetsTheButtonFlagsAndReleaseKeepsThem) {
    struct Case {
        uint8_t button;
        bool left, right;
    } cases[] = {{SDL_BUTTON_LEFT, true, false},
                 {SDL_BUTTON_RIGHT, false, true},
                 {SDL_BUTTON_MIDDLE, false, false},
                 {SDL_BUTTON_WHEELUP, false, false}};
    // The rows run in one program on purpose. The left press leaves leftButtonDown set after its
    // release, so the right row also shows that a new press clears the other flag, and the middle
    // row that a press of neither button clears both.
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        route(makeButtonEvent(SDL_MOUSEBUTTONDOWN, c.button, 5, 5));
        EXPECT_TRUE(app().mouseDown);
        EXPECT_EQ(app().leftButtonDown, c.left);
        EXPECT_EQ(app().rightButtonDown, c.right);
        route(makeButtonEvent(SDL_MOUSEBUTTONUP, c.button, 5, 5));
        EXPECT_FALSE(app().mouseDown);
        EXPECT_EQ(app().leftButtonDown, c.left);
        EXPECT_EQ(app().rightButtonDown, c.right);
    }
}

TEST_F(RoutingTest, TheFirstPressOnlyEndsTheSplash) {
    UiMenu* menu = addQuietMenu();
    MapEditorView* view = h.openMap();
    ASSERT_NE(view, nullptr);
    UiWindow* window = addWindow(0, 100, 100, 100, 100);
    // Set last, once the menu, map and window are in place, so that each of them could have
    // received the press if the splash did not take it.
    app().splashShown = true;

    route(makeButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 150, 150));
    EXPECT_FALSE(app().splashShown);
    EXPECT_TRUE(app().mouseDown);
    EXPECT_TRUE(recordedCalls(0).empty()) << "the window under the click got it";
    EXPECT_FALSE(view->toolHeld) << "the map view got the click";
    EXPECT_FALSE(menu->needsRedraw) << "the menu got the click";

    // The same press at the same point, with no release between: only the splash made the
    // difference.
    route(makeButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 150, 150));
    EXPECT_EQ(recordedCalls(0), std::vector<int32_t>{WindowTouched});
    // A window opened alone starts at priority 1, and a click lifts it to the top level plus one,
    // here 2. The swallowed press must not have raised it already, or this would be 3.
    EXPECT_EQ(window->priority, 2);
}

// The motion before the press, the press and its release belong to one click; had the
// motion reached a menu, the release would fire the button it marked. Whatever comes after
// the press is routed as usual.
TEST(Routing, TheWholeClickThatEndsTheSplashReachesNobody) {
    for (uint8_t button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_WHEELUP}) {
        SCOPED_TRACE("button " + std::to_string(button));
        AppHarness h;
        EditorApp& app = h.app();
        // A new harness does not empty the recorders, and this is a plain TEST without the
        // fixture's SetUp, so each round clears them itself.
        clearRecordedCalls();
        UiMenu* menu = addQuietMenu(app);
        UiWindow* window = addWindow(app, 0, 100, 100, 100, 100);
        window->needsRedraw = false;
        app.splashShown = true;

        // Two motions, one for each possible receiver: 900, 700 lies beside the window and would
        // go to the menu, as no map is open; 150, 150 lies inside the window.
        app.routeEvent(makeMotionEvent(900, 700, 1, 1, 0));
        app.routeEvent(makeMotionEvent(150, 150, 1, 1, 0));
        EXPECT_EQ(app.mouseX, 150) << "the pointer is still followed";
        app.routeEvent(makeButtonEvent(SDL_MOUSEBUTTONDOWN, button, 150, 150));
        app.routeEvent(makeButtonEvent(SDL_MOUSEBUTTONUP, button, 150, 150));
        EXPECT_FALSE(app.splashShown);
        EXPECT_FALSE(app.mouseDown);
        EXPECT_TRUE(recordedCalls(0).empty()) << "the window under the click heard of it";
        EXPECT_FALSE(window->needsRedraw) << "the window got the motion";
        EXPECT_FALSE(menu->needsRedraw) << "the menu got the motion or the click";

        app.routeEvent(makeMotionEvent(900, 700, 1, 1, 0));
        EXPECT_TRUE(menu->needsRedraw) << "motion after the splash reaches the menu";
        app.routeEvent(makeMotionEvent(150, 150, 1, 1, 0));
        EXPECT_TRUE(window->needsRedraw) << "motion after the splash reaches the window";
        // The motion has just set the flag. Without this reset the last check of the round would
        // hold even if the click never arrived, and for the wheel, which records no call, that
        // flag is the only sign.
        window->needsRedraw = false;
        app.routeEvent(makeButtonEvent(SDL_MOUSEBUTTONDOWN, button, 150, 150));
        app.routeEvent(makeButtonEvent(SDL_MOUSEBUTTONUP, button, 150, 150));
        // A wheel turn reaches the window too, but as no click: it sends no WindowTouched.
        const std::vector<int32_t> touched =
            button == SDL_BUTTON_RIGHT     ? std::vector<int32_t>{100, WindowTouched}  // close, then the release
            : button == SDL_BUTTON_WHEELUP ? std::vector<int32_t>{}
                                           : std::vector<int32_t>{WindowTouched, WindowTouched};
        // With id 0 the close parameter is 100 + 0 = 100. So a left click records two touches, a
        // right click records 100 and one touch, and a wheel turn records nothing.
        EXPECT_EQ(recordedCalls(0), touched) << "the next click goes through";
        EXPECT_TRUE(window->needsRedraw) << "the next click reaches the window";
    }
}

// A release lost outside the program window must not swallow the release of a later click.
TEST_F(RoutingTest, APressAfterALostSplashReleaseGoesThroughWhole) {
    addWindow(0, 100, 100, 100, 100);
    app().splashShown = true;
    route(makeButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 150, 150));
    // This second press must cancel the wait for the splash click's release. If it did not, the
    // release below would be taken for the lost one and a single WindowTouched would be recorded
    // instead of two.
    route(makeButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 150, 150));
    route(makeButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 150));
    EXPECT_EQ(recordedCalls(0), (std::vector<int32_t>{WindowTouched, WindowTouched}));
}

TEST(Routing, TypedKeysGoToTheTopWindowsActiveTextFieldAndF2StillActs) {
    struct Case {
        const char* name;
        void (*setup)(UiWindow* typing, EditorApp& app);
        bool windowTakesKeys;
    } cases[] = {
        {"focused top window with an active field", [](UiWindow*, EditorApp&) {}, true},
        {"field not active", [](UiWindow* w, EditorApp&) { w->textFields[0]->inputActive = false; }, false},
        {"window not focused", [](UiWindow* w, EditorApp&) { w->focused = false; }, false},
        {"window closing", [](UiWindow* w, EditorApp&) { w->closeRequested = true; }, false},
        {"window below the top level",
         [](UiWindow* w, EditorApp& app) {
             // The new window takes the top level and with it the focus and the typing, so both
             // are given back to the first window by hand. What is left to decide the case is the
             // level alone.
             addWindow(app, 1, 600, 600, 50, 50);
             w->focused = true;  // still focused and typing, but no longer on top
             w->textFields[0]->inputActive = true;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h;
        EditorApp& app = h.app();
        MapEditorView* view = h.openMap();
        ASSERT_NE(view, nullptr);
        auto* menu = new UiMenu(0);
        ASSERT_TRUE(app.registerMenu(menu));
        UiTextField* menuField = menu->addTextField(10, 10, 10, 1, 5, 2495, false);
        ASSERT_NE(menuField, nullptr);
        // A second field that is ready to type, in the menu. It catches the keys the window does
        // not take, so each case shows where the keys went and not just that the window missed
        // them.
        menuField->inputActive = true;
        UiWindow* window = addWindow(app, 0, 100, 100, 200, 100);
        UiTextField* field = window->addTextField(0, 0, 10, 1, 5, 2495, false);
        ASSERT_NE(field, nullptr);
        field->inputActive = true;
        c.setup(window, app);

        const bool helpBefore = view->buildHelpVisible;
        app.routeEvent(makeKeyEvent(SDL_KEYDOWN, SDLK_a));
        app.routeEvent(makeKeyEvent(SDL_KEYDOWN, SDLK_SPACE));
        app.routeEvent(makeKeyEvent(SDL_KEYDOWN, SDLK_F2));

        EXPECT_EQ(std::string(field->text()).empty(), !c.windowTakesKeys) << "window field: '" << field->text() << "'";
        // The opposite of the window field: A and Space fill exactly one of the two. When the
        // window refuses them they reach both the menu's field and the map view, which is why
        // Space shows in build help as well.
        EXPECT_EQ(std::string(menuField->text()).empty(), c.windowTakesKeys)
            << "menu field: '" << menuField->text() << "'";
        EXPECT_EQ(view->buildHelpVisible != helpBefore, !c.windowTakesKeys) << "whether the map view saw Space";
        EXPECT_TRUE(app.fullscreen) << "F2 acts in every case";
    }
}

namespace {

// What the map keys change, to tell whether a key reached the map view.
struct MapLook {
    int type;
    // Both numbers are needed: an undo moves done back while the steps stay in the list, so the
    // size alone would miss it. The terrain itself is not compared, so a mirror or a half turn has
    // to show up in these counts.
    size_t steps, done;
    bool buildHelp;
    int32_t scrollX, cursorSize;
    int heightStep;
    // Every member must be listed here. A value added to MapLook but not compared would let a key
    // through to the map unnoticed.
    bool operator==(const MapLook& o) const {
        return type == o.type && steps == o.steps && done == o.done && buildHelp == o.buildHelp &&
               scrollX == o.scrollX && cursorSize == o.cursorSize && heightStep == o.heightStep;
    }
};

// A copy by value, so it can be held against a later look at the same view. The height step is not
// part of the view but one value for the whole program, changed by the zoom keys.
MapLook lookOf(const MapEditorView& view) {
    return {view.map->type, view.history->steps.size(), view.history->done, view.buildHelpVisible,
            view.scrollX, view.cursorSize, heightStep};
}

// A dialog in slot 0, with or without a field.
UiWindow* dialogWith(EditorApp& app, bool field) {
    UiWindow* dialog = addWindow(app, 0, 100, 100, 200, 100);
    // Turned into a dialog before the field is added. The field is never activated by hand, yet
    // keys are expected in it.
    dialog->makeDialog(1, 2);
    if (field) dialog->addTextField(0, 0, 10, 1, 5, 2495, false);
    return dialog;
}

}  // namespace

// Each key below changes the map when it reaches the map view: undo, redo, a landscape
// switch, a mirror, the half turn, build help, scrolling, the cursor size and the zoom. With a
// dialog open none of them may; tool windows leave them to the map as before.
TEST(Routing, AnOpenDialogKeepsEveryKeyFromTheMap) {
    struct Case {
        const char* name;
        void (*open)(EditorApp& app);
        bool mapGetsKeys;
    };
    // The lambdas capture nothing, as they are stored as plain function pointers; whatever a case
    // needs must come through app.
    const Case cases[] = {
        {"no window", [](EditorApp&) {}, true},
        {"a tool window", [](EditorApp& app) { addWindow(app, 0, 100, 100, 200, 100); }, true},
        {"a tool window with a field not typing",
         [](EditorApp& app) { addWindow(app, 0, 100, 100, 200, 100)->addTextField(0, 0, 10, 1, 5, 2495, false); },
         true},
        {"a question", [](EditorApp& app) { dialogWith(app, false); }, false},
        {"a dialog with a field", [](EditorApp& app) { dialogWith(app, true); }, false},
        {"a dialog whose field lost the focus",
         [](EditorApp& app) { dialogWith(app, true)->textFields[0]->inputActive = false; }, false},
        {"a dialog under a tool window opened after it",
         [](EditorApp& app) {
             dialogWith(app, true);
             addWindow(app, 1, 600, 500, 100, 100);
         },
         false},
        {"a dialog closing", [](EditorApp& app) { dialogWith(app, true)->closeRequested = true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h;
        EditorApp& app = h.app();
        MapEditorView* view = h.openMap();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->history, nullptr);
        CapturedStdout quiet;  // the landscape switches log their graphics
        app.routeEvent(makeKeyEvent(SDL_KEYDOWN, SDLK_w));  // a step for Q to undo
        app.routeEvent(makeKeyEvent(SDL_KEYUP, SDLK_w));
        // The landscape switch is finished by the frame logic, not by the key itself, so the type
        // can be checked only after this call.
        app.frameLogic();
        ASSERT_EQ(view->map->type, 2);
        c.open(app);
        // The order matters: Q has the landscape step made above to undo, and A can redo only
        // because Q came just before it. Each key must change the look by itself, or the cases
        // where the map gets the keys would fail.
        for (SDLKey key : {SDLK_q, SDLK_a, SDLK_o, SDLK_x, SDLK_r, SDLK_SPACE, SDLK_RIGHT, SDLK_5, SDLK_F5}) {
            const MapLook before = lookOf(*view);
            app.routeEvent(makeKeyEvent(SDL_KEYDOWN, key));
            app.routeEvent(makeKeyEvent(SDL_KEYUP, key));
            app.frameLogic();  // the wait window of the whole-map keys goes
            EXPECT_EQ(lookOf(*view) == before, !c.mapGetsKeys) << "key " << SDL_GetKeyName(key);
        }
        app.routeEvent(makeKeyEvent(SDL_KEYDOWN, SDLK_F2));
        EXPECT_TRUE(app.fullscreen) << "F2 acts in every case";
        UiWindow* dialog = app.windows[0];
        // The first test guards the second: where the map gets the keys, slot 0 may hold no
        // window, and the pointer must not be followed. The question has a window but no field, so
        // it is left out as well.
        if (!c.mapGetsKeys && dialog->textFields[0]) {
            // Of the nine keys seven type a character; Right only moves the caret, which is
            // already at the end, and F5 types nothing. The same text is expected when the field
            // had lost the focus or another window lay on top, so the very first key, Q, must
            // already have reactivated the field.
            EXPECT_STREQ(dialog->textFields[0]->text(), "qaoxr 5") << "typed into the dialog's field";
            EXPECT_TRUE(dialog->focused);
            EXPECT_EQ(dialog->priority, app.topPriority()) << "brought back to the top";
        }
    }
}

TEST_F(RoutingTest, KeyReleasesGoToTheMapViewOnly) {
    UiWindow* window = addWindow(0, 100, 100, 200, 100);
    UiTextField* field = window->addTextField(0, 0, 10, 1, 5, 2495, false);
    ASSERT_NE(field, nullptr);
    field->inputActive = true;
    route(makeKeyEvent(SDL_KEYUP, SDLK_a));  // no map view: nobody
    EXPECT_STREQ(field->text(), "");

    MapEditorView* view = h.openMap();
    ASSERT_NE(view, nullptr);
    // Set by hand, with no press of Ctrl routed. The release still has to reach the map view
    // although a field is active: a release is held back when its press went to a field, not
    // merely because a field is typing now.
    view->mode = ModeCut;  // as while Ctrl is held
    view->savedMode = ModeLower;
    route(makeKeyEvent(SDL_KEYUP, SDLK_LCTRL));
    EXPECT_EQ(view->mode, ModeLower) << "the map view did not see the release of Ctrl";
    EXPECT_STREQ(field->text(), "");
}

// The map view must not see the release of a key typed into a text field, whose press it never
// saw: typing a name with B or H would end a castle or harbour mode the view is not in and
// bring back an old mode and cursor size.
TEST_F(RoutingTest, ReleasesOfKeysTypedIntoAFieldStayAwayFromTheMapView) {
    MapEditorView* view = nullptr;
    UiTextField* field = openMapUnderAField(view);
    ASSERT_NE(field, nullptr);
    field->inputActive = true;
    // Current and saved values differ, so a wrongly ended castle or harbour mode would show at
    // once as ModeRaise and cursor size 1.
    view->mode = ModeTexture;
    view->savedMode = ModeRaise;
    view->cursorSize = 5;
    view->savedCursorSize = 1;
    for (SDLKey key : {SDLK_b, SDLK_h, SDLK_LCTRL}) {
        route(makeKeyEvent(SDL_KEYDOWN, key));
        route(makeKeyEvent(SDL_KEYUP, key));
    }
    // Ctrl types nothing, so two of the three keys leave a character.
    EXPECT_STREQ(field->text(), "bh");
    EXPECT_EQ(view->mode, ModeTexture);
    EXPECT_EQ(view->cursorSize, 5);

    // Pressed on the map, B still ends castle mode when its repeats and release come while
    // a field takes the keys.
    field->inputActive = false;
    // This press reaches the map view, which replaces the saved values with ModeTexture and 5. The
    // release at the end therefore returns to those and not to ModeRaise and 1.
    route(makeKeyEvent(SDL_KEYDOWN, SDLK_b));
    ASSERT_EQ(view->mode, ModeCastle);
    field->inputActive = true;
    // A held key repeats its press. The repeat must not hand B over to the field, or the release
    // would be kept from the map view and castle mode would never end.
    route(makeKeyEvent(SDL_KEYDOWN, SDLK_b));
    route(makeKeyEvent(SDL_KEYUP, SDLK_b));
    EXPECT_EQ(view->mode, ModeTexture);
    EXPECT_EQ(view->cursorSize, 5);
}

// Arrows, Home, End and Delete scroll the map and set its height limits; while a field takes
// the keys they edit the field and leave the map as it was.
TEST_F(RoutingTest, EditingKeysInAFieldLeaveTheMapsScrollAndHeightLimits) {
    MapEditorView* view = nullptr;
    UiTextField* field = openMapUnderAField(view);
    ASSERT_NE(field, nullptr);
    field->setText("abc");
    view->mode = ModeRaise;
    // The typing round comes first, because it makes the text that the second round must leave
    // alone.
    for (bool typing : {true, false}) {
        SCOPED_TRACE(typing ? "field takes the keys" : "map takes the keys");
        field->inputActive = typing;
        // Set anew in each round, so the map's round starts from known values whatever the first
        // one did.
        view->scrollX = view->scrollY = 40;
        view->minHeight = 3;
        view->maxHeight = 30;
        // In the field, Home goes to the start and two Deletes turn "abc" into "c"; Delete after
        // End finds nothing to remove. On the map, Left comes twice and Right once, so the
        // sideways scroll does not end where it began.
        for (SDLKey key : {SDLK_LEFT, SDLK_HOME, SDLK_DELETE, SDLK_DELETE, SDLK_RIGHT, SDLK_UP, SDLK_DOWN,
                           SDLK_END, SDLK_DELETE, SDLK_LEFT}) {
            route(makeKeyEvent(SDL_KEYDOWN, key));
            route(makeKeyEvent(SDL_KEYUP, key));
        }
        EXPECT_STREQ(field->text(), "c") << "edited while it took the keys, then left alone";
        EXPECT_EQ(view->scrollX == 40 && view->scrollY == 40, typing) << view->scrollX << ", " << view->scrollY;
        EXPECT_EQ(view->minHeight == 3 && view->maxHeight == 30, typing)
            << int(view->minHeight) << " to " << int(view->maxHeight);
    }
}

TEST_F(RoutingTest, AClickInAnOverlapGoesToTheHigherWindowWhichRisesAboveTheOther) {
    UiWindow* lower = addWindow(0, 100, 100, 200, 100);   // priority 1
    UiWindow* higher = addWindow(1, 150, 120, 200, 100);  // priority 2
    UiMenu* menu = addQuietMenu();

    // The point 200, 150 lies in both rectangles: the first spans 100 to 300 by 100 to 200, the
    // second 150 to 350 by 120 to 220.
    route(makeButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 150));
    EXPECT_TRUE(recordedCalls(0).empty());
    EXPECT_EQ(recordedCalls(1), std::vector<int32_t>{WindowTouched});
    EXPECT_EQ(higher->priority, 3) << "raised to the top level + 1";
    EXPECT_TRUE(higher->active);
    EXPECT_FALSE(lower->active);

    // Only the lower one under the pointer now; it rises and the other one is deactivated.
    route(makeButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 110, 110));
    EXPECT_EQ(recordedCalls(0), std::vector<int32_t>{WindowTouched});
    EXPECT_EQ(lower->priority, 4);
    EXPECT_TRUE(lower->active);
    EXPECT_TRUE(lower->focused);
    EXPECT_FALSE(higher->active);
    EXPECT_FALSE(higher->focused);
    EXPECT_EQ(higher->priority, 3) << "priorities only grow";

    // The overlap belongs to the lower one now.
    route(makeButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 150));
    // The lists keep growing through the test: window 0 has one call from the click at 110, 110
    // and one from this click, while window 1 still has only its first.
    EXPECT_EQ(recordedCalls(0).size(), 2u);
    EXPECT_EQ(recordedCalls(1).size(), 1u);
    EXPECT_FALSE(menu->needsRedraw) << "a click on a window reaches no menu";

    // A click beside every window deactivates them and goes on to the menu.
    route(makeButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 900, 700));
    EXPECT_FALSE(lower->active);
    EXPECT_TRUE(menu->needsRedraw);
}

TEST_F(RoutingTest, WithinOneLevelTheLowerSlotIsHit) {
    UiWindow* first = addWindow(0, 100, 100, 200, 100);
    UiWindow* second = addWindow(1, 150, 120, 200, 100);
    // Windows opened one after the other get different levels, so a tie has to be made by hand.
    // The hit window then rises to 5 + 1 = 6, which ends the tie.
    first->priority = second->priority = 5;
    route(makeButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 150));
    EXPECT_EQ(recordedCalls(0), std::vector<int32_t>{WindowTouched});
    EXPECT_TRUE(recordedCalls(1).empty());
    EXPECT_EQ(first->priority, 6);
}

TEST_F(RoutingTest, AWindowBeingDraggedKeepsTheMotionOutsideItsRectangle) {
    h.setPicture(PIC_TITLE_BAR, 8, 20, 0x404040);  // title drag zone: y + 4 .. y + 15
    MapEditorView* view = h.openMap();
    ASSERT_NE(view, nullptr);
    UiWindow* window = addWindow(0, 100, 100, 200, 100, WINDOW_MOVABLE);
    h.clearSplash();

    // With the window's top at 100 the drag zone runs from 104 to 115, so 108 takes hold of the
    // title bar.
    h.buttonDown(SDL_BUTTON_LEFT, 150, 108);
    h.mouseMotion(160, 110, 10, 2);
    h.step();
    ASSERT_TRUE(window->moving);
    EXPECT_EQ(window->x, 110);
    EXPECT_EQ(window->y, 102);

    // Remembered only now, after the drag has begun, so that any later change must come from the
    // long motion.
    const int32_t cursorX = view->cursorVertexX, cursorY = view->cursorVertexY;
    // The jump from 160, 110 to 700, 500 is 540 by 390, which moves the window from 110, 102 to
    // 650, 492. Before the move the pointer is outside the window, so choosing the receiver by
    // position alone would give the motion to the map view.
    h.mouseMotion(700, 500, 540, 390);  // far outside the window
    h.step();
    EXPECT_EQ(window->x, 650);
    EXPECT_EQ(window->y, 492);
    EXPECT_EQ(view->cursorVertexX, cursorX) << "the map view got the drag";
    EXPECT_EQ(view->cursorVertexY, cursorY);

    h.buttonUp(SDL_BUTTON_LEFT, 700, 500);
    // The pointer is inside the moved window here, so the motion still belongs to it; the window
    // stays at 650 because the release ended the drag.
    h.mouseMotion(710, 500, 10, 0);
    h.step();
    EXPECT_FALSE(window->moving);
    EXPECT_EQ(window->x, 650);
}

TEST(Routing, RightDragOverAMapKeepsTheCursorPosition) {
    struct Case {
        const char* name;
        bool mapOpen;
        bool overWindow;
        // A mask of the buttons held during the motion, so several bits can be set at once. The
        // case with right and left held shows that the right bit counts whatever else is set.
        uint8_t state;
        bool positionFollows;
    } cases[] = {
        {"right drag over the map", true, false, SDL_BUTTON_RMASK, false},
        {"right drag over a window", true, true, SDL_BUTTON_RMASK, false},
        {"right and left held", true, false, SDL_BUTTON_RMASK | SDL_BUTTON_LMASK, false},
        {"left drag over the map", true, false, SDL_BUTTON_LMASK, true},
        {"plain motion over the map", true, false, 0, true},
        {"right drag without a map", false, false, SDL_BUTTON_RMASK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h;
        if (c.mapOpen) {
            ASSERT_NE(h.openMap(), nullptr);
        }
        if (c.overWindow) addWindow(h.app(), 0, 300, 300, 200, 100);
        // The starting point the motion is measured from: 120 and 110 further on is 320, 310,
        // which is inside the window of the second case and over the bare map in the others.
        h.app().mouseX = 200;
        h.app().mouseY = 200;
        h.app().routeEvent(makeMotionEvent(320, 310, 120, 110, c.state));
        EXPECT_EQ(h.app().mouseX, c.positionFollows ? 320 : 200);
        EXPECT_EQ(h.app().mouseY, c.positionFollows ? 310 : 200);
    }
}

TEST_F(RoutingTest, MotionGoesToTheWindowUnderThePointerElseTheMapViewElseTheActiveMenu) {
    UiMenu* menu = addQuietMenu();
    UiWindow* window = addWindow(0, 100, 100, 200, 100);
    window->needsRedraw = false;

    route(makeMotionEvent(900, 700, 1, 1, 0));
    EXPECT_TRUE(menu->needsRedraw) << "no window, no map: the active menu";
    EXPECT_FALSE(window->needsRedraw);

    // The first motion set the flag; cleared, it can show whether the window's motion also went to
    // the menu.
    menu->needsRedraw = false;
    route(makeMotionEvent(150, 150, 1, 1, 0));
    EXPECT_TRUE(window->needsRedraw);
    EXPECT_FALSE(menu->needsRedraw);

    MapEditorView* view = h.openMap();
    ASSERT_NE(view, nullptr);
    route(makeMotionEvent(900, 700, 1, 1, 0));
    EXPECT_FALSE(menu->needsRedraw) << "with a map open the menus get no motion";
}

TEST_F(RoutingTest, AReleaseOverAWindowReachesTheWindowAndTheMapViewButNoMenu) {
    UiMenu* menu = addQuietMenu();
    addWindow(0, 100, 100, 200, 100);

    route(makeButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 150));
    EXPECT_EQ(recordedCalls(0), std::vector<int32_t>{WindowTouched});
    EXPECT_FALSE(menu->needsRedraw) << "the window got it, the menus get nothing";
    route(makeButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 900, 700));
    EXPECT_TRUE(menu->needsRedraw) << "no window got it";

    MapEditorView* view = h.openMap();
    ASSERT_NE(view, nullptr);
    menu->needsRedraw = false;
    // Set by hand, as no press was sent. A tool pressed on the map may be let go over a window; if
    // that release stopped at the window, the tool would stay held.
    view->toolHeld = true;
    route(makeButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 150));
    EXPECT_EQ(recordedCalls(0).size(), 2u);
    EXPECT_FALSE(view->toolHeld) << "the map view did not see the release";
    view->toolHeld = true;
    route(makeButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 900, 700));
    EXPECT_FALSE(view->toolHeld);
    EXPECT_FALSE(menu->needsRedraw);
}

TEST_F(RoutingTest, APressBesideTheWindowsGoesToTheMapView) {
    UiMenu* menu = addQuietMenu();
    UiWindow* window = addWindow(0, 100, 100, 200, 100);
    MapEditorView* view = h.openMap();
    ASSERT_NE(view, nullptr);
    // Right of the window, which ends at x 300, and below it, as it ends at y 200.
    route(makeButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 300));
    EXPECT_TRUE(view->toolHeld);
    EXPECT_FALSE(window->active);
    EXPECT_FALSE(menu->needsRedraw);
}

TEST_F(RoutingTest, ZoomKeysStopAtTheirLimitsAndNeedAMap) {
    h.clearSplash();
    h.keyDown(SDLK_F5);
    h.step();
    EXPECT_EQ(heightStep, 5) << "no map: no zoom";

    ASSERT_NE(h.openMap(), nullptr);
    struct Case {
        SDLKey key;
        int presses;
        int expected;
    } cases[] = {{SDLK_F5, 12, 10}, {SDLK_F6, 1, 5}, {SDLK_F7, 12, 1}, {SDLK_F5, 2, 3}, {SDLK_F6, 2, 5}};
    // The rows build on each other. From 5, twelve times F5 would give 17 but stops at 10; F6 goes
    // back to 5; twelve times F7 stops at 1; two times F5 gives 3; the last F6 leaves the shared
    // height step at 5 again.
    for (const Case& c : cases) {
        // All presses of a row are queued first and handled in the one step that follows.
        for (int i = 0; i < c.presses; ++i) h.keyDown(c.key);
        h.step();
        EXPECT_EQ(heightStep, c.expected) << "after " << c.presses << " x key " << c.key;
        EXPECT_EQ(app().windowCount, 0) << "the wait window is gone in the same frame";
    }
}

// After a zoom every vertex stands elsewhere; the cursor must be the one a motion to the
// pointer would pick, not the old vertex drawn at its old place.
TEST_F(RoutingTest, ZoomPutsTheCursorBackUnderThePointer) {
    h.clearSplash();
    MapEditorView* view = h.openMap(64, 64);
    ASSERT_NE(view, nullptr);
    h.mouseMotion(700, 500);
    h.step();
    // Starting from 5 the height step becomes 6, 7, 6, 5 and 4, so each key really moves the
    // vertices; at a limit a key would change nothing and prove nothing.
    for (SDLKey key : {SDLK_F5, SDLK_F5, SDLK_F7, SDLK_F6, SDLK_F7}) {
        SCOPED_TRACE("key " + std::to_string(key));
        h.keyDown(key);
        h.step();
        const int32_t x = view->cursorVertexX, y = view->cursorVertexY;
        // Copied, not referenced, because pickVertex() writes the cursor entries again and the
        // check needs the place that the zoom left.
        const CursorEntry centre = view->cursor[CURSOR_CELLS / 2];
        // Does what a motion to the same pointer position would do. If the zoom already put the
        // cursor right, this changes nothing.
        view->pickVertex(700, 500);
        EXPECT_EQ(view->cursorVertexX, x);
        EXPECT_EQ(view->cursorVertexY, y);
        EXPECT_EQ(view->cursor[CURSOR_CELLS / 2].screenX, centre.screenX) << "the marker of the cursor vertex";
        EXPECT_EQ(view->cursor[CURSOR_CELLS / 2].screenY, centre.screenY);
    }
}

TEST_F(RoutingTest, QuitEndsTheLoopAfterTheCurrentPass) {
    h.clearSplash();
    h.quit();
    h.keyDown(SDLK_F2);  // queued behind the quit, still handled in this pass
    h.step();
    // Quitting clears the flag but does not cut the pass short: the events still in the queue are
    // handled and one frame is counted.
    EXPECT_FALSE(app().running);
    EXPECT_TRUE(app().fullscreen);
    EXPECT_EQ(app().frameCounter, 1u) << "the pass still draws its frame";
}

}  // namespace
