// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scrollable list of text lines, each possibly a clickable option, with two scroll buttons
// at the right edge (held, they scroll on), a scroll bar between them where the screen asks
// for one, and keys for the box that has the focus.
//
// Lines lie one line height apart from y 10 on; the box keeps how far the list has been
// scrolled (`scrollOffset`) and places every line from its index, so lists far longer than
// 16-bit positions reach still scroll, draw and hit correctly. Drawing and hit tests visit
// only the lines near the visible part, so a box stays as quick with 20,000 lines as with 20.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/UiCallback.h"
#include "ui/UiFocusable.h"
#include "ui/UiPosition.h"

class UiButton;
class UiFont;

constexpr int SELECT_BOX_CAPACITY = 20000;
constexpr int SELECT_BOX_SCROLL_STEP = 10;
// A turn of the mouse wheel scrolls this many lines.
constexpr int SELECT_BOX_WHEEL_LINES = 3;
// Two presses on the same line at most this far apart make a double click.
constexpr uint32_t SELECT_BOX_DOUBLE_CLICK_MS = 500;
// A scroll button held down scrolls on by itself: a step this long after the press, then one
// every interval while the pointer stays on the button.
constexpr uint32_t SELECT_BOX_REPEAT_DELAY_MS = 400;
constexpr uint32_t SELECT_BOX_REPEAT_INTERVAL_MS = 50;
// The scroll bar's thumb is never shorter, however long the list.
constexpr int SELECT_BOX_MIN_THUMB = 10;

class UiSelectBox : public UiFocusable {
public:
    SDL_Surface* surface = nullptr;
    UiFont** options = nullptr;  // SELECT_BOX_CAPACITY slots, filled from 0 upwards
    bool needsSurface = true;
    bool needsRedraw = true;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t nextOptionY = 10;  // where the next line goes, in box coordinates
    int32_t fontSize = 9;
    int32_t framePicture = -1;
    int32_t innerPicture = -1;
    UiButton* scrollUpButton = nullptr;
    UiButton* scrollDownButton = nullptr;

    int32_t lineCount = 0;     // lines in options[0 .. lineCount)
    int32_t scrollOffset = 0;  // pixels the list has moved up from its start, never below 0

    // The list of a chooser (off for plain option lists): a click on a line with a callback
    // selects it, one line at a time, shown in `selectedColour` until another line is chosen
    // or the list is emptied, and reports its clickParam. The second click of a double click
    // on a line reports `doubleClickParam` instead (its clickParam while that is -1). A hit
    // is anywhere in the line's row, not only on its glyphs.
    bool keepsSelection = false;
    int32_t selectedLine = -1;  // index of the selected line, -1 for none
    int32_t doubleClickParam = -1;
    int32_t selectedColour = 2;  // the pressed look of an option, kept while it is chosen
    int32_t greyedColour = 6;    // lines added greyed: listed, never pressed or chosen

    // A list with a scroll bar (set before lines are added): between the scroll buttons a
    // thumb as long as the share of the list on show, dragged to scroll; a press on the bar
    // beside it scrolls a page. The bar's strip is no part of any line, and a line of addLine
    // too wide for the room left of it is cut to end in "..." there.
    bool scrollBar = false;
    // Whether the box takes the keys of handleKey. A left press in its container gives it to
    // the box under the pointer and takes it from the others; the container's losing the
    // focus takes it too. In a dialog the box is also a member of the window's focus order.
    bool keyFocus = false;

    // Shared by every select box: a press went down in a scroll zone.
    static bool scrollUpPressed;
    static bool scrollDownPressed;

    UiSelectBox(uint16_t x, uint16_t y, uint16_t width, uint16_t height, int32_t fontSize,
                int32_t colourScheme);
    ~UiSelectBox();
    UiSelectBox(const UiSelectBox&) = delete;
    UiSelectBox& operator=(const UiSelectBox&) = delete;

    // Adds a line holding the caller's string, rendered at once. Returns the line height, or
    // 0 when the list is full.
    int addOption(const char* text, UiCallback callback, int32_t clickParam);
    // Adds a line with a copy of `text`, rendered only while it is near the visible part (its
    // width and height are 0 until then). A greyed line is drawn in `greyedColour` and takes
    // no callback. Returns the line height, or 0 when the list is full.
    int addLine(const char* text, UiCallback callback, int32_t clickParam, bool greyed = false);
    // Frees every line and starts afresh at the top with nothing selected; safe from inside a
    // line's callback.
    void clear();
    // Selects line `index` without reporting it; an index outside the list or a line without
    // a callback leaves no line selected.
    void selectLine(int32_t index);
    // Scrolls as little as possible to show line `index` whole (within the scroll limits).
    void scrollToLine(int32_t index);

    // Called once a frame by the container: a scroll button held down scrolls on (the clock
    // and the buttons are read through the seam, so a release lost outside the window ends
    // the hold). True when the list moved.
    bool tick();
    // A scroll button or the thumb is held: the list may move in any frame.
    bool holding() const { return held != Hold::None || dragging; }
    // Up, Down, Page Up, Page Down, Home, End. A chooser moves its selection by one line, a
    // page, or to the first or last line, past lines that cannot be chosen, scrolls it into
    // view and reports it as a click would; a list without a selection scrolls instead. True
    // when the key is one of these, false for any other (left to the caller). Whether the box
    // has the keys is for the caller to decide (`keyFocus`).
    bool handleKey(SDLKey key);

    // As a member of a dialog's focus order.
    bool hasFocus() const override { return keyFocus; }
    void setFocus(bool focus) override { keyFocus = focus; }
    bool takeKey(const SDL_Event& event) override {
        return event.type == SDL_KEYDOWN && handleKey(event.key.keysym.sym);
    }

    bool render();
    void handleMouseMotion(const SDL_Event& event, UiPosition position);
    void handleMouseButton(const SDL_Event& event, UiPosition position);
    // A wheel press (SDL buttons 4 and 5) over the box scrolls it by SELECT_BOX_WHEEL_LINES
    // lines, up to where the scroll buttons stop.
    void handleMouseWheel(const SDL_Event& event, UiPosition position);
    bool contains(UiPosition position) const override;

private:
    enum class Hold { None, Up, Down };
    struct ThumbSpan {
        int top = 0;  // box coordinates
        int length = 0;
    };

    struct LineRange {
        int32_t first = 0;
        int32_t end = 0;
        bool holds(int32_t index) const { return index >= first && index < end; }
    };

    // The copies of addLine's texts by slot; none for the lines of addOption.
    std::vector<std::unique_ptr<char[]>> lineTexts;
    int32_t tallestLine = 0;  // height of the highest line text, for the lines near the view
    LineRange shown;          // the lines whose surfaces the box keeps for addLine's lines
    uint32_t generation = 0;  // counts clear(), so a walk over the lines notices one
    int32_t pressedLine = -1;
    uint32_t pressTicks = 0;
    bool pressIsSecondClick = false;
    int32_t lastClickLine = -1;
    uint32_t lastClickTicks = 0;
    Hold held = Hold::None;  // the scroll button this box's press went down on
    bool pointerOnHeld = false;
    uint32_t nextRepeatTicks = 0;
    bool repeated = false;  // the hold has scrolled on by itself
    std::unique_ptr<UiButton> thumb;  // drawn and pressed while the scroll bar is on
    bool dragging = false;
    int dragGrip = 0;  // where on the thumb the drag holds it

    int lineStep() const;
    int32_t lineTop(int32_t index) const;
    int32_t scrollLimit() const;
    void followMovedLines();
    void scrollTo(int32_t offset);
    LineRange linesNearView() const;
    void showLines(LineRange range);
    bool ownsText(int32_t index) const;
    int appendLine(UiFont* line, std::unique_ptr<char[]> ownText);
    void recolour(int32_t index, int32_t colour);
    int32_t restingColour(int32_t index) const;
    int32_t rowAt(UiPosition position) const;
    void pressLine(UiPosition position);
    bool releaseLine(UiPosition position, UiCallback& callback, int32_t& param);
    bool scrollStep(Hold direction);
    int pageLines() const;
    int32_t nextChoosable(int32_t from, int step) const;
    bool inScrollStrip(UiPosition position) const;
    bool onScrollBar(UiPosition position) const;
    int trackLength() const;
    ThumbSpan thumbSpan() const;
    void pressScrollBar(UiPosition position);
    void dragThumb(int boxY);
    void drawScrollBar();
};
