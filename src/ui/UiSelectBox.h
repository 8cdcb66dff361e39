#pragma once
// A scrollable list of text lines, each possibly a clickable option, with two scroll buttons
// at the right edge.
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
#include "ui/UiPosition.h"

class UiButton;
class UiFont;

constexpr int SELECT_BOX_CAPACITY = 20000;
constexpr int SELECT_BOX_SCROLL_STEP = 10;
// A turn of the mouse wheel scrolls this many lines.
constexpr int SELECT_BOX_WHEEL_LINES = 3;
// Two presses on the same line at most this far apart make a double click.
constexpr uint32_t SELECT_BOX_DOUBLE_CLICK_MS = 500;

class UiSelectBox {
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

    bool render();
    void handleMouseMotion(const SDL_Event& event, UiPosition position);
    void handleMouseButton(const SDL_Event& event, UiPosition position);
    // A wheel press (SDL buttons 4 and 5) over the box scrolls it by SELECT_BOX_WHEEL_LINES
    // lines, up to where the scroll buttons stop.
    void handleMouseWheel(const SDL_Event& event, UiPosition position);
    bool contains(UiPosition position) const;

private:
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
};
