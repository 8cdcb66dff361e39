// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The toolkit's text input: a grid of rows and columns edited at a caret, which a blinking ">"
// marks while the field is active. Keys type the Latin-1 character they produce on the user's
// layout when the fonts carry it. A one-row field may hold more than its columns and then shows
// the stretch around the caret. The text between the caret and its anchor is selected (Shift
// with the caret keys, a drag, Ctrl+A), drawn inverted while the field is active; typing
// replaces it, Backspace and Delete remove it.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "ui/UiFocusable.h"
#include "ui/UiPosition.h"

class UiFont;

class UiTextField : public UiFocusable {
public:
    SDL_Surface* surface = nullptr;
    UiFont* textObject = nullptr;
    bool needsSurface = true;
    bool needsRedraw = true;
    int16_t x = 0;
    int16_t y = 0;
    uint16_t width = 0;   // columns * 11 + 15
    uint16_t height = 0;  // rows * 18 + 4
    uint16_t columns = 1;
    uint16_t rows = 1;
    int32_t fontSize = 14;
    int32_t framePicture = -1;
    int32_t innerPicture = -1;
    char* buffer = nullptr;  // capacity() + 1 bytes
    int32_t textColour = 5;
    bool inputActive = false;
    bool redrawn = false;
    bool framed = false;
    size_t caret = 0;       // index into the text: typing inserts here
    size_t anchor = 0;      // the selection's other end; equal to the caret: nothing selected
    size_t firstShown = 0;  // a one-row field shows columns characters from here
    bool dragging = false;  // a left press in the field is held: motion moves the caret, selecting

    // One blink state for every field; the clock starts at the first render of any field.
    static bool blinkOn;
    static uint32_t lastBlinkToggle;
    static bool blinkClockStarted;
    // An active field was drawn, so the picture changes at the next blink (nextBlink()); the
    // main loop clears it before each frame.
    static bool caretDrawn;
    static uint32_t nextBlink();

    UiTextField(int16_t x, int16_t y, uint16_t columns, uint16_t rows, int32_t textColour,
                int32_t colourScheme, bool framed);
    ~UiTextField() override;
    UiTextField(const UiTextField&) = delete;
    UiTextField& operator=(const UiTextField&) = delete;

    // Replaces the text, wrapped into the rows and cut at capacity(); the caret goes to its end,
    // nothing selected.
    void setText(const char* text);
    const char* text() const { return buffer; }
    bool render();
    void handleKey(const SDL_Event& event);
    // A left press in the container: the field takes the keys when the press is inside it,
    // with the caret at the glyph boundary nearest the pointer and a drag beginning there.
    void handlePress(UiPosition position);
    // While a drag is held the caret follows the pointer and the text from the press on is
    // selected; past either end of a one-row field the shown stretch scrolls one character.
    void handleMouseMotion(const SDL_Event& event, UiPosition position);
    void handleRelease() { dragging = false; }
    bool contains(UiPosition position) const override;
    bool hasSelection() const { return anchor != caret; }
    void selectAll();

    // Focus: the focus is inputActive. Tab, Escape and Return in a one-row field are left to
    // the window; every other key is the field's.
    bool hasFocus() const override { return inputActive; }
    void setFocus(bool focus) override;
    void focusedByTab() override { selectAll(); }
    bool takeKey(const SDL_Event& event) override;
    // The longest text the field holds: the grid (every row full, newlines between them)
    // unless the screen set a length of its own.
    size_t capacity() const { return limit; }
    // A one-row field holds up to `length` characters (at least 1), more than its columns if
    // wanted, and scrolls; a field of several rows keeps within its grid. The text is cut to
    // the new length and the caret goes to its end.
    void setMaxLength(size_t length);

private:
    struct Line {
        size_t start, end;  // [start, end) of one line of the text, without its newline
    };
    size_t limit = 0;
    std::string shown;  // what the text object draws: kept alive as long as it

    size_t gridCapacity() const;
    size_t length() const;
    Line lineAround(size_t index) const;
    size_t lineCount() const;
    bool insertAt(size_t index, char byte);
    bool removeAt(size_t index);
    // Removes the selection; refused when it would join two rows into one wider than the field.
    bool removeSelection();
    bool typeByte(uint8_t byte);
    bool typeKey(const SDL_keysym& key);
    void keepCaretShown();
    // What render shows: the shown stretch of the text, with the caret's cell at `caretCell`
    // (npos when it has none).
    std::string drawnText(size_t& caretCell) const;
    // The index of the text at the glyph boundary nearest `position` (window coordinates), as
    // the field is drawn now.
    size_t indexAt(UiPosition position, bool dragged) const;
    void invertSelection(size_t caretCell);
};
