// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTestKit.h"

#include "data/PictureIndex.h"
#include "data/PictureStore.h"

// Supports UI tests with a shared log of call codes and a fixture that registers pictures of fixed
// sizes for fonts, window frames and scroll buttons. Constructing the fixture fills the picture
// indices through the set overloads, and destroying it calls resetStores, so the pictures are
// meant to be used within its lifetime.
std::vector<int32_t> recordedCalls;

int32_t recordCall(int32_t code) {
    recordedCalls.push_back(code);
    return 0;
}

// The caller owns the result and must free it; null means SDL could not create it. Colour is read
// as 0xRRGGBB, so 0x123456 gives red 0x12, green 0x34, blue 0x56.
SDL_Surface* solidSurface(int width, int height, uint32_t colour) {
    SDL_Surface* surface = SDL_CreateRGBSurface(0, width, height, 32, 0, 0, 0, 0);
    if (!surface) return nullptr;
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGB(surface->format, colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF));
    return surface;
}

void UiTestPictures::set(int index, int width, int height) {
    set(index, width, height, pictureColour(index));
}

void UiTestPictures::set(int index, int width, int height, uint32_t colour) {
    AppHarness::setPicture(index, width, height, colour);
}

void UiTestPictures::clear(int index) {
    PictureEntry& entry = PictureStore[index];
    // Must precede the assignment, which overwrites the pointer; SDL ignores a null surface.
    SDL_FreeSurface(entry.surface);
    entry = PictureEntry();
}

UiTestPictures::UiTestPictures() {
    const int bases[] = {PIC_FONT_9, PIC_FONT_11, PIC_FONT_14};
    const int sizes[] = {9, 11, 14};
    for (int font = 0; font < 3; ++font) {
        for (int slot = 0; slot < FONT_GLYPH_SLOTS; ++slot) {
            // Colours of one glyph sit at consecutive indices, so the next slot starts
            // FONT_COLOURS further on.
            for (int colour = 0; colour < FONT_COLOURS; ++colour) {
                set(bases[font] + FONT_COLOURS * slot + colour, glyphTestWidth(slot), sizes[font]);
            }
        }
    }
    set(PIC_WINDOW_TOP_LEFT, 10, 20);
    set(PIC_WINDOW_TOP_RIGHT, 10, 20);
    set(PIC_WINDOW_LEFT, 4, 8);
    set(PIC_WINDOW_RIGHT, 5, 8);
    set(PIC_WINDOW_BOTTOM, 8, 4);
    set(PIC_WINDOW_BACKGROUND, 16, 16);
    set(PIC_TITLE_BAR, 8, 20);
    set(PIC_TITLE_BAR_FOCUSED, 8, 20);
    set(PIC_TITLE_BAR_HOVER, 8, 20);
    set(PIC_WINDOW_BOTTOM_CORNER, 10, 6);
    for (int box : {PIC_CLOSE_BOX, PIC_CLOSE_BOX_HOVER, PIC_CLOSE_BOX_PRESSED, PIC_MINIMIZE_BOX,
                    PIC_MINIMIZE_BOX_HOVER, PIC_MINIMIZE_BOX_PRESSED}) {
        set(box, 16, 20);
    }
    for (int box : {PIC_RESIZE_BOX, PIC_RESIZE_BOX_HOVER, PIC_RESIZE_BOX_PRESSED}) set(box, 12, 12);
    // Both ends are included, giving 18 textures.
    for (int texture = 2495; texture <= 2512; ++texture) set(texture, 8, 8);
    set(PIC_SCROLL_UP, 10, 10);
    set(PIC_SCROLL_DOWN, 10, 10);
}

UiTestPictures::~UiTestPictures() { resetStores(); }

