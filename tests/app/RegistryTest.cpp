// SPDX-License-Identifier: GPL-3.0-or-later
// Menu, window and callback registries, and the deferred removal in the frame logic.
#include <gtest/gtest.h>

#include "app/Recorders.h"
#include "support/AppHarness.h"
#include "ui/UiMenu.h"
#include "ui/UiTextField.h"
#include "ui/UiWindow.h"

namespace {

// Drives the app's fixed slot arrays for windows, menus and callbacks from outside and checks
// slots, counts and flags. The add helpers allocate an object, register it and hand back the raw
// pointer, which the tests use but do not delete. Closing takes two steps: a test sets
// closeRequested, and frameLogic() then ticks the callbacks and empties the slot. The recorders
// keep their calls outside the fixture, so SetUp() clears them or one test would see the ticks of
// another. The last test builds its own harness instead of using the fixture.
class RegistryTest : public AppTest {
protected:
    void SetUp() override { clearRecordedCalls(); }

    // The id picks the recorder that serves as the window's callback, so two windows with
    // different ids can be told apart in the recorded calls.
    UiWindow* addWindow(int id = 0) {
        auto* window = new UiWindow(recorderFor(id), 100 + id, 10, 10, 50, 40, nullptr, -1, 0);
        EXPECT_TRUE(app().registerWindow(window));
        return window;
    }
    UiMenu* addMenu() {
        auto* menu = new UiMenu(-1);
        EXPECT_TRUE(app().registerMenu(menu));
        return menu;
    }
    // Compares pointers, so two windows with equal contents stay distinct; -1 means the window
    // holds no slot.
    int slotOf(const UiWindow* window) {
        for (int i = 0; i < WINDOW_CAPACITY; ++i)
            if (app().windows[i] == window) return i;
        return -1;
    }
};

TEST_F(RegistryTest, OnlyTheNewestMenuIsActiveAndClosingItReactivatesTheNearestLowerSlot) {
    UiMenu* first = addMenu();
    UiMenu* second = addMenu();
    UiMenu* third = addMenu();
    EXPECT_FALSE(first->active);
    EXPECT_FALSE(second->active);
    EXPECT_TRUE(third->active);
    EXPECT_EQ(app().menuCount, 3);

    // Closing any menu activates the nearest lower one, even under the active one.
    second->closeRequested = true;
    app().frameLogic();
    // The slot is emptied in place and nothing moves down: third stays in slot 2, which the next
    // step relies on.
    EXPECT_EQ(app().menus[1], nullptr);
    EXPECT_TRUE(first->active);
    EXPECT_TRUE(third->active);

    // With slot 1 empty, closing slot 2 reaches down to slot 0.
    first->active = false;
    // first was switched off by hand just before, so finding it active again proves that this
    // close did it.
    third->closeRequested = true;
    app().frameLogic();
    EXPECT_EQ(app().menus[2], nullptr);
    EXPECT_TRUE(first->active);
    EXPECT_EQ(app().menuCount, 1);

    // The freed slot is taken again first.
    UiMenu* fourth = addMenu();
    // Slots 0 and 2 differ here: 0 is held by first, so the search from the bottom finds 1 before
    // 2.
    EXPECT_EQ(app().menus[1], fourth);
    EXPECT_FALSE(first->active);
}

TEST_F(RegistryTest, FullRegistriesRefuseAndStillDeactivateEveryMember) {
    for (int i = 0; i < MENU_CAPACITY; ++i) addMenu();
    // Lives on the stack because a refused menu does not enter the registry.
    UiMenu extraMenu(-1);
    EXPECT_FALSE(app().registerMenu(&extraMenu));
    EXPECT_EQ(app().menuCount, MENU_CAPACITY);
    // The menu added last was active until the refused call, so even that call switches off the
    // members before it finds no room.
    for (int i = 0; i < MENU_CAPACITY; ++i) EXPECT_FALSE(app().menus[i]->active) << "menu slot " << i;

    for (int i = 0; i < WINDOW_CAPACITY; ++i) addWindow();
    UiWindow extraWindow(recorderFor(0), 0, 0, 0, 10, 10, nullptr, -1, 0);
    EXPECT_FALSE(app().registerWindow(&extraWindow));
    EXPECT_EQ(app().windowCount, WINDOW_CAPACITY);
    for (int i = 0; i < WINDOW_CAPACITY; ++i) {
        EXPECT_FALSE(app().windows[i]->active) << "window slot " << i;
        EXPECT_FALSE(app().windows[i]->focused) << "window slot " << i;
    }

    // One function can fill the whole registry, as callbacks are not checked for duplicates.
    for (int i = 0; i < CALLBACK_CAPACITY; ++i) EXPECT_TRUE(app().registerCallback(recorder<0>));
    EXPECT_FALSE(app().registerCallback(recorder<1>));
    EXPECT_EQ(app().callbackCount, CALLBACK_CAPACITY);

    EXPECT_FALSE(app().registerMenu(nullptr));
    EXPECT_FALSE(app().registerWindow(nullptr));
    EXPECT_FALSE(app().registerCallback(nullptr));
    EXPECT_FALSE(app().unregisterWindow(nullptr));
    EXPECT_FALSE(app().unregisterCallback(nullptr));
}

TEST_F(RegistryTest, ANewWindowGoesOnTopAndTheOthersLoseFocusAndTypedKeys) {
    UiWindow* first = addWindow();
    UiTextField* field = first->addTextField(0, 0, 5, 1, 5, 2495, false);
    ASSERT_NE(field, nullptr);
    field->inputActive = true;
    first->priority = 7;  // raised by clicks before
    // Cleared so that the redraw flag seen below must come from registering the second window.
    first->needsRedraw = false;

    UiWindow* second = addWindow();
    // A new window gets the highest priority in the registry plus one, here 7 + 1 = 8, and not the
    // window count.
    EXPECT_EQ(second->priority, 8);
    EXPECT_TRUE(second->active);
    EXPECT_TRUE(second->focused);
    EXPECT_TRUE(second->needsRedraw);
    EXPECT_FALSE(first->active);
    EXPECT_FALSE(first->focused);
    EXPECT_TRUE(first->needsRedraw);
    EXPECT_FALSE(field->inputActive) << "a window that loses the focus stops taking keys";
    EXPECT_EQ(first->priority, 7);
    EXPECT_EQ(app().windowCount, 2);
    EXPECT_EQ(app().topPriority(), 8);
}

TEST_F(RegistryTest, UnregisteringActivatesTheNearestOccupiedLowerSlotOnly) {
    UiWindow* w0 = addWindow();
    UiWindow* w1 = addWindow();
    UiWindow* w2 = addWindow();
    UiWindow* w3 = addWindow();
    ASSERT_EQ(slotOf(w3), 3);

    // The active window is w3 in slot 3, yet removing slot 1 still activates slot 0: the rule
    // looks at the slot, not at which window was active.
    ASSERT_TRUE(app().unregisterWindow(w1));
    EXPECT_TRUE(w0->active) << "slot 0 is the nearest below slot 1";
    w0->deactivateWindow();

    // Slot 1 is empty by now and slot 2 is the nearest below slot 3. The four windows got
    // priorities 1 to 4, so w2 keeps its 3.
    ASSERT_TRUE(app().unregisterWindow(w3));
    EXPECT_TRUE(w2->active);
    EXPECT_TRUE(w2->focused);
    EXPECT_EQ(w2->priority, 3) << "priority is not changed";
    EXPECT_FALSE(w0->active);

    w2->deactivateWindow();
    // w2 sits above the removed slot, and the search for a successor runs downwards.
    ASSERT_TRUE(app().unregisterWindow(w0));
    EXPECT_FALSE(w2->active) << "removing slot 0 activates no window";
    EXPECT_EQ(app().windowCount, 1);

    UiWindow stranger(recorderFor(0), 0, 0, 0, 10, 10, nullptr, -1, 0);
    EXPECT_FALSE(app().unregisterWindow(&stranger));
    EXPECT_EQ(app().windowCount, 1);
}

// A question asked from a dialog took its focus; answering it gives the dialog's field the
// keys back, where a tool window's field waits for a click as before.
TEST_F(RegistryTest, ClosingAQuestionGivesTheDialogBelowItsFieldBack) {
    // Both passes share one app, so each unregisters its two windows at the end and the next
    // starts with empty slots.
    for (bool dialog : {true, false}) {
        SCOPED_TRACE(dialog ? "dialog" : "tool window");
        UiWindow* below = addWindow();
        if (dialog) below->makeDialog(1, 2);
        UiTextField* field = below->addTextField(0, 0, 5, 1, 5, 2495, false);
        field->inputActive = true;
        UiWindow* question = addWindow();
        ASSERT_FALSE(field->inputActive);
        ASSERT_TRUE(app().unregisterWindow(question));
        EXPECT_TRUE(below->focused);
        // The expected value is the loop flag itself: true for the dialog, false for the tool
        // window.
        EXPECT_EQ(field->inputActive, dialog);
        ASSERT_TRUE(app().unregisterWindow(below));
    }
}

TEST_F(RegistryTest, ClosingIsDeferredToTheFrameLogicAfterTheTicks) {
    UiWindow* keep = addWindow(0);
    UiWindow* closing = addWindow(1);
    UiWindow* closingToo = addWindow(2);
    closing->closeRequested = true;
    closingToo->closeRequested = true;
    EXPECT_EQ(app().windowCount, 3) << "nothing is removed before the frame logic";

    app().registerCallback(recorder<3>);
    app().frameLogic();
    EXPECT_EQ(recordedCalls(3), std::vector<int32_t>{Tick});
    EXPECT_EQ(app().windowCount, 1);
    EXPECT_EQ(app().windows[0], keep);
    EXPECT_EQ(app().windows[1], nullptr);
    EXPECT_EQ(app().windows[2], nullptr);
    // The result does not depend on which of the two closes first: from slot 1 the search reaches
    // slot 0 directly, from slot 2 at the latest after slot 1 is gone.
    EXPECT_TRUE(keep->active);
}

// A screen that asks to close from its Tick goes in the same frame's logic.
UiMenu* menuClosedByTick = nullptr;
// A callback is a plain function without a context argument, so it finds its menu through the
// global pointer; null makes it do nothing.
int32_t closeMenuOnTick(int32_t code) {
    if (code == Tick && menuClosedByTick) menuClosedByTick->closeRequested = true;
    return 0;
}

TEST_F(RegistryTest, AMenuClosedFromItsTickGoesInTheSameFrame) {
    UiMenu* below = addMenu();
    menuClosedByTick = addMenu();
    app().registerCallback(closeMenuOnTick);
    app().frameLogic();
    // This holds because frameLogic() ticks the callbacks before it looks for closing menus; the
    // other order would leave the menu in place for one more frame.
    EXPECT_EQ(app().menus[1], nullptr);
    EXPECT_EQ(app().menuCount, 1);
    EXPECT_TRUE(below->active);
    // The global outlives the test and must not keep pointing at a menu that has left the
    // registry.
    menuClosedByTick = nullptr;
}

TEST_F(RegistryTest, ACallbackRegisteredTwiceIsTickedTwiceAndUnregisteredOnceAtATime) {
    app().registerCallback(recorder<0>);
    app().registerCallback(recorder<1>);
    app().registerCallback(recorder<0>);
    app().frameLogic();
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(recordedCalls(0), (std::vector<int32_t>{Tick, Tick}));
    EXPECT_EQ(recordedCalls(1), std::vector<int32_t>{Tick});

    EXPECT_TRUE(app().unregisterCallback(recorder<0>));
    EXPECT_EQ(app().callbacks[0], nullptr) << "the first copy goes";
    EXPECT_EQ(app().callbacks[2], recorder<0>);
    EXPECT_EQ(app().callbackCount, 2);
    // Without this the two ticks of the first frame would be counted again.
    clearRecordedCalls();
    app().frameLogic();
    EXPECT_EQ(recordedCalls(0), std::vector<int32_t>{Tick});

    EXPECT_TRUE(app().unregisterCallback(recorder<0>));
    EXPECT_FALSE(app().unregisterCallback(recorder<0>));
    EXPECT_EQ(app().callbackCount, 1);
}

TEST_F(RegistryTest, RegisteringTheSameObjectAgainKeepsOneSlot) {
    UiWindow* window = addWindow();
    addWindow();
    // Registering again raises the window without moving it: the priorities were 1 and 2, so it
    // gets 2 + 1 = 3 and stays in slot 0.
    EXPECT_TRUE(app().registerWindow(window));
    EXPECT_EQ(app().windowCount, 2);
    EXPECT_EQ(slotOf(window), 0);
    EXPECT_TRUE(window->active);
    EXPECT_EQ(window->priority, 3);

    UiMenu* menu = addMenu();
    addMenu();
    EXPECT_TRUE(app().registerMenu(menu));
    EXPECT_EQ(app().menuCount, 2);
    EXPECT_TRUE(menu->active);
    // The active menu can therefore sit in a lower slot than an inactive one.
    EXPECT_FALSE(app().menus[1]->active);
}

}  // namespace

// Options back to the start menu, then the test screen and back: the start menu came into
// slot 1 while the closing options menu still held slot 0, and the test menu then took slot 0.
TEST(MenuRegistry, ClosingTheActiveMenuWithNothingBelowActivatesTheMenuBehindIt) {
    AppHarness h;
    EditorApp& app = h.app();
    auto* options = new UiMenu(-1);
    ASSERT_TRUE(app.registerMenu(options));
    // The flag alone does not free slot 0, so start has to go into slot 1.
    options->closeRequested = true;
    auto* start = new UiMenu(-1);
    ASSERT_TRUE(app.registerMenu(start));
    app.frameLogic();
    ASSERT_EQ(app.menus[1], start);
    ASSERT_TRUE(start->active);

    auto* test = new UiMenu(-1);
    ASSERT_TRUE(app.registerMenu(test));
    ASSERT_EQ(app.menus[0], test);
    EXPECT_FALSE(start->active);
    test->closeRequested = true;
    // Slot 0 has nothing below it. As the closing menu was the active one, the search goes on to
    // the slots above and finds start in slot 1.
    app.frameLogic();
    EXPECT_EQ(app.menus[0], nullptr);
    EXPECT_TRUE(start->active) << "no menu left active: the screen takes no clicks";

    // An inactive menu that closes changes nothing above it.
    auto* hidden = new UiMenu(-1);
    // Written straight into the slot, because registerMenu() would make it the active menu; the
    // count must then be raised by hand to match.
    app.menus[0] = hidden;
    ++app.menuCount;
    hidden->active = false;
    start->active = false;
    hidden->closeRequested = true;
    app.frameLogic();
    EXPECT_FALSE(start->active);
}
