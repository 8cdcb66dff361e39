// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/UiTextField.h"

#include <algorithm>
#include <cstring>

#include "render/Seam.h"
#include "ui/UiDraw.h"
#include "ui/UiFont.h"

bool UiTextField::blinkOn = false;
uint32_t UiTextField::lastBlinkToggle = 0;
bool UiTextField::blinkClockStarted = false;
bool UiTextField::caretDrawn = false;

constexpr uint32_t BLINK_INTERVAL_MS = 500;

uint32_t UiTextField::nextBlink() { return lastBlinkToggle + BLINK_INTERVAL_MS + 1; }
constexpr int32_t FIELD_FONT_SIZE = 14;
// Beyond any name a screen asks for; keeps a mistaken length from exhausting memory.
constexpr size_t LONGEST_TEXT = 65535;

UiTextField::UiTextField(int16_t x, int16_t y, uint16_t columns, uint16_t rows,
                         int32_t textColour, int32_t colourScheme, bool framed)
    : x(x), y(y), columns(columns ? columns : 1), rows(rows ? rows : 1), textColour(textColour),
      framed(framed) {
    width = static_cast<uint16_t>(this->columns * 11 + 15);
    height = static_cast<uint16_t>(this->rows * 18 + 4);
    const FieldScheme pictures = fieldScheme(colourScheme);
    framePicture = pictures.frame;
    innerPicture = pictures.inner;
    limit = gridCapacity();
    buffer = new char[limit + 1]();
    textObject = new UiFont(nullptr, x, y, FIELD_FONT_SIZE, textColour);
}

UiTextField::~UiTextField() {
    delete[] buffer;
    delete textObject;
    SDL_FreeSurface(surface);
}

size_t UiTextField::gridCapacity() const {
    return static_cast<size_t>(rows) * (static_cast<size_t>(columns) + 1) - 1;
}

void UiTextField::setMaxLength(size_t length) {
    length = std::min(std::max<size_t>(length, 1), LONGEST_TEXT);
    const std::string kept = buffer;
    limit = rows > 1 ? std::min(length, gridCapacity()) : length;
    delete[] buffer;
    buffer = new char[limit + 1]();
    setText(kept.c_str());
}

size_t UiTextField::length() const { return std::strlen(buffer); }

bool UiTextField::contains(UiPosition position) const {
    return insideRect(position.x, position.y, x, y, width, height);
}

void UiTextField::handlePress(UiPosition position) {
    const bool inside = contains(position);
    if (inside) {
        keepCaretShown();
        // Found in the field as it is drawn now, before the press changes its look.
        caret = anchor = indexAt(position, false);
        keepCaretShown();
        needsRedraw = true;
    }
    inputActive = inside;
    dragging = inside;
}

void UiTextField::handleMouseMotion(const SDL_Event& event, UiPosition position) {
    if (!dragging) return;
    if (!(event.motion.state & SDL_BUTTON_LMASK)) {
        dragging = false;  // the release happened where the field did not see it
        return;
    }
    const size_t to = indexAt(position, true);
    if (to == caret) return;
    caret = to;
    keepCaretShown();
    needsRedraw = true;
}

void UiTextField::selectAll() {
    anchor = 0;
    caret = length();
    keepCaretShown();
    needsRedraw = true;
}

void UiTextField::setFocus(bool focus) {
    if (!focus) dragging = false;
    if (inputActive == focus) return;
    inputActive = focus;
    needsRedraw = true;
}

bool UiTextField::takeKey(const SDL_Event& event) {
    const SDLKey sym = event.key.keysym.sym;
    if (sym == SDLK_TAB || sym == SDLK_ESCAPE) return false;
    // Return starts a row where there are rows to start; a one-row field leaves it to the window.
    if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && rows == 1) return false;
    handleKey(event);
    return true;
}

void UiTextField::setText(const char* text) {
    size_t out = 0;
    int line = 1;
    int column = 1;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (out >= limit) break;
        // One row never wraps: it holds up to its length and scrolls.
        if (rows > 1 && column > columns) {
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
    caret = anchor = out;
    keepCaretShown();
    needsRedraw = true;
}

UiTextField::Line UiTextField::lineAround(size_t index) const {
    Line line{index, index};
    while (line.start > 0 && buffer[line.start - 1] != '\n') --line.start;
    while (buffer[line.end] && buffer[line.end] != '\n') ++line.end;
    return line;
}

size_t UiTextField::lineCount() const {
    size_t lines = 1;
    for (const char* p = buffer; *p; ++p) lines += *p == '\n';
    return lines;
}

bool UiTextField::insertAt(size_t index, char byte) {
    const size_t n = length();
    if (n >= limit || index > n) return false;
    std::memmove(buffer + index + 1, buffer + index, n - index + 1);
    buffer[index] = byte;
    if (index <= caret) ++caret;
    if (index <= anchor) ++anchor;
    return true;
}

bool UiTextField::removeAt(size_t index) {
    const size_t n = length();
    if (index >= n) return false;
    // Joining two rows into one longer than the field is wide would hide its end.
    if (rows > 1 && buffer[index] == '\n') {
        const Line above = lineAround(index), below = lineAround(index + 1);
        if ((above.end - above.start) + (below.end - below.start) > columns) return false;
    }
    std::memmove(buffer + index, buffer + index + 1, n - index);
    if (index < caret) --caret;
    if (index < anchor) --anchor;
    return true;
}

bool UiTextField::removeSelection() {
    const size_t n = length();
    const size_t start = std::min(anchor, caret), end = std::min(std::max(anchor, caret), n);
    if (start >= end) return false;
    // As with a single newline, rows too long together stay apart.
    if (rows > 1 && std::memchr(buffer + start, '\n', end - start)) {
        const Line first = lineAround(start), last = lineAround(end);
        if ((start - first.start) + (last.end - end) > columns) return false;
    }
    std::memmove(buffer + start, buffer + end, n - end + 1);
    caret = anchor = start;
    return true;
}

// `byte` 0 types nothing but still wraps a full row, as keys without a character always did.
bool UiTextField::typeByte(uint8_t byte) {
    if (length() >= limit) return false;
    bool wrapped = false;
    if (rows > 1) {
        const Line line = lineAround(caret);
        if (line.end - line.start >= columns) {
            // A full row takes no more characters; at its end typing goes on in a new row.
            if (caret != line.end || lineCount() >= rows) return false;
            wrapped = insertAt(caret, '\n');
        }
    }
    const bool typed = byte && insertAt(caret, static_cast<char>(byte));
    return typed || wrapped;
}

namespace {

// The characters a key symbol types when the driver reports no character: a US layout's
// letters, digits and a few signs; 0 for every other key.
uint8_t translateKey(SDLKey sym, SDLMod mod) {
    const bool shift = (mod & (KMOD_LSHIFT | KMOD_RSHIFT)) != 0;
    if ((sym >= SDLK_0 && sym <= SDLK_9) || sym == SDLK_SPACE || sym == SDLK_PERIOD ||
        sym == SDLK_SLASH) {
        return static_cast<uint8_t>(sym);
    }
    if (sym >= SDLK_a && sym <= SDLK_z) {
        const uint8_t lower = static_cast<uint8_t>(sym);
        return shift ? static_cast<uint8_t>(lower - 'a' + 'A') : lower;
    }
    if (sym == SDLK_MINUS) return shift ? '_' : '-';
    return 0;
}

// SDL numbers the keys that are a character on some layout below the keypad; from the keypad
// on come keys that are none (arrows, function keys, modifiers).
constexpr SDLKey FIRST_NON_CHARACTER_KEY = SDLK_KP0;

enum class Edit { None, RemoveBefore, RemoveAfter, NewLine, Left, Right, Home, End, SelectAll };

// What a key means to the field apart from typing; such keys act whatever character the
// driver reports with them (Backspace, Return and Delete report control characters).
Edit editingKey(const SDL_keysym& key) {
    if ((key.mod & KMOD_CTRL) && key.sym == SDLK_a) return Edit::SelectAll;
    switch (key.sym) {
    case SDLK_BACKSPACE: return Edit::RemoveBefore;
    case SDLK_DELETE: return Edit::RemoveAfter;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Edit::NewLine;
    case SDLK_LEFT: return Edit::Left;
    case SDLK_RIGHT: return Edit::Right;
    case SDLK_HOME: return Edit::Home;
    case SDLK_END: return Edit::End;
    default: break;
    }
    // With Num Lock the keypad types digits; without it, it is the arrow block it shows.
    if (key.unicode != 0 || (key.mod & KMOD_NUM)) return Edit::None;
    switch (key.sym) {
    case SDLK_KP4: return Edit::Left;
    case SDLK_KP6: return Edit::Right;
    case SDLK_KP7: return Edit::Home;
    case SDLK_KP1: return Edit::End;
    case SDLK_KP_PERIOD: return Edit::RemoveAfter;
    default: return Edit::None;
    }
}

}  // namespace

bool UiTextField::typeKey(const SDL_keysym& key) {
    uint8_t byte = 0;
    if (key.unicode != 0) {
        // The character the key gives on the user's layout, in UTF-16: below 0x100 it is
        // Latin-1. Characters without a glyph are dropped, not shown as underscores.
        if (key.unicode >= 0x100 || !fontHasGlyph(static_cast<uint8_t>(key.unicode))) return false;
        byte = static_cast<uint8_t>(key.unicode);
    } else {
        byte = translateKey(key.sym, key.mod);
        if (!byte && key.sym >= FIRST_NON_CHARACTER_KEY) return false;
    }
    // A character replaces the selection; a key that types none leaves it.
    bool removed = false;
    if (byte && hasSelection()) {
        if (!removeSelection()) return false;
        removed = true;
    }
    return typeByte(byte) || removed;
}

void UiTextField::handleKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return;
    const SDL_keysym& key = event.key.keysym;
    const size_t n = length();
    if (caret > n) caret = n;
    if (anchor > n) anchor = n;
    const size_t caretBefore = caret, anchorBefore = anchor;
    // Shift moves the caret and keeps the anchor, so the text passed over is selected; without
    // it a selection collapses, Left and Right to its start and end.
    const bool extend = (key.mod & KMOD_SHIFT) != 0;
    const bool selected = hasSelection();
    const size_t selectionStart = std::min(anchor, caret), selectionEnd = std::max(anchor, caret);
    const auto moveTo = [&](size_t to) {
        caret = to;
        if (!extend) anchor = to;
    };
    bool changed = false;
    switch (editingKey(key)) {
    case Edit::RemoveBefore: changed = selected ? removeSelection() : caret > 0 && removeAt(caret - 1); break;
    case Edit::RemoveAfter: changed = selected ? removeSelection() : removeAt(caret); break;
    case Edit::NewLine:
        if (rows == 1 || (selected && !removeSelection())) break;
        changed = (lineCount() < rows && insertAt(caret, '\n')) || selected;
        break;
    case Edit::Left: moveTo(selected && !extend ? selectionStart : caret > 0 ? caret - 1 : 0); break;
    case Edit::Right: moveTo(selected && !extend ? selectionEnd : std::min(caret + 1, n)); break;
    case Edit::Home: moveTo(lineAround(caret).start); break;
    case Edit::End: moveTo(lineAround(caret).end); break;
    case Edit::SelectAll:
        anchor = 0;
        caret = n;
        break;
    case Edit::None: changed = typeKey(key); break;
    }
    if (!changed && caret == caretBefore && anchor == anchorBefore) return;  // a refused key redraws nothing
    keepCaretShown();
    needsRedraw = true;
}

void UiTextField::keepCaretShown() {
    const size_t n = length();
    if (caret > n) caret = n;
    if (anchor > n) anchor = n;
    if (rows > 1) {
        firstShown = 0;
        return;
    }
    if (firstShown > caret) firstShown = caret;
    if (caret - firstShown > columns) firstShown = caret - columns;
    // Removing from the end pulls the shown stretch back, so the field stays filled.
    const size_t fullest = n > columns ? n - columns : 0;
    if (firstShown > fullest) firstShown = fullest;
}

namespace {

// Clears the glyph at `index` of a rendered text to its transparent black.
void blankGlyph(UiFont& text, const std::string& shown, size_t index) {
    if (!text.surface) return;
    const size_t newline = shown.rfind('\n', index);
    const size_t lineStart = newline == std::string::npos ? 0 : newline + 1;
    int left = 0;
    for (size_t i = lineStart; i < index; ++i)
        left += glyphAdvance(text.fontSize, text.colour, static_cast<uint8_t>(shown[i]));
    const int line = static_cast<int>(std::count(shown.begin(), shown.begin() + index, '\n'));
    const int glyph = glyphIndex(text.fontSize, text.colour, static_cast<uint8_t>(shown[index]));
    SDL_Rect area{static_cast<Sint16>(left), static_cast<Sint16>(line * fontLineHeight(text.fontSize)),
                  static_cast<Uint16>(pictureWidth(glyph)), static_cast<Uint16>(pictureHeight(glyph))};
    SDL_FillRect(text.surface, &area, SDL_MapRGB(text.surface->format, 0, 0, 0));
}

}  // namespace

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
        caretDrawn = true;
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

    delete textObject;
    textObject = nullptr;
    keepCaretShown();  // the caret may have been set from outside
    size_t caretCell;
    shown = drawnText(caretCell);
    textObject = new UiFont(shown.c_str(), x, y, FIELD_FONT_SIZE, textColour);
    if (caretCell != std::string::npos && !blinkOn) blankGlyph(*textObject, shown, caretCell);

    blitSurface(surface, textObject->surface, 2, 2);
    if (inputActive && hasSelection()) invertSelection(caretCell);
    redrawn = true;
    return true;
}

std::string UiTextField::drawnText(size_t& caretCell) const {
    const size_t n = length();
    const size_t first = std::min(firstShown, n);
    std::string drawn(buffer + first, rows > 1 ? n - first : std::min<size_t>(n - first, columns));
    // While the field is active the caret keeps a cell of its own, so the text after it
    // stays put as the ">" blinks; at the end of the text the cell only shows with the ">".
    caretCell = std::string::npos;
    if (inputActive && (blinkOn || caret < n) && caret >= first && caret - first <= drawn.size()) {
        caretCell = caret - first;
        drawn.insert(caretCell, 1, '>');
    }
    return drawn;
}

// Each selected glyph's cell, a line high, is inverted on the field: light on dark becomes
// dark on light, on every colour scheme.
void UiTextField::invertSelection(size_t caretCell) {
    const size_t shownEnd = firstShown + shown.size() - (caretCell == std::string::npos ? 0 : 1);
    const size_t start = std::max(std::min(anchor, caret), firstShown);
    const size_t end = std::min(std::max(anchor, caret), shownEnd);
    if (start >= end) return;
    // Where text index i is drawn: the caret's cell comes before the character at the caret.
    const auto cellOf = [&](size_t i) { return i - firstShown + (caretCell != std::string::npos && i >= caret); };
    const size_t from = cellOf(start), to = cellOf(end - 1) + 1;
    const int lineHeight = fontLineHeight(FIELD_FONT_SIZE);
    int left = 0, top = 0;
    for (size_t k = 0; k < to && k < shown.size(); ++k) {
        if (shown[k] == '\n') {
            left = 0;
            top += lineHeight;
            continue;
        }
        const int advance = glyphAdvance(FIELD_FONT_SIZE, textColour, static_cast<uint8_t>(shown[k]));
        if (k >= from && k != caretCell) invertRect(surface, 2 + left, 2 + top, advance, lineHeight);
        left += advance;
    }
}

size_t UiTextField::indexAt(UiPosition position, bool dragged) const {
    const int px = int(position.x) - x - 2, py = int(position.y) - y - 2;
    const size_t n = length();
    const size_t first = std::min(firstShown, n);
    size_t caretCell;
    const std::string drawn = drawnText(caretCell);
    if (rows == 1 && dragged) {
        // A drag past either end of the field pulls the next hidden character into view.
        const size_t shownEnd = first + std::min<size_t>(n - first, columns);
        if (px < -2) return first > 0 ? first - 1 : 0;
        if (px >= width - 2) return std::min(n, shownEnd + 1);
    }
    // The pointer's line, the last one below the text.
    const size_t line = py < 0 ? 0 : static_cast<size_t>(py / fontLineHeight(FIELD_FONT_SIZE));
    size_t k = 0, index = first;  // k walks the drawn text, index the text itself
    for (size_t l = 0; l < line; ++l) {
        const size_t newline = drawn.find('\n', k);
        if (newline == std::string::npos) break;
        for (; k <= newline; ++k) index += k != caretCell;
    }
    int pen = 0;
    for (; k < drawn.size() && drawn[k] != '\n'; ++k) {
        const int advance = glyphAdvance(FIELD_FONT_SIZE, textColour, static_cast<uint8_t>(drawn[k]));
        if (px < pen + advance / 2) return index;
        pen += advance;
        index += k != caretCell;
    }
    return index;
}
