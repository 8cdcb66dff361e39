// SPDX-License-Identifier: GPL-3.0-or-later
// The text field's key and pointer handling. Input: columns, rows and colour-scheme bytes,
// then a stream of 2-byte commands:
//   byte 0 bit 7 clear, a key: bit 0: key down (else up); bit 1: Shift held; bit 2: the field
//   renders after the key; bit 3: high bit of the key symbol; bit 4: the field is replaced by
//   setText of the next (byte 1 % 32) input bytes; bit 5: the clock moves on 600 ms; bit 6:
//   Ctrl held. byte 1: low 8 bits of the key symbol.
//   byte 0 bit 7 set, the pointer: bit 0: a left press; else bit 1: a motion with the left
//   button held, or without it a release; bit 2: render after; bits 3-5: the row of the
//   pointer, 16 pixels apart from 8 above the field. byte 1: its x, 2 pixels a step from 16
//   left of the field.
// The buffer never passes its capacity, typed text keeps to the grid (at most `rows` lines of
// at most `columns` characters), and the caret, the selection's anchor and the shown stretch
// stay inside the text.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "FuzzSupport.h"
#include "render/Seam.h"
#include "ui/UiTextField.h"

namespace {

SDL_Surface* smallPicture(int w, int h, uint8_t index) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
    if (!s) std::abort();
    SDL_FillRect(s, nullptr, index);
    return s;
}

// Glyphs of every font and the field textures, so rendering walks its real paths.
void fillPictures() {
    for (int first : {PIC_FONT_11, PIC_FONT_9, PIC_FONT_14}) {
        for (int k = 0; k < FONT_GLYPH_SLOTS * FONT_COLOURS; ++k) {
            PictureEntry& e = PictureStore[first + k];
            e.width = uint16_t(3 + k % 5);
            e.height = 14;
            e.surface = smallPicture(e.width, e.height, uint8_t(k));
        }
    }
    for (int index = 2495; index <= 2512; ++index) {
        PictureEntry& e = PictureStore[index];
        e.width = 7;
        e.height = 5;
        e.surface = smallPicture(e.width, e.height, uint8_t(index));
    }
}

void checkGrid(const UiTextField& field, bool typedOnly) {
    const size_t length = std::strlen(field.text());
    fuzz::require(length <= field.capacity(), "text within capacity");
    if (!typedOnly) return;
    int lines = 1;
    int column = 0;
    for (const char* p = field.text(); *p; ++p) {
        if (*p == '\n') {
            ++lines;
            column = 0;
            continue;
        }
        fuzz::require(++column <= field.columns, "line within columns");
    }
    fuzz::require(lines <= field.rows, "lines within rows");
}

void checkCaret(const UiTextField& field) {
    const size_t length = std::strlen(field.text());
    fuzz::require(field.caret <= length && field.anchor <= length, "caret and anchor within the text");
    fuzz::require(field.firstShown <= field.caret, "the caret is shown");
    if (field.rows == 1) fuzz::require(field.caret - field.firstShown <= field.columns, "the caret is shown");
}

// A pointer command at its place, in the field's container.
void point(UiTextField& field, uint8_t flags, uint8_t step) {
    const UiPosition at{uint16_t(field.x - 16 + 2 * step), uint16_t(field.y - 8 + 16 * ((flags >> 3) & 7))};
    if (flags & 1) {
        field.handlePress(at);
        return;
    }
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = (flags & 2) ? SDL_BUTTON_LMASK : 0;
    event.motion.x = at.x;
    event.motion.y = at.y;
    if (!(flags & 2)) field.handleRelease();
    field.handleMouseMotion(event, at);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    seam::installFake(0);
    fillPictures();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint16_t columns = data[0] % 40;  // 0 becomes 1 in the field
    const uint16_t rows = data[1] % 6;
    const int32_t scheme = 2494 + data[2] % 14;  // the six schemes and neighbours that are none
    UiTextField field(20, 20, columns, rows, data[2] >> 4, scheme, data[2] & 8);
    field.inputActive = true;
    // setText copies newlines without restarting its column count, so only text that was
    // typed, or set without newlines, must keep to the grid.
    bool typedOnly = true;
    for (size_t pos = 3; pos + 1 < size;) {
        const uint8_t flags = data[pos];
        const uint8_t low = data[pos + 1];
        pos += 2;
        if (flags & 128) {
            point(field, flags, low);
            checkCaret(field);
            if (flags & 4) fuzz::require(field.render(), "render");
            continue;
        }
        if (flags & 16) {
            const size_t n = std::min<size_t>(low % 32, size - pos);
            const std::string text(reinterpret_cast<const char*>(data + pos), n);
            pos += n;
            field.setText(text.c_str());
            if (text.find('\n') != std::string::npos) typedOnly = false;
            checkGrid(field, typedOnly);
            continue;
        }
        if (flags & 32) seam::advanceTicks(600);
        SDL_Event event = {};
        event.type = (flags & 1) ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.state = (flags & 1) ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLKey(low | ((flags & 8) << 5));
        event.key.keysym.mod = SDLMod(((flags & 2) ? KMOD_LSHIFT : 0) | ((flags & 64) ? KMOD_LCTRL : 0));
        field.handleKey(event);
        checkGrid(field, typedOnly);
        checkCaret(field);
        if (flags & 4) fuzz::require(field.render(), "render");
    }
    return 0;
}
