// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/RegionWindow.h"

#include "editor/EditorHost.h"
#include "editor/MapEditorView.h"
#include "editor/Region.h"
#include "ui/ScreenKit.h"
#include "ui/UiButton.h"

namespace {

constexpr int32_t WINDOW_FLAGS = WINDOW_MOVABLE | WINDOW_CLOSABLE | WINDOW_MINIMIZABLE;
constexpr int32_t TOOL_SCHEME = colourScheme(0);
constexpr uint16_t WIDTH = 236, HEIGHT = 192;
constexpr uint16_t BUTTON_HEIGHT = 32;

enum RegionId : int32_t {
    RegionClose = 0,
    Copy,
    Cut,
    Paste,
    Heights,
    Textures,
    Objects,
    Resources,
    MirrorLeftRight,
    MirrorTopBottom,
    TurnHalf,
};

struct FixedButton {
    RegionId id;
    uint16_t x, y, width;
    const char* caption;
};
const FixedButton FIXED_BUTTONS[] = {
    {Copy, 2, 2, 72, "Kopieren"},
    {Cut, 76, 2, 84, "Ausschneiden"},
    {Paste, 162, 2, 72, "Einf\xfcgen"},
    {MirrorLeftRight, 2, 138, 76, "Links-Rechts"},
    {MirrorTopBottom, 80, 138, 76, "Oben-Unten"},
    {TurnHalf, 158, 138, 76, "Drehen"},
};

// The layer buttons, whose captions say what a paste takes: made again after each change.
struct LayerButton {
    RegionId id;
    uint16_t x, y, width;
};
const LayerButton LAYER_BUTTONS[] = {
    {Heights, 2, 36, 232},
    {Textures, 2, 70, 115},
    {Objects, 119, 70, 115},
    {Resources, 2, 104, 115},
};

UiWindow* window = nullptr;
int16_t windowX = 0, windowY = 260;
UiButton* layerButtons[sizeof LAYER_BUTTONS / sizeof LAYER_BUTTONS[0]] = {};

MapEditorView* targetView() { return editorHost ? editorHost->mapView : nullptr; }

const char* layerCaption(RegionId id, unsigned layers) {
    switch (id) {
    case Heights:
        if (!(layers & LAYER_HEIGHTS)) return "H\xf6hen: aus";
        return layers & LAYER_RELATIVE_HEIGHTS ? "H\xf6hen: relativ" : "H\xf6hen: absolut";
    case Textures: return layers & LAYER_TEXTURES ? "Texturen: an" : "Texturen: aus";
    case Objects: return layers & LAYER_OBJECTS ? "Objekte: an" : "Objekte: aus";
    case Resources: return layers & LAYER_RESOURCES ? "Rohstoffe: an" : "Rohstoffe: aus";
    default: return "";
    }
}

void showLayers(unsigned layers) {
    for (size_t k = 0; k < sizeof LAYER_BUTTONS / sizeof LAYER_BUTTONS[0]; ++k) {
        const LayerButton& b = LAYER_BUTTONS[k];
        if (layerButtons[k]) window->removeButton(layerButtons[k]);
        layerButtons[k] = window->addButton(regionWindow, b.id, b.x, b.y, b.width, BUTTON_HEIGHT, TOOL_SCHEME,
                                            layerCaption(b.id, layers), -1);
    }
}

// Heights step through absolute, relative and none; the other layers are on or off.
unsigned nextLayers(RegionId id, unsigned layers) {
    switch (id) {
    case Heights:
        if (!(layers & LAYER_HEIGHTS)) return layers | LAYER_HEIGHTS;
        if (!(layers & LAYER_RELATIVE_HEIGHTS)) return layers | LAYER_RELATIVE_HEIGHTS;
        return layers & ~unsigned(LAYER_HEIGHTS | LAYER_RELATIVE_HEIGHTS);
    case Textures: return layers ^ LAYER_TEXTURES;
    case Objects: return layers ^ LAYER_OBJECTS;
    case Resources: return layers ^ LAYER_RESOURCES;
    default: return layers;
    }
}

void forgetWidgets() {
    for (UiButton*& b : layerButtons) b = nullptr;
}

void closeWindow() {
    if (!window) return;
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
    case Copy: view.copySelection(); break;
    case Cut: view.cutSelection(); break;
    case Paste: view.startPasting(); break;
    case Heights:
    case Textures:
    case Objects:
    case Resources:
        view.regionLayers = nextLayers(RegionId(code), view.regionLayers);
        showLayers(view.regionLayers);
        break;
    case MirrorLeftRight: mirrorRegionLeftRight(view.clipboard); break;
    case MirrorTopBottom: mirrorRegionTopBottom(view.clipboard); break;
    case TurnHalf: turnRegionHalf(view.clipboard); break;
    default: break;
    }
}

}  // namespace

int32_t regionWindow(int32_t code) {
    forgetUnlessRegistered(window);
    if (!window) forgetWidgets();
    MapEditorView* view = targetView();
    if (code == Open) {
        if (window) return 0;
        window = registerOrDestroy(new UiWindow(regionWindow, RegionClose, windowX, windowY, WIDTH, HEIGHT, "Auswahl",
                                                PIC_WINDOW_BACKGROUND, WINDOW_FLAGS));
        if (!window) return 0;
        for (const FixedButton& b : FIXED_BUTTONS)
            window->addButton(regionWindow, b.id, b.x, b.y, b.width, BUTTON_HEIGHT, TOOL_SCHEME, b.caption, -1);
        showLayers(view ? view->regionLayers : LAYERS_ALL);
        return 0;
    }
    if (code == Close) {
        closeWindow();
        return 0;
    }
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
