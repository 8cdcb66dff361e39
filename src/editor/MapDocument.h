// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open map with everything that belongs to it beside the vertices: the file it was read
// from or saved as, the names of its content for telling unsaved changes, the file's bytes kept
// in step, the undo history with the headquarters bookkeeping its steps restore, and the
// operations that change it as a whole (opening, creating, the recomputes, undo and redo, the
// mirrors, the half turn, the landscape switch). It needs no video and no application: the
// editor's map view holds one (MapEditorView::document), and the tools and the tests use it
// alone. The undo operations live in editor/Undo.cpp, the whole-map steps in
// editor/MapTransforms.cpp, the derived values in editor/Resources.cpp.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/Undo.h"
#include "map/MapData.h"
#include "map/MapFileImage.h"

// Where each player's headquarters stands (the last found in row order), NO_POSITION where a
// player has none; the result is how many headquarters the map holds, whoever they belong to.
int findHeadquarters(const MapData& map, uint16_t (&hqX)[PLAYER_NUMBERS], uint16_t (&hqY)[PLAYER_NUMBERS]);
// The same, and the map header's records of the players found and its player count set from
// them, as opening a map sets them; the records of players without one keep their values.
void recordHeadquarters(MapData& map, uint16_t (&hqX)[PLAYER_NUMBERS], uint16_t (&hqY)[PLAYER_NUMBERS]);

// What a save means for the document.
enum class SaveKind : uint8_t {
    // The save dialog: the file becomes the map's own and its content the saved one, and the
    // hooks hear of it (the editor forgets the map's recovery copies).
    OwnFile,
    // The quick save: a snapshot in the file the game reads; the map's own file, its unsaved
    // changes and their recovery copies stay as they were.
    Snapshot,
};

// What the one who shows a document does around its whole-map work: the editor's view shows
// the wait window, closes the tool windows and exchanges the landscape graphics, and puts its
// cursor back after a turn. A document without hooks (the tools, the tests) does the work alone.
class DocumentHooks {
public:
    // Runs `work`, a whole-map step being undone or redone, with the wait window on screen.
    virtual void whileWaiting(const std::function<void()>& work) = 0;
    // Before the landscape type is set (also without a map), and after it was.
    virtual void landscapeChanging() = 0;
    virtual void landscapeChanged() = 0;
    // After the half turn: the map has moved under the view.
    virtual void turned() = 0;
    // After a save wrote the map's file, of either kind (the editor checks the map as written).
    virtual void saved(SaveKind kind) = 0;
    // The history let its oldest steps go for a new one, the first time for this map.
    virtual void oldestStepsDropped() = 0;
    // The map was replaced by another, perhaps of another size, whose vertices stand `shift`
    // columns right and rows down of where they stood in the old one.
    struct Replacement {
        int shiftColumns, shiftRows;
        uint32_t oldPixelWidth, oldPixelHeight;  // the old map's size on screen
    };
    virtual void replaced(const Replacement& replacement) { (void)replacement; }

protected:
    ~DocumentHooks() = default;
};

class MapDocument {
public:
    std::unique_ptr<MapData> map;
    // The file the map was read from or last saved as; empty for a new map.
    std::string filePath;
    // Unsaved changes. `mapState` names the map's content: every change gives it a new name,
    // undo and redo give back the names it had; `savedState` is the content last opened,
    // created or saved.
    uint64_t mapState = 0, savedState = 0;
    MapFileImage fileImage;  // the file's bytes in step with the map
    std::unique_ptr<UndoHistory> history;  // none when it could not be made
    // Where each player number's headquarters stands, NO_POSITION for none: the setting tool
    // moves a player's headquarters away from here, and undo puts these back with the map.
    uint16_t hqX[PLAYER_NUMBERS] = {};
    uint16_t hqY[PLAYER_NUMBERS] = {};
    // Why the last open or read kept the map it had (empty when it did not), and the same for
    // the user in a few German words.
    std::string openFailure;
    const char* openFailureShown = nullptr;
    DocumentHooks* hooks = nullptr;

    explicit MapDocument(DocumentHooks* hooks = nullptr) : hooks(hooks) {}
    MapDocument(const MapDocument&) = delete;
    MapDocument& operator=(const MapDocument&) = delete;

    bool modified() const { return mapState != savedState; }
    // How the questions and the window title name the map: its file's name, or "Neue Karte".
    std::string displayName() const;
    void markSaved() { savedState = mapState; }
    static uint64_t newState();  // a name no content had before
    // The map's content from now on counts as unsaved changes to the file `path` (empty: a map
    // never saved), as a recovery copy is restored.
    void takeAsUnsavedChanges(std::string path);
    // The map's file as the map stands now, from the file image; a stroke still being recorded
    // is not in the image yet, so the map is encoded afresh then. May throw std::bad_alloc.
    std::shared_ptr<const std::vector<uint8_t>> currentFile();

    // --- opening and creating (editor/MapDocument.cpp) ---
    // The map file at `path`, or null. A failure that keeps the open map (any failure with
    // `keepOnAnyFailure`, else a file too large or memory running out) sets `openFailure`
    // and is logged.
    MapData* readMap(const char* path, bool keepOnAnyFailure);
    // Takes `opened` (read from the file `path`, or new when it is null) as the document's
    // map: its derived values, its content as the saved one, the file image, a new history
    // and the headquarters found on it. The old map goes.
    void adopt(MapData* opened, const char* path);
    // Opens the map file at `path`; false, with the map left as it was and `openFailure` and
    // the log saying why, when it cannot be read for any reason.
    bool openFile(const char* path);
    // A new map as world creation makes it; false, with the map left as it was, when it could
    // not be made.
    bool create(int width, int height, int type, int baseTexture, int borderWidth, int borderTexture);
    void close();  // no map, no file, no history
    // Writes the map durably as `path` through the map file writer, then does what `kind`
    // asks; false, with the failure logged and its reason in lastWriteError(), when the write
    // failed, which leaves a file already at `path` and the document as they were.
    bool save(const char* path, SaveKind kind);

    // --- derived values (editor/Resources.cpp) ---
    // The per-vertex values an opened map gets (vectors, then build, shading and resource of
    // every vertex).
    void computeDerivedValues();
    // The headquarters of every player number, and the header's records and player count.
    void scanHeadquarters();
    // The resource byte of (x, y) as the tool of `mode` with `content` leaves it.
    void classifyResource(int x, int y, int32_t mode, int32_t content);
    void recomputeAll();
    // Positions, vectors, build help, shading and resources after the bytes of these vertices
    // were written back; the whole map for a large share of it.
    void recomputeChanged(const std::vector<uint32_t>& vertices);

    // --- undo (editor/Undo.cpp) ---
    // A stroke is recorded from the first tool application after a press (or after an undo, a
    // redo or a whole-map action cut it short) until the left button's release. The dispatcher
    // calls recordApplication before each application of the tool at the cursor vertex
    // (cursorX, cursorY), with `movesHeadquarters` for the headquarters tools, and
    // noteApplication after it.
    void recordApplication(int32_t cursorX, int32_t cursorY, bool movesHeadquarters);
    void noteApplication(int32_t cursorX, int32_t cursorY);
    void endStroke();  // the left release
    bool strokeInProgress() const;  // between a stroke's first recorded application and its end
    void undo();
    void redo();
    // A mirror, the half turn or a landscape switch as an undo step (`type` for the switch).
    void wholeMapAction(UndoKind kind, int type = 0);
    // A change no step records: a new content name, and the file image encoded afresh later.
    void unrecordedChange();
    // An edit made at once, not by the held tool (a paste, a cut), as one step: these vertices
    // changed their bytes from `before` to `after` (every vertex, in map order, when the list is
    // empty); the headquarters stay as they were. Nothing is recorded without bytes.
    void recordEdit(std::vector<uint32_t>&& vertices, std::vector<VertexBytes>&& before,
                    std::vector<VertexBytes>&& after);
    void updateImage(const UndoStep& step);  // after the step was done, undone or redone
    void createHistory();
    void clearHistory();
    void freeAll();  // the history goes

    // --- whole-map steps (editor/MapTransforms.cpp) ---
    // The map's landscape type; the graphics are the hooks' to exchange.
    void switchLandscape(int type);
    void mirrorX();
    void mirrorY();
    bool rotateHalf();
    // `next` in place of the map as one undo step: its headquarters found, the file image
    // rebuilt, the hooks told how far the old vertices moved. False, with the map as it was,
    // without a usable map or `next`; the step alone is lost (and the history with it) when
    // memory runs out keeping it.
    bool replaceMap(std::unique_ptr<MapData> next, int shiftColumns, int shiftRows);
    // The map read from `file` (a replacement's undo or redo) with the derived values, the file
    // image and the hooks as replaceMap has them; false, with the map as it was, without memory.
    bool takeFile(const std::vector<uint8_t>& file, int shiftColumns, int shiftRows);
};
