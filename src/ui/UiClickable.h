// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mouse behaviour shared by buttons and pictures: marked while the pointer is over it with no
// left-button drag, pressed by a left press over it, a click on the left release while marked.
#include <SDL.h>

#include "ui/UiPosition.h"

template <class Widget>
void clickableMotion(Widget& widget, const SDL_Event& event, UiPosition position) {
    if (widget.contains(position)) {
        // A drag with the left button alone passing over the widget does not mark it.
        if (event.motion.state != SDL_BUTTON_LMASK) {
            widget.marked = true;
            if (widget.enterParam >= 0 && widget.callback) widget.callback(widget.enterParam);
        }
    } else {
        if (widget.leaveParam >= 0 && widget.callback && widget.marked) {
            widget.callback(widget.leaveParam);
        }
        widget.marked = false;
    }
    widget.needsRedraw = true;
}

template <class Widget>
void clickableButton(Widget& widget, const SDL_Event& event, UiPosition position) {
    if (event.button.button == SDL_BUTTON_LEFT) {
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            if (widget.contains(position)) {
                widget.marked = true;
                widget.pressed = true;
            }
        } else if (event.type == SDL_MOUSEBUTTONUP) {
            widget.pressed = false;
            if (widget.marked && widget.callback) widget.callback(widget.clickParam);
        }
    }
    widget.needsRedraw = true;
}
