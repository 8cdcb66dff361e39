// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A widget that can hold its window's keyboard focus. A window keeps its focusable widgets in
// the order they joined (UiWindow::joinFocusOrder; text fields join when they are added):
// Tab and Shift+Tab move the focus along that order, a left press gives it to the widget under
// the pointer, and the widget that has it sees every key press the window gets before the
// window acts on Return, Escape or Tab itself.
#include <SDL.h>

#include "ui/UiPosition.h"

class UiFocusable {
public:
    virtual ~UiFocusable() = default;
    virtual bool hasFocus() const = 0;
    // Takes the focus and shows it, or gives both up; keys arrive only while it has it.
    virtual void setFocus(bool focus) = 0;
    // Tab brought the focus here (after setFocus(true)): a text field selects its text.
    virtual void focusedByTab() {}
    // A key press while the widget has the focus. True when the widget uses the key, whether
    // or not it changed anything, so the window does nothing more with it; Tab, Escape and
    // Return are best left to the window unless the widget has a use of its own for them.
    virtual bool takeKey(const SDL_Event& event) = 0;
    // Whether a press at `position` (window coordinates) lands on the widget.
    virtual bool contains(UiPosition position) const = 0;
};
