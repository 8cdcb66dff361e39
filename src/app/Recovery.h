// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Autosave and recovery of the open map. Owns the recovery folder, the copies in it and the
// thread that writes them. The main loop calls autosaveTick once per frame; the termination
// paths call writeRecoveryCopyNow; the save paths call forgetRecoveryCopies after a successful
// save, the paths that throw unsaved changes away replaceForgettingRecoveryCopies; the recovery
// offer at start-up asks findRecoveryCopies and restores or discards.
//
// The folder is $XDG_STATE_HOME/tervala-mapeditor/recovery, by default
// ~/.local/state/tervala-mapeditor/recovery; without HOME, $XDG_CONFIG_HOME/tervala-mapeditor/
// recovery, then the recovery folder under the home folder the user database names; without
// any of them there is no autosave. A relative XDG_STATE_HOME or XDG_CONFIG_HOME is ignored,
// so the copies never land in the game folder.
//
// A copy is the map's file followed by a trailer that names the map it belongs to (the
// original file's absolute path, or an identity of its own for a map never saved) and checks
// the whole: one durable write puts both on disk together, so a kill never parts a copy from
// its origin, and a copy whose trailer does not check out is damaged. The map reader ignores
// what follows a map, so a copy also opens as an ordinary map file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "screens/ScreenHost.h"

class MapEditorView;

// A copy is written at most this many milliseconds after the first change not yet in one.
constexpr uint32_t AUTOSAVE_INTERVAL_MS = 2 * 60 * 1000;
// The newest this many copies of each map are kept.
constexpr int RECOVERY_COPIES_KEPT = 3;

// Once per frame: starts a copy on the writing thread when an unsaved change has waited for
// the interval (never while a stroke is being recorded, one write at a time), and takes in the
// result of one that finished. Never waits for the disk.
void autosaveTick(MapEditorView* view, uint32_t now);
// After autosaveTick: how long from `now` until it has something to do for `view`, a copy's
// interval running out or a copy being written to take in; false when it waits for nothing.
bool autosaveWait(const MapEditorView* view, uint32_t now, uint32_t& ms);
// Waits until a copy being written is on disk (before the program ends, and before copies are
// written or deleted on the main thread).
void autosaveFinish();
// On the main thread, at once and durably: for a logout, a shutdown or a kill. True when the
// map's present content is in a copy afterwards; false when it has no unsaved changes or the
// write failed.
bool writeRecoveryCopyNow(MapEditorView* view);
// After the map was saved (or its changes thrown away on purpose): the copies of the map as it
// was known before and of the file it was saved as are no longer needed. Deletes them on the
// main thread, after any copy being written.
void forgetRecoveryCopies(const MapEditorView& view);
// Runs `replace`, which opens another map in `view` (its unsaved changes thrown away on
// purpose) or fails and keeps the map it has. Only once the map was replaced do the copies go
// that forgetRecoveryCopies would have deleted before; a map kept keeps them with its changes.
void replaceForgettingRecoveryCopies(MapEditorView& view, const std::function<void()>& replace);

// The recovery folder as the environment names it; empty when there is none.
std::string recoveryFolder();

// The maps to offer, newest first: those whose newest intact copy is newer than their file
// (or whose file is gone, or which were never saved), and those whose copies are all damaged.
std::vector<RecoveryEntry> findRecoveryCopies();
// Opens the entry's copy in `view` as a map with unsaved changes whose file is the original
// (relative to the working directory when it lies inside it). False when the copy could not
// be read; the view then holds a new map.
bool restoreRecoveryCopy(MapEditorView& view, const RecoveryEntry& entry);
// Deletes every file of the entry.
void discardRecoveryCopies(const RecoveryEntry& entry);

// What a recovery copy's bytes hold: whether its trailer checks out, the identity it names and
// how many of its first bytes are the map file.
struct RecoveryCopyInfo {
    bool intact = false;
    std::string identity;
    size_t mapSize = 0;
};
RecoveryCopyInfo inspectRecoveryCopy(const std::vector<uint8_t>& file);
