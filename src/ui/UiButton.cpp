// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/UiButton.h"

#include <algorithm>

#include "ui/UiClickable.h"
#include "ui/UiDraw.h"
#include "ui/UiFont.h"

// Draws a button into its own SDL surface and repeats that only when needsRedraw is set. A render
// lays down the background, the bevel and the inner texture, then a centred picture or, without
// one, the caption. Mouse events go to the shared clickable helpers, which get the button itself.
constexpr int32_t CAPTION_SIZE = 11;

UiButton::UiButton(UiCallback callback, int32_t clickParam, uint16_t x, uint16_t y,
                   uint16_t width, uint16_t height, int32_t colourScheme, const char* text,
                   int32_t picture)
    : x(x), y(y), width(width), height(height), picture(picture), text(text), callback(callback),
      clickParam(clickParam) {
    setColourScheme(colourScheme);
}

// SDL_FreeSurface accepts null, so a button that was never rendered can be destroyed too.
UiButton::~UiButton() { SDL_FreeSurface(surface); }

void UiButton::setColourScheme(int32_t scheme) {
    const ButtonScheme pictures = buttonScheme(scheme);
    innerPicture = pictures.inner;
    markedPicture = pictures.marked;
    backgroundPicture = pictures.background;
    needsRedraw = true;
}

bool UiButton::contains(UiPosition position) const {
    return insideRect(position.x, position.y, x, y, width, height);
}

bool UiButton::render() {
    if (!needsRedraw) return true;
    needsRedraw = false;
    if (!refreshSurface(surface, needsSurface, width, height)) return false;

    tileWholeSurface(surface, backgroundPicture);
    drawBevel(surface, pressed);

    // The tile size always comes from the normal inner texture, also for the marked look.
    const int32_t inner = marked && !pressed ? markedPicture : innerPicture;
    // A pressed button shows the normal texture even while marked.
    tileInsideBevel(surface, inner, innerPicture);

    // A picture takes precedence over the caption; 0 counts as a picture, only negative values
    // mean none.
    if (picture >= 0) {
        const int pw = pictureWidth(picture);
        const int ph = pictureHeight(picture);
        if (pw > surface->w || ph > surface->h) {
            // Shown from the next render on.
            picture = -1;
            text = "PIC";
            return true;
        }
        // Centred: a picture 50 pixels wide on a 200 pixel surface starts at 100 - 25 = 75.
        blitPicture(surface, picture, surface->w / 2 - pw / 2, surface->h / 2 - ph / 2);
    } else if (text) {
        drawCaption(surface, text, CAPTION_SIZE, textColour, height);
    }
    return true;
}

void UiButton::handleMouseMotion(const SDL_Event& event, UiPosition position) {
    clickableMotion(*this, event, position);
}

void UiButton::handleMouseButton(const SDL_Event& event, UiPosition position) {
    clickableButton(*this, event, position);
}
