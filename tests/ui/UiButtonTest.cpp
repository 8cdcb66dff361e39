// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "UiTestKit.h"
#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "ui/UiButton.h"
#include "ui/UiFont.h"
#include "ui/UiPicture.h"

namespace {

// Draws buttons and pictures from test pictures that have one known colour per slot, then compares
// single pixels of the widget's surface with the colour of the slot expected there. The mouse
// tests skip the main loop: they hand made-up events straight to the widget's handlers and compare
// the codes gathered in recordedCalls and the marked and pressed flags. The test pictures are set
// up before the widgets, because a widget can take its size from them at construction. After a
// change to a drawn widget needsRedraw must be set, or render() leaves the old pixels.
constexpr uint32_t BLACK = 0;

}  // namespace

// Pressed wins over marked: the last case has both flags and still expects the normal inner
// texture 2496, with the bevel sunken.
TEST(UiButtonLook, BevelAndTexturesByState) {
    UiTestPictures pictures;
    struct Case {
        const char* name;
        bool marked;
        bool pressed;
        int inner;  // texture inside the bevel
    };
    const Case cases[] = {
        {"normal", false, false, 2496},
        {"marked", true, false, 2495},
        {"pressed", false, true, 2496},
        {"marked and pressed", true, true, 2496},
    };
    const int w = 30, h = 20;
    for (const Case& c : cases) {
        UiButton button(nullptr, 0, 0, 0, w, h, 2495, nullptr, -1);
        button.marked = c.marked;
        button.pressed = c.pressed;
        ASSERT_TRUE(button.render()) << c.name;
        SDL_Surface* s = button.surface;
        // 2507 is the background picture of scheme 2495, and the lit strokes of the two-pixel
        // bevel show it.
        const uint32_t edge = pictureColour(2507), inner = pictureColour(c.inner);
        struct Probe {
            int x, y;
            uint32_t raised, sunken;
        };
        // Raised, the top and left strokes show the edge texture and the right and bottom ones are
        // black; pressed swaps them. The corners fix which stroke owns the diagonal: with w = 30,
        // (28, 0) is still lit when raised, while (29, 0) and (28, 1) are black in both states.
        // (2, 2) and (27, 17) are the first and last pixels inside the bevel.
        const Probe probes[] = {
            {w - 1, 0, BLACK, BLACK},     {w - 2, 0, edge, BLACK},
            {w - 2, 1, BLACK, BLACK},     {w - 1, 1, BLACK, edge},
            {0, h - 1, BLACK, BLACK},     {0, h - 2, edge, BLACK},
            {1, h - 2, BLACK, BLACK},     {1, h - 1, BLACK, edge},
            {0, 0, edge, BLACK},          {1, 1, edge, BLACK},
            {w - 1, h - 1, BLACK, edge},  {w - 2, h - 2, BLACK, edge},
            {2, 2, inner, inner},         {w - 3, h - 3, inner, inner},
            {w / 2, h / 2, inner, inner},
        };
        for (const Probe& p : probes) {
            EXPECT_EQ(rgbPixel(s, p.x, p.y), c.pressed ? p.sunken : p.raised)
                << c.name << " at (" << p.x << ", " << p.y << ")";
        }
        // Nothing happens without needsRedraw.
        SDL_FillRect(s, nullptr, 0);
        // The first render cleared needsRedraw, so this one reports success but leaves the black
        // fill in place. Drawing again would bring the inner texture back to the middle.
        EXPECT_TRUE(button.render());
        EXPECT_EQ(rgbPixel(s, w / 2, h / 2), BLACK) << c.name;
    }
}

// The button's inside runs from (2, 2) to (27, 17). Counted from its corner in steps of 5, (6, 6)
// ends the first tile and (27, 17) lies in a last tile cut to one pixel each way. Row 18 already
// belongs to the black bottom bevel, so a 40-pixel marked tile must not spill into it.
TEST(UiButtonLook, InnerTileSizeComesFromTheNormalTexture) {
    UiTestPictures pictures;
    // A marked texture larger than the inner one is still copied in inner-sized tiles.
    UiTestPictures::set(2495, 40, 40);
    UiTestPictures::set(2496, 5, 5);
    UiButton button(nullptr, 0, 0, 0, 30, 20, 2495, nullptr, -1);
    button.marked = true;
    ASSERT_TRUE(button.render());
    EXPECT_EQ(rgbPixel(button.surface, 6, 6), pictureColour(2495));
    EXPECT_EQ(rgbPixel(button.surface, 27, 17), pictureColour(2495));
    EXPECT_EQ(rgbPixel(button.surface, 27, 18), BLACK);
}

TEST(UiButtonLook, ColourSchemes) {
    UiTestPictures pictures;
    struct Case {
        int32_t scheme;
        int inner, marked, background;
    };
    // A scheme is named by its marked texture; the inner one follows it, and the backgrounds count
    // up from 2507. Scheme 2499, the third, gives 2500, 2499 and 2509.
    const Case cases[] = {
        {2495, 2496, 2495, 2507}, {2497, 2498, 2497, 2508}, {2499, 2500, 2499, 2509},
        {2501, 2502, 2501, 2510}, {2503, 2504, 2503, 2511}, {2505, 2506, 2505, 2512},
        // Not schemes: these look like 2495.
        {2498, 2496, 2495, 2507}, {2507, 2496, 2495, 2507}, {-1, 2496, 2495, 2507},
        {0, 2496, 2495, 2507},
    };
    for (const Case& c : cases) {
        UiButton button(nullptr, 0, 0, 0, 10, 10, c.scheme, nullptr, -1);
        EXPECT_EQ(button.innerPicture, c.inner) << "scheme " << c.scheme;
        EXPECT_EQ(button.markedPicture, c.marked) << "scheme " << c.scheme;
        EXPECT_EQ(button.backgroundPicture, c.background) << "scheme " << c.scheme;
    }

    // 2498 is the inner texture of scheme 2497, yet it must not select that scheme. Comparing
    // whole surfaces, caption included, shows that the fallback reaches the drawing and not just
    // the three fields.
    UiButton odd(nullptr, 0, 0, 0, 24, 16, 2498, "A", -1);
    UiButton plain(nullptr, 0, 0, 0, 24, 16, 2495, "A", -1);
    ASSERT_TRUE(odd.render());
    ASSERT_TRUE(plain.render());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            // ASSERT ends the test at the first differing pixel instead of reporting up to 384 of
            // them.
            ASSERT_EQ(rgbPixel(odd.surface, x, y), rgbPixel(plain.surface, x, y)) << "(" << x << ", " << y << ")";
        }
    }

    UiButton changed(nullptr, 0, 0, 0, 10, 10, 2495, nullptr, -1);
    ASSERT_TRUE(changed.render());
    changed.setColourScheme(2503);
    // Without this flag the next render() would return early and keep the colours of scheme 2495.
    EXPECT_TRUE(changed.needsRedraw);
    ASSERT_TRUE(changed.render());
    EXPECT_EQ(rgbPixel(changed.surface, 5, 5), pictureColour(2504));
}

TEST(UiButtonLook, CentredPictureOrPicCaption) {
    UiTestPictures pictures;
    UiTestPictures::set(100, 10, 6);
    // With a picture that fits, the caption is not drawn. Halves are rounded down: 31 / 2 = 15 and
    // 21 / 2 = 10.
    UiButton fits(nullptr, 0, 0, 0, 31, 21, 2495, "ignored", 100);
    ASSERT_TRUE(fits.render());
    // Top-left at (15 - 5, 10 - 3).
    EXPECT_EQ(rgbPixel(fits.surface, 10, 7), pictureColour(100));
    // The last covered pixel is (10 + 10 - 1, 7 + 6 - 1); the two checks after it look one pixel
    // outside the picture, left and right.
    EXPECT_EQ(rgbPixel(fits.surface, 19, 12), pictureColour(100));
    EXPECT_EQ(rgbPixel(fits.surface, 9, 7), pictureColour(2496));
    EXPECT_EQ(rgbPixel(fits.surface, 20, 12), pictureColour(2496));

    UiTestPictures::set(101, 40, 40);
    UiButton tooBig(nullptr, 0, 0, 0, 20, 20, 2495, nullptr, 101);
    ASSERT_TRUE(tooBig.render());
    // The render that finds the picture larger than the button changes the widget itself: it drops
    // the picture and sets the caption "PIC". It draws neither, so the caption shows from the next
    // render on.
    EXPECT_EQ(tooBig.picture, -1);
    ASSERT_NE(tooBig.text, nullptr);
    EXPECT_STREQ(tooBig.text, "PIC");
    EXPECT_EQ(rgbPixel(tooBig.surface, 10, 10), pictureColour(2496)) << "first render: neither";
    const int top = (20 - 11) / 2;
    // For capitals the glyph slot is the byte less 32, so 'P' (80) is slot 48. The sum is needed
    // because the caption is centred by its whole width.
    const int captionWidth = glyphTestWidth('P' - 32) + glyphTestWidth('I' - 32) + glyphTestWidth('C' - 32);
    const int left = 10 - captionWidth / 2;
    // Rendering twice more shows that the replacement caption stays. needsRedraw has to be set by
    // hand each time, as render() clears it.
    for (int render = 2; render <= 3; ++render) {
        tooBig.needsRedraw = true;
        ASSERT_TRUE(tooBig.render());
        EXPECT_EQ(rgbPixel(tooBig.surface, left, top), pictureColour(glyphIndex(11, 5, 'P'))) << "render " << render;
    }

    // The caption's colour variant and vertical place follow textColour and the height.
    UiButton caption(nullptr, 0, 0, 0, 40, 31, 2495, "A", -1);
    caption.textColour = 2;
    ASSERT_TRUE(caption.render());
    // 'A' is 3 wide, so it starts at 20 - 3 / 2 = 19; its top is (31 - 11) / 2 = 10, and row 9
    // above it still shows the inner texture.
    EXPECT_EQ(rgbPixel(caption.surface, 20 - 1, 10), pictureColour(glyphIndex(11, 2, 'A')));
    EXPECT_EQ(rgbPixel(caption.surface, 20 - 1, 9), pictureColour(2496));
}

TEST(UiButtonLook, CaptionWiderThanTheButtonIsCutAtBothSides) {
    UiTestPictures pictures;
    // 'A' is 3 wide in the test font; 8 of them (24) on a 16-pixel button start at -4.
    UiButton button(nullptr, 0, 0, 0, 16, 20, 2495, "AAAAAAAA", -1);
    ASSERT_TRUE(button.render());
    const uint32_t a = pictureColour(glyphIndex(11, 5, 'A'));
    const int top = (20 - 11) / 2;
    // The glyphs start at -4, -1, 2, 5, 8, 11 and 14. The first lies wholly outside, and the
    // second covers -1..1, so x 0 shows its middle column.
    EXPECT_EQ(rgbPixel(button.surface, 0, top), a) << "the clipped glyph at the left edge";
    // Last column of the glyph at 11..13, the last one that fits whole. The left edge cuts through
    // a glyph, but the right edge drops it entirely.
    EXPECT_EQ(rgbPixel(button.surface, 13, top), a);
    // The glyph at 14..16 would cross the right edge: not drawn.
    EXPECT_NE(rgbPixel(button.surface, 14, top), a);
    EXPECT_NE(rgbPixel(button.surface, 15, top), a);
}

TEST(UiPictureLook, CopiesThePictureWithBlackTransparent) {
    UiTestPictures pictures;
    // Slot 0 gets its size before the widget exists, because index -1 falls back to it and width
    // and height are read off before any render.
    UiTestPictures::set(0, 7, 5);
    UiPicture fallback(nullptr, 0, 3, 4, -1);
    EXPECT_EQ(fallback.picture, 0);
    EXPECT_EQ(fallback.width, 7);
    EXPECT_EQ(fallback.height, 5);
    ASSERT_TRUE(fallback.render());
    EXPECT_EQ(rgbPixel(fallback.surface, 6, 4), pictureColour(0));
    EXPECT_EQ(fallback.surface->flags & SDL_SRCCOLORKEY, Uint32(SDL_SRCCOLORKEY));
    // The colour key is kept as a pixel value of the surface's own format, so black has to be
    // mapped through that format before comparing.
    EXPECT_EQ(fallback.surface->format->colorkey, SDL_MapRGB(fallback.surface->format, 0, 0, 0));

    // An index with nothing loaded: no size, so no surface, and nothing breaks.
    UiPicture missing(nullptr, 0, 0, 0, 4000);
    EXPECT_FALSE(missing.render());
    UiPicture outside(nullptr, 0, 0, 0, 999999);
    EXPECT_FALSE(outside.render());
}

// Mouse behaviour, shared by both widgets: steps of (event, position) with the calls and
// flags expected after each step.
template <class Widget>
void runClickScript(Widget& widget, const char* name) {
    // One step of the script: calls lists the codes the callback must get during this step alone,
    // in order, and the flags are those after it.
    struct Step {
        const char* what;
        SDL_Event event;
        UiPosition position;
        std::vector<int32_t> calls;
        bool marked, pressed;
    };
    // The events carry (0, 0); the place is passed separately and is what the widget has to test.
    // Both widgets cover 10..29 each way, so 12 is inside and 40 outside.
    const UiPosition over{12, 12}, beside{40, 40};
    // The order matters, since each step starts from the flags the one before it left. 6 is the
    // enter code, 7 the leave code and -9 the click code given by the caller. Enter is reported
    // again on repeated motion over the widget, leave only when it was marked.
    const Step script[] = {
        {"motion over", motionEvent(0, 0, 0), over, {6}, true, false},
        {"motion over again", motionEvent(0, 0, 0), over, {6}, true, false},
        {"motion with the right button", motionEvent(0, 0, SDL_BUTTON_RMASK), over, {6}, true, false},
        {"leave", motionEvent(0, 0, 0), beside, {7}, false, false},
        {"leave again", motionEvent(0, 0, 0), beside, {}, false, false},
        // Pressed elsewhere, dragged on with the left button alone: not marked, no click.
        {"press beside", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), beside, {}, false, false},
        {"drag over", motionEvent(0, 0, SDL_BUTTON_LMASK), over, {}, false, false},
        {"release over", buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), over, {}, false, false},
        // Press and release over it: one click.
        {"press over", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), over, {}, true, true},
        {"release over", buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), over, {-9}, true, false},
        // Pressed, then moved out: leave is reported, the release clicks nothing.
        {"press over", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), over, {}, true, true},
        {"drag out", motionEvent(0, 0, SDL_BUTTON_LMASK), beside, {7}, false, true},
        {"release beside", buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), beside, {}, false, false},
        // Still marked when the left button comes up elsewhere: the release clicks.
        {"motion over", motionEvent(0, 0, 0), over, {6}, true, false},
        {"press beside", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), beside, {}, true, false},
        {"release beside", buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), beside, {-9}, true, false},
        // Other buttons only redraw.
        {"right press", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), over, {}, true, false},
        {"right release", buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT), over, {}, true, false},
        {"wheel", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP), over, {}, true, false},
    };
    for (const Step& step : script) {
        recordedCalls.clear();
        // Cleared before each step, so the last check proves that this very event asked for a
        // redraw, even where it calls nothing and changes no flag.
        widget.needsRedraw = false;
        if (step.event.type == SDL_MOUSEMOTION) {
            widget.handleMouseMotion(step.event, step.position);
        } else {
            widget.handleMouseButton(step.event, step.position);
        }
        EXPECT_EQ(recordedCalls, step.calls) << name << ": " << step.what;
        EXPECT_EQ(widget.marked, step.marked) << name << ": " << step.what;
        EXPECT_EQ(widget.pressed, step.pressed) << name << ": " << step.what;
        EXPECT_TRUE(widget.needsRedraw) << name << ": " << step.what;
    }
}

TEST(UiClickable, EnterLeaveAndClickOnRelease) {
    UiTestPictures pictures;
    // The picture widget takes its size from slot 100, so 20 x 20 gives it the same area as the
    // button and one script serves both.
    UiTestPictures::set(100, 20, 20);
    UiButton button(recordCall, -9, 10, 10, 20, 20, 2495, "B", -1);
    button.enterParam = 6;
    button.leaveParam = 7;
    runClickScript(button, "button");
    UiPicture picture(recordCall, -9, 10, 10, 100);
    picture.enterParam = 6;
    picture.leaveParam = 7;
    runClickScript(picture, "picture");
}

TEST(UiClickable, HitTestEdgesAndNoCallback) {
    UiTestPictures pictures;
    UiButton button(nullptr, 0, 10, 20, 5, 4, 2495, nullptr, -1);
    struct Case {
        uint16_t x, y;
        bool inside;
    };
    // The right and bottom edges are exclusive: x 10 with width 5 covers 10..14, y 20 with height
    // 4 covers 20..23. 65535 is the largest coordinate a uint16_t can hold.
    const Case cases[] = {{10, 20, true}, {14, 23, true}, {15, 20, false}, {10, 24, false},
                          {9, 20, false}, {10, 19, false}, {65535, 65535, false}};
    for (const Case& c : cases) EXPECT_EQ(button.contains({c.x, c.y}), c.inside) << c.x << ", " << c.y;
    // Without a callback nothing is called, but the looks still follow the mouse.
    button.handleMouseMotion(motionEvent(0, 0, 0), {11, 21});
    EXPECT_TRUE(button.marked);
    // The button is marked, so this release counts as a click and reaches the place where the
    // callback would be called; the test passes by getting past it with a null one.
    button.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), {11, 21});
    // Without enter or leave parameters motion calls nothing.
    UiButton quiet(recordCall, 3, 0, 0, 10, 10, 2495, nullptr, -1);
    // recordedCalls is shared by the tests, so codes from earlier ones must go first.
    recordedCalls.clear();
    quiet.handleMouseMotion(motionEvent(0, 0, 0), {1, 1});
    quiet.handleMouseMotion(motionEvent(0, 0, 0), {50, 50});
    EXPECT_TRUE(recordedCalls.empty());
}
