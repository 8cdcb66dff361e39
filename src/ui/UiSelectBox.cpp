// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/UiSelectBox.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "data/PictureIndex.h"
#include "render/Seam.h"
#include "ui/UiButton.h"
#include "ui/UiDraw.h"
#include "ui/UiFont.h"

bool UiSelectBox::scrollUpPressed = false;
bool UiSelectBox::scrollDownPressed = false;

namespace {

constexpr int SCROLL_BUTTON_SIZE = 20;
// The scroll buttons keep one pixel clear of the right edge, the lower one also of the bottom.
constexpr int SCROLL_BUTTON_INSET = SCROLL_BUTTON_SIZE + 1;
constexpr int SCROLL_ZONE = 20;
constexpr int OPTION_X = 10;
constexpr int FIRST_OPTION_Y = 10;
// Scrolling down stops once the last line's top is this far above the bottom edge or more.
constexpr int LAST_LINE_MARGIN = 10;
constexpr int32_t LINE_COLOUR = 5;
constexpr int32_t PRESSED_COLOUR = 2;
// Lines of a list with a scroll bar end this far left of it.
constexpr int SCROLL_BAR_GAP = 2;

int floorDiv(int32_t a, int32_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The height a line's text renders to: one line height per text line.
int32_t textHeight(const char* text, int lineHeight) {
    if (!text) return 0;
    int32_t lines = 1;
    for (const char* p = text; *p; ++p) lines += *p == '\n';
    return lines * lineHeight;
}

UiPosition boxPosition(const UiSelectBox& box, UiPosition position) {
    return {static_cast<uint16_t>(position.x - box.x), static_cast<uint16_t>(position.y - box.y)};
}

}  // namespace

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

int UiSelectBox::lineStep() const { return fontLineHeight(fontSize); }

int32_t UiSelectBox::lineTop(int32_t index) const {
    return FIRST_OPTION_Y + index * lineStep() - scrollOffset;
}

// The farthest the wheel scrolls down: the last line's top at the bottom margin.
int32_t UiSelectBox::scrollLimit() const {
    if (lineCount == 0) return 0;
    return std::max(0, lineTop(lineCount - 1) + scrollOffset - (height - LAST_LINE_MARGIN));
}

// A screen that moved all lines itself (as scrolling used to be done from outside) moved
// the list: the box takes the first line's place as the new scroll position.
void UiSelectBox::followMovedLines() {
    if (lineCount == 0) return;
    const int16_t expected = static_cast<int16_t>(lineTop(0));
    if (options[0]->y != expected) scrollOffset += expected - options[0]->y;
}

void UiSelectBox::scrollTo(int32_t offset) {
    needsRedraw = true;
    if (offset == scrollOffset) return;
    scrollOffset = offset;
    for (int32_t i = 0; i < lineCount; ++i) options[i]->y = static_cast<int16_t>(lineTop(i));
    nextOptionY = static_cast<int16_t>(lineTop(lineCount));
}

// The lines that may reach into the box: every line's text is at most `tallestLine` high.
UiSelectBox::LineRange UiSelectBox::linesNearView() const {
    const int step = lineStep();
    const int32_t top = lineTop(0);
    const int32_t reach = std::max(tallestLine, static_cast<int32_t>(step));
    LineRange range;
    range.first = std::max(0, floorDiv(-reach - top, step) + 1);
    range.end = std::min(lineCount, std::max(0, -floorDiv(top - height, step)));
    range.first = std::min(range.first, range.end);
    return range;
}

bool UiSelectBox::ownsText(int32_t index) const {
    return index < static_cast<int32_t>(lineTexts.size()) && lineTexts[index] != nullptr;
}

// addLine's lines get their surfaces when they come near the view and lose them when they
// leave it, so a long list costs the memory of the few lines on show.
void UiSelectBox::showLines(LineRange range) {
    for (int32_t i = shown.first; i < shown.end && i < lineCount; ++i) {
        if (range.holds(i) || !ownsText(i) || !options[i]->surface) continue;
        SDL_FreeSurface(options[i]->surface);
        options[i]->surface = nullptr;
    }
    for (int32_t i = range.first; i < range.end; ++i) {
        if (ownsText(i) && !options[i]->surface) options[i]->render();
    }
    shown = range;
}

int UiSelectBox::appendLine(UiFont* line, std::unique_ptr<char[]> ownText) {
    options[lineCount] = line;
    lineTexts.push_back(std::move(ownText));
    const int step = lineStep();
    tallestLine = std::max(tallestLine, textHeight(line->text, step));
    ++lineCount;
    nextOptionY = static_cast<int16_t>(lineTop(lineCount));
    needsRedraw = true;
    return step;
}

int UiSelectBox::addOption(const char* text, UiCallback callback, int32_t clickParam) {
    if (lineCount >= SELECT_BOX_CAPACITY) return 0;
    followMovedLines();
    UiFont* line = new UiFont(text, OPTION_X, static_cast<int16_t>(lineTop(lineCount)), fontSize,
                              LINE_COLOUR);
    line->callback = callback;
    line->clickParam = clickParam;
    return appendLine(line, nullptr);
}

int UiSelectBox::addLine(const char* text, UiCallback callback, int32_t clickParam, bool greyed) {
    if (lineCount >= SELECT_BOX_CAPACITY) return 0;
    followMovedLines();
    const int32_t colour = greyed ? greyedColour : LINE_COLOUR;
    std::unique_ptr<char[]> copy;
    if (text) {
        const std::string kept = scrollBar ? cutToWidth(text, width - SCROLL_BUTTON_INSET - SCROLL_BAR_GAP - OPTION_X,
                                                        fontSize, colour)
                                           : std::string(text);
        copy.reset(new char[kept.size() + 1]);
        std::memcpy(copy.get(), kept.c_str(), kept.size() + 1);
    }
    // No text yet, so constructing renders nothing; the text comes with the first showing.
    UiFont* line = new UiFont(nullptr, OPTION_X, static_cast<int16_t>(lineTop(lineCount)), fontSize, colour);
    line->text = copy.get();
    line->callback = greyed ? nullptr : callback;
    line->clickParam = clickParam;
    return appendLine(line, std::move(copy));
}

void UiSelectBox::clear() {
    for (int32_t i = 0; i < lineCount; ++i) {
        delete options[i];
        options[i] = nullptr;
    }
    lineTexts.clear();
    lineCount = 0;
    scrollOffset = 0;
    nextOptionY = FIRST_OPTION_Y;
    tallestLine = 0;
    shown = LineRange{};
    selectedLine = -1;
    pressedLine = -1;
    lastClickLine = -1;
    ++generation;
    needsRedraw = true;
}

// Lines of addLine keep no surface while they are away from the view; they are drawn in the
// new colour when they come back.
void UiSelectBox::recolour(int32_t index, int32_t colour) {
    UiFont* line = options[index];
    if (line->colour == colour) return;
    line->colour = colour;
    if (!ownsText(index) || line->surface) line->render();
    needsRedraw = true;
}

int32_t UiSelectBox::restingColour(int32_t index) const {
    return index == selectedLine ? selectedColour : LINE_COLOUR;
}

void UiSelectBox::selectLine(int32_t index) {
    const bool choosable = index >= 0 && index < lineCount && options[index]->callback;
    const int32_t previous = selectedLine;
    selectedLine = choosable ? index : -1;
    if (previous >= 0 && previous != selectedLine) recolour(previous, LINE_COLOUR);
    if (selectedLine >= 0) recolour(selectedLine, selectedColour);
}

void UiSelectBox::scrollToLine(int32_t index) {
    if (index < 0 || index >= lineCount) return;
    followMovedLines();
    const int32_t top = lineTop(index);
    int32_t offset = scrollOffset;
    if (top < FIRST_OPTION_Y) {
        offset -= FIRST_OPTION_Y - top;
    } else if (top + lineStep() > height) {
        offset += top + lineStep() - height;
    }
    // The scroll buttons may have gone a little past the limit; the list is not pulled back.
    offset = std::max(0, std::min(offset, std::max(scrollLimit(), scrollOffset)));
    scrollTo(offset);
}

void UiSelectBox::handleMouseMotion(const SDL_Event& event, UiPosition position) {
    const UiPosition inBox = boxPosition(*this, position);
    scrollUpButton->handleMouseMotion(event, inBox);
    scrollDownButton->handleMouseMotion(event, inBox);
    if (held != Hold::None) {
        pointerOnHeld = contains(position) && inScrollStrip(inBox) &&
                        (held == Hold::Up ? inBox.y < SCROLL_ZONE : inBox.y > height - SCROLL_ZONE);
    }
    if (dragging && !(event.motion.state & SDL_BUTTON_LMASK)) dragging = false;  // its release went elsewhere
    if (dragging) dragThumb(int(position.y) - int(y));
    if (thumb) {
        const ThumbSpan span = thumbSpan();
        thumb->marked = dragging || (onScrollBar(inBox) && inBox.y >= span.top && inBox.y < span.top + span.length);
        thumb->needsRedraw = true;
    }
    needsRedraw = true;
}

bool UiSelectBox::inScrollStrip(UiPosition position) const { return position.x > width - SCROLL_ZONE; }

// The strip between the scroll zones, while the box has a bar long enough to hold a thumb.
bool UiSelectBox::onScrollBar(UiPosition position) const {
    return scrollBar && trackLength() >= SELECT_BOX_MIN_THUMB && inScrollStrip(position) && position.x < width &&
           position.y >= SCROLL_ZONE && position.y <= height - SCROLL_ZONE;
}

// The bar runs from below the upper scroll button to the lower one.
int UiSelectBox::trackLength() const { return height - SCROLL_BUTTON_INSET - SCROLL_BUTTON_SIZE; }

// The thumb is to the bar what the box's height is to the whole list, and stands where the
// scroll position stands between the first line on top and the farthest scroll.
UiSelectBox::ThumbSpan UiSelectBox::thumbSpan() const {
    const int track = trackLength();
    const int64_t range = std::max(scrollLimit(), scrollOffset);
    ThumbSpan span;
    span.length = int(std::min<int64_t>(
        track, std::max<int64_t>(SELECT_BOX_MIN_THUMB, int64_t(track) * height / (range + height))));
    span.top = SCROLL_BUTTON_SIZE + (range > 0 ? int(int64_t(track - span.length) * scrollOffset / range) : 0);
    return span;
}

// A press on the thumb takes hold of it; one beside it scrolls a page towards the press.
void UiSelectBox::pressScrollBar(UiPosition position) {
    const ThumbSpan span = thumbSpan();
    if (position.y >= span.top && position.y < span.top + span.length) {
        dragging = true;
        dragGrip = position.y - span.top;
        return;
    }
    const int32_t page = pageLines() * lineStep();
    if (position.y < span.top) {
        scrollTo(std::max(0, scrollOffset - page));
    } else if (scrollOffset < scrollLimit()) {
        scrollTo(std::min(scrollLimit(), scrollOffset + page));
    }
}

// The thumb follows the pointer, held where it was taken; rounding up keeps it on the pixel
// the pointer put it on.
void UiSelectBox::dragThumb(int boxY) {
    const int travel = trackLength() - thumbSpan().length;
    const int32_t limit = scrollLimit();
    if (travel <= 0 || limit <= 0) return;
    const int top = std::max(0, std::min(travel, boxY - dragGrip - SCROLL_BUTTON_SIZE));
    scrollTo(int32_t((int64_t(top) * limit + travel - 1) / travel));
}

bool UiSelectBox::scrollStep(Hold direction) {
    if (lineCount == 0) return false;
    if (direction == Hold::Up && lineTop(0) < FIRST_OPTION_Y) {
        scrollTo(std::max(0, scrollOffset - SELECT_BOX_SCROLL_STEP));
        return true;
    }
    if (direction == Hold::Down && lineTop(lineCount - 1) > height - LAST_LINE_MARGIN) {
        scrollTo(scrollOffset + SELECT_BOX_SCROLL_STEP);
        return true;
    }
    return false;
}

bool UiSelectBox::tick() {
    if (held == Hold::None && !dragging) return false;
    if (!(seam::mouseState(nullptr, nullptr) & SDL_BUTTON_LMASK)) {  // released outside the window
        held = Hold::None;
        dragging = false;
        return false;
    }
    if (held == Hold::None || !pointerOnHeld || int32_t(seam::ticks() - nextRepeatTicks) < 0) return false;
    // A steady rate whatever the frame rate, but no burst after the pointer was away.
    nextRepeatTicks += SELECT_BOX_REPEAT_INTERVAL_MS;
    if (int32_t(seam::ticks() - nextRepeatTicks) >= 0) nextRepeatTicks = seam::ticks() + SELECT_BOX_REPEAT_INTERVAL_MS;
    repeated = true;
    followMovedLines();
    return scrollStep(held);
}

// The lines on show but one, so a page keeps one line of the last in view.
int UiSelectBox::pageLines() const { return std::max(1, (height - FIRST_OPTION_Y) / lineStep() - 1); }

int32_t UiSelectBox::nextChoosable(int32_t from, int step) const {
    for (int32_t i = from; i >= 0 && i < lineCount; i += step)
        if (options[i]->callback) return i;
    return -1;
}

bool UiSelectBox::handleKey(SDLKey key) {
    int32_t lines = 0;  // how far the key moves
    switch (key) {
    case SDLK_UP: lines = -1; break;
    case SDLK_DOWN: lines = 1; break;
    case SDLK_PAGEUP: lines = -pageLines(); break;
    case SDLK_PAGEDOWN: lines = pageLines(); break;
    case SDLK_HOME: lines = -SELECT_BOX_CAPACITY; break;
    case SDLK_END: lines = SELECT_BOX_CAPACITY; break;
    default: return false;
    }
    followMovedLines();
    needsRedraw = true;
    if (!keepsSelection) {
        const int64_t target = int64_t(scrollOffset) + int64_t(lines) * lineStep();
        scrollTo(int32_t(std::max<int64_t>(0, std::min<int64_t>(target, std::max(scrollLimit(), scrollOffset)))));
        return true;
    }
    // From no selection every key but End starts at the first line that can be chosen.
    const int32_t from = selectedLine;
    const int32_t last = lineCount - 1;
    int32_t target = key == SDLK_END ? last : from < 0 || key == SDLK_HOME ? 0 : from + lines;
    target = std::max(0, std::min(last, target));
    const int direction = key == SDLK_END || (from >= 0 && lines < 0 && key != SDLK_HOME) ? -1 : 1;
    int32_t line = nextChoosable(target, direction);
    if (line < 0) line = nextChoosable(target, -direction);
    if (line < 0) return true;
    scrollToLine(line);
    if (line == from) return true;
    selectLine(line);
    lastClickLine = -1;
    // Last, so that the callback may empty and refill the box.
    if (options[line]->callback) options[line]->callback(options[line]->clickParam);
    return true;
}

// The row under a position in box coordinates; -1 below the last line, above the first or
// in a scroll zone.
int32_t UiSelectBox::rowAt(UiPosition position) const {
    const bool inStrip = inScrollStrip(position);
    if (inStrip && (scrollBar || position.y < SCROLL_ZONE || position.y > height - SCROLL_ZONE)) return -1;
    const int32_t row = floorDiv(position.y - lineTop(0), lineStep());
    return row >= 0 && row < lineCount ? row : -1;
}

void UiSelectBox::pressLine(UiPosition position) {
    if (pressedLine >= 0) recolour(pressedLine, restingColour(pressedLine));  // its release was lost
    pressedLine = -1;
    const int32_t row = rowAt(position);
    if (row < 0 || !options[row]->callback) return;
    pressedLine = row;
    pressTicks = seam::ticks();
    pressIsSecondClick =
        row == lastClickLine && pressTicks - lastClickTicks <= SELECT_BOX_DOUBLE_CLICK_MS;
    recolour(row, PRESSED_COLOUR);
}

// Finishes a press of a line; true with the line's callback and what to report when the
// release completes a click.
bool UiSelectBox::releaseLine(UiPosition position, UiCallback& callback, int32_t& param) {
    const int32_t line = pressedLine;
    pressedLine = -1;
    if (line < 0) return false;
    if (rowAt(position) != line) {
        recolour(line, restingColour(line));
        lastClickLine = -1;
        return false;
    }
    selectLine(line);
    callback = options[line]->callback;
    param = options[line]->clickParam;
    if (pressIsSecondClick) {
        if (doubleClickParam >= 0) param = doubleClickParam;
        lastClickLine = -1;  // a third click starts afresh
    } else {
        lastClickLine = line;
        lastClickTicks = pressTicks;
    }
    return true;
}

void UiSelectBox::handleMouseButton(const SDL_Event& event, UiPosition position) {
    if (event.button.button != SDL_BUTTON_LEFT) {
        needsRedraw = true;
        return;
    }
    followMovedLines();
    const int px = position.x;
    const int py = position.y;
    const bool inStrip = px > x + width - SCROLL_ZONE;
    const bool inUpZone = inStrip && py < y + SCROLL_ZONE;
    const bool inDownZone = inStrip && py > y + height - SCROLL_ZONE;
    const UiPosition inBox = boxPosition(*this, position);
    UiCallback chosen = nullptr;
    int32_t chosenParam = 0;

    if (event.type == SDL_MOUSEBUTTONDOWN) {
        keyFocus = contains(position);
        held = Hold::None;
        dragging = false;
        if (contains(position)) {
            if (inUpZone) {
                scrollUpPressed = true;
            } else if (inDownZone) {
                scrollDownPressed = true;
            }
            if (inUpZone || inDownZone) {
                held = inUpZone ? Hold::Up : Hold::Down;
                pointerOnHeld = true;
                repeated = false;
                nextRepeatTicks = seam::ticks() + SELECT_BOX_REPEAT_DELAY_MS;
            }
            if (onScrollBar(inBox)) {
                pressScrollBar(inBox);
            } else if (keepsSelection) {
                pressLine(inBox);
            } else if (!(scrollBar && inScrollStrip(inBox))) {
                // Only the lines near the view can lie under a pointer inside the box.
                const LineRange near = linesNearView();
                showLines(near);
                for (int32_t i = near.first; i < near.end; ++i) options[i]->handleMouseButton(event, inBox);
            }
        }
        scrollUpButton->handleMouseButton(event, inBox);
        scrollDownButton->handleMouseButton(event, inBox);
    } else if (event.type == SDL_MOUSEBUTTONUP) {
        // A hold that scrolled on has made its steps; its release adds none.
        const bool stepped = held != Hold::None && repeated;
        held = Hold::None;
        dragging = false;
        if (contains(position)) {
            if (scrollUpPressed) {
                if (inUpZone && !stepped) scrollStep(Hold::Up);
            } else if (scrollDownPressed) {
                if (inDownZone && !stepped) scrollStep(Hold::Down);
            }
            if (keepsSelection) {
                releaseLine(inBox, chosen, chosenParam);
            } else {
                const LineRange near = linesNearView();
                showLines(near);
                const uint32_t filling = generation;
                for (int32_t i = near.first; i < near.end && generation == filling; ++i) {
                    options[i]->handleMouseButton(event, inBox);
                }
            }
        } else if (keepsSelection && pressedLine >= 0) {
            recolour(pressedLine, restingColour(pressedLine));
            pressedLine = -1;
            lastClickLine = -1;
        }
        scrollUpPressed = false;
        scrollDownPressed = false;
        scrollUpButton->handleMouseButton(event, inBox);
        scrollDownButton->handleMouseButton(event, inBox);
    }
    needsRedraw = true;
    // Last, so that the callback may empty and refill the box.
    if (chosen) chosen(chosenParam);
}

void UiSelectBox::handleMouseWheel(const SDL_Event& event, UiPosition position) {
    if (event.type != SDL_MOUSEBUTTONDOWN || !contains(position)) return;
    followMovedLines();
    const int32_t step = SELECT_BOX_WHEEL_LINES * lineStep();
    if (event.button.button == SDL_BUTTON_WHEELUP && scrollOffset > 0) {
        scrollTo(std::max(0, scrollOffset - step));
    } else if (event.button.button == SDL_BUTTON_WHEELDOWN && scrollOffset < scrollLimit()) {
        scrollTo(std::min(scrollLimit(), scrollOffset + step));
    }
}

bool UiSelectBox::render() {
    if (!needsRedraw) return true;
    needsRedraw = false;
    if (!refreshSurface(surface, needsSurface, width, height)) return false;
    drawFieldGround(surface, innerPicture, framePicture, innerPicture);
    followMovedLines();
    const LineRange near = linesNearView();
    showLines(near);
    for (int32_t i = near.first; i < near.end; ++i) {
        blitSurface(surface, options[i]->surface, options[i]->x, options[i]->y);
    }
    if (scrollBar) drawScrollBar();
    scrollUpButton->render();
    blitSurface(surface, scrollUpButton->surface, width - SCROLL_BUTTON_INSET, 0);
    scrollDownButton->render();
    blitSurface(surface, scrollDownButton->surface, width - SCROLL_BUTTON_INSET,
                height - SCROLL_BUTTON_INSET);
    return true;
}

// The bar in the scheme's darker texture, the thumb a button in the scroll buttons' look.
void UiSelectBox::drawScrollBar() {
    const int track = trackLength();
    if (track < SELECT_BOX_MIN_THUMB) return;
    const int left = width - SCROLL_BUTTON_INSET;
    if (framePicture >= 0) {
        tilePicture(surface, framePicture, left, SCROLL_BUTTON_SIZE, left + SCROLL_BUTTON_SIZE,
                    SCROLL_BUTTON_SIZE + track, pictureWidth(framePicture), pictureHeight(framePicture));
    }
    // A list on show whole has nothing to drag.
    if (scrollLimit() == 0 && scrollOffset == 0) return;
    const ThumbSpan span = thumbSpan();
    if (!thumb) {
        thumb.reset(new UiButton(nullptr, 0, uint16_t(left), 0, SCROLL_BUTTON_SIZE, uint16_t(span.length),
                                 PIC_SCHEME_FIRST, nullptr, -1));
    }
    if (thumb->height != span.length) {
        thumb->height = uint16_t(span.length);
        thumb->needsSurface = true;
    }
    thumb->y = uint16_t(span.top);
    thumb->pressed = dragging;
    thumb->needsRedraw = true;
    thumb->render();
    blitSurface(surface, thumb->surface, left, span.top);
}
