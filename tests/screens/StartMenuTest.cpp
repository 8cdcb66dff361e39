// SPDX-License-Identifier: GPL-3.0-or-later
// The start menu, the options screen and leaving the editor through "Beenden?", driven by
// clicks through the main loop on the stand-in game data.
#include "ScreenDrawing.h"
#include "ScreenFixture.h"

#include <functional>

#include "editor/ToolWindows.h"
#include "render/Seam.h"
#include "app/Settings.h"
#include "screens/OptionsMenu.h"
#include "screens/QuitQuestion.h"

using namespace screentest;

namespace {

// Checks what clicks, keys and window events do on the way from the start menu through the options
// to the quit question, reading the results back from app(), view() and the widgets. A choice in
// the options works in two stages: the click changes app() and rebuilds the menu, and the display
// follows on the next h.step(), so a test steps before it reads app().display. A rebuild replaces
// the menu, so widgets are looked up again through activeMenu() afterwards. The quit question
// tests build on the same fixture and open an editor first. Where a test ends the program and
// still goes on, it sets app().running back to true itself.
class StartMenuTest : public ScreenTest {
protected:
    // Looks the box up anew on each call, because choosing a resolution replaces the whole options
    // menu and a pointer kept from before would belong to the old one. Gives null when no menu is
    // active.
    UiSelectBox* resolutionBox() {
        UiMenu* menu = activeMenu();
        return menu ? menu->selectBoxes[0] : nullptr;
    }

    // Scrolls the list with its down button until the line is inside the box, then clicks it.
    void chooseResolution(const char* label) {
        // A failed assertion in this helper leaves only the helper; the calling test runs on and
        // fails at its own checks.
        UiSelectBox* box = resolutionBox();
        ASSERT_NE(nullptr, box);
        UiFont* line = nullptr;
        // The options fill the array from the front and end at the first null, or at the capacity
        // when the box is full, so the index is tested before the slot is read.
        for (int i = 0; i < SELECT_BOX_CAPACITY && box->options[i]; ++i)
            if (std::strcmp(box->options[i]->text, label) == 0) line = box->options[i];
        ASSERT_NE(nullptr, line) << "no line \"" << label << "\"";
        // line->y counts from the top of the box and shrinks as the list scrolls, so the condition
        // is evaluated afresh after each click. The loop stops once the line's lower edge is at
        // least 12 pixels above the bottom of the box. The limit of 200 clicks ends the loop if
        // the list does not move.
        for (int clicks = 0; line->y + line->height > box->height - 12 && clicks < 200; ++clicks)
            click(box->x + box->width - 8, box->y + box->height - 8);
        // The helper scrolls down only, so a line that already lies above the visible part cannot
        // be reached and is reported here.
        ASSERT_GE(line->y, 0) << "scrolled past \"" << label << "\"";
        // The line's position is relative to the box, so both are added to get a point on the
        // screen, 4 pixels into the line and at half its height.
        click(box->x + line->x + 4, box->y + line->y + line->height / 2);
    }

    // Finds the text by its first 15 characters, the length of "Game Resolution", and returns it
    // whole. The two bracketed results let a failed comparison show whether the menu or only the
    // line was absent.
    std::string resolutionLine() {
        UiMenu* menu = activeMenu();
        if (!menu) return "(no menu)";
        for (UiFont* t : menu->texts)
            if (t && t->text && std::strncmp(t->text, "Game Resolution", 15) == 0) return t->text;
        return "(no line)";
    }
};

TEST_F(StartMenuTest, SplashClickThenEditorStartenOpensANew32By32Map) {
    // Set before the menu opens, so the first click meets the splash and not the menu.
    app().splashShown = true;
    openStartMenu();
    // The entries checked below span x 50 to 250, so this point would hit none of them even
    // without the splash.
    click(500, 500);  // only ends the splash
    ASSERT_FALSE(app().splashShown);
    ASSERT_EQ(nullptr, view());

    UiMenu* menu = activeMenu();
    ASSERT_NE(nullptr, menu);
    struct Entry {
        const char* caption;
        int y;
    };
    // Captions with their expected y; x, width and height are the same for all four and are
    // checked in the loop.
    const Entry entries[] = {{"Editor starten", 160}, {"Submenu_1", 200}, {"Optionen", 370}, {"Programm Verlassen", 400}};
    for (const Entry& e : entries) {
        UiButton* b = button(menu, e.caption);
        ASSERT_NE(nullptr, b) << e.caption;
        EXPECT_EQ(50, b->x) << e.caption;
        EXPECT_EQ(e.y, b->y) << e.caption;
        EXPECT_EQ(200, b->width) << e.caption;
        EXPECT_EQ(20, b->height) << e.caption;
    }

    {
        // The capture lasts until the end of this block and takes what is printed while the editor
        // starts.
        CapturedStdout quiet;
        clickButton(menu, "Editor starten");
    }
    ASSERT_NE(nullptr, view());
    ASSERT_TRUE(view()->map);
    const MapData& map = *view()->map;
    EXPECT_EQ(32, map.width);
    EXPECT_EQ(32, map.height);
    EXPECT_EQ(0, map.type);
    EXPECT_EQ(5, map.at(0, 0).rsuTexture) << "border texture";
    // Vertices 0 to 3 of a row belong to the border and carry texture 5; vertex 4 is the first
    // with the base texture 8. Testing both sides of the edge pins the width at exactly four.
    EXPECT_EQ(5, map.at(3, 16).rsuTexture) << "border four vertices wide";
    EXPECT_EQ(8, map.at(4, 16).rsuTexture) << "base texture inside the border";
    h.step();
    EXPECT_EQ(0, menuCount()) << "the start menu is gone";
    EXPECT_EQ(0, app().windowCount) << "the wait window is gone";
}

// The user moves onto a start-menu button while the splash still shows and clicks there.
TEST_F(StartMenuTest, TheClickOnTheSplashFiresNoButtonUnderIt) {
    // Each round needs a fresh start menu with the splash over it. These three buttons would quit,
    // open the editor or open the options, and the checks below would notice any of the three.
    for (const char* caption : {"Programm Verlassen", "Editor starten", "Optionen"}) {
        SCOPED_TRACE(caption);
        openStartMenu();
        UiMenu* menu = activeMenu();
        ASSERT_NE(nullptr, menu);
        app().splashShown = true;
        clickButton(menu, caption);
        h.step();
        EXPECT_FALSE(app().splashShown);
        EXPECT_TRUE(app().running);
        EXPECT_EQ(nullptr, view());
        // Comparing the pointer, not just the captions, shows that this very menu is still active
        // and was not closed and built again.
        EXPECT_EQ(menu, activeMenu()) << "the start menu was left";
        EXPECT_EQ(0, app().windowCount);
        // Takes this round's menu away before the next one opens, so menus do not pile up and
        // activeMenu() gives the new one.
        menu->closeRequested = true;
        h.step();
    }
    // The counter-check: without the splash the same button does react, so the rounds above did
    // not pass merely because the click missed it.
    openStartMenu();
    clickButton(activeMenu(), "Programm Verlassen");
    EXPECT_FALSE(app().running) << "after the splash the same click quits";
}

TEST_F(StartMenuTest, ProgrammVerlassenEndsTheRunAfterThePass) {
    openStartMenu();
    clickButton(activeMenu(), "Programm Verlassen");
    EXPECT_FALSE(app().running);
    EXPECT_EQ(0, menuCount());
}

TEST_F(StartMenuTest, OptionsListsTheResolutionsInTheirUnsortedOrder) {
    openStartMenu();
    clickButton(activeMenu(), "Optionen");
    UiMenu* menu = activeMenu();
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(1, menuCount()) << "the start menu was closed";
    ASSERT_NE(nullptr, text(menu, "Optionen"));
    // At a width of 1024 this is 512 - 20 = 492; the heading is placed from the middle of the
    // screen.
    EXPECT_EQ(1024 / 2 - 20, text(menu, "Optionen")->x);
    EXPECT_EQ("Game Resolution: 1024*768 / Window", resolutionLine());
    ASSERT_NE(nullptr, button(menu, "FULLSCREEN"));
    // The literal is split after \xfc because a hex escape takes in all hex digits that follow,
    // and the c of "ck" is one. Joined up, it would be read as one longer escape.
    ASSERT_NE(nullptr, button(menu, "zur\xfc" "ck"));

    UiSelectBox* box = resolutionBox();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(1024 / 2 - 100, box->x);
    int count = 0;
    while (count < SELECT_BOX_CAPACITY && box->options[count]) {
        EXPECT_EQ(5 + count, box->options[count]->clickParam) << "line " << count;
        ++count;
    }
    EXPECT_EQ(48, count);
    // Spots where the list is not sorted, and both ends.
    const struct {
        int index;
        const char* label;
    } lines[] = {{0, "640 x 480 (VGA)"},   {15, "1152 x 768"},         {16, "1024 x 768 (EVGA)"},
                 {31, "1440 x 960"},       {32, "1280 x 960 (SXGA)"},  {47, "2048 x 1536 (SUXGA)"}};
    for (const auto& line : lines) {
        // Stops before the text of an empty slot would be read, should the list be shorter than
        // expected.
        ASSERT_LT(line.index, count);
        EXPECT_STREQ(line.label, box->options[line.index]->text) << "line " << line.index;
    }
}

TEST_F(StartMenuTest, TheWheelScrollsTheResolutionsAndTheLineUnderThePointerIsChosen) {
    openStartMenu();
    clickButton(activeMenu(), "Optionen");
    UiSelectBox* box = resolutionBox();
    ASSERT_NE(nullptr, box);
    const int x = box->x + 30, y = box->y + 60;
    for (int turns = 0; turns < 5; ++turns) {
        h.mouseMotion(x, y);
        h.click(SDL_BUTTON_WHEELDOWN, x, y);
        h.step();
    }
    // Fifteen lines up: "1152 x 768" (line 15) lies where "640 x 480 (VGA)" began.
    ASSERT_EQ(10, box->options[15]->y);
    EXPECT_EQ(1024, app().screenWidth) << "the wheel chose nothing";
    click(box->x + box->options[15]->x + 4, box->y + box->options[15]->y + 5);
    EXPECT_EQ(1152, app().screenWidth);
    EXPECT_EQ(768, app().screenHeight);
}

TEST_F(StartMenuTest, ChoosingAResolutionRebuildsTheScreenForIt) {
    openStartMenu();
    clickButton(activeMenu(), "Optionen");
    chooseResolution("1152 x 768");
    // The size in app() has changed as soon as the click is handled; the display itself is checked
    // further down, after another step.
    EXPECT_EQ(1152, app().screenWidth);
    EXPECT_EQ(768, app().screenHeight);
    // Fetched after the choice, since the options screen was rebuilt for the new size.
    UiMenu* menu = activeMenu();
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ("Game Resolution: 1152*768 / Window", resolutionLine());
    ASSERT_NE(nullptr, text(menu, "Optionen"));
    // 1152 / 2 - 20 = 556, where the old width gave 492. The select box moves in the same way,
    // from 412 to 476.
    EXPECT_EQ(1152 / 2 - 20, text(menu, "Optionen")->x) << "centred on the new width";
    ASSERT_NE(nullptr, menu->selectBoxes[0]);
    EXPECT_EQ(1152 / 2 - 100, menu->selectBoxes[0]->x);
    ASSERT_NE(nullptr, menu->surface);
    // The menu draws on a surface of its own, which has to be made again at the new width along
    // with the widgets.
    EXPECT_EQ(1152, menu->surface->w);
    h.step();
    EXPECT_EQ(1, menuCount()) << "the old options screen is gone";
    ASSERT_NE(nullptr, app().display);
    EXPECT_EQ(1152, app().display->w) << "the display follows on the next frame";
    EXPECT_EQ(768, app().display->h);
}

// The next start comes up in the mode chosen here (the file is read at start-up).
TEST_F(StartMenuTest, TheChosenResolutionAndFullScreenAreRemembered) {
    openStartMenu();
    clickButton(activeMenu(), "Optionen");
    chooseResolution("1280 x 720 (720p)");
    clickButton(activeMenu(), "FULLSCREEN");
    // The display takes over the new mode during this frame, so the settings are read back only
    // after it.
    h.step();
    const Settings saved = loadSettings();
    EXPECT_EQ(1280, saved.width);
    EXPECT_EQ(720, saved.height);
    EXPECT_TRUE(saved.fullscreen);
}

// The monitor takes nothing larger than 1024 x 768: the display stays as it was, and the
// options screen, already rebuilt for the refused size, is built again for the size in use.
TEST_F(StartMenuTest, ARefusedResolutionLeavesTheOptionsShowingTheModeInUse) {
    openStartMenu();
    clickButton(activeMenu(), "Optionen");
    // Set after the options are open and before the choice, so that only the mode asked for next
    // runs into the limit.
    seam::limitVideoModes(1024, 768);
    chooseResolution("2048 x 1536 (SUXGA)");
    // The refusal comes in this frame, when the display is asked for the new mode. Until then the
    // options screen stands built for 2048 x 1536.
    h.step();
    ASSERT_NE(nullptr, app().display);
    EXPECT_EQ(1024, app().display->w);
    EXPECT_EQ("Game Resolution: 1024*768 / Window", resolutionLine());
    UiMenu* menu = activeMenu();
    ASSERT_NE(nullptr, menu);
    ASSERT_NE(nullptr, menu->surface);
    // Both sides of the surface are checked, as one left at the refused size would no longer match
    // the display.
    EXPECT_EQ(1024, menu->surface->w);
    EXPECT_EQ(768, menu->surface->h);
    ASSERT_NE(nullptr, text(menu, "Optionen"));
    EXPECT_EQ(1024 / 2 - 20, text(menu, "Optionen")->x);
    ASSERT_NE(nullptr, resolutionBox());
    // Back at 412. Built for a width of 2048 the box would stand at x 924.
    EXPECT_EQ(1024 / 2 - 100, resolutionBox()->x);
    EXPECT_EQ(1, menuCount());

    // A button still placed for the refused size would lie elsewhere on the screen, so leaving by
    // this click also tests the rebuilt layout.
    clickButton(activeMenu(), "zur\xfc" "ck");  // where the user sees it
    h.step();
    EXPECT_NE(nullptr, button(activeMenu(), "Editor starten"));
}

// Whichever way the refused mode was asked for, the log has one line naming it and the mode kept,
// and the options screen a line naming it, until the next choice there.
TEST_F(StartMenuTest, ARefusedModeSaysSoInTheOptionsAndInTheLog) {
    // One way of asking for a mode together with the limits that make it fail. "shown" is the line
    // expected in the options, "logged" the bracketed part of the log line.
    struct Case {
        const char* how;
        std::function<void()> ask;
        int limit;  // the largest size the display takes
        // The two full-screen cases keep the size of 1024 x 768 and set no size limit, so it is
        // this flag alone that makes them fail.
        bool noFullscreen;
        std::string shown, logged;
    } cases[] = {
        {"chosen in the list", [&] { chooseResolution("1600 x 1200 (UXGA)"); }, 1280, false,
         "Modus nicht m\xf6glich: 1600 x 1200", "(1600 x 1200 in a window)"},
        {"full screen by its button", [&] { clickButton(activeMenu(), "FULLSCREEN"); }, 0, true,
         "Modus nicht m\xf6glich: 1024 x 768 Vollbild", "(1024 x 768 full screen)"},
        {"full screen by F2",
         [&] {
             // Press and release are both queued here; the loop handles them in the h.step() that
             // follows c.ask().
             h.keyDown(SDLK_F2);
             h.keyUp(SDLK_F2);
         },
         0, true, "Modus nicht m\xf6glich: 1024 x 768 Vollbild", "(1024 x 768 full screen)"},
        {"a resized window", [&] { h.push(makeResizeEvent(1600, 1200)); }, 1280, false,
         "Modus nicht m\xf6glich: 1600 x 1200", "(1600 x 1200 in a window)"},
    };
    openStartMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each round ends in the start menu, so the options are opened again here.
        clickButton(activeMenu(), "Optionen");
        // The one limit serves for width and height: with 1280, a request for 1600 x 1200 is too
        // large.
        seam::limitVideoModes(c.limit, c.limit, c.noFullscreen);
        // Begun right before the request and finished right after the step that refuses it, so the
        // comparison below sees only what this one attempt printed.
        CapturedStdout capture;
        c.ask();
        h.step();
        const std::string log = capture.finish();
        ASSERT_NE(nullptr, app().display);
        EXPECT_EQ(1024, app().display->w);
        EXPECT_EQ(0u, app().display->flags & SDL_FULLSCREEN);
        // Compares the entire output, so a second line would fail too. The first case expects a
        // newline and then "Video mode refused (1600 x 1200 in a window): video mode refused by
        // the test seam; 1024 x 768 in a window kept".
        EXPECT_EQ("\nVideo mode refused " + c.logged +
                      ": video mode refused by the test seam; 1024 x 768 in a window kept",
                  log);
        EXPECT_EQ("Game Resolution: 1024*768 / Window", resolutionLine());
        UiFont* line = text(activeMenu(), c.shown.c_str());
        ASSERT_NE(nullptr, line) << "the options do not say so";
        // Gives the rebuilt screen another frame to be drawn before its pixels are compared.
        h.step();
        expectTextShown(h, line->surface, line->x, line->y, "the line");
        if (c.noFullscreen) saveDisplayIfAsked(app().display, "options-refused-mode");

        // Zero lifts the limits, and leaving out the third argument lifts the ban on full screen;
        // otherwise the next choices could be refused as well.
        seam::limitVideoModes(0, 0);
        // A size other than the one in use, so the display width shows that this choice went
        // through and the message must go.
        chooseResolution("800 x 600 (SVGA)");
        h.step();
        EXPECT_EQ(800, app().display->w);
        EXPECT_EQ(nullptr, text(activeMenu(), c.shown.c_str())) << "the line stays after the next choice";
        // Brings back 1024 x 768, which the expected log and options lines of the next round name
        // as the mode kept.
        chooseResolution("1024 x 768 (EVGA)");
        clickButton(activeMenu(), "zur\xfc" "ck");
        h.step();
    }
}

TEST_F(StartMenuTest, FullscreenButtonNamesTheModeItSwitchesTo) {
    openStartMenu();
    clickButton(activeMenu(), "Optionen");
    clickButton(activeMenu(), "FULLSCREEN");
    // The flag in app() turns with the click, and the caption with it; SDL's display flags are
    // checked only after the step below.
    EXPECT_TRUE(app().fullscreen);
    EXPECT_NE(nullptr, button(activeMenu(), "WINDOW"));
    EXPECT_EQ(nullptr, button(activeMenu(), "FULLSCREEN"));
    EXPECT_EQ("Game Resolution: 1024*768 / Fullscreen", resolutionLine());
    h.step();
    ASSERT_NE(nullptr, app().display);
    EXPECT_NE(0u, app().display->flags & SDL_FULLSCREEN) << "the display switches on the next frame";

    // The way back uses the new caption, so there must be exactly one button that changes its
    // name, not two side by side.
    clickButton(activeMenu(), "WINDOW");
    EXPECT_FALSE(app().fullscreen);
    EXPECT_NE(nullptr, button(activeMenu(), "FULLSCREEN"));
    EXPECT_EQ("Game Resolution: 1024*768 / Window", resolutionLine());
    EXPECT_EQ(1, menuCount());
}

// The frame-rate button sits between the full-screen and the back button at every width,
// inside even the smallest display; its caption names the rate in use.
TEST_F(StartMenuTest, BildrateSwitchesBetweenSixtyFramesASecondAndNoLimit) {
    openStartMenu();
    // 640 is the narrow case, 1024 the usual width. The height stays at 480 for both, so the back
    // button at y 440 has to fit into 480 lines.
    for (int width : {640, 1024}) {
        SCOPED_TRACE("width " + std::to_string(width));
        // Resized while the start menu shows, so the options are built for this width when they
        // open.
        ASSERT_TRUE(h.setDisplaySize(width, 480));
        clickButton(activeMenu(), "Optionen");
        UiMenu* menu = activeMenu();
        UiButton* rate = button(menu, "Bildrate: unbegrenzt");
        ASSERT_NE(nullptr, rate) << "the limit is off at the start";
        EXPECT_EQ(0, app().framerateLimit);
        const UiButton* fullscreen = button(menu, "FULLSCREEN");
        const UiButton* back = button(menu, "zur\xfc" "ck");
        ASSERT_TRUE(fullscreen && back);
        // The middle of the screen less 100: x 220 at a width of 640 and x 412 at 1024.
        EXPECT_EQ(width / 2 - 100, rate->x);
        EXPECT_EQ(fullscreen->x, rate->x);
        EXPECT_EQ(fullscreen->width, rate->width);
        // Together with the next check this keeps the button between its neighbours without fixing
        // its own y, so it may move within the gap but not overlap them.
        EXPECT_GE(rate->y, fullscreen->y + fullscreen->height);
        EXPECT_LE(rate->y + rate->height, back->y);
        EXPECT_EQ(190, fullscreen->y) << "the other widgets keep their places";
        EXPECT_EQ(440, back->y);

        clickButton(menu, "Bildrate: unbegrenzt");
        EXPECT_EQ(60, app().framerateLimit);
        // Looked up through activeMenu() again, since the click may have replaced the menu that
        // the earlier pointers came from.
        EXPECT_NE(nullptr, button(activeMenu(), "Bildrate: 60 pro Sekunde"));
        EXPECT_EQ(nullptr, button(activeMenu(), "Bildrate: unbegrenzt"));
        // Changing the rate must not disturb the mode: the line still reads "640*480 / Window" in
        // the first round.
        EXPECT_EQ("Game Resolution: " + std::to_string(width) + "*480 / Window", resolutionLine());
        clickButton(activeMenu(), "Bildrate: 60 pro Sekunde");
        EXPECT_EQ(0, app().framerateLimit);
        EXPECT_NE(nullptr, button(activeMenu(), "Bildrate: unbegrenzt"));
        EXPECT_EQ(1, menuCount());
        clickButton(activeMenu(), "zur\xfc" "ck");  // to the start menu, for the next width
        h.step();
    }
}

TEST_F(StartMenuTest, ZurueckReturnsToANewStartMenu) {
    openStartMenu();
    clickButton(activeMenu(), "Optionen");
    clickButton(activeMenu(), "zur\xfc" "ck");
    h.step();
    // A count of one shows that the options were closed and not left under the new start menu.
    EXPECT_EQ(1, menuCount());
    EXPECT_NE(nullptr, button(activeMenu(), "Editor starten"));
    EXPECT_EQ(nullptr, button(activeMenu(), "zur\xfc" "ck"));
}

// Leaving the editor through its main menu and the question.
class QuitQuestionTest : public StartMenuTest {
protected:
    // Opens the question by way of the main menu and returns null if it does not appear.
    // GoogleTest's ASSERT macros work only in functions returning void, so the missing menu is
    // reported with EXPECT and then handled by the early return.
    UiWindow* askToLeave() {
        enterEditor();
        clickBarIcon(BarMainMenu);
        UiWindow* menu = window("Hauptmenu");
        EXPECT_NE(nullptr, menu);
        if (!menu) return nullptr;
        clickButton(menu, "Editor verlassen");
        return window("Beenden?");
    }
};

TEST_F(QuitQuestionTest, OnlyItsButtonsAnswerIt) {
    UiWindow* question = askToLeave();
    ASSERT_NE(nullptr, question);
    // The question is centred from its middle: 512 - 106 = 406 across and 384 - 55 = 329 down.
    EXPECT_EQ(1024 / 2 - 106, question->x);
    EXPECT_EQ(768 / 2 - 55, question->y);
    EXPECT_FALSE(question->closable);
    EXPECT_FALSE(question->movable);
    EXPECT_NE(nullptr, window("Hauptmenu")) << "the main menu stays open under the question";

    rightClick(question->x + 50, question->y + 50);
    h.step();
    EXPECT_EQ(question, window("Beenden?")) << "a right click leaves the question open";
    // Calls the question's function directly with Close, as other code could, without going
    // through one of its buttons.
    quitQuestion(Close);
    h.step();
    EXPECT_EQ(question, window("Beenden?")) << "Close from elsewhere is not an answer";
    // Opening it while it already shows must not stack a second window on the first.
    quitQuestion(Open);
    EXPECT_EQ(1, windowsTitled("Beenden?"));

    clickParam(question, 2);  // "no"
    h.step();
    EXPECT_EQ(nullptr, window("Beenden?"));
    EXPECT_NE(nullptr, view()) << "the editor goes on";
}

// The window's close button asks before an open map is thrown away; yes ends the program,
// as does a second press while the question shows; without a map it quits at once.
TEST_F(QuitQuestionTest, CloseButtonAsksWhileAMapIsOpen) {
    // No editor has been entered yet in this test, so there is no map to ask about.
    h.quit();
    h.step();
    EXPECT_FALSE(app().running) << "no map open: the program ends";

    // The loop's run flag was just cleared by the quit and has to be set by hand before the test
    // can go on.
    app().running = true;
    enterEditor();
    h.quit();
    h.step();
    EXPECT_TRUE(app().running);
    UiWindow* question = window("Beenden?");
    ASSERT_NE(nullptr, question);
    clickParam(question, 2);  // "no"
    h.step();
    EXPECT_NE(nullptr, view()) << "the editor goes on";

    h.quit();
    h.step();
    ASSERT_NE(nullptr, window("Beenden?")) << "asked again after a no";
    // The question from the press before is still open here, so this press counts as the answer
    // yes.
    h.quit();
    h.step();
    EXPECT_FALSE(app().running) << "the close button pressed twice";

    // Leaving through the editor's own menu still goes back to the start menu, even after
    // the close button's question was once answered no.
    app().running = true;
    for (bool closeButton : {true, false}) {
        SCOPED_TRACE(closeButton ? "asked by the close button" : "asked by the main menu");
        // A yes closes the view, so the second round has to enter the editor again; a map that is
        // still open is simply used.
        if (!view()) enterEditor();
        if (closeButton) {
            h.quit();
            h.step();
        } else {
            clickBarIcon(BarMainMenu);
            clickButton(window("Hauptmenu"), "Editor verlassen");
        }
        question = window("Beenden?");
        ASSERT_NE(nullptr, question);
        clickParam(question, 1);  // "yes"
        h.step();
        EXPECT_EQ(nullptr, view());
        // The only difference between the two ways: after the close button the program must have
        // ended, after the main menu it must still run.
        EXPECT_EQ(app().running, !closeButton);
        app().running = true;
    }
}

// There is one question on screen, asked by the close button (yes ends the program) or by
// "Editor verlassen" (yes returns to the start menu). Its yes does what the last asking asked,
// whatever was asked and answered before; asked again, it comes above the main menu.
TEST_F(QuitQuestionTest, YesDoesWhatTheLastAskingAsked) {
    // The steps are listed per case and played in order, so a new sequence needs only another row
    // in the table.
    enum Step { CloseButton, LeaveFromMenu, AnswerNo };
    const struct Case {
        const char* name;
        std::vector<Step> steps;
        bool yesEndsTheProgram;
    } cases[] = {
        {"close button, no, Editor verlassen", {CloseButton, AnswerNo, LeaveFromMenu}, false},
        {"Editor verlassen, no, close button", {LeaveFromMenu, AnswerNo, CloseButton}, true},
        {"Editor verlassen while the close button's question shows", {CloseButton, LeaveFromMenu}, false},
        {"close button while Editor verlassen's question shows", {LeaveFromMenu, CloseButton}, true},
        {"close button, Editor verlassen, close button", {CloseButton, LeaveFromMenu, CloseButton}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From the second round on, the yes of the round before has led to the start menu, and the
        // user's way in is its button. The first round finds no such button and enters the editor
        // directly.
        if (UiButton* start = button(activeMenu(), "Editor starten")) {
            CapturedStdout quiet;
            click(start->x + start->width / 2, start->y + start->height / 2);
        } else {
            enterEditor();
        }
        ASSERT_NE(nullptr, view());
        // Opened in every round, also for cases that begin with the close button, because
        // LeaveFromMenu needs its button and the question has to prove itself above this window.
        clickBarIcon(BarMainMenu);
        for (Step step : c.steps) {
            switch (step) {
            case CloseButton:
                h.quit();
                h.step();
                break;
            case LeaveFromMenu: clickButton(window("Hauptmenu"), "Editor verlassen"); break;
            case AnswerNo: clickParam(window("Beenden?"), 2); break;
            }
            // Asking or answering no must never end the program. Without this check a case could
            // seem to pass because an earlier step had already stopped it.
            ASSERT_TRUE(app().running);
        }
        UiWindow* question = window("Beenden?");
        ASSERT_NE(nullptr, question);
        // When a question that is already open is asked again from the main menu, the click on
        // that menu may have raised it; the question must still end up on top.
        EXPECT_EQ(app().topPriority(), question->priority) << "the question is hidden";
        clickParam(question, 1);  // "yes"
        h.step();
        EXPECT_EQ(nullptr, view());
        // In "close button while Editor verlassen's question shows" the first asking alone would
        // keep the program running; the later one wins, so running must be false here.
        EXPECT_EQ(c.yesEndsTheProgram, !app().running);
        // The start menu comes up after either yes; only the run flag tells the two apart.
        EXPECT_NE(nullptr, button(activeMenu(), "Editor starten"));
        app().running = true;
    }
}

TEST_F(QuitQuestionTest, YesLeavesNoEditorWindowBehindAndKeepsPositions) {
    enterEditor();
    // Opens a range of editor windows first, so the yes below has many things to clear away.
    clickBarIcon(BarTerrain);
    clickBarIcon(BarTrees);
    clickBarIcon(BarPlayers);
    clickBarIcon(BarOverview);
    clickBarIcon(BarWorld);
    clickCursorIcon();
    h.keyDown(SDLK_F1);
    h.keyUp(SDLK_F1);
    h.step();
    // The trees window is dragged by its title bar to a new place.
    UiWindow* treesWindow = window("B\xe4ume");
    ASSERT_NE(nullptr, treesWindow);
    // A point 40 pixels in and 8 down from the corner lies on the title bar, where a window can be
    // gripped.
    const int startX = treesWindow->x + 40, startY = treesWindow->y + 8;
    h.mouseMotion(startX, startY);
    h.buttonDown(SDL_BUTTON_LEFT, startX, startY);
    h.mouseMotion(startX, startY);  // held on the title bar: the drag begins
    // The last two arguments are the relative movement and match the change in position of 30 and
    // 100.
    h.mouseMotion(startX + 30, startY + 100, 30, 100);
    h.buttonUp(SDL_BUTTON_LEFT, startX + 30, startY + 100);
    h.step();
    // Kept as numbers because the window itself is destroyed with the editor; they are compared
    // with the new trees window at the end.
    const int movedX = treesWindow->x, movedY = treesWindow->y;
    ASSERT_NE(230, movedX) << "the drag did not move the window";

    clickBarIcon(BarMainMenu);
    // Used before leaving, so that whatever saving opens also has to be gone after the yes.
    clickButton(window("Hauptmenu"), "Karte speichern");
    clickButton(window("Hauptmenu"), "Editor verlassen");
    UiWindow* question = window("Beenden?");
    ASSERT_NE(nullptr, question);
    clickParam(question, 1);  // "yes"

    EXPECT_EQ(nullptr, view());
    EXPECT_EQ(nullptr, app().mapView);
    h.step();
    // Goes through the window slots themselves and not just the count below, so a leftover window
    // is named in the message.
    for (UiWindow* w : app().windows)
        EXPECT_EQ(nullptr, w) << "window \"" << (w && w->title ? w->title : "") << "\" left behind";
    EXPECT_EQ(0, app().windowCount);
    EXPECT_EQ(0, app().callbackCount) << "the minimap still ticks";
    EXPECT_EQ(1, menuCount());
    EXPECT_NE(nullptr, button(activeMenu(), "Editor starten"));

    // Back in the editor every screen opens again, the trees window where it was left.
    {
        CapturedStdout quiet;
        clickButton(activeMenu(), "Editor starten");
    }
    ASSERT_NE(nullptr, view());
    clickBarIcon(BarTrees);
    treesWindow = window("B\xe4ume");
    ASSERT_NE(nullptr, treesWindow);
    // This is a new window, so its place must come from something that outlives the old one.
    EXPECT_EQ(movedX, treesWindow->x);
    EXPECT_EQ(movedY, treesWindow->y);
    clickBarIcon(BarMainMenu);
    EXPECT_NE(nullptr, window("Hauptmenu"));
    clickBarIcon(BarWorld);
    EXPECT_NE(nullptr, window("Welt erschaffen"));
}

}  // namespace
