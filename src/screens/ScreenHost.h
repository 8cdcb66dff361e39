// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the screens need of the application above them: the main loop's state they show or
// change (running, frame counter and delay, frame-rate limit), the mouse state the debug console
// shows, and the recovery copies (app/Recovery.h, which says what each operation does). The
// application object is the one host; `screenHost` points at it while it lives and is null
// without one.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/EditorHost.h"

class MapEditorView;

// One map the recovery folder holds copies of.
struct RecoveryEntry {
    std::string identity;  // the original file's absolute path, or an identity of a map never saved
    std::string origin;    // the original file's absolute path; empty for a map never saved
    std::string name;      // how the offer names it: the file's name, or "Neue Karte"
    std::string copy;      // the newest intact copy; empty when the map is damaged
    int64_t time = 0;      // when that copy was written, seconds since 1970
    bool damaged = false;  // no copy of it checks out: it can only be discarded
    std::vector<std::string> files;  // every file of it in the folder
};

class ScreenHost : public EditorHost {
public:
    bool running = true;  // the main loop goes round until it is cleared
    uint32_t frameCounter = 0;
    int32_t frameDelayMs = 0;
    // Frames per second at most ("Bildrate" in the options, the settings' framerate); 0
    // draws as often as the loop comes round.
    int32_t framerateLimit = 0;
    uint16_t mouseX = 0, mouseY = 0;
    bool mouseDown = false;
    bool leftButtonDown = false;
    bool rightButtonDown = false;

    // After framerateLimit changed: written to the settings file when it differs.
    virtual void rememberFramerate() = 0;

    virtual void forgetRecoveryCopies(const MapEditorView& view) = 0;
    virtual void replaceForgettingRecoveryCopies(MapEditorView& view, const std::function<void()>& replace) = 0;
    virtual std::vector<RecoveryEntry> findRecoveryCopies() = 0;
    virtual bool restoreRecoveryCopy(MapEditorView& view, const RecoveryEntry& entry) = 0;
    virtual void discardRecoveryCopies(const RecoveryEntry& entry) = 0;

protected:
    ScreenHost() = default;
    ~ScreenHost() = default;
};

extern ScreenHost* screenHost;
