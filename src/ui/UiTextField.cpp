#include "ui/UiTextField.h"

#include <algorithm>
#include <cstring>

#include "app/Seam.h"
#include "ui/UiDraw.h"
#include "ui/UiFont.h"

bool UiTextField::blinkOn = false;
uint32_t UiTextField::lastBlinkToggle = 0;
bool UiTextField::blinkClockStarted = false;

constexpr uint32_t BLINK_INTERVAL_MS = 500;
constexpr int32_t FIELD_FONT_SIZE = 14;

UiTextField::UiTextField(int16_t x, int16_t y, uint16_t columns, uint16_t rows,
                         int32_t textColour, int32_t colourScheme, bool framed)
    : x(x), y(y), columns(columns ? columns : 1), rows(rows ? rows : 1), textColour(textColour),
      framed(framed) {
    width = static_cast<uint16_t>(this->columns * 11 + 15);
    height = static_cast<uint16_t>(this->rows * 18 + 4);
    const FieldScheme pictures = fieldScheme(colourScheme);
    framePicture = pictures.frame;
    innerPicture = pictures.inner;
    // Room for the full text, a temporary ">" and the terminator.
    buffer = new char[capacity() + 3]();
    textObject = new UiFont(nullptr, x, y, FIELD_FONT_SIZE, textColour);
}

UiTextField::~UiTextField() {
    delete[] buffer;
    delete textObject;
    SDL_FreeSurface(surface);
}

size_t UiTextField::capacity() const {
    return static_cast<size_t>(rows) * (static_cast<size_t>(columns) + 1) - 1;
}

bool UiTextField::contains(UiPosition position) const {
    return insideRect(position.x, position.y, x, y, width, height);
}

void UiTextField::setText(const char* text) {
    const size_t limit = capacity();
    size_t out = 0;
    int line = 1;
    int column = 1;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (out >= limit) break;
        if (column > columns) {
            if (line == rows) break;
            buffer[out++] = '\n';
            ++line;
            column = 1;
            if (out >= limit) break;
        }
        buffer[out++] = *p;
        ++column;
    }
    buffer[out] = '\0';
    needsRedraw = true;
}

namespace {

// The characters a key symbol types; 0 for keys that type nothing.
char translateKey(SDLKey sym, SDLMod mod) {
    const bool shift = (mod & (KMOD_LSHIFT | KMOD_RSHIFT)) != 0;
    if ((sym >= SDLK_0 && sym <= SDLK_9) || sym == SDLK_SPACE || sym == SDLK_PERIOD ||
        sym == SDLK_SLASH) {
        return static_cast<char>(sym);
    }
    if (sym >= SDLK_a && sym <= SDLK_z) {
        const char lower = static_cast<char>(sym);
        return shift ? static_cast<char>(lower - 'a' + 'A') : lower;
    }
    if (sym == SDLK_MINUS) return shift ? '_' : '-';
    return 0;
}

}  // namespace

void UiTextField::handleKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return;
    const SDLKey sym = event.key.keysym.sym;

    size_t length = 0;
    int lines = 1;
    size_t lastLine = 0;
    for (; buffer[length]; ++length) {
        if (buffer[length] == '\n') {
            ++lines;
            lastLine = 0;
        } else {
            ++lastLine;
        }
    }

    if (length >= capacity()) {
        if (sym == SDLK_BACKSPACE) {
            buffer[length - 1] = '\0';
            needsRedraw = true;
        }
        return;
    }

    if (sym == SDLK_BACKSPACE) {
        if (length > 0) buffer[--length] = '\0';
    } else if (sym == SDLK_RETURN) {
        if (lines < rows) {
            buffer[length++] = '\n';
            buffer[length] = '\0';
        }
    } else {
        bool room = true;
        if (lastLine >= columns) {
            if (lines >= rows) {
                room = false;
            } else {
                buffer[length++] = '\n';
                buffer[length] = '\0';
            }
        }
        const char typed = room ? translateKey(sym, event.key.keysym.mod) : 0;
        // A newline wrapped in just before stays even when the key types nothing.
        if (typed && length < capacity()) {
            buffer[length++] = typed;
            buffer[length] = '\0';
        }
    }
    needsRedraw = true;
}

bool UiTextField::render() {
    if (inputActive) {
        const uint32_t now = seam::ticks();
        if (!blinkClockStarted) {
            blinkClockStarted = true;
            lastBlinkToggle = now;
        }
        if (now - lastBlinkToggle > BLINK_INTERVAL_MS) {
            lastBlinkToggle = now;
            blinkOn = !blinkOn;
        }
        needsRedraw = true;
    } else if (!blinkClockStarted) {
        blinkClockStarted = true;
        lastBlinkToggle = seam::ticks();
    }
    if (!needsRedraw) return true;
    needsRedraw = false;
    if (!refreshSurface(surface, needsSurface, width, height)) return false;

    drawFieldGround(surface, innerPicture, framePicture, framed ? framePicture : innerPicture);
    if (framed && framePicture != -1 && innerPicture != -1) {
        drawBevel(surface, inputActive);
        tileInsideBevel(surface, innerPicture, innerPicture);
    }

    const bool cursorShown = blinkOn && inputActive;
    size_t length = std::strlen(buffer);
    if (cursorShown) {
        buffer[length] = '>';
        buffer[length + 1] = '\0';
    }
    delete textObject;
    textObject = new UiFont(buffer, x, y, FIELD_FONT_SIZE, textColour);
    if (cursorShown) buffer[length] = '\0';

    blitSurface(surface, textObject->surface, 2, 2);
    redrawn = true;
    return true;
}
