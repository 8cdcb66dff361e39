// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/WorldCreation.h"

#include <algorithm>
#include <cstdio>

#include "data/Translation.h"
#include "editor/EditorHost.h"
#include "editor/Minimap.h"
#include "editor/RandomWorld.h"
#include "editor/ToolWindows.h"
#include "editor/MapEditorView.h"
#include "editor/ResizeWindow.h"
#include "ui/ScreenKit.h"
#include "ui/UiButton.h"
#include "ui/UiFont.h"
#include "ui/WaitWindow.h"

namespace {

enum WorldId : int32_t {
    WidthMinus128 = 0,
    WidthMinus12 = 1,
    WidthPlus12 = 2,
    WidthPlus128 = 3,
    HeightMinus128 = 4,
    HeightMinus12 = 5,
    HeightPlus12 = 6,
    HeightPlus128 = 7,
    NextLandscape = 8,
    BaseTextureDown = 9,
    BaseTextureUp = 10,
    BorderTextureDown = 11,
    BorderTextureUp = 12,
    BorderNarrower = 13,
    BorderWider = 14,
    CreateWorld = 15,
    CloseWorld = 16,
    ResizeMap = 17,
    OpenRandomWorld = 18,
};

constexpr int MIN_SIDE = 32;
constexpr int MAX_SIDE = 1024;
constexpr int MAX_BORDER = 12;
constexpr int LANDSCAPE_TYPES = 3;

constexpr int32_t SCHEME = colourScheme(0);
constexpr int32_t LABEL_FONT = 9;
constexpr int32_t NUMBER_FONT = 14;
constexpr int32_t TEXT_COLOUR = 5;

// The dialog's values; every closing brings back these defaults.
struct WorldValues {
    int width = MIN_SIDE;
    int height = MIN_SIDE;
    int type = 0;
    int baseTexture = 0;  // k into the texture list, not the texture number
    int borderWidth = 0;
    int borderTexture = 0;
};

// A number shown as text: the text keeps our string, so each has its own buffer.
struct Number {
    UiFont* text;
    int16_t x, y;
    char digits[12];
};

// A texture shown as a static picture.
struct TexturePicture {
    int slot;
    int32_t x, y;
};

WorldValues values;
UiWindow* window = nullptr;
UiButton* landscapeButton = nullptr;
Number widthNumber{nullptr, 105, 17, {}};
Number heightNumber{nullptr, 105, 51, {}};
Number borderNumber{nullptr, 112, 188, {}};
TexturePicture basePicture{-1, 102, 133};
TexturePicture borderPicture{-1, 102, 228};

// "\xd6" stands apart so that the d is not read as part of the escape.
const char* const LANDSCAPE_NAMES[LANDSCAPE_TYPES] = {N_("Gr\xfcnland"), N_("\xd6" "dland"), N_("Winterwelt")};

}  // namespace

const char* landscapeName(int type) { return _(LANDSCAPE_NAMES[drawnLandscape(type)]); }

void replaceWorld(std::function<void(MapEditorView&)> replace) {
    MapEditorView* view = editorHost ? editorHost->mapView : nullptr;
    if (!view) return;  // the windows are opened from the map view; without one there is no editor
    editorHost->askBeforeDiscarding([view, replace] {
        if (!editorHost || editorHost->mapView != view) return;
        waitWindow(Open);
        closeToolWindows();
        minimap(Close);
        replace(*view);
        waitWindow(WAIT_WINDOW_CLOSE);
    });
}

namespace {

void forgetWidgets() {
    landscapeButton = nullptr;
    widthNumber.text = heightNumber.text = borderNumber.text = nullptr;
    basePicture.slot = borderPicture.slot = -1;
}

void close() {
    randomWorld(Close);
    requestClose(window);
    forgetWidgets();
    values = WorldValues();
}

void show(Number& number, int value) {
    if (number.text) window->removeText(number.text);
    std::snprintf(number.digits, sizeof number.digits, "%d", value);
    number.text = window->addText(number.digits, number.x, number.y, NUMBER_FONT, TEXT_COLOUR);
}

void show(TexturePicture& picture, int k) {
    if (picture.slot >= 0) window->removeStaticPicture(picture.slot);
    picture.slot = window->addStaticPicture(picture.x, picture.y, terrainButtonPicture(values.type, k));
}

void showLandscape() {
    if (landscapeButton) window->removeButton(landscapeButton);
    landscapeButton = window->addButton(worldCreation, NextLandscape, 64, 93, 110, 20, SCHEME,
                                        _(LANDSCAPE_NAMES[values.type]), -1);
}

struct WorldButton {
    int32_t id;
    uint16_t x, y;
    const char* caption;
};

const WorldButton STEP_BUTTONS[] = {
    {WidthMinus128, 10, 15, "128<-"},    {WidthMinus12, 45, 15, "12<-"},     {WidthPlus12, 158, 15, "->12"},
    {WidthPlus128, 193, 15, "->128"},    {HeightMinus128, 10, 49, "128<-"},  {HeightMinus12, 45, 49, "12<-"},
    {HeightPlus12, 158, 49, "->12"},     {HeightPlus128, 193, 49, "->128"},  {BaseTextureDown, 45, 139, "-"},
    {BaseTextureUp, 158, 139, "+"},      {BorderNarrower, 45, 186, "-"},     {BorderWider, 158, 186, "+"},
    {BorderTextureDown, 45, 234, "-"},   {BorderTextureUp, 158, 234, "+"},
};

struct Label {
    const char* text;
    int16_t x, y;
};

const Label LABELS[] = {
    {N_("Breite"), 95, 4},           {N_("H\xf6he"), 100, 40}, {N_("Landschaft"), 85, 80},
    {N_("Grundfl\xe4" "che"), 82, 120}, {N_("Rand"), 103, 175}, {N_("Rand-Grundfl\xe4" "che"), 65, 215},
};

void build() {
    const int w = displayWidth(), h = displayHeight();
    window = registerOrDestroy(new UiWindow(worldCreation, CloseWorld, int16_t(w / 2 - 125), int16_t(h / 2 - 175),
                                            250, 380, _("Welt erschaffen"), PIC_WINDOW_BACKGROUND,
                                            WINDOW_MOVABLE | WINDOW_CLOSABLE | WINDOW_MINIMIZABLE));
    if (!window) return;
    // The places centre the German words; a translation keeps their middle.
    for (const Label& label : LABELS) {
        const char* shown = _(label.text);
        window->addText(shown, keepMiddle(label.x, label.text, shown, LABEL_FONT, TEXT_COLOUR), label.y, LABEL_FONT,
                        TEXT_COLOUR);
    }
    for (const WorldButton& b : STEP_BUTTONS) window->addButton(worldCreation, b.id, b.x, b.y, 35, 20, SCHEME, b.caption, -1);
    window->addButton(worldCreation, CreateWorld, 44, 275, 150, 40, SCHEME, _("Welt erschaffen"), -1);
    // The open map made larger or smaller instead of a new one: below the rest, which stays put.
    window->addButton(worldCreation, ResizeMap, 44, 325, 150, 22, SCHEME, _("Gr\xf6\xdf" "e \xe4ndern"), -1);
    // Beside the landscape, where the window had room: its own widgets stay where they were.
    window->addButton(worldCreation, OpenRandomWorld, 178, 93, 62, 20, SCHEME, _("Zufall"), -1);
    showLandscape();
    show(widthNumber, values.width);
    show(heightNumber, values.height);
    show(borderNumber, values.borderWidth);
    show(basePicture, values.baseTexture);
    show(borderPicture, values.borderTexture);
}

// Replaces the open map by a flat new one; the dialog stays open with its values.
void createWorld() {
    replaceWorld([](MapEditorView& view) {
        // openView replaces the old map only once the new one exists, so a map too large for the
        // memory leaves the old one in place.
        view.openView(nullptr, values.width, values.height, values.type, TERRAIN_BUTTON_TEXTURES[values.baseTexture],
                      values.borderWidth, TERRAIN_BUTTON_TEXTURES[values.borderTexture]);
    });
}

// Buttons 0..3 change the width, 4..7 the height, by these steps.
constexpr int SIDE_STEPS[4] = {-128, -12, 12, 128};

void stepTexture(int& k, int delta, TexturePicture& picture) {
    k = std::clamp(k + delta, 0, TERRAIN_BASE_TEXTURES - 1);
    show(picture, k);
}

void change(int32_t code) {
    if (code >= WidthMinus128 && code <= HeightPlus128) {
        const bool width = code <= WidthPlus128;
        int& side = width ? values.width : values.height;
        side = std::clamp(side + SIDE_STEPS[code % 4], MIN_SIDE, MAX_SIDE);
        show(width ? widthNumber : heightNumber, side);
        return;
    }
    switch (code) {
    case NextLandscape:
        // The texture list belongs to the type, so both choices start again at its first.
        values.type = (values.type + 1) % LANDSCAPE_TYPES;
        values.baseTexture = values.borderTexture = 0;
        showLandscape();
        show(basePicture, values.baseTexture);
        show(borderPicture, values.borderTexture);
        break;
    case BaseTextureDown: stepTexture(values.baseTexture, -1, basePicture); break;
    case BaseTextureUp: stepTexture(values.baseTexture, 1, basePicture); break;
    case BorderTextureDown: stepTexture(values.borderTexture, -1, borderPicture); break;
    case BorderTextureUp: stepTexture(values.borderTexture, 1, borderPicture); break;
    case BorderNarrower:
    case BorderWider:
        values.borderWidth = std::clamp(values.borderWidth + (code == BorderWider ? 1 : -1), 0, MAX_BORDER);
        show(borderNumber, values.borderWidth);
        break;
    default: break;
    }
}

}  // namespace

int32_t worldCreation(int32_t code) {
    if (!editorHost) return 0;
    const bool wasOpen = window != nullptr;
    forgetUnlessRegistered(window);
    if (!window) forgetWidgets();
    // Closed without our knowing: a closing all the same, so the values start afresh.
    if (wasOpen && !window) values = WorldValues();
    switch (code) {
    case Open:
        if (!window) build();
        break;
    case CloseWorld:
    case Close: close(); break;
    case CreateWorld:
        if (window) createWorld();
        break;
    case ResizeMap:
        if (window) resizeWindow(Open);
        break;
    case OpenRandomWorld:
        if (window) randomWorld(Open);
        break;
    default:
        if (window) change(code);
        break;
    }
    return 0;
}
