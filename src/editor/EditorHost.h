// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the editor needs of the application above it: the map view it shows, the screens a key
// or an icon of the map view opens, which live above the editor, and the news of a save. The application object is
// the one host (EditorApp derives from it through ScreenHost); `editorHost` points at it while
// it lives and is null without one, as in tests of a map view alone, where those keys and icons
// open nothing.
#include <cstdint>
#include <functional>

#include "ui/UiHost.h"

class MapEditorView;
enum class SaveKind : uint8_t;

class EditorHost : public UiHost {
public:
    MapEditorView* mapView = nullptr;  // the map the editor shows; none before the editor is entered

    virtual void openEditorMenu() = 0;  // "Hauptmenu", from the bar's icon
    virtual void openHelpWindow() = 0;  // "Hilfe", F1
    // Runs `goOn` at once when the open map has no unsaved changes; otherwise asks first
    // ("Ungespeicherte Änderungen") and runs it on yes.
    virtual void askBeforeDiscarding(std::function<void()> goOn) = 0;
    // The map view's map was written: saved as its own file, its recovery copies are no longer
    // needed; a quick save's snapshot or not, the map as written is checked and its problems
    // shown.
    virtual void mapSaved(const MapEditorView& view, SaveKind kind) = 0;

protected:
    EditorHost() = default;
    ~EditorHost() = default;
};

extern EditorHost* editorHost;
