#pragma once
// Autosave and recovery of the open map. Owns the recovery folder
// ($XDG_STATE_HOME/tervala-mapeditor/recovery, by default ~/.local/state/tervala-mapeditor/recovery),
// the copies in it and the thread that writes them. The main loop calls autosaveTick once per
// frame; the termination path calls writeRecoveryCopyNow; the save paths call
// forgetRecoveryCopies after a successful save; the start menu asks findRecoveryCopies.
#include <cstdint>
#include <string>
#include <vector>

class MapEditorView;

// A copy is written every this many milliseconds while the map has unsaved changes.
constexpr uint32_t AUTOSAVE_INTERVAL_MS = 2 * 60 * 1000;
// The newest this many copies of each map are kept.
constexpr int RECOVERY_COPIES_KEPT = 3;

// Once per frame: starts a copy when an unsaved change is older than the interval.
void autosaveTick(MapEditorView* view, uint32_t now);
// Waits until a copy being written is on disk (before the program ends).
void autosaveFinish();
// On the main thread, at once and durably: for a logout, a shutdown or a kill. False when
// there was nothing to write or the write failed.
bool writeRecoveryCopyNow(MapEditorView* view);
// After the map was saved: its copies are no longer needed.
void forgetRecoveryCopies(const MapEditorView& view);
