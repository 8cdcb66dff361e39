// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/RegionWindow.h"

#include "data/Translation.h"
#include "editor/EditorHost.h"
#include "editor/MapEditorView.h"
#include "editor/Region.h"
#include "ui/ScreenKit.h"
#include "ui/UiButton.h"

namespace {

constexpr int32_t WINDOW_FLAGS = WINDOW_MOVABLE | WINDOW_CLOSABLE | WINDOW_MINIMIZABLE;
constexpr int32_t TOOL_SCHEME = colourScheme(0);
// The button tables below are laid out by hand for these sizes: rows start 34 apart (2, 36, 70,
// 104, 138), which is BUTTON_HEIGHT plus a gap of 2, and a full row ends at 234, two short of
// WIDTH. A change here means new coordinates there.
constexpr uint16_t WIDTH = 236, HEIGHT = 192;
constexpr uint16_t BUTTON_HEIGHT = 32;


// Captions stay untranslated in the table and go through _() when the window is opened.
struct FixedButton {
    RegionWindowButton id;
    uint16_t x, y, width;
    const char* caption;
};
const FixedButton FIXED_BUTTONS[] = {
    {RegionCopy, 2, 2, 72, N_("Kopieren")},
    {RegionCut, 76, 2, 84, N_("Ausschneiden")},
    {RegionPaste, 162, 2, 72, N_("Einf\xfcgen")},
    {RegionMirrorLeftRight, 2, 138, 76, N_("Links-Rechts")},
    {RegionMirrorTopBottom, 80, 138, 76, N_("Oben-Unten")},
    {RegionTurnHalf, 158, 138, 76, N_("Drehen")},
};

// The layer buttons, whose captions say what a paste takes: made again after each change.
struct LayerButton {
    RegionWindowButton id;
    uint16_t x, y, width;
};
const LayerButton LAYER_BUTTONS[] = {
    {RegionHeights, 2, 36, 232},
    {RegionTextures, 2, 70, 115},
    {RegionObjects, 119, 70, 115},
    {RegionResources, 2, 104, 115},
};

UiWindow* window = nullptr;
// Where the next opening puts the window; closeWindow stores the last position here.
int16_t windowX = 0, windowY = 260;
// Entry k belongs to LAYER_BUTTONS[k]; null means there is no button to remove.
UiButton* layerButtons[sizeof LAYER_BUTTONS / sizeof LAYER_BUTTONS[0]] = {};

MapEditorView* targetView() { return editorHost ? editorHost->mapView : nullptr; }

const char* layerCaption(RegionWindowButton id, unsigned layers) {
    switch (id) {
    case RegionHeights:
        if (!(layers & LAYER_HEIGHTS)) return _("H\xf6hen: aus");
        return layers & LAYER_RELATIVE_HEIGHTS ? _("H\xf6hen: relativ") : _("H\xf6hen: absolut");
    case RegionTextures: return layers & LAYER_TEXTURES ? _("Texturen: an") : _("Texturen: aus");
    case RegionObjects: return layers & LAYER_OBJECTS ? _("Objekte: an") : _("Objekte: aus");
    case RegionResources: return layers & LAYER_RESOURCES ? _("Rohstoffe: an") : _("Rohstoffe: aus");
    default: return "";
    }
}

// Needs an open window. Right after opening, the entries must be null, or buttons of the previous
// window would be removed from the new one.
void showLayers(unsigned layers) {
    for (size_t k = 0; k < sizeof LAYER_BUTTONS / sizeof LAYER_BUTTONS[0]; ++k) {
        const LayerButton& b = LAYER_BUTTONS[k];
        if (layerButtons[k]) window->removeButton(layerButtons[k]);
        layerButtons[k] = window->addButton(regionWindow, b.id, b.x, b.y, b.width, BUTTON_HEIGHT, TOOL_SCHEME,
                                            layerCaption(b.id, layers), -1);
    }
}

// Heights step through absolute, relative and none; the other layers are on or off.
unsigned nextLayers(RegionWindowButton id, unsigned layers) {
    switch (id) {
    case RegionHeights:
        // From LAYERS_ALL, repeated presses give 15 (absolute), 31 (relative), 14 (off), then 15
        // again.
        if (!(layers & LAYER_HEIGHTS)) return layers | LAYER_HEIGHTS;
        if (!(layers & LAYER_RELATIVE_HEIGHTS)) return layers | LAYER_RELATIVE_HEIGHTS;
        // Both bits go together, so heights switched on again start as absolute.
        return layers & ~unsigned(LAYER_HEIGHTS | LAYER_RELATIVE_HEIGHTS);
    case RegionTextures: return layers ^ LAYER_TEXTURES;
    case RegionObjects: return layers ^ LAYER_OBJECTS;
    case RegionResources: return layers ^ LAYER_RESOURCES;
    default: return layers;
    }
}

void forgetWidgets() {
    for (UiButton*& b : layerButtons) b = nullptr;
}

void closeWindow() {
    if (!window) return;
    // The position is read before the close is requested, while the window can still be read.
    windowX = window->x;
    windowY = window->y;
    requestClose(window);
    forgetWidgets();
}

void act(MapEditorView& view, int32_t code) {
    switch (code) {
    case WindowTouched:
        if (!regionMode(view.mode)) view.mode = ModeSelect;
        break;
    case RegionCopy:
    case RegionCut:
        // Set before the call, because copySelection and cutSelection refuse in any mode but
        // ModeSelect.
        view.mode = view.savedMode = ModeSelect;  // the buttons work on the selection, shown again
        if (code == RegionCopy)
            view.copySelection();
        else
            view.cutSelection();
        break;
    case RegionPaste: view.startPasting(); break;
    case RegionHeights:
    case RegionTextures:
    case RegionObjects:
    case RegionResources:
        // The view holds the layers that paste, cut and ghost use; the buttons only show them.
        view.regionLayers = nextLayers(RegionWindowButton(code), view.regionLayers);
        showLayers(view.regionLayers);
        break;
    // The mirrors and the turn change the clipboard, not the map, so they make no undo step; the
    // ghost and the next paste show the result.
    case RegionMirrorLeftRight: mirrorRegionLeftRight(view.clipboard); break;
    case RegionMirrorTopBottom: mirrorRegionTopBottom(view.clipboard); break;
    case RegionTurnHalf: turnRegionHalf(view.clipboard); break;
    default: break;
    }
}

}  // namespace

// Handles the window's own codes as well as those of its buttons, which are all created with this
// function as their callback.
int32_t regionWindow(int32_t code) {
    // Comes before any use of the pointer, since the window may have gone since the last call; its
    // button pointers are then dropped with it.
    forgetUnlessRegistered(window);
    if (!window) forgetWidgets();
    MapEditorView* view = targetView();
    if (code == Open) {
        if (window) return 0;
        window = registerOrDestroy(new UiWindow(regionWindow, RegionClose, windowX, windowY, WIDTH, HEIGHT, _("Auswahl"),
                                                PIC_WINDOW_BACKGROUND, WINDOW_FLAGS));
        if (!window) return 0;
        for (const FixedButton& b : FIXED_BUTTONS)
            window->addButton(regionWindow, b.id, b.x, b.y, b.width, BUTTON_HEIGHT, TOOL_SCHEME, _(b.caption), -1);
        // Without a view the captions show every layer on with absolute heights, and presses do
        // nothing.
        showLayers(view ? view->regionLayers : LAYERS_ALL);
        return 0;
    }
    // Unlike RegionClose, this leaves the view's mode as it is.
    if (code == Close) {
        closeWindow();
        return 0;
    }
    // Past this point showLayers may use the window without checking it.
    if (!window) return 0;
    if (code == RegionClose) {
        // Closed by the user: the left button goes back to raising land, as for the other tools.
        closeWindow();
        if (view) view->mode = ModeRaise;
        return 0;
    }
    if (view) act(*view, code);
    return 0;
}
