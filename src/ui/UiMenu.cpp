// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/UiMenu.h"

#include "ui/UiContainer.h"
#include "ui/UiDraw.h"
#include "ui/UiFont.h"
#include "ui/UiHost.h"

// Keeps a screen-sized surface with a stretched background and draws the widgets it owns over it,
// back to front. Construction renders immediately, because the add functions accept a widget only
// once that surface exists. Adding, removing and most input set needsRedraw, and the next render
// then rebuilds the whole picture. Mouse events run inside a DispatchScope, so a button removed by
// a callback meanwhile moves to retiredButtons and is freed when the outermost scope ends.
UiMenu::UiMenu(int32_t background) : background(background) { render(); }

UiMenu::~UiMenu() {
    destroyContainerWidgets(*this);
    // Retired buttons have already left their slots, so the call above does not reach them and
    // nothing is freed twice.
    for (UiButton* button : retiredButtons) delete button;
    SDL_FreeSurface(surface);
}

// Widgets are placed only on an existing surface, so a menu that never drew takes none.
bool UiMenu::insideSurface(int x, int y) const {
    // Only the starting corner is tested, and only against the right and bottom edges; a widget
    // may reach past them.
    return surface && x < surface->w && y < surface->h;
}

UiButton* UiMenu::addButton(UiCallback callback, int32_t clickParam, uint16_t x, uint16_t y,
                            uint16_t width, uint16_t height, int32_t colourScheme,
                            const char* text, int32_t picture) {
    if (!insideSurface(x, y)) return nullptr;
    needsRedraw = true;
    // The menu owns the button from here on. When all slots are taken the new button is destroyed
    // and the caller gets null.
    return placeWidget(buttons, new UiButton(callback, clickParam, x, y, width, height,
                                             colourScheme, text, picture));
}

UiFont* UiMenu::addText(const char* text, int16_t x, int16_t y, int32_t fontSize) {
    if (!insideSurface(x, y)) return nullptr;
    needsRedraw = true;
    return placeWidget(texts, new UiFont(text, x, y, fontSize, 5));
}

UiPicture* UiMenu::addPicture(UiCallback callback, int32_t clickParam, uint16_t x, uint16_t y,
                              int32_t picture) {
    if (!insideSurface(x, y)) return nullptr;
    needsRedraw = true;
    return placeWidget(pictures, new UiPicture(callback, clickParam, x, y, picture));
}

int UiMenu::addStaticPicture(int32_t x, int32_t y, int32_t picture) {
    // A negative picture is what marks a slot as free, so it cannot be stored as an entry. The
    // caller sees -1 both for a refusal and for a full list.
    if (picture < 0 || !insideSurface(x, y)) return -1;
    const int slot = placeStaticPicture(staticPictures, x, y, picture);
    if (slot >= 0) needsRedraw = true;
    return slot;
}

UiTextField* UiMenu::addTextField(int16_t x, int16_t y, uint16_t columns, uint16_t rows,
                                  int32_t textColour, int32_t colourScheme, bool framed) {
    if (!insideSurface(x, y)) return nullptr;
    needsRedraw = true;
    return placeWidget(textFields,
                       new UiTextField(x, y, columns, rows, textColour, colourScheme, framed));
}

UiSelectBox* UiMenu::addSelectBox(uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                                  int32_t fontSize, int32_t colourScheme) {
    if (!insideSurface(x, y)) return nullptr;
    needsRedraw = true;
    return placeWidget(selectBoxes, new UiSelectBox(x, y, width, height, fontSize, colourScheme));
}

// May be called from the button's own callback: while a mouse event is handed out, the button is
// parked instead of deleted.
bool UiMenu::removeButton(UiButton* button) { return removeContainerButton(*this, button); }

// Deleted at once, unlike a button, since the menu passes no events to its texts.
bool UiMenu::removeText(UiFont* text) { return removeContainerText(*this, text); }

bool UiMenu::removeStaticPicture(int index) {
    // Takes the index that addStaticPicture returned. Clearing a slot that is already empty also
    // succeeds.
    return removeContainerStaticPicture(*this, index);
}

bool UiMenu::render() {
    if (background < 0) return false;
    // Ticks before the early return below, so a held scroll button keeps scrolling while nothing
    // else asks for a redraw.
    if (tickSelectBoxes(selectBoxes)) needsRedraw = true;
    if (!needsRedraw) return true;
    needsRedraw = false;
    if (needsSurface) {
        SDL_FreeSurface(surface);
        // The size comes from the host, so without one there is no surface and render fails.
        surface = uiHost ? createUiSurface(uiHost->screenWidth, uiHost->screenHeight) : nullptr;
        if (!surface) return false;
        needsSurface = false;
    }

    // Covers the whole surface, which wipes the previous frame before the widgets are laid on top.
    stretchPicture(surface, background);

    for (const StaticPicture& slot : staticPictures) {
        if (slot.picture >= 0) blitPicture(surface, slot.picture, slot.x, slot.y);
    }
    const auto anywhere = [](const auto&) { return true; };
    drawWidgets(surface, pictures, anywhere);
    for (UiFont* text : texts) {
        // Texts are drawn when created, so their finished surface is only copied here, whereas
        // drawWidgets renders each widget first.
        if (text) blitSurface(surface, text->surface, text->x, text->y);
    }
    drawWidgets(surface, textFields, anywhere);
    drawWidgets(surface, selectBoxes, anywhere);
    // Buttons lie on top of everything else in a menu.
    drawWidgets(surface, buttons, anywhere);
    return true;
}

void UiMenu::handleMouseMotion(const SDL_Event& event) {
    // Must outlive the dispatch below: its destructor frees the buttons that callbacks removed,
    // once no handler of theirs is running.
    DispatchScope scope(dispatching, retiredButtons);
    const UiPosition position{event.motion.x, event.motion.y};
    dispatchMotion(pictures, buttons, textFields, selectBoxes, event, position);
    // The dispatch does not report what changed, so every event asks for a redraw.
    needsRedraw = true;
}

void UiMenu::handleMouseButton(const SDL_Event& event) {
    DispatchScope scope(dispatching, retiredButtons);
    const UiPosition position{event.button.x, event.button.y};
    dispatchButton(pictures, buttons, textFields, selectBoxes, event, position);
    needsRedraw = true;
}

void UiMenu::handleMouseWheel(const SDL_Event& event) {
    // SDL reports wheel turns as button events, hence the position from event.button.
    dispatchWheel(selectBoxes, event, UiPosition{event.button.x, event.button.y});
    needsRedraw = true;
}

void UiMenu::handleKey(const SDL_Event& event) {
    // A select box with the focus gets a key press first, and one it uses stops here. Anything
    // else, key releases included, goes to the text fields with active input.
    if (event.type == SDL_KEYDOWN && passKeyToList(selectBoxes, event)) {
        needsRedraw = true;
        return;
    }
    passKeyToFields(textFields, event);
}
