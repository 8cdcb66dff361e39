#pragma once
// The movable, framed container: title bar, optional close box, minimize box and resize
// handle, and fixed-size widget lists. Widgets store window coordinates.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "ui/UiCallback.h"

class UiButton;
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

    bool removeButton(UiButton* button);
    bool removeText(UiFont* text);
    bool removeStaticPicture(int index);

    bool render();
    void handleMouseMotion(const SDL_Event& event);
    void handleMouseButton(const SDL_Event& event);
    // A wheel press: the select boxes under the pointer scroll; nothing else happens, no
    // WindowTouched, so a tool window does not take it for a click.
    void handleMouseWheel(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    // A key for the select box with the focus (UiSelectBox::handleKey); true when it took it.
    bool handleListKey(const SDL_Event& event);
    // Loses the focus: inactive, unfocused, no title hover, no text field or list taking keys.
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
    // Buttons removed while an event is being handed out are freed when that is over, so a
    // callback may remove any button, even the one calling it.
    int dispatching = 0;
    std::vector<UiButton*> retiredButtons;
};
