// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The movable, framed container: title bar, optional close box, minimize box and resize
// handle, and fixed-size widget lists. Widgets store window coordinates.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/UiCallback.h"
#include "ui/UiPosition.h"

class UiButton;
class UiFocusable;
class UiFont;
class UiPicture;
class UiSelectBox;
class UiTextField;

// A picture drawn straight from the PictureStore at a fixed place of its container.
struct StaticPicture {
    int32_t x = 0;
    int32_t y = 0;
    int32_t picture = -1;  // -1: slot empty
};

constexpr int32_t WINDOW_MOVABLE = 1;
constexpr int32_t WINDOW_CLOSABLE = 2;
constexpr int32_t WINDOW_MINIMIZABLE = 4;
constexpr int32_t WINDOW_RESIZABLE = 8;

constexpr int WINDOW_BUTTONS = 50;
constexpr int WINDOW_TEXTS = 100;
constexpr int WINDOW_PICTURES = 100;
constexpr int WINDOW_STATIC_PICTURES = 100;
constexpr int WINDOW_TEXT_FIELDS = 20;
constexpr int WINDOW_SELECT_BOXES = 20;
// Room for every text field and select box a window can hold.
constexpr int WINDOW_FOCUS_WIDGETS = WINDOW_TEXT_FIELDS + WINDOW_SELECT_BOXES;

class UiWindow {
public:
    bool active = true;
    bool closeRequested = false;
    SDL_Surface* surface = nullptr;
    bool needsSurface = true;
    bool needsRedraw = true;
    int16_t x = 0;
    int16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int32_t background = -1;
    UiButton* buttons[WINDOW_BUTTONS] = {};
    UiFont* texts[WINDOW_TEXTS] = {};
    UiPicture* pictures[WINDOW_PICTURES] = {};
    StaticPicture staticPictures[WINDOW_STATIC_PICTURES] = {};
    UiTextField* textFields[WINDOW_TEXT_FIELDS] = {};
    UiSelectBox* selectBoxes[WINDOW_SELECT_BOXES] = {};
    SDL_Surface* ownPicture = nullptr;
    int16_t ownPictureX = 0;  // window coordinates
    int16_t ownPictureY = 0;
    const char* title = nullptr;
    bool focused = true;
    bool titleBarHover = false;
    bool movable = false;
    bool closable = false;
    bool closeHover = false;
    bool closePressed = false;
    bool minimizable = false;
    bool minimizeHover = false;
    bool minimizePressed = false;
    bool resizable = false;
    bool resizeHover = false;
    bool resizePressed = false;
    bool minimized = false;
    bool moving = false;
    bool resizing = false;
    int32_t priority = 0;
    UiCallback callback = nullptr;
    int32_t closeParam = 0;

    // A dialog (a question, the load and save dialogs, the recovery offer) takes the keyboard
    // while it is open: the map view and the menus get no key, keys it does not use are
    // dropped, and Return and Escape send its confirming and cancelling parameters. Tool
    // windows, the minimap and the help window are none. Set by makeDialog.
    bool dialog = false;
    std::optional<int32_t> confirmParam;  // Return: the button that says yes, loads, saves
    std::optional<int32_t> cancelParam;   // Escape: the one that cancels or closes

    // Widgets that take the keyboard focus, in the order they joined (Tab follows it); empty
    // slots after the last. Text fields join as they are added.
    UiFocusable* focusOrder[WINDOW_FOCUS_WIDGETS] = {};
    // The member that has the focus, or had it when the window lost the focus; none at first.
    UiFocusable* focusKept = nullptr;

    // The height to come back to when a minimized window is restored.
    uint16_t restoreHeight = 0;

    // Where the current move or resize began: the pointer, and the window's position and size
    // at that moment. Both follow the pointer's offset from there, clamped, so a drag held at a
    // limit finds the pointer on the same spot of the window again on the way back.
    struct DragStart {
        int pointerX = 0;
        int pointerY = 0;
        int16_t x = 0;
        int16_t y = 0;
        uint16_t width = 0;
        uint16_t height = 0;
    };
    DragStart dragStart;

    UiWindow(UiCallback callback, int32_t closeParam, int16_t x, int16_t y, uint16_t width,
             uint16_t height, const char* title, int32_t background, int32_t flags);
    ~UiWindow();
    UiWindow(const UiWindow&) = delete;
    UiWindow& operator=(const UiWindow&) = delete;

    // Positions are client coordinates (the client origin is added), except for select boxes.
    UiButton* addButton(UiCallback callback, int32_t clickParam, uint16_t x, uint16_t y,
                        uint16_t width, uint16_t height, int32_t colourScheme, const char* text,
                        int32_t picture);
    UiFont* addText(const char* text, int16_t x, int16_t y, int32_t fontSize, int32_t colour);
    UiPicture* addPicture(UiCallback callback, int32_t clickParam, uint16_t x, uint16_t y,
                          int32_t picture);
    int addStaticPicture(int32_t x, int32_t y, int32_t picture);
    // A picture the window's screen drew itself (a map preview), owned by the window from now
    // on and drawn over the static pictures at client position (x, y); it replaces, and frees,
    // the one before. Null removes it.
    void setOwnPicture(int16_t x, int16_t y, SDL_Surface* picture);
    UiTextField* addTextField(int16_t x, int16_t y, uint16_t columns, uint16_t rows,
                              int32_t textColour, int32_t colourScheme, bool framed);
    UiSelectBox* addSelectBox(uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                              int32_t fontSize, int32_t colourScheme);

    // Makes the window a dialog (see `dialog`), right after it is built: its widgets that join
    // the focus order from then on get the focus first.
    void makeDialog(std::optional<int32_t> confirm, std::optional<int32_t> cancel);
    // Adds a widget the window owns to the focus order; false when the order is full. In a
    // dialog the first member takes the focus. A member must stay alive as long as the window.
    bool joinFocusOrder(UiFocusable* widget);
    // Gives the focus to `widget` (a member) and takes it from every other member; none takes
    // it from all and keeps focusKept.
    void focusOn(UiFocusable* widget);
    // When no member has the focus (the window lost it), the kept one takes it back.
    void regainFocus();

    bool removeButton(UiButton* button);
    bool removeText(UiFont* text);
    bool removeStaticPicture(int index);

    bool render();
    void handleMouseMotion(const SDL_Event& event);
    void handleMouseButton(const SDL_Event& event);
    // A wheel press: the select boxes under the pointer scroll; nothing else happens, no
    // WindowTouched, so a tool window does not take it for a click.
    void handleMouseWheel(const SDL_Event& event);
    // A key press: first to the focused members; a key none of them uses moves the focus (Tab,
    // Shift+Tab) or, in a dialog, confirms (Return) or cancels (Escape). A `repeat` (the key
    // held) never answers: a held Return must not also confirm the question it asked.
    void handleKey(const SDL_Event& event, bool repeat = false);
    // A key for the select box with the focus (UiSelectBox::handleKey); true when it took it.
    bool handleListKey(const SDL_Event& event);
    // Loses the focus: inactive, unfocused, no title hover, no member holding the focus.
    void deactivateWindow();
    // Called for every window on each button press, before it is handed out: a move or resize
    // whose release the program never saw (the button let go outside the program's window)
    // ends, since a new left press begins a new gesture and another button's press finds the
    // left one no longer held.
    void endLostDrag(const SDL_Event& press);
    // After the display shrank: moved back inside it, the title bar first where it does not fit.
    void keepOnDisplay();

    // Client origin: left border width, title bar height.
    static int clientX();
    static int clientY();

private:
    template <class Container>
    friend bool removeContainerButton(Container& container, UiButton* button);
    void focusAfterPress(UiPosition position);
    // Tab: the next member (step 1) or the one before (-1), round the order.
    void moveFocus(int step);
    // Buttons removed while an event is being handed out are freed when that is over, so a
    // callback may remove any button, even the one calling it.
    int dispatching = 0;
    std::vector<UiButton*> retiredButtons;
};
