#include "ui/UiSelectBox.h"

#include "data/PictureIndex.h"
#include "ui/UiButton.h"
#include "ui/UiDraw.h"
#include "ui/UiFont.h"

bool UiSelectBox::scrollUpPressed = false;
bool UiSelectBox::scrollDownPressed = false;

constexpr int SCROLL_BUTTON_SIZE = 20;
// The scroll buttons keep one pixel clear of the right edge, the lower one also of the bottom.
constexpr int SCROLL_BUTTON_INSET = SCROLL_BUTTON_SIZE + 1;
constexpr int SCROLL_ZONE = 20;
constexpr int OPTION_X = 10;
constexpr int FIRST_OPTION_Y = 10;

UiSelectBox::UiSelectBox(uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                         int32_t fontSize, int32_t colourScheme)
    : options(new UiFont*[SELECT_BOX_CAPACITY]()), x(x), y(y), width(width), height(height),
      fontSize(fontSize) {
    const FieldScheme pictures = fieldScheme(colourScheme);
    framePicture = pictures.frame;
    innerPicture = pictures.inner;
    scrollUpButton = new UiButton(nullptr, 0, static_cast<uint16_t>(width - SCROLL_BUTTON_INSET), 0,
                                  SCROLL_BUTTON_SIZE, SCROLL_BUTTON_SIZE, PIC_SCHEME_FIRST,
                                  nullptr, PIC_SCROLL_UP);
    scrollDownButton = new UiButton(nullptr, 0, static_cast<uint16_t>(width - SCROLL_BUTTON_INSET),
                                    static_cast<uint16_t>(height - SCROLL_BUTTON_INSET), SCROLL_BUTTON_SIZE,
                                    SCROLL_BUTTON_SIZE, PIC_SCHEME_FIRST, nullptr,
                                    PIC_SCROLL_DOWN);
}

UiSelectBox::~UiSelectBox() {
    for (int i = 0; i < SELECT_BOX_CAPACITY; ++i) delete options[i];
    delete[] options;
    delete scrollUpButton;
    delete scrollDownButton;
    SDL_FreeSurface(surface);
}

bool UiSelectBox::contains(UiPosition position) const {
    return insideRect(position.x, position.y, x, y, width, height);
}

int UiSelectBox::addOption(const char* text, UiCallback callback, int32_t clickParam) {
    for (int i = 0; i < SELECT_BOX_CAPACITY; ++i) {
        if (options[i]) continue;
        UiFont* line = new UiFont(text, OPTION_X, nextOptionY, fontSize, 5);
        line->callback = callback;
        line->clickParam = clickParam;
        options[i] = line;
        const int lineHeight = fontLineHeight(fontSize);
        nextOptionY = static_cast<int16_t>(nextOptionY + lineHeight);
        needsRedraw = true;
        return lineHeight;
    }
    return 0;
}

static UiPosition boxPosition(const UiSelectBox& box, UiPosition position) {
    return {static_cast<uint16_t>(position.x - box.x), static_cast<uint16_t>(position.y - box.y)};
}

void UiSelectBox::handleMouseMotion(const SDL_Event& event, UiPosition position) {
    const UiPosition inBox = boxPosition(*this, position);
    scrollUpButton->handleMouseMotion(event, inBox);
    scrollDownButton->handleMouseMotion(event, inBox);
    needsRedraw = true;
}

void UiSelectBox::handleMouseButton(const SDL_Event& event, UiPosition position) {
    if (event.button.button != SDL_BUTTON_LEFT) {
        needsRedraw = true;
        return;
    }
    const int px = position.x;
    const int py = position.y;
    const bool inScrollStrip = px > x + width - SCROLL_ZONE;
    const bool inUpZone = inScrollStrip && py < y + SCROLL_ZONE;
    const bool inDownZone = inScrollStrip && py > y + height - SCROLL_ZONE;
    const UiPosition inBox = boxPosition(*this, position);

    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (contains(position)) {
            if (inUpZone) {
                scrollUpPressed = true;
            } else if (inDownZone) {
                scrollDownPressed = true;
            }
            for (int i = 0; i < SELECT_BOX_CAPACITY && options[i]; ++i) {
                options[i]->handleMouseButton(event, inBox);
            }
        }
        scrollUpButton->handleMouseButton(event, inBox);
        scrollDownButton->handleMouseButton(event, inBox);
    } else if (event.type == SDL_MOUSEBUTTONUP) {
        if (contains(position)) {
            int count = 0;
            while (count < SELECT_BOX_CAPACITY && options[count]) ++count;
            int shift = 0;
            if (scrollUpPressed) {
                if (inUpZone && count > 0 && options[0]->y < FIRST_OPTION_Y) shift = SELECT_BOX_SCROLL_STEP;
            } else if (scrollDownPressed) {
                if (inDownZone && count > 0 && options[count - 1]->y > height - 10) {
                    shift = -SELECT_BOX_SCROLL_STEP;
                }
            }
            for (int i = 0; i < count; ++i) options[i]->y = static_cast<int16_t>(options[i]->y + shift);
            for (int i = 0; i < count; ++i) options[i]->handleMouseButton(event, inBox);
        }
        scrollUpPressed = false;
        scrollDownPressed = false;
        scrollUpButton->handleMouseButton(event, inBox);
        scrollDownButton->handleMouseButton(event, inBox);
    }
    needsRedraw = true;
}

bool UiSelectBox::render() {
    if (!needsRedraw) return true;
    needsRedraw = false;
    if (!refreshSurface(surface, needsSurface, width, height)) return false;
    drawFieldGround(surface, innerPicture, framePicture, innerPicture);
    for (int i = 0; i < SELECT_BOX_CAPACITY && options[i]; ++i) {
        blitSurface(surface, options[i]->surface, options[i]->x, options[i]->y);
    }
    scrollUpButton->render();
    blitSurface(surface, scrollUpButton->surface, width - SCROLL_BUTTON_INSET, 0);
    scrollDownButton->render();
    blitSurface(surface, scrollDownButton->surface, width - SCROLL_BUTTON_INSET,
                height - SCROLL_BUTTON_INSET);
    return true;
}
