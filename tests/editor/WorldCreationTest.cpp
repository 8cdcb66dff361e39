// SPDX-License-Identifier: GPL-3.0-or-later
// "Welt erschaffen" used by clicks: its limits, the landscape and texture choices, the border,
// and the worlds it makes.
#include "screens/ScreenFixture.h"

#include "data/PictureIndex.h"
#include "editor/WorldCreation.h"

using namespace screentest;

namespace {

// The numbers are the params that press() hands to clickParam, so they must agree with those the
// dialog gives its buttons. The enum is unscoped so that its names convert to int there.
enum WorldButton {
    Width128Down = 0,
    Width12Down = 1,
    Width12Up = 2,
    Width128Up = 3,
    Height128Down = 4,
    Height12Down = 5,
    Height12Up = 6,
    Height128Up = 7,
    NextType = 8,
    BaseDown = 9,
    BaseUp = 10,
    BorderTextureDown = 11,
    BorderTextureUp = 12,
    BorderDown = 13,
    BorderUp = 14,
    Create = 15,
};

class WorldCreationTest : public ScreenTest {
protected:
    // Found anew by title in SetUp. A creation leaves the same window open, but once it has been
    // closed the pointer must be fetched again before any helper below uses it.
    UiWindow* dialog = nullptr;

    void SetUp() override {
        ScreenTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only, so without
        // this check the steps below would still run.
        if (IsSkipped() || HasFatalFailure()) return;
        enterEditor();
        clickBarIcon(BarWorld);
        dialog = window("Welt erschaffen");
        ASSERT_NE(nullptr, dialog);
    }

    void press(int param, int times = 1) {
        for (int k = 0; k < times; ++k) clickParam(dialog, param);
    }
    void create() {
        // Captures until the end of the scope, so it has to be declared before the click.
        CapturedStdout quiet;  // the landscape graphics' log
        press(Create);
    }
    // The number shown at a place of the client area.
    std::string numberAt(int x, int y) {
        // Texts are found by exact position, with the client area's offset added. Null entries are
        // passed over, and a place without a text gives "(none)", which no expected number equals.
        for (UiFont* t : dialog->texts)
            if (t && t->x == x + UiWindow::clientX() && t->y == y + UiWindow::clientY()) return t->text;
        return "(none)";
    }
    std::string widthShown() { return numberAt(105, 17); }
    std::string heightShown() { return numberAt(105, 51); }
    std::string borderShown() { return numberAt(112, 188); }
    int32_t pictureAt(int x, int y) {
        // Entries with a negative picture are skipped, so a result of -1 can only mean that
        // nothing is shown at that place.
        for (const StaticPicture& p : dialog->staticPictures)
            if (p.picture >= 0 && p.x == x + UiWindow::clientX() && p.y == y + UiWindow::clientY()) return p.picture;
        return -1;
    }
    int32_t basePicture() { return pictureAt(102, 133); }
    int32_t borderPicture() { return pictureAt(102, 228); }
    const char* typeShown() {
        UiButton* b = buttonWithParam(dialog, NextType);
        return b && b->text ? b->text : "(none)";
    }
};

TEST_F(WorldCreationTest, OpensCentredWithItsDefaults) {
    // Across, 125 is half the width, giving x = 387. Down, 175 is 15 less than half of 380, so y =
    // 209 lies 15 pixels below the exact middle.
    EXPECT_EQ(1024 / 2 - 125, dialog->x);
    EXPECT_EQ(768 / 2 - 175, dialog->y);
    EXPECT_EQ(250, dialog->width);
    EXPECT_EQ(380, dialog->height);
    EXPECT_EQ("32", widthShown());
    EXPECT_EQ("32", heightShown());
    EXPECT_EQ("0", borderShown());
    EXPECT_STREQ("Gr\xfcnland", typeShown());
    EXPECT_EQ(PIC_TERRAIN_BUTTONS_GREENLAND, basePicture());
    EXPECT_EQ(PIC_TERRAIN_BUTTONS_GREENLAND, borderPicture());
    // The literals are split after \xe4 because a hex escape takes in every hex digit that
    // follows, and the c of "che" is one.
    for (const char* label : {"Breite", "H\xf6he", "Landschaft", "Grundfl\xe4" "che", "Rand", "Rand-Grundfl\xe4" "che"})
        EXPECT_NE(nullptr, text(dialog, label)) << label;
    // Asking for the dialog while it is open must not add a second one.
    worldCreation(Open);
    EXPECT_EQ(1, windowsTitled("Welt erschaffen"));
}

TEST_F(WorldCreationTest, SidesStayBetween32And1024) {
    // Each row starts from 32. For example, one step of 128 gives 160, ten of 12 down give 40, and
    // the next would give 28 and stops at 32. Seven steps of 128 and six of 12 give 1000, from
    // where 128 more stops at 1024.
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> presses;  // (button, times)
        const char* width;
    } cases[] = {
        {"128<- at 32", {{Width128Down, 1}}, "32"},
        {"12<- at 32", {{Width12Down, 1}}, "32"},
        {"->12", {{Width12Up, 1}}, "44"},
        {"12<- at 40", {{Width128Up, 1}, {Width12Down, 10}, {Width12Down, 1}}, "32"},
        {"->128 at 1000", {{Width128Up, 7}, {Width12Up, 6}, {Width128Up, 1}}, "1024"},
        {"->12 at 1024", {{Width128Up, 8}, {Width12Up, 1}}, "1024"},
        {"128<- at 1024", {{Width128Up, 8}, {Width128Down, 1}}, "896"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Eight steps are enough from any width: 1024 falls to 128 after seven, and the eighth
        // stops at 32.
        press(Width128Down, 8);  // back to 32
        ASSERT_EQ("32", widthShown());
        for (const auto& p : c.presses) press(p.first, p.second);
        EXPECT_EQ(c.width, widthShown());
    }
    // Nine steps would reach 1184. The 1012 after one step down shows that the value itself
    // stopped at 1024, not just the number shown.
    press(Height128Up, 9);
    EXPECT_EQ("1024", heightShown());
    press(Height12Down);
    EXPECT_EQ("1012", heightShown());
}

TEST_F(WorldCreationTest, TypeCyclesAndTakesTheTexturesBackToTheFirst) {
    // Different counts, so that mixing up the two textures would show.
    press(BaseUp, 3);
    press(BorderTextureUp, 5);
    EXPECT_EQ(PIC_TERRAIN_BUTTONS_GREENLAND + 3, basePicture());
    EXPECT_EQ(PIC_TERRAIN_BUTTONS_GREENLAND + 5, borderPicture());
    const struct {
        const char* caption;
        int32_t base;
    } cycle[] = {
        {"\xd6" "dland", PIC_TERRAIN_BUTTONS_WASTELAND},
        {"Winterwelt", PIC_TERRAIN_BUTTONS_WINTER},
        {"Gr\xfcnland", PIC_TERRAIN_BUTTONS_GREENLAND},
    };
    // Three presses lead round to the first type again. Only the first round starts from moved
    // textures, so that is the one that proves the reset.
    for (const auto& c : cycle) {
        press(NextType);
        EXPECT_STREQ(c.caption, typeShown());
        EXPECT_EQ(c.base, basePicture()) << c.caption;
        EXPECT_EQ(c.base, borderPicture()) << c.caption;
    }
    // The texture choices stop at both ends of the list.
    press(BaseDown);
    EXPECT_EQ(PIC_TERRAIN_BUTTONS_GREENLAND, basePicture());
    press(BaseUp, 20);
    EXPECT_EQ(PIC_TERRAIN_BUTTONS_GREENLAND + 15, basePicture());
    // Had the choice run on to 20, sixteen steps back would leave it at 4; stopped at 15, they
    // reach the first texture. The border below is tried the same way, with 13 steps back from 12.
    press(BorderTextureUp, 20);
    press(BorderTextureDown, 16);
    EXPECT_EQ(PIC_TERRAIN_BUTTONS_GREENLAND, borderPicture());
    press(BorderUp, 20);
    EXPECT_EQ("12", borderShown());
    press(BorderDown, 13);
    EXPECT_EQ("0", borderShown());
}

// Texture k of the list is texture number T[k]: the base 0x04 (k = 1), the border 0x10 (k = 15).
TEST_F(WorldCreationTest, BorderOf12On32By32LeavesAnEightByEightCentre) {
    press(NextType, 2);  // winter
    press(BaseUp, 1);
    press(BorderTextureUp, 15);
    press(BorderUp, 12);
    // Both windows are opened only so that their closing by the creation can be checked below.
    clickBarIcon(BarTerrain);
    clickBarIcon(BarOverview);
    const MapEditorView* before = view();
    create();
    h.step();
    EXPECT_EQ(before, view()) << "the view is rebuilt, not replaced";
    ASSERT_TRUE(view()->map);
    const MapData& map = *view()->map;
    ASSERT_EQ(32, map.width);
    ASSERT_EQ(32, map.height);
    EXPECT_EQ(2, map.type);
    int centre = 0;
    for (int row = 0; row < 32; ++row) {
        for (int col = 0; col < 32; ++col) {
            // A border of 12 on both sides leaves 32 - 24 = 8 vertices each way, columns and rows
            // 12 to 19.
            const bool inside = row >= 12 && row < 20 && col >= 12 && col < 20;
            const MapVertex& v = map.at(col, row);
            const int expected = inside ? 0x04 : 0x10;
            // Fatal checks, so that a wrong map stops at its first bad vertex instead of reporting
            // up to 1024 of them.
            ASSERT_EQ(expected, v.rsuTexture) << "vertex (" << col << ", " << row << ")";
            ASSERT_EQ(expected, v.usdTexture) << "vertex (" << col << ", " << row << ")";
            ASSERT_EQ(10, v.h) << "vertex (" << col << ", " << row << ")";
            centre += inside;
        }
    }
    EXPECT_EQ(64, centre);
    EXPECT_EQ(dialog, window("Welt erschaffen")) << "the dialog stays open";
    EXPECT_EQ(nullptr, window("Terrain"));
    EXPECT_EQ(nullptr, window("\xdc" "bersicht"));
    EXPECT_EQ(nullptr, window("Bitte warten"));
    EXPECT_EQ(0, app().callbackCount) << "the minimap still ticks";
    EXPECT_EQ("12", borderShown()) << "the values stay";
}

TEST_F(WorldCreationTest, EachCreationMakesAFreshMapWithTheSameValues) {
    // 32 + 2 * 12 = 56 wide and 32 + 128 = 160 high; unequal sides would reveal a swap.
    press(Width12Up, 2);
    press(Height128Up);
    create();
    ASSERT_TRUE(view()->map);
    EXPECT_EQ(56, view()->map->width);
    EXPECT_EQ(160, view()->map->height);
    EXPECT_EQ(0x02, view()->map->at(0, 0).rsuTexture) << "no border: base texture everywhere";
    // Marks one vertex and the mode with values a creation does not give, so that anything carried
    // over from the first map would be seen.
    view()->map->at(5, 5).h = 40;
    view()->map->at(5, 5).rsuTexture = 0x05;
    view()->mode = ModeLower;

    create();
    ASSERT_TRUE(view()->map);
    EXPECT_EQ(56, view()->map->width);
    EXPECT_EQ(160, view()->map->height);
    EXPECT_EQ(10, view()->map->at(5, 5).h);
    EXPECT_EQ(0x02, view()->map->at(5, 5).rsuTexture);
    EXPECT_EQ(ModeRaise, view()->mode) << "the editing state starts afresh";
    EXPECT_EQ("56", widthShown());
}

TEST_F(WorldCreationTest, ClosingBringsBackTheDefaults) {
    // Width, type and border all leave their defaults first, otherwise the reopened dialog would
    // prove nothing.
    press(Width12Up);
    press(NextType);
    press(BorderUp, 3);
    clickCloseBox(dialog);
    h.step();
    EXPECT_EQ(nullptr, window("Welt erschaffen"));
    clickBarIcon(BarWorld);
    // The closed window's pointer is no longer of use; the reopened dialog is looked up again.
    dialog = window("Welt erschaffen");
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("32", widthShown());
    EXPECT_EQ("0", borderShown());
    EXPECT_STREQ("Gr\xfcnland", typeShown());
    EXPECT_EQ(PIC_TERRAIN_BUTTONS_GREENLAND, basePicture());

    // The point lies inside the window, 6 pixels above its bottom edge.
    rightClick(dialog->x + 20, dialog->y + dialog->height - 6);
    h.step();
    EXPECT_EQ(nullptr, window("Welt erschaffen")) << "a right click closes it too";
}

}  // namespace
