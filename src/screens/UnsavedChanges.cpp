// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/UnsavedChanges.h"

#include <utility>

#include "data/Latin1.h"
#include "editor/MapEditorView.h"
#include "screens/Question.h"
#include "screens/ScreenHost.h"

int32_t unsavedChangesQuestion(int32_t code) { return questionWindow(code); }

void askBeforeDiscarding(std::function<void()> goOn) {
    MapEditorView* view = screenHost ? screenHost->mapView : nullptr;
    if (!view || !view->map || !view->modified()) {
        if (goOn) goOn();
        return;
    }
    askQuestion("Ungespeicherte \xc4nderungen",
                "Die ungespeicherten \xc4nderungen an\n" + latin1FromUtf8(view->displayName()) + "\ngehen verloren.",
                [goOn = std::move(goOn)] {
                    // The user chose to lose the changes: their autosaved copies go with them,
                    // unless the map stays after all (another that cannot be read).
                    if (screenHost && screenHost->mapView)
                        screenHost->replaceForgettingRecoveryCopies(*screenHost->mapView, goOn);
                    else if (goOn)
                        goOn();
                });
}
