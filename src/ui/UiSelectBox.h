#pragma once
// A scrollable list of text lines, each possibly a clickable option, with two scroll buttons
// at the right edge.
#include <SDL.h>

#include <cstdint>

#include "ui/UiCallback.h"
#include "ui/UiPosition.h"

class UiButton;
class UiFont;

constexpr int SELECT_BOX_CAPACITY = 20000;
constexpr int SELECT_BOX_SCROLL_STEP = 10;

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
    int16_t nextOptionY = 10;
    int32_t fontSize = 9;
    int32_t framePicture = -1;
    int32_t innerPicture = -1;
    UiButton* scrollUpButton = nullptr;
    UiButton* scrollDownButton = nullptr;

    // Shared by every select box: a press went down in a scroll zone.
    static bool scrollUpPressed;
    static bool scrollDownPressed;

    UiSelectBox(uint16_t x, uint16_t y, uint16_t width, uint16_t height, int32_t fontSize,
                int32_t colourScheme);
    ~UiSelectBox();
    UiSelectBox(const UiSelectBox&) = delete;
    UiSelectBox& operator=(const UiSelectBox&) = delete;

    // Returns the line height, or 0 when the list is full.
    int addOption(const char* text, UiCallback callback, int32_t clickParam);
    bool render();
    void handleMouseMotion(const SDL_Event& event, UiPosition position);
    void handleMouseButton(const SDL_Event& event, UiPosition position);
    bool contains(UiPosition position) const;
};
