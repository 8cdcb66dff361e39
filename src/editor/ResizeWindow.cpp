// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ResizeWindow.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "data/FileAccess.h"
#include "data/Formatted.h"
#include "data/GreyPng.h"
#include "data/Latin1.h"
#include "data/Translation.h"
#include "editor/EditorHost.h"
#include "editor/Heightmap.h"
#include "editor/MapEditorView.h"
#include "editor/Resize.h"
#include "editor/ToolWindows.h"
#include "ui/ScreenKit.h"
#include "ui/UiButton.h"
#include "ui/UiFont.h"
#include "ui/UiTextField.h"
#include "ui/WaitWindow.h"

namespace {

// Runs the dialog that resizes the open map and writes or reads its heights as a picture. Events
// enter through resizeWindow, which first drops a window pointer that is no longer registered,
// then opens, refreshes, closes or hands the code to change. The step buttons alter only the
// shared values; the map itself changes through applyResize and importHeights, which both prepare
// a complete new map and give it to the document. showValues redraws the texts from the values and
// the current map and notes the map state it counted, which Tick compares to notice later edits.
constexpr int32_t SCHEME = colourScheme(0);
constexpr int32_t LABEL_FONT = 9;
constexpr int32_t NUMBER_FONT = 14;
constexpr int32_t TEXT_COLOUR = 5;
constexpr int WIDTH = 250, HEIGHT = 392;
// Even, so that the large step also keeps the rows at the top in pairs.
constexpr int MANY = 16;  // the large step of every side
// The texture choice before the first texture: new vertices take the ground of the nearest old one.
constexpr int NEAREST_GROUND = -1;
// Beside the game's folders, not among the maps: the map list and the game read WORLDS/.
constexpr char DEFAULT_HEIGHTMAP[] = "hoehen.png";
constexpr uint16_t HEIGHTMAP_NAME_COLUMNS = 21;
// A path into another folder is longer than the field; it scrolls.
constexpr size_t HEIGHTMAP_NAME_LIMIT = 255;

// The window's choices; every closing brings back these.
struct ResizeValues {
    // Amounts that stepSide has accepted but that are not yet applied to the map.
    ResizeSides sides;
    int ground = NEAREST_GROUND;  // k into the texture list, or NEAREST_GROUND
};

// A text the window shows: the font keeps our buffer, so each has its own.
struct Shown {
    // Null while nothing is shown; show removes the old text through it before adding the next.
    UiFont* text;
    int16_t x, y;
    int32_t font;
    char buffer[64];
};

ResizeValues values;
UiWindow* window = nullptr;
UiTextField* heightmapName = nullptr;
Shown sideNumbers[4] = {{nullptr, 105, 17, NUMBER_FONT, {}},
                        {nullptr, 105, 53, NUMBER_FONT, {}},
                        {nullptr, 105, 89, NUMBER_FONT, {}},
                        {nullptr, 105, 125, NUMBER_FONT, {}}};
Shown newSize{nullptr, 10, 152, LABEL_FONT, {}};
Shown removedObjects{nullptr, 10, 166, LABEL_FONT, {}};
Shown removedHeadquarters{nullptr, 10, 180, LABEL_FONT, {}};
Shown groundName{nullptr, 92, 223, LABEL_FONT, {}};
// The slot of the ground picture in the window, -1 while the ground is shown as words or not at
// all.
int groundPicture = -1;
// The map content the removals were counted for: an edit while the window is open counts again.
uint64_t countedState = 0;
constexpr int GROUND_X = 102, GROUND_Y = 213;

struct SideRow {
    const char* label;
    int16_t labelX, y;  // the label's place; the buttons sit 11 below it
    int step;           // the small step: rows at the top and bottom come in pairs
};
const SideRow SIDE_ROWS[4] = {
    {N_("Links"), 100, 4, 1}, {N_("Rechts"), 98, 40, 1}, {N_("Oben"), 102, 76, 2}, {N_("Unten"), 100, 112, 2}};

// The side index 0..3 is shared by sideNumbers, SIDE_ROWS and the button numbers, so all of them
// must keep the order left, right, top, bottom. The reference points into s, which lets callers
// change the amount through it.
int& amount(ResizeSides& s, int side) { return side == 0 ? s.left : side == 1 ? s.right : side == 2 ? s.top : s.bottom; }

// Null when there is no host, no view, no map or a map without vertices, so callers need just one
// test before they use view->map.
MapEditorView* openMap() {
    MapEditorView* view = editorHost ? editorHost->mapView : nullptr;
    return view && view->map && !view->map->vertices.empty() ? view : nullptr;
}

// Drops the pointers without removing the widgets, for a window that is closing or already gone. A
// pointer left behind would be passed to removeText of the next window.
void forgetWidgets() {
    heightmapName = nullptr;
    for (Shown& s : sideNumbers) s.text = nullptr;
    newSize.text = removedObjects.text = removedHeadquarters.text = groundName.text = nullptr;
    groundPicture = -1;
}

// Also runs when the window has already disappeared by other means, so that the frame callback is
// unregistered and the amounts and ground are reset in that case too.
void close() {
    if (editorHost) editorHost->unregisterCallback(resizeWindow);
    requestClose(window);
    forgetWidgets();
    values = ResizeValues();
}

// Needs an open window. The old text goes before its buffer is overwritten, because it still
// refers to that buffer; a text longer than the buffer is cut off.
void show(Shown& shown, const char* text) {
    if (shown.text) window->removeText(shown.text);
    std::snprintf(shown.buffer, sizeof shown.buffer, "%s", text);
    shown.text = window->addText(shown.buffer, shown.x, shown.y, shown.font, TEXT_COLOUR);
}

// The amounts, the size they give and what they remove, and the ground new vertices get.
void showValues() {
    char line[64];
    // The sign is printed for growth as well, so 16 reads "+16" and an untouched side "+0".
    for (int side = 0; side < 4; ++side) {
        std::snprintf(line, sizeof line, "%+d", amount(values.sides, side));
        show(sideNumbers[side], line);
    }
    const MapEditorView* view = openMap();
    const int width = view ? view->map->width + values.sides.left + values.sides.right : 0;
    const int height = view ? view->map->height + values.sides.top + values.sides.bottom : 0;
    std::snprintf(line, sizeof line, _("Neue Gr\xf6\xdf" "e: %d x %d"), width, height);
    show(newSize, line);
    const CropLosses losses = view ? countCropLosses(*view->map, values.sides) : CropLosses();
    // Noted together with the count it belongs to; while the two states agree, Tick does not count
    // the whole map again.
    countedState = view ? view->mapState : 0;
    // Only exactly 1 takes the singular; 0 is shown with the plural.
    const std::string objects = formatted(losses.objects == 1 ? _("%zu Objekt") : _("%zu Objekte"), losses.objects);
    const std::string animals = formatted(losses.animals == 1 ? _("%zu Tier") : _("%zu Tiere"), losses.animals);
    std::snprintf(line, sizeof line, _("Entfernt: %s, %s"), objects.c_str(), animals.c_str());
    show(removedObjects, line);
    std::snprintf(line, sizeof line,
                  losses.headquarters == 1 ? _("und %zu Hauptquartier") : _("und %zu Hauptquartiere"),
                  losses.headquarters);
    show(removedHeadquarters, line);

    // The slot is cleared before a ground is chosen, so the "wie am Rand" case does not keep a
    // slot that was already removed.
    if (groundPicture >= 0) window->removeStaticPicture(groundPicture);
    groundPicture = -1;
    if (values.ground == NEAREST_GROUND) {
        show(groundName, _("wie am Rand"));
    } else {
        show(groundName, "");
        // The picture follows the map's landscape, so the same ground number can look different
        // after another map is opened.
        groundPicture = window->addStaticPicture(GROUND_X, GROUND_Y,
                                                 terrainButtonPicture(view ? view->map->type : 0, values.ground));
    }
}

void build() {
    // Centred on the display: at a width of 1024 the left edge is 512 - 125 = 387.
    const int w = displayWidth(), h = displayHeight();
    window = registerOrDestroy(new UiWindow(resizeWindow, ResizeClose, int16_t(w / 2 - WIDTH / 2),
                                            int16_t(h / 2 - HEIGHT / 2), WIDTH, HEIGHT, _("Gr\xf6\xdf" "e \xe4ndern"),
                                            PIC_WINDOW_BACKGROUND,
                                            WINDOW_MOVABLE | WINDOW_CLOSABLE | WINDOW_MINIMIZABLE));
    if (!window) return;
    // Without the callback the shown removals would go stale, so a refusal takes the window back
    // and leaves it null, as if it had never opened.
    if (!editorHost->registerCallback(resizeWindow)) {  // the removals follow edits, frame by frame
        editorHost->unregisterWindow(window);
        window = nullptr;
        return;
    }
    // Static because the buttons are given pointers to these captions and outlive this call.
    static char captions[4][4][8];
    for (int side = 0; side < 4; ++side) {
        const SideRow& row = SIDE_ROWS[side];
        const char* label = _(row.label);
        window->addText(label, keepMiddle(row.labelX, row.label, label, LABEL_FONT, TEXT_COLOUR), row.y, LABEL_FONT,
                        TEXT_COLOUR);
        // The order of the steps must match the one in stepSide, which works out the amount again
        // from the button's number.
        const int steps[4] = {-MANY, -row.step, row.step, MANY};
        const uint16_t xs[4] = {10, 45, 158, 193};
        for (int k = 0; k < 4; ++k) {
            std::snprintf(captions[side][k], sizeof captions[side][k], steps[k] < 0 ? "%d<-" : "->%d",
                          steps[k] < 0 ? -steps[k] : steps[k]);
            window->addButton(resizeWindow, ResizeLeftMinusMany + 4 * side + k, xs[k], uint16_t(row.y + 11), 35, 20,
                              SCHEME, captions[side][k], -1);
        }
    }
    // Kept untranslated because keepMiddle takes both this text and its translation to place the
    // label.
    const char* const groundLabel = N_("Neuer Boden");
    window->addText(_(groundLabel), keepMiddle(80, groundLabel, _(groundLabel), LABEL_FONT, TEXT_COLOUR), 196,
                    LABEL_FONT, TEXT_COLOUR);
    window->addButton(resizeWindow, ResizeTextureDown, 45, 219, 35, 20, SCHEME, "-", -1);
    window->addButton(resizeWindow, ResizeTextureUp, 158, 219, 35, 20, SCHEME, "+", -1);
    window->addButton(resizeWindow, ResizeApply, 44, 258, 150, 30, SCHEME, _("Gr\xf6\xdf" "e \xe4ndern"), -1);
    const char* const heightmapLabel = N_("H\xf6henkarte (PNG)");
    window->addText(_(heightmapLabel), keepMiddle(72, heightmapLabel, _(heightmapLabel), LABEL_FONT, TEXT_COLOUR), 300,
                    LABEL_FONT, TEXT_COLOUR);
    heightmapName = window->addTextField(10, 312, HEIGHTMAP_NAME_COLUMNS, 1, TEXT_COLOUR, -1, false);
    // The field may be missing; heightmapPath then falls back to the default name.
    if (heightmapName) {
        heightmapName->setMaxLength(HEIGHTMAP_NAME_LIMIT);
        heightmapName->setText(DEFAULT_HEIGHTMAP);
    }
    window->addButton(resizeWindow, HeightmapExport, 10, 340, 110, 20, SCHEME, _("Exportieren"), -1);
    window->addButton(resizeWindow, HeightmapImport, 128, 340, 110, 20, SCHEME, _("Importieren"), -1);
    showValues();
}

// One step of a side's amount, taken only while the result is a size the editor makes.
void stepSide(int32_t code) {
    const MapEditorView* view = openMap();
    if (!view) return;
    // Undoes the numbering from build: code 9 gives side 2 and k 1, the small step down at the
    // top, which is -2.
    const int side = (code - ResizeLeftMinusMany) / 4, k = (code - ResizeLeftMinusMany) % 4;
    const int steps[4] = {-MANY, -SIDE_ROWS[side].step, SIDE_ROWS[side].step, MANY};
    ResizeSides next = values.sides;
    amount(next, side) += steps[k];
    // The step is tried on a copy, so a refused one changes nothing. Each step must be valid by
    // itself: a map 32 wide has to grow on the right before it can be cropped on the left.
    if (!resizeProblem(view->map->width, view->map->height, next, RESIZE_WINDOW_MAX_SIDE).empty()) return;
    values.sides = next;
}

void applyResize() {
    MapEditorView* view = openMap();
    // With all amounts at 0 there is nothing to do; a chosen ground alone does not repaint the
    // map.
    if (!view || values.sides == ResizeSides()) return;
    // Checked again because the amounts were accepted against the map as it was at the time of
    // each step.
    if (!resizeProblem(view->map->width, view->map->height, values.sides, RESIZE_WINDOW_MAX_SIDE).empty()) return;
    std::optional<uint8_t> texture;
    // Left empty for NEAREST_GROUND, which makes resizeMap take the textures of the nearest old
    // vertices.
    if (values.ground != NEAREST_GROUND) texture = TERRAIN_BUTTON_TEXTURES[values.ground];
    bool done = false;
    withWaitWindow([&] {
        std::unique_ptr<MapData> resized = resizeMap(*view->map, values.sides, texture);
        // A null result stops here and is not handed on. Left and top are passed along because
        // they are the distance the old vertices moved.
        done = resized && view->document.replaceMap(std::move(resized), values.sides.left, values.sides.top);
    });
    // The amounts stay after a failure, so the same resize can be tried again.
    if (!done) {
        view->showNotice(_("Zu wenig Speicher"));
        return;
    }
    // Back to zero, or a second press would add the same amounts once more. The chosen ground is
    // kept.
    values.sides = ResizeSides();
}

// The typed name is Latin-1 as everything shown; the file system's names are UTF-8.
std::string heightmapPath() {
    return utf8FromLatin1(heightmapName && heightmapName->text() ? heightmapName->text() : DEFAULT_HEIGHTMAP);
}

void exportHeights() {
    MapEditorView* view = openMap();
    if (!view) return;
    const std::string path = heightmapPath();
    if (writeHeightmap(path.c_str(), *view->map)) {
        view->showNotice(_("H\xf6henkarte gespeichert"));
        return;
    }
    std::printf("\nHeightmap export to %s failed: %s", path.c_str(), writeErrorText(lastWriteError()));
    std::fflush(stdout);
    view->showNotice(_("H\xf6henkarte nicht gespeichert"));
}

void importHeights() {
    MapEditorView* view = openMap();
    if (!view) return;
    const std::string path = heightmapPath();
    bool done = false;
    std::string failure;
    // done and failure carry the outcome out of the wait window; the picture is decoded first, so
    // an unreadable file costs no copy of the map.
    withWaitWindow([&] {
        GreyPicture picture;
        const PictureDecode decoded = readGreyPngFile(path.c_str(), picture);
        if (!decoded.ok()) {
            failure = decoded.message;
            return;
        }
        // The heights are written into a full copy, so the open map stays untouched until
        // replaceMap. The nothrow form covers the object only; copying its vertices can still
        // throw, hence the catch, which gives up the half-filled copy.
        std::unique_ptr<MapData> next(new (std::nothrow) MapData);
        try {
            if (next) *next = *view->map;
        } catch (const std::bad_alloc&) {
            next.reset();
        }
        // Black and white become the height limits set with Insert and Delete (0 and 0x3C at first).
        HeightmapOptions options;
        options.low = std::min<int>(view->minHeight, HEIGHTMAP_HIGHEST);
        options.high = std::min<int>(view->maxHeight, HEIGHTMAP_HIGHEST);
        done = next && importHeightmap(*next, picture, options) &&
               view->document.replaceMap(std::move(next), 0, 0);
        if (!done) failure = "out of memory";
    });
    if (done) return;
    std::printf("\nHeightmap import from %s failed: %s", path.c_str(), failure.c_str());
    std::fflush(stdout);
    view->showNotice(_("H\xf6henkarte nicht lesbar"));
}

void change(int32_t code) {
    if (code >= ResizeLeftMinusMany && code < ResizeTextureDown) {
        stepSide(code);
    } else if (code == ResizeTextureDown || code == ResizeTextureUp) {
        // Stops at both ends instead of going round: one step up from NEAREST_GROUND (-1) is
        // texture 0, and one down from there is the nearest ground again.
        values.ground = std::clamp(values.ground + (code == ResizeTextureUp ? 1 : -1), NEAREST_GROUND,
                                   TERRAIN_BASE_TEXTURES - 1);
    } else if (code == ResizeApply) {
        applyResize();
    } else if (code == HeightmapExport) {
        exportHeights();
    } else if (code == HeightmapImport) {
        importHeights();
    } else if (code == ResizeMapChanged) {
        // The amounts were meant for the previous map; the chosen ground stays.
        values.sides = ResizeSides();
    } else {
        // An unknown code ends here and causes no redraw.
        return;
    }
    if (window) showValues();
}

}  // namespace

int32_t resizeWindow(int32_t code) {
    if (!editorHost) return 0;
    // Taken before forgetUnlessRegistered, which may clear the pointer; the difference between the
    // two shows that the window was closed elsewhere.
    const bool wasOpen = window != nullptr;
    forgetUnlessRegistered(window);
    if (!window) forgetWidgets();
    if (wasOpen && !window) close();  // closed without our knowing
    switch (code) {
    case Open:
        // A second Open leaves the open window and its amounts alone.
        if (!window) build();
        break;
    case Tick:
        if (window && openMap() && openMap()->mapState != countedState) showValues();
        break;
    case ResizeClose:
    case Close: close(); break;
    default:
        // Without a window a button code or ResizeMapChanged has nothing to do, as closing has
        // already reset the amounts.
        if (window) change(code);
        break;
    }
    return 0;
}
