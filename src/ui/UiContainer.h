// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Widget-list work shared by windows and menus. Lists are fixed arrays of owning pointers
// filled first-free; positions handed to widgets are container coordinates.
#include <SDL.h>

#include <cstddef>
#include <vector>

#include "ui/UiButton.h"
#include "ui/UiDraw.h"
#include "ui/UiPicture.h"
#include "ui/UiPosition.h"
#include "ui/UiSelectBox.h"
#include "ui/UiTextField.h"
#include "ui/UiWindow.h"

// Puts `widget` into the first empty slot; with no slot free it is destroyed and none returned.
template <class T, size_t N>
T* placeWidget(T* (&slots)[N], T* widget) {
    for (T*& slot : slots) {
        if (!slot) {
            slot = widget;
            return widget;
        }
    }
    delete widget;
    return nullptr;
}

// Empties the slot holding `widget`; false when none holds it (also for none).
template <class T, size_t N>
bool takeWidget(T* (&slots)[N], T* widget) {
    if (!widget) return false;
    for (T*& slot : slots) {
        if (slot == widget) {
            slot = nullptr;
            return true;
        }
    }
    return false;
}

template <class T, size_t N>
void destroyWidgets(T* (&slots)[N]) {
    for (T*& slot : slots) {
        delete slot;
        slot = nullptr;
    }
}

// Frees every widget in the container's lists.
template <class Container>
void destroyContainerWidgets(Container& container) {
    destroyWidgets(container.buttons);
    destroyWidgets(container.texts);
    destroyWidgets(container.pictures);
    destroyWidgets(container.textFields);
    destroyWidgets(container.selectBoxes);
}

// Renders each widget that `shown` accepts and copies it onto `surface` at its place.
template <class T, size_t N, class Shown>
void drawWidgets(SDL_Surface* surface, T* const (&slots)[N], Shown shown) {
    for (T* widget : slots) {
        if (!widget || !shown(*widget)) continue;
        widget->render();
        blitSurface(surface, widget->surface, widget->x, widget->y);
    }
}

template <size_t N>
int placeStaticPicture(StaticPicture (&slots)[N], int32_t x, int32_t y, int32_t picture) {
    for (size_t i = 0; i < N; ++i) {
        if (slots[i].picture < 0) {
            slots[i] = {x, y, picture};
            return static_cast<int>(i);
        }
    }
    return -1;
}

template <size_t N>
bool clearStaticPicture(StaticPicture (&slots)[N], int index) {
    if (index < 0 || index >= static_cast<int>(N)) return false;
    slots[index] = StaticPicture{};
    return true;
}

// Each slot is read again after every call, so a callback that empties a later slot is seen.
template <size_t P, size_t B, size_t T, size_t S>
void dispatchMotion(UiPicture* (&pictures)[P], UiButton* (&buttons)[B], UiTextField* (&textFields)[T],
                    UiSelectBox* (&selectBoxes)[S], const SDL_Event& event, UiPosition position) {
    for (size_t i = 0; i < P; ++i) {
        if (pictures[i]) pictures[i]->handleMouseMotion(event, position);
    }
    for (size_t i = 0; i < B; ++i) {
        if (buttons[i]) buttons[i]->handleMouseMotion(event, position);
    }
    for (size_t i = 0; i < T; ++i) {
        if (textFields[i]) textFields[i]->handleMouseMotion(event, position);
    }
    for (size_t i = 0; i < S; ++i) {
        if (selectBoxes[i]) selectBoxes[i]->handleMouseMotion(event, position);
    }
}

template <size_t P, size_t B, size_t T, size_t S>
void dispatchButton(UiPicture* (&pictures)[P], UiButton* (&buttons)[B],
                    UiTextField* (&textFields)[T], UiSelectBox* (&selectBoxes)[S],
                    const SDL_Event& event, UiPosition position) {
    for (size_t i = 0; i < P; ++i) {
        if (pictures[i]) pictures[i]->handleMouseButton(event, position);
    }
    for (size_t i = 0; i < B; ++i) {
        if (buttons[i]) buttons[i]->handleMouseButton(event, position);
    }
    for (size_t i = 0; i < T; ++i) {
        UiTextField* field = textFields[i];
        if (!field) continue;
        if (event.button.button == SDL_BUTTON_LEFT) {
            if (event.type == SDL_MOUSEBUTTONDOWN)
                field->handlePress(position);
            else
                field->handleRelease();
        }
        field->needsRedraw = true;
    }
    for (size_t i = 0; i < S; ++i) {
        if (selectBoxes[i]) selectBoxes[i]->handleMouseButton(event, position);
    }
}

// The wheel turns only select boxes; every other widget would take it for a click.
template <size_t S>
void dispatchWheel(UiSelectBox* (&selectBoxes)[S], const SDL_Event& event, UiPosition position) {
    for (UiSelectBox* box : selectBoxes) {
        if (box) box->handleMouseWheel(event, position);
    }
}

template <size_t T>
void passKeyToFields(UiTextField* (&textFields)[T], const SDL_Event& event) {
    for (UiTextField* field : textFields) {
        if (field && field->inputActive) field->handleKey(event);
    }
}

// The key goes to the select box with the focus; true when that box used it.
template <size_t S>
bool passKeyToList(UiSelectBox* (&selectBoxes)[S], const SDL_Event& event) {
    for (UiSelectBox* box : selectBoxes) {
        if (box && box->keyFocus) return box->handleKey(event.key.keysym.sym);
    }
    return false;
}

// Each frame: held scroll buttons scroll on; true when a box moved.
template <size_t S>
bool tickSelectBoxes(UiSelectBox* (&selectBoxes)[S]) {
    bool moved = false;
    for (UiSelectBox* box : selectBoxes) {
        if (box && box->tick()) moved = true;
    }
    return moved;
}

// Empties the slot holding `widget` and frees it; false when none holds it.
template <class T, size_t N>
bool deleteWidget(T* (&slots)[N], T* widget) {
    if (!takeWidget(slots, widget)) return false;
    delete widget;
    return true;
}

// Keeps removed buttons alive while the container hands out an event, so the button whose
// callback removed it can still finish its own handler.
class DispatchScope {
public:
    DispatchScope(int& depth, std::vector<UiButton*>& retired) : depth(depth), retired(retired) {
        ++depth;
    }
    ~DispatchScope() {
        if (--depth > 0) return;
        for (UiButton* button : retired) delete button;
        retired.clear();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    int& depth;
    std::vector<UiButton*>& retired;
};

// Empties the slot holding `button`; while an event is handed out it is freed afterwards.
template <size_t N>
bool retireButton(UiButton* (&slots)[N], UiButton* button, int depth,
                  std::vector<UiButton*>& retired) {
    if (!takeWidget(slots, button)) return false;
    if (depth > 0) {
        retired.push_back(button);
    } else {
        delete button;
    }
    return true;
}

// Removal for windows and menus; a successful one marks the container for redraw.
template <class Container>
bool removeContainerButton(Container& container, UiButton* button) {
    const bool removed = retireButton(container.buttons, button, container.dispatching,
                                      container.retiredButtons);
    container.needsRedraw = container.needsRedraw || removed;
    return removed;
}

template <class Container>
bool removeContainerText(Container& container, UiFont* text) {
    const bool removed = deleteWidget(container.texts, text);
    container.needsRedraw = container.needsRedraw || removed;
    return removed;
}

template <class Container>
bool removeContainerStaticPicture(Container& container, int index) {
    const bool removed = clearStaticPicture(container.staticPictures, index);
    container.needsRedraw = container.needsRedraw || removed;
    return removed;
}
