// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/UiPicture.h"

#include "ui/UiClickable.h"
#include "ui/UiDraw.h"

// Takes its size from the picture's entry, draws into its own surface when a redraw is due, and
// hands mouse events to the shared clickable helpers. A negative picture number becomes 0 before
// the lookup.
UiPicture::UiPicture(UiCallback callback, int32_t clickParam, uint16_t x, uint16_t y,
                     int32_t picture)
    : x(x), y(y), picture(picture < 0 ? 0 : picture), callback(callback), clickParam(clickParam) {
    // The bare name is the unclamped parameter; with -1 passed, only the member holds 0.
    width = pictureEntry(this->picture).width;
    height = pictureEntry(this->picture).height;
}

UiPicture::~UiPicture() { SDL_FreeSurface(surface); }

bool UiPicture::contains(UiPosition position) const {
    return insideRect(position.x, position.y, x, y, width, height);
}

bool UiPicture::render() {
    if (!needsRedraw) return true;
    needsRedraw = false;
    if (!refreshSurface(surface, needsSurface, width, height)) return false;
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, SDL_MapRGB(surface->format, 0, 0, 0));
    // Drawn at 0, 0 because the surface covers just this widget.
    blitPicture(surface, picture, 0, 0);
    return true;
}

void UiPicture::handleMouseMotion(const SDL_Event& event, UiPosition position) {
    clickableMotion(*this, event, position);
}

void UiPicture::handleMouseButton(const SDL_Event& event, UiPosition position) {
    clickableButton(*this, event, position);
}
