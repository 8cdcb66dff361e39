#include "screens/UnsavedChanges.h"

#include <utility>

#include "app/EditorApp.h"
#include "app/Recovery.h"
#include "data/Latin1.h"
#include "map/MapEditorView.h"
#include "screens/Question.h"

int32_t unsavedChangesQuestion(int32_t code) { return questionWindow(code); }

void askBeforeDiscarding(std::function<void()> goOn) {
    MapEditorView* view = theApp ? theApp->mapView : nullptr;
    if (!view || !view->map || !view->modified()) {
        if (goOn) goOn();
        return;
    }
    askQuestion("Ungespeicherte \xc4nderungen",
                "Die ungespeicherten \xc4nderungen an\n" + latin1FromUtf8(view->displayName()) + "\ngehen verloren.",
                [goOn = std::move(goOn)] {
                    // The user chose to lose the changes: their autosaved copies go with them,
                    // unless the map stays after all (another that cannot be read).
                    if (theApp && theApp->mapView)
                        replaceForgettingRecoveryCopies(*theApp->mapView, goOn);
                    else if (goOn)
                        goOn();
                });
}
