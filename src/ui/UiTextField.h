#pragma once
// The toolkit's text input: a grid of rows and columns, text only appended or removed at its
// end, a blinking ">" after the last character while active.
#include <SDL.h>

#include <cstdint>

#include "ui/UiPosition.h"

class UiFont;

class UiTextField {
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
    char* buffer = nullptr;  // rows * (columns + 1) + 2 bytes
    int32_t textColour = 5;
    bool inputActive = false;
    bool redrawn = false;
    bool framed = false;

    // One blink state for every field; the clock starts at the first render of any field.
    static bool blinkOn;
    static uint32_t lastBlinkToggle;
    static bool blinkClockStarted;

    UiTextField(int16_t x, int16_t y, uint16_t columns, uint16_t rows, int32_t textColour,
                int32_t colourScheme, bool framed);
    ~UiTextField();
    UiTextField(const UiTextField&) = delete;
    UiTextField& operator=(const UiTextField&) = delete;

    void setText(const char* text);
    const char* text() const { return buffer; }
    bool render();
    void handleKey(const SDL_Event& event);
    bool contains(UiPosition position) const;
    // The longest text the grid holds: every row full, newlines between them.
    size_t capacity() const;
};
