// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/OptionsMenu.h"

#include <cstdio>

#include "screens/ScreenHost.h"
#include "screens/StartMenu.h"
#include "ui/ScreenKit.h"
#include "ui/UiButton.h"
#include "ui/UiFont.h"
#include "ui/UiSelectBox.h"

namespace {

constexpr int32_t PIC_OPTIONS_BACKGROUND = PIC_MENU_FIRST + 4;

enum OptionsId : int32_t {
    Back = 1,
    ToggleFullscreen = 2,
    ToggleFramerate = 3,
    Rebuild = 4,
    FirstResolution = 5,
};

struct Resolution {
    const char* label;
    int32_t width;
    int32_t height;
};

// The list order is the one the user sees and is not sorted by size.
const Resolution RESOLUTIONS[] = {
    {"640 x 480 (VGA)", 640, 480},
    {"800 x 480 (WVGA)", 800, 480},
    {"848 x 480 (WVGA)", 848, 480},
    {"852 x 480 (WVGA)", 852, 480},
    {"864 x 480 (WVGA)", 864, 480},
    {"858 x 484 (WVGA)", 858, 484},
    {"800 x 600 (SVGA)", 800, 600},
    {"832 x 624 (Half Megapixel)", 832, 624},
    {"960 x 540 (QHD)", 960, 540},
    {"964 x 544", 964, 544},
    {"960 x 640 (DVGA)", 960, 640},
    {"960 x 720", 960, 720},
    {"1024 x 576 (WXGA)", 1024, 576},
    {"1024 x 600 (WSVGA)", 1024, 600},
    {"1072 x 600 (WSVGA)", 1072, 600},
    {"1152 x 768", 1152, 768},
    {"1024 x 768 (EVGA)", 1024, 768},
    {"1152 x 864 (XGA)", 1152, 864},
    {"1152 x 870 (XGA)", 1152, 870},
    {"1152 x 900 (XGA)", 1152, 900},
    {"1200 x 800 (DSVGA)", 1200, 800},
    {"1200 x 900 (OLPC)", 1200, 900},
    {"1280 x 720 (720p)", 1280, 720},
    {"1280 x 768 (WXGA)", 1280, 768},
    {"1280 x 800 (WXGA)", 1280, 800},
    {"1280 x 854 (WXGA)", 1280, 854},
    {"1360 x 768 (WXGA)", 1360, 768},
    {"1366 x 768 (WXGA)", 1366, 768},
    {"1376 x 768 (WXGA)", 1376, 768},
    {"1400 x 900 (WXGA+)", 1400, 900},
    {"1440 x 900 (WXGA+)", 1440, 900},
    {"1440 x 960", 1440, 960},
    {"1280 x 960 (SXGA)", 1280, 960},
    {"1280 x 1024 (SXGA)", 1280, 1024},
    {"1360 x 1024 (XGA-2)", 1360, 1024},
    {"1366 x 1024 (XGA-2)", 1366, 1024},
    {"1600 x 768 (UWXGA)", 1600, 768},
    {"1600 x 900 (WSXGA)", 1600, 900},
    {"1600 x 1024 (WSXGA)", 1600, 1024},
    {"1400 x 1050 (SXGA+)", 1400, 1050},
    {"1680 x 1050 (WSXGA+)", 1680, 1050},
    {"1600 x 1200 (UXGA)", 1600, 1200},
    {"1920 x 1080 (1080p)", 1920, 1080},
    {"1920 x 1200 (WUXGA)", 1920, 1200},
    {"1920 x 1400 (TXGA)", 1920, 1400},
    {"1920 x 1440", 1920, 1440},
    {"2048 x 1152 (QWXGA)", 2048, 1152},
    {"2048 x 1536 (SUXGA)", 2048, 1536},
};
// Taken from the array, so a new entry extends both the list and the range of codes accepted for
// it.
constexpr int32_t RESOLUTION_COUNT = int32_t(sizeof RESOLUTIONS / sizeof RESOLUTIONS[0]);

// The display's usual refresh rate; the other choice is no limit at all.
constexpr int32_t CAPPED_FRAMERATE = 60;

UiMenu* menu = nullptr;
UiFont* resolutionLine = nullptr;
UiButton* fullscreenButton = nullptr;
UiSelectBox* resolutionBox = nullptr;
// The texts live here: a text or a button keeps the caller's string.
char resolutionText[80];
char framerateText[40];
// Said after the display refused the mode chosen here, until the next choice.
char refusalText[80];

// The mode the open screen shows and is laid out for.
struct ShownMode {
    int32_t width = 0, height = 0;
    bool fullscreen = false;
    bool operator==(const ShownMode& other) const {
        return width == other.width && height == other.height && fullscreen == other.fullscreen;
    }
};
ShownMode shownMode;

ShownMode requestedMode() { return {screenHost->screenWidth, screenHost->screenHeight, screenHost->fullscreen}; }

void forgetWidgets() {
    resolutionLine = nullptr;
    fullscreenButton = nullptr;
    resolutionBox = nullptr;
}

void close() {
    requestClose(menu);
    forgetWidgets();
}

void build() {
    const int w = screenHost->screenWidth;
    auto* built = new UiMenu(PIC_OPTIONS_BACKGROUND);
    built->addText("Optionen", int16_t(w / 2 - 20), 10, 14);
    std::snprintf(resolutionText, sizeof resolutionText, "Game Resolution: %d*%d / %s", int(screenHost->screenWidth),
                  int(screenHost->screenHeight), screenHost->fullscreen ? "Fullscreen" : "Window");
    UiFont* line = built->addText(resolutionText, int16_t(w / 2 - 110), 50, 11);
    UiSelectBox* box = built->addSelectBox(uint16_t(w / 2 - 100), 70, 200, 110, 11, colourScheme(0));
    if (box) {
        for (int32_t k = 0; k < RESOLUTION_COUNT; ++k)
            box->addOption(RESOLUTIONS[k].label, optionsMenu, FirstResolution + k);
    }
    // The caption names the mode the button switches to.
    UiButton* toggle = built->addButton(optionsMenu, ToggleFullscreen, uint16_t(w / 2 - 100), 190, 200, 20,
                                        colourScheme(1), screenHost->fullscreen ? "WINDOW" : "FULLSCREEN", -1);
    // Below the panel the background draws around the widgets above.
    if (refusalText[0]) built->addText(refusalText, int16_t(w / 2 - 100), 232, 11);
    // Above the back button, clear of the panel the background draws around the other
    // widgets, and inside the display even at 640 x 480. The caption names the rate in use.
    if (screenHost->framerateLimit > 0)
        std::snprintf(framerateText, sizeof framerateText, "Bildrate: %d pro Sekunde", int(screenHost->framerateLimit));
    else
        std::snprintf(framerateText, sizeof framerateText, "Bildrate: unbegrenzt");
    built->addButton(optionsMenu, ToggleFramerate, uint16_t(w / 2 - 100), 410, 200, 20, colourScheme(1),
                     framerateText, -1);
    built->addButton(optionsMenu, Back, uint16_t(w / 2 - 100), 440, 200, 20, colourScheme(1), "zur\xfc" "ck", -1);

    menu = registerOrDestroy(built);
    if (!menu) return;
    shownMode = requestedMode();
    resolutionLine = line;
    fullscreenButton = toggle;
    resolutionBox = box;
}

// A new menu gets a surface of the new size and shows the new state.
void rebuild() {
    // The old menu has to go first, because Open builds without looking for an existing one.
    // Closing afterwards would also clear the new widget pointers.
    close();
    optionsMenu(Open);
}

}  // namespace

int32_t optionsMenu(int32_t code) {
    if (!screenHost) return 0;
    forgetUnlessRegistered(menu);
    if (!menu) forgetWidgets();
    if (code != Open && code != Rebuild) refusalText[0] = '\0';
    if (code >= FirstResolution && code < FirstResolution + RESOLUTION_COUNT) {
        screenHost->screenWidth = RESOLUTIONS[code - FirstResolution].width;
        screenHost->screenHeight = RESOLUTIONS[code - FirstResolution].height;
        rebuild();
        return 0;
    }
    switch (code) {
    case Open: build(); break;
    case Back:
        close();
        startMenu(Open);
        break;
    case ToggleFullscreen:
        screenHost->fullscreen = !screenHost->fullscreen;
        rebuild();
        break;
    case ToggleFramerate:
        screenHost->framerateLimit = screenHost->framerateLimit > 0 ? 0 : CAPPED_FRAMERATE;
        screenHost->rememberFramerate();
        rebuild();
        break;
    case Rebuild: rebuild(); break;
    default: break;
    }
    return 0;
}

void optionsMenuFollowDisplay() {
    if (!screenHost) return;
    forgetUnlessRegistered(menu);
    if (menu && !(shownMode == requestedMode())) rebuild();
}

void optionsMenuModeRefused(int32_t width, int32_t height, bool fullscreen) {
    if (!screenHost) return;
    forgetUnlessRegistered(menu);
    if (!menu) return;
    std::snprintf(refusalText, sizeof refusalText, "Modus nicht m\xf6glich: %d x %d%s", int(width), int(height),
                  fullscreen ? " Vollbild" : "");
    rebuild();
}
