// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/UiWindow.h"

#include <algorithm>

#include "data/PictureIndex.h"
#include "render/Seam.h"
#include "ui/UiContainer.h"
#include "ui/UiDraw.h"
#include "ui/UiFont.h"
#include "ui/UiHost.h"

namespace {

// Asks for the button state at the moment of the call, not the state an event carries, so it also
// notices a release whose event never reached the window.
bool leftButtonHeld() { return (seam::mouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0; }

// The display the window lives on; false when there is none to keep the window on.
bool displaySize(int& width, int& height) {
    // On false neither argument is written. The resize code in handleMouseMotion counts on that:
    // its own defaults then stay in force as the upper bounds.
    if (!uiHost || !uiHost->display) return false;
    width = uiHost->display->w;
    height = uiHost->display->h;
    return true;
}

// Title bar, borders and bottom corners, which are drawn over the widgets.
void drawFrame(SDL_Surface* surface, const UiWindow& window) {
    const int w = surface->w;
    const int h = surface->h;
    // Hover outranks focus, so a focused window under the pointer shows the hover bar, not the
    // focused one.
    const int32_t bar = window.titleBarHover ? PIC_TITLE_BAR_HOVER
                        : window.focused     ? PIC_TITLE_BAR_FOCUSED
                                             : PIC_TITLE_BAR;
    tilePicture(surface, bar, 0, 0, w, pictureHeight(bar), std::min(pictureWidth(bar), w),
                pictureHeight(bar));
    if (window.title) drawCaption(surface, window.title, 9, 5, pictureHeight(PIC_TITLE_BAR));

    const int bottomY = h - pictureHeight(PIC_WINDOW_BOTTOM);
    tilePicture(surface, PIC_WINDOW_BOTTOM, 0, bottomY, w, h, pictureWidth(PIC_WINDOW_BOTTOM),
                pictureHeight(PIC_WINDOW_BOTTOM));
    tilePicture(surface, PIC_WINDOW_LEFT, 0, 0, pictureWidth(PIC_WINDOW_LEFT), h,
                pictureWidth(PIC_WINDOW_LEFT), pictureHeight(PIC_WINDOW_LEFT));
    const int rightX = w - pictureWidth(PIC_WINDOW_RIGHT);
    tilePicture(surface, PIC_WINDOW_RIGHT, rightX, 0, w, h, pictureWidth(PIC_WINDOW_RIGHT),
                pictureHeight(PIC_WINDOW_RIGHT));

    // The corners go on last because the bar and the side and bottom strips run the full width or
    // height and would otherwise cover them.
    blitPicture(surface, PIC_WINDOW_TOP_LEFT, 0, 0);
    blitPicture(surface, PIC_WINDOW_TOP_RIGHT, w - pictureWidth(PIC_WINDOW_TOP_RIGHT), 0);
    const int cornerY = h - pictureHeight(PIC_WINDOW_BOTTOM_CORNER);
    blitPicture(surface, PIC_WINDOW_BOTTOM_CORNER, 0, cornerY);
    blitPicture(surface, PIC_WINDOW_BOTTOM_CORNER, w - pictureWidth(PIC_WINDOW_BOTTOM_CORNER),
                cornerY);
}

// The title bar between the two top corners, a little inset: where a press moves the window.
bool insideTitleBar(const UiWindow& window, int px, int py) {
    // Takes display coordinates, like the events. With corners 20 wide and a window 200 wide at x
    // 100, the area starts at 122 and is 200 - 20 - 20 - 4 = 156 wide; 4 pixels are left out above
    // and below as well.
    const int left = pictureWidth(PIC_WINDOW_TOP_LEFT);
    return insideRect(px, py, window.x + left + 2, window.y + 4,
                      window.width - left - pictureWidth(PIC_WINDOW_TOP_RIGHT) - 4,
                      pictureHeight(PIC_TITLE_BAR) - 8);
}

bool insideResizeHandle(const UiWindow& window, int px, int py) {
    // The box sits in the bottom right corner; 2 pixels on each of its sides do not react.
    return insideRect(px, py, window.x + window.width - pictureWidth(PIC_RESIZE_BOX) + 2,
                      window.y + window.height - pictureHeight(PIC_RESIZE_BOX) + 2,
                      pictureWidth(PIC_RESIZE_BOX) - 4, pictureHeight(PIC_RESIZE_BOX) - 4);
}

int32_t boxPicture(bool pressed, bool hover, int32_t pressedPicture, int32_t hoverPicture,
                   int32_t normalPicture) {
    return pressed ? pressedPicture : hover ? hoverPicture : normalPicture;
}

}  // namespace

// Most add methods shift their coordinates by clientX() and clientY(), so callers count from the
// inner corner of the frame while widgets store window coordinates. addSelectBox does not shift:
// its x and y count from the window's own corner.
int UiWindow::clientX() { return pictureWidth(PIC_WINDOW_LEFT); }
int UiWindow::clientY() { return pictureHeight(PIC_TITLE_BAR); }

UiWindow::UiWindow(UiCallback callback, int32_t closeParam, int16_t x, int16_t y,
                   uint16_t width, uint16_t height, const char* title, int32_t background,
                   int32_t flags)
    : x(x), y(y), width(width), height(height), background(background), title(title),
      movable((flags & WINDOW_MOVABLE) != 0), closable((flags & WINDOW_CLOSABLE) != 0),
      minimizable((flags & WINDOW_MINIMIZABLE) != 0), resizable((flags & WINDOW_RESIZABLE) != 0),
      callback(callback), closeParam(closeParam), restoreHeight(height) {}

UiWindow::~UiWindow() {
    // The window owns its widgets, the buttons still waiting in retiredButtons, the picture given
    // to setOwnPicture and its surface. SDL_FreeSurface accepts null, so a window that was never
    // rendered needs no special case.
    destroyContainerWidgets(*this);
    for (UiButton* button : retiredButtons) delete button;
    SDL_FreeSurface(ownPicture);
    SDL_FreeSurface(surface);
}

UiButton* UiWindow::addButton(UiCallback callback, int32_t clickParam, uint16_t x, uint16_t y,
                              uint16_t width, uint16_t height, int32_t colourScheme,
                              const char* text, int32_t picture) {
    needsRedraw = true;
    return placeWidget(buttons, new UiButton(callback, clickParam,
                                             static_cast<uint16_t>(x + clientX()),
                                             static_cast<uint16_t>(y + clientY()), width, height,
                                             colourScheme, text, picture));
}

UiFont* UiWindow::addText(const char* text, int16_t x, int16_t y, int32_t fontSize,
                          int32_t colour) {
    needsRedraw = true;
    return placeWidget(texts, new UiFont(text, static_cast<int16_t>(x + clientX()),
                                         static_cast<int16_t>(y + clientY()), fontSize, colour));
}

UiPicture* UiWindow::addPicture(UiCallback callback, int32_t clickParam, uint16_t x, uint16_t y,
                                int32_t picture) {
    needsRedraw = true;
    return placeWidget(pictures, new UiPicture(callback, clickParam,
                                               static_cast<uint16_t>(x + clientX()),
                                               static_cast<uint16_t>(y + clientY()), picture));
}

int UiWindow::addStaticPicture(int32_t x, int32_t y, int32_t picture) {
    // A negative picture is refused before anything changes. -1 is the failure value, so callers
    // must check it before using the result as an index.
    if (picture < 0) return -1;
    needsRedraw = true;
    return placeStaticPicture(staticPictures, x + clientX(), y + clientY(), picture);
}

void UiWindow::setOwnPicture(int16_t x, int16_t y, SDL_Surface* picture) {
    // The window takes ownership of the surface and frees the one it replaces. Passing the same
    // surface again only moves it, hence the comparison; passing null removes the picture, and
    // render then skips it.
    if (picture != ownPicture) SDL_FreeSurface(ownPicture);
    ownPicture = picture;
    ownPictureX = int16_t(x + clientX());
    ownPictureY = int16_t(y + clientY());
    needsRedraw = true;
}

UiTextField* UiWindow::addTextField(int16_t x, int16_t y, uint16_t columns, uint16_t rows,
                                    int32_t textColour, int32_t colourScheme, bool framed) {
    needsRedraw = true;
    UiTextField* field = placeWidget(textFields, new UiTextField(static_cast<int16_t>(x + clientX()),
                                                                 static_cast<int16_t>(y + clientY()), columns,
                                                                 rows, textColour, colourScheme, framed));
    // Text fields join the focus order in every window, in the order they are added, which is also
    // the order Tab follows.
    if (field) joinFocusOrder(field);
    return field;
}

void UiWindow::makeDialog(std::optional<int32_t> confirm, std::optional<int32_t> cancel) {
    // Call this before adding widgets. joinFocusOrder picks the first field, and addSelectBox
    // decides whether a list joins the order, by the value `dialog` has at that moment. An empty
    // confirm or cancel leaves Return or Escape without effect in handleKey.
    dialog = true;
    confirmParam = confirm;
    cancelParam = cancel;
}

bool UiWindow::joinFocusOrder(UiFocusable* widget) {
    if (!widget) return false;
    // Fills the first empty slot, so the members stay packed at the front, which moveFocus relies
    // on when it stops at the first null. A widget already in the order counts as success and is
    // not entered twice; false means null or no slot left.
    for (UiFocusable*& slot : focusOrder) {
        if (slot == widget) return true;
        if (slot) continue;
        slot = widget;
        // A dialog opens with the keyboard on its first field.
        if (dialog && !focusKept) {
            focusKept = widget;
            // Takes the keyboard right away only if the window itself is focused. Otherwise
            // focusKept remembers the widget and regainFocus hands it the focus later.
            widget->setFocus(focused);
        }
        return true;
    }
    return false;
}

void UiWindow::focusOn(UiFocusable* widget) {
    // The others let go before the new member takes over, so at most one member of the order has
    // the focus afterwards. With null every member loses it, but focusKept keeps its value and
    // regainFocus can still bring that member back.
    for (UiFocusable* member : focusOrder) {
        if (member && member != widget && member->hasFocus()) member->setFocus(false);
    }
    if (!widget) return;
    widget->setFocus(true);
    focusKept = widget;
    needsRedraw = true;
}

void UiWindow::regainFocus() {
    // Does nothing while some member has the focus, so it can be called before each key without
    // disturbing the current choice.
    for (UiFocusable* member : focusOrder) {
        if (member && member->hasFocus()) return;
    }
    if (focusKept) focusOn(focusKept);
}

UiSelectBox* UiWindow::addSelectBox(uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                                    int32_t fontSize, int32_t colourScheme) {
    // A box that would start beyond the right or bottom edge is refused. The test needs the drawn
    // surface, so before the first render every position is accepted.
    if (surface && (x >= surface->w || y >= surface->h)) return nullptr;
    needsRedraw = true;
    UiSelectBox* box = placeWidget(selectBoxes, new UiSelectBox(x, y, width, height, fontSize, colourScheme));
    // In a dialog Tab reaches its lists too; elsewhere a list only takes its own keys after a
    // click (the map view has a use for the rest).
    if (box && dialog) joinFocusOrder(box);
    return box;
}

bool UiWindow::removeButton(UiButton* button) { return removeContainerButton(*this, button); }

bool UiWindow::removeText(UiFont* text) { return removeContainerText(*this, text); }

bool UiWindow::removeStaticPicture(int index) {
    return removeContainerStaticPicture(*this, index);
}

void UiWindow::deactivateWindow() {
    active = false;
    focused = false;
    titleBarHover = false;
    needsRedraw = true;
    // focusKept is left alone here, so a dialog that becomes active again returns to the same
    // member. The lists are cleared separately below because outside a dialog they are not in the
    // focus order.
    for (UiFocusable* member : focusOrder) {
        if (member) member->setFocus(false);
    }
    for (UiSelectBox* box : selectBoxes) {
        if (box) box->keyFocus = false;
    }
}

void UiWindow::endLostDrag(const SDL_Event& press) {
    if (!moving && !resizing) return;
    // A new left press proves that the earlier release was missed, so the drag ends. A press of
    // another button ends it only if the left button is no longer down; a right click during a
    // real drag leaves it running.
    if (press.button.button != SDL_BUTTON_LEFT && leftButtonHeld()) return;
    moving = resizing = false;
    resizePressed = false;
    // The drag kept these set wherever the pointer went; the press finds where it is.
    titleBarHover = insideTitleBar(*this, press.button.x, press.button.y);
    resizeHover = resizable && insideResizeHandle(*this, press.button.x, press.button.y);
    needsRedraw = true;
}

void UiWindow::keepOnDisplay() {
    int displayWidth, displayHeight;
    if (!displaySize(displayWidth, displayHeight)) return;
    // The same margin a move keeps from the right and bottom edges.
    x = static_cast<int16_t>(std::max(0, std::min<int>(x, displayWidth - width - 1)));
    y = static_cast<int16_t>(std::max(0, std::min<int>(y, displayHeight - height - 1)));
}

void UiWindow::handleMouseMotion(const SDL_Event& event) {
    // The scope lasts until the handler returns, so widget dispatch and the window's callback both
    // run inside it.
    DispatchScope scope(dispatching, retiredButtons);
    const int px = event.motion.x;
    const int py = event.motion.y;
    const bool held = leftButtonHeld();

    const bool inTitle = insideTitleBar(*this, px, py);
    if (inTitle) {
        // A resize keeps the button to itself: crossing the title bar then starts no move.
        if (held && !moving && !resizing) {
            // A move starts with the first motion over the title bar, not with the press. If that
            // motion brings the pointer to 110 with xrel 10, the start is 100 and the window moves
            // by 10 at once, losing nothing.
            moving = true;
            // From where the pointer was before this motion, which already moves the window.
            dragStart = {px - event.motion.xrel, py - event.motion.yrel, x, y, width, height};
        }
        // While a move is on, the bar keeps its hover look even when the pointer runs ahead of the
        // window and leaves the bar.
        titleBarHover = true;
    } else if (!moving) {
        titleBarHover = false;
    }
    if (!held) moving = false;

    // `moving` is also set for windows that cannot be moved; this test is what keeps them in
    // place. The position is computed from the start of the drag, not step by step, so a pointer
    // that went past the display edge and returns meets the window at the same spot.
    if (moving && movable) {
        int newX = dragStart.x + px - dragStart.pointerX;
        int newY = dragStart.y + py - dragStart.pointerY;
        if (newX < 0) newX = 0;
        if (newY < 0) newY = 0;
        int displayWidth, displayHeight;
        if (displaySize(displayWidth, displayHeight)) {
            // Leaves one pixel free: on a display 800 wide a window 200 wide stops at 599, not
            // 600.
            if (newX + width >= displayWidth) newX = displayWidth - width - 1;
            if (newY + height >= displayHeight) newY = displayHeight - height - 1;
        }
        x = static_cast<int16_t>(newX);
        y = static_cast<int16_t>(newY);
    }

    // The box tests come after the move because they use x and y, which must already be the new
    // position. Presses and releases act on these hover flags.
    if (closable) {
        closeHover = insideRect(px, py, x + 2, y + 2, pictureWidth(PIC_CLOSE_BOX) - 4,
                                pictureHeight(PIC_CLOSE_BOX) - 4);
    }
    if (minimizable) {
        minimizeHover = insideRect(px, py, x + width - pictureWidth(PIC_MINIMIZE_BOX) + 2, y + 2,
                                   pictureWidth(PIC_MINIMIZE_BOX) - 4,
                                   pictureHeight(PIC_MINIMIZE_BOX) - 4);
    }
    if (resizable) {
        if (insideResizeHandle(*this, px, py)) {
            resizeHover = true;
        } else if (!resizing) {
            resizeHover = false;
        }
        if (!held && resizing) {
            resizing = false;
            resizePressed = false;  // released outside the window, where its release went elsewhere
        }
        // A minimized window keeps its reduced height; resizing it here would overwrite that.
        if (resizing && !minimized) {
            // Never smaller than the frame itself, never larger than the display.
            int displayWidth = 0xFFFF, displayHeight = 0xFFFF;
            displaySize(displayWidth, displayHeight);
            const int minWidth = pictureWidth(PIC_WINDOW_LEFT) + pictureWidth(PIC_WINDOW_RIGHT);
            const int minHeight = pictureHeight(PIC_TITLE_BAR) + pictureHeight(PIC_WINDOW_BOTTOM);
            // Dragging from pointer 500 to 520 turns a starting width of 300 into 320. The minimum
            // is applied outermost, so it holds even on a display smaller than the frame.
            const int newWidth = std::max(
                minWidth, std::min(displayWidth, dragStart.width + px - dragStart.pointerX));
            const int newHeight = std::max(
                minHeight, std::min(displayHeight, dragStart.height + py - dragStart.pointerY));
            width = static_cast<uint16_t>(newWidth);
            height = static_cast<uint16_t>(newHeight);
            needsSurface = true;
        }
    }

    if (insideRect(px, py, x, y, width, height)) {
        // Widgets store window coordinates, so the pointer is made relative to the window, after
        // any move above has settled x and y.
        const UiPosition position{static_cast<uint16_t>(px - x), static_cast<uint16_t>(py - y)};
        dispatchMotion(pictures, buttons, textFields, selectBoxes, event, position);
    }

    // An exact comparison: the callback hears of motion only while the left button alone is held,
    // not when another is down with it.
    if (event.motion.state == SDL_BUTTON_LMASK && callback) callback(WindowTouched);
    needsRedraw = true;
}

void UiWindow::handleMouseButton(const SDL_Event& event) {
    DispatchScope scope(dispatching, retiredButtons);
    const int px = event.button.x;
    const int py = event.button.y;
    const bool left = event.button.button == SDL_BUTTON_LEFT;
    const bool press = event.type == SDL_MOUSEBUTTONDOWN;

    if (press && event.button.button == SDL_BUTTON_RIGHT) {
        // A right press reports closeParam wherever it lands and whether or not the window has a
        // close box; no other state is touched.
        if (callback) callback(closeParam);
        return;
    }
    // Noted before the minimize box can shrink the window, so restoring brings back the height
    // from the latest resize.
    if (!minimized) restoreHeight = height;

    const bool inTitle = insideTitleBar(*this, px, py);
    if (left && inTitle) {
        focused = true;
        titleBarHover = true;
    }
    if (left && press) {
        // A left press outside the window takes the focused state away, which also changes the
        // title bar picture.
        focused = px >= x && px <= x + width && py >= y && py <= y + height;
        if (closeHover) closePressed = true;
        if (minimizeHover) minimizePressed = true;
        if (resizeHover) resizePressed = true;
        // Each press starts afresh, whatever an earlier drag left set without a motion since.
        // Only a press on the handle resizes, and it goes on resizing until the release.
        moving = false;
        resizing = resizable && insideResizeHandle(*this, px, py);
        // The reference point for a resize. A move replaces it with its own when it begins in
        // handleMouseMotion.
        dragStart = {px, py, x, y, width, height};
    }
    if (left && !press) {
        closePressed = false;
        if (closeHover) {
            if (callback) callback(closeParam);
            return;
        }
        minimizePressed = false;
        // The release toggles the state. Minimized, the window is as high as the title bar plus a
        // bottom corner and keeps its position and width; a new surface is needed either way
        // because the height changed.
        if (minimizeHover) {
            if (minimized) {
                height = restoreHeight;
                minimized = false;
            } else {
                height = static_cast<uint16_t>(pictureHeight(PIC_TITLE_BAR) +
                                               pictureHeight(PIC_WINDOW_BOTTOM_CORNER));
                minimized = true;
            }
            needsSurface = true;
        }
        resizePressed = false;
    }

    if (insideRect(px, py, x, y, width, height)) {
        const UiPosition position{static_cast<uint16_t>(px - x), static_cast<uint16_t>(py - y)};
        dispatchButton(pictures, buttons, textFields, selectBoxes, event, position);
        // Runs after the widgets have seen the press, so the window has the last word on which
        // member holds the focus and remembers it in focusKept.
        if (left && press) focusAfterPress(position);
    }

    if (callback) callback(WindowTouched);
    needsRedraw = true;
}

void UiWindow::handleMouseWheel(const SDL_Event& event) {
    if (minimized) return;  // its widgets are not shown
    // SDL 1.2 reports the wheel as mouse button events, which is why the position is read from
    // event.button.
    const int px = event.button.x;
    const int py = event.button.y;
    if (!insideRect(px, py, x, y, width, height)) return;
    const UiPosition position{static_cast<uint16_t>(px - x), static_cast<uint16_t>(py - y)};
    dispatchWheel(selectBoxes, event, position);
    needsRedraw = true;
}

// The member under a press takes the focus. A press beside every member leaves a dialog's
// focus where it was (a click on its list or its buttons does not end the typing) and takes
// it from the members of any other window, as it always took it from text fields.
void UiWindow::focusAfterPress(UiPosition position) {
    // Where members overlap, the one added first takes the focus.
    for (UiFocusable* member : focusOrder) {
        if (member && member->contains(position)) {
            focusOn(member);
            return;
        }
    }
    if (dialog)
        regainFocus();
    else
        focusOn(nullptr);
}

void UiWindow::moveFocus(int step) {
    int count = 0, current = -1;
    for (UiFocusable* member : focusOrder) {
        // The order has no gaps, so the first null ends the count.
        if (!member) break;
        if (member->hasFocus() && current < 0) current = count;
        ++count;
    }
    if (count == 0) return;
    // Wraps at both ends: with 3 members, going back from 0 gives (-1 % 3 + 3) % 3 = 2. With no
    // member focused, a forward step starts at the first and a backward step at the last.
    const int next = current < 0 ? (step > 0 ? 0 : count - 1) : ((current + step) % count + count) % count;
    if (next == current) return;
    focusOn(focusOrder[next]);
    // Must follow focusOn: the member is told how it got the focus, and a text field answers by
    // selecting its whole text.
    focusOrder[next]->focusedByTab();
}

void UiWindow::handleKey(const SDL_Event& event, bool repeat) {
    if (event.type != SDL_KEYDOWN) return;
    if (dialog) regainFocus();
    bool used = false;
    for (UiFocusable* member : focusOrder) {
        // takeKey stands on the left of || so that it is called even when an earlier member has
        // already used the key.
        if (member && member->hasFocus()) used = member->takeKey(event) || used;
    }
    needsRedraw = true;
    if (used) return;
    const SDLKey key = event.key.keysym.sym;
    if (key == SDLK_TAB) {
        moveFocus(event.key.keysym.mod & KMOD_SHIFT ? -1 : 1);
        return;
    }
    // A held key may go on typing or tabbing, but confirm and cancel answer only to the first
    // press. Return arrives here only if no focused member took it: a one-row text field passes it
    // on, one with several rows starts a new row.
    if (repeat || !callback) return;
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && confirmParam) {
        callback(*confirmParam);
    } else if (key == SDLK_ESCAPE && cancelParam) {
        callback(*cancelParam);
    }
}

bool UiWindow::handleListKey(const SDL_Event& event) {
    if (minimized) return false;
    needsRedraw = true;
    return passKeyToList(selectBoxes, event);
}

bool UiWindow::render() {
    // A field sets `redrawn` in its own render, so fields must be rendered before their window for
    // a change to appear in the same frame.
    for (UiTextField* field : textFields) {
        if (field && field->redrawn) {
            field->redrawn = false;
            needsRedraw = true;
        }
    }
    // Called on every render, ahead of the early return, since the lists may need a redraw when
    // nothing else changed.
    if (tickSelectBoxes(selectBoxes)) needsRedraw = true;
    if (!needsRedraw) return true;
    needsRedraw = false;
    if (!refreshSurface(surface, needsSurface, width, height)) return false;
    if (background != -1) tileWholeSurface(surface, background);

    if (!minimized) {
        // Skips items that start beyond the right or bottom edge, as happens after the window has
        // been made smaller.
        const auto inside = [this](const auto& item) {
            return item.x < surface->w && item.y < surface->h;
        };
        // Drawn from back to front: buttons lowest, lists on top of everything else inside the
        // frame.
        drawWidgets(surface, buttons, inside);
        for (const StaticPicture& picture : staticPictures) {
            if (picture.picture >= 0 && inside(picture)) {
                blitPicture(surface, picture.picture, picture.x, picture.y);
            }
        }
        if (ownPicture) blitSurface(surface, ownPicture, ownPictureX, ownPictureY);
        drawWidgets(surface, pictures, inside);
        for (UiFont* text : texts) {
            if (text && inside(*text)) blitSurface(surface, text->surface, text->x, text->y);
        }
        drawWidgets(surface, textFields, inside);
        drawWidgets(surface, selectBoxes, [](const UiSelectBox&) { return true; });
    }

    // Comes after the widgets so that the borders cover whatever reaches over them, and before the
    // boxes, which lie on the frame's corners.
    drawFrame(surface, *this);
    if (closable) {
        blitPicture(surface, boxPicture(closePressed, closeHover, PIC_CLOSE_BOX_PRESSED,
                                        PIC_CLOSE_BOX_HOVER, PIC_CLOSE_BOX),
                    0, 0);
    }
    if (minimizable) {
        const int32_t picture = boxPicture(minimizePressed, minimizeHover,
                                           PIC_MINIMIZE_BOX_PRESSED, PIC_MINIMIZE_BOX_HOVER,
                                           PIC_MINIMIZE_BOX);
        // Placed by the width of the picture actually chosen, so each state lines up with the
        // right edge.
        blitPicture(surface, picture, width - pictureWidth(picture), 0);
    }
    if (resizable) {
        const int32_t picture = boxPicture(resizePressed, resizeHover, PIC_RESIZE_BOX_PRESSED,
                                           PIC_RESIZE_BOX_HOVER, PIC_RESIZE_BOX);
        blitPicture(surface, picture, width - pictureWidth(picture),
                    height - pictureHeight(picture));
    }
    return true;
}
