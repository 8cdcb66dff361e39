// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartupData.h"

#include <SDL.h>

#include "app/EditorApp.h"

namespace {

// loadStartupFiles receives this as a callback; without an app it does nothing, so loading needs
// no window.
void showSplash() {
    if (!theApp) return;
    theApp->splashShown = true;
    theApp->drawSplash();
    if (theApp->display) SDL_Flip(theApp->display);
}

}  // namespace

bool loadStartupData() { return loadStartupFiles(showSplash); }
