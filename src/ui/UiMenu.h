// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The full-screen container: a stretched background and widgets in display coordinates,
// no frame, no title, no callback of its own.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "ui/UiCallback.h"
#include "ui/UiWindow.h"

constexpr int MENU_BUTTONS = 50;
constexpr int MENU_TEXTS = 100;
constexpr int MENU_PICTURES = 100;
constexpr int MENU_TEXT_FIELDS = 20;
constexpr int MENU_SELECT_BOXES = 20;
constexpr int MENU_STATIC_PICTURES = 100;

class UiMenu {
public:
    bool active = true;
    bool closeRequested = false;
    SDL_Surface* surface = nullptr;
    bool needsSurface = true;
    bool needsRedraw = true;
    int32_t background = -1;  // negative: the menu never draws
    UiButton* buttons[MENU_BUTTONS] = {};
    UiFont* texts[MENU_TEXTS] = {};
    UiPicture* pictures[MENU_PICTURES] = {};
    UiTextField* textFields[MENU_TEXT_FIELDS] = {};
    UiSelectBox* selectBoxes[MENU_SELECT_BOXES] = {};
    StaticPicture staticPictures[MENU_STATIC_PICTURES] = {};

    explicit UiMenu(int32_t background);
    ~UiMenu();
    UiMenu(const UiMenu&) = delete;
    UiMenu& operator=(const UiMenu&) = delete;

    // Each add is refused (none, or -1) without a surface, outside it, or with a full list.
    UiButton* addButton(UiCallback callback, int32_t clickParam, uint16_t x, uint16_t y,
                        uint16_t width, uint16_t height, int32_t colourScheme, const char* text,
                        int32_t picture);
    UiFont* addText(const char* text, int16_t x, int16_t y, int32_t fontSize);
    UiPicture* addPicture(UiCallback callback, int32_t clickParam, uint16_t x, uint16_t y,
                          int32_t picture);
    int addStaticPicture(int32_t x, int32_t y, int32_t picture);
    UiTextField* addTextField(int16_t x, int16_t y, uint16_t columns, uint16_t rows,
                              int32_t textColour, int32_t colourScheme, bool framed);
    UiSelectBox* addSelectBox(uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                              int32_t fontSize, int32_t colourScheme);

    bool removeButton(UiButton* button);
    bool removeText(UiFont* text);
    bool removeStaticPicture(int index);

    bool render();
    void handleMouseMotion(const SDL_Event& event);
    void handleMouseButton(const SDL_Event& event);
    // A wheel press: only select boxes take it.
    void handleMouseWheel(const SDL_Event& event);
    void handleKey(const SDL_Event& event);

private:
    template <class Container>
    friend bool removeContainerButton(Container& container, UiButton* button);
    int dispatching = 0;
    std::vector<UiButton*> retiredButtons;
    bool insideSurface(int x, int y) const;
};
