#pragma once
// The view of the open map. One class whose operations live where their subsystem is:
// construction and landscape graphics in map/, drawing in render/, input, tools, undo and
// whole-map operations in editor/.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/PictureStore.h"
#include "data/RunLengthCache.h"
#include "map/MapData.h"
#include "map/MapFileImage.h"

enum EditorMode : int32_t {
    ModeCut = 0,
    ModeTrees = 1,
    ModeRaise = 2,
    ModeLower = 3,
    ModePlane = 4,
    ModeCastle = 5,
    ModeTexture = 6,
    ModeHarbour = 7,
    ModeLandscape = 8,
    ModeSetPlayer = 9,
    ModeRemovePlayer = 10,
    ModeRaiseResource = 11,
    ModeLowerResource = 12,
    ModeAnimals = 13,
};

struct CursorEntry {
    int32_t x = 0, y = 0;              // map vertex, wrapped into the map
    int32_t screenX = 0, screenY = 0;  // its position relative to the view
    bool vertexActive = false;
    bool rsuActive = false;
    bool usdActive = false;
};

// 21 cursor rows (dy -10..10); even rows 21 cells (j -10..10), odd rows 20 (j -10..9).
constexpr int CURSOR_CELLS = 431;
constexpr int CURSOR_ROWS = 21;
constexpr int PLAYER_NUMBERS = 16;
constexpr uint32_t NOTICE_MS = 4000;

// Where each player's headquarters stands (the last found in row order), NO_POSITION where a
// player has none; the result is how many headquarters the map holds, whoever they belong to.
int findHeadquarters(const MapData& map, uint16_t (&hqX)[PLAYER_NUMBERS], uint16_t (&hqY)[PLAYER_NUMBERS]);

struct NeighbourEntry {
    int32_t x = 0, y = 0;
    int32_t screenX = 0, screenY = 0;
};

class UndoHistory;
struct UndoStep;
struct VertexBytes;
enum class UndoKind : uint8_t;
// The history lives in editor/; its deleter keeps this header free of its definition.
struct UndoHistoryDeleter {
    void operator()(UndoHistory* history) const;
};

// How far the pictures drawn over a vertex reach from its position, in pixels.
struct OverlayReach {
    int left = 0, right = 0, up = 0, down = 0;
};

class MapEditorView {
public:
    // Drawing surfaces.
    SDL_Surface* viewSurface = nullptr;
    SDL_Surface* sideBarSurface = nullptr;
    RunLengthCache frameCache;  // the frame pictures, drawn over the whole view every frame
    bool surfaceStale = true;

    std::unique_ptr<MapData> map;

    // Editing state.
    int32_t scrollX = 0, scrollY = 0;
    int32_t viewWidth = 0, viewHeight = 0;
    int32_t cursorVertexX = 10, cursorVertexY = 10;
    int32_t cursorScreenX = 0, cursorScreenY = 0;
    bool buildHelpVisible = false;
    bool bordersVisible = true;
    int32_t colourDepth = 32;
    int32_t mode = ModeRaise;
    int32_t savedMode = ModeRaise;
    int32_t content = 0;
    int32_t content2 = 0;
    bool toolHeld = false;
    bool undoSnapshotPending = false;
    int32_t cursorSize = 1;
    int32_t savedCursorSize = 1;
    bool hexagonCursor = true;
    bool paintRsu = true, paintUsd = true;
    bool randomTriangles = false;
    bool randomVertices = false;
    std::unique_ptr<CursorEntry[]> cursor;  // CURSOR_CELLS, allocated when the view is built
    uint16_t hqX[PLAYER_NUMBERS] = {};
    uint16_t hqY[PLAYER_NUMBERS] = {};
    uint8_t maxHeight = 60;
    uint8_t minHeight = 0;
    bool lockHorizontal = false, lockVertical = false;
    std::unique_ptr<UndoHistory, UndoHistoryDeleter> history;  // none when it could not be made
    bool viewOpen = false;            // openView succeeded and closeView has not run since
    std::string openFailure;          // why the last openView kept the map it had; else empty
    const char* openFailureShown = nullptr;  // the same for the user, in a few German words
    // A line shown over the map until the seam's clock passes `noticeUntil`.
    const char* notice = nullptr;
    uint32_t noticeUntil = 0;

    // Unsaved changes. `mapState` names the map's content: every change gives it a new name,
    // undo and redo give back the names it had; `savedState` is the content last opened,
    // created or saved.
    uint64_t mapState = 0, savedState = 0;
    std::string filePath;    // the file the map was read from or last saved as; empty for a new map
    MapFileImage fileImage;  // the file's bytes in step with the map

    MapEditorView() = default;
    ~MapEditorView();
    MapEditorView(const MapEditorView&) = delete;
    MapEditorView& operator=(const MapEditorView&) = delete;

    // --- lifecycle (map/MapEditorView.cpp) ---
    // Opens `path` or, when it is null or unreadable, a new map from the other arguments.
    // False, with the view and its map left as they were, when the file was too large for a
    // load or memory ran out reading it (`openFailure` and the log say why), or when not even
    // the new map could be made.
    bool openView(const char* path, int width, int height, int type, int baseTexture, int borderWidth,
                  int borderTexture);
    // openView falling back on the map the editor starts with: 32 x 32 greenland vertices of
    // texture 8 inside a border 4 vertices wide of texture 5.
    bool openViewOrDefault(const char* path);
    // Opens the map file at `path`; false, with the view and its map left as they were and
    // `openFailure` and the log saying why, when it cannot be read for any reason (missing,
    // unreadable, damaged, too large).
    bool openMapFile(const char* path);
    // The map file at `path`, or null. A failure that keeps the open map (any failure with
    // `keepOnAnyFailure`, else a file too large or memory running out) sets `openFailure`
    // and is logged.
    MapData* readMapForView(const char* path, bool keepOnAnyFailure);
    // The view made afresh around `opened`, read from the file `path` or new (null); the old
    // map is closed first.
    void showMap(MapData* opened, const char* path);
    void closeView();
    void freeSurfaces();  // view, side bar and frame copies; made again when next drawn
    void loadLandscapeGraphics();
    void unloadLandscapeGraphics();
    // The per-vertex values an opened map gets (vectors, then build, shading and resource of
    // every vertex); needs no graphics, so batch tools use it with scanHeadquarters().
    void computeDerivedValues();

    // --- drawing (render/MapViewRender.cpp) ---
    void render();
    // The vertex's object, resource markers, animal and build-help symbol at (x, y), each the
    // picture of that index in `pictures` (the store, or copies indexed as it is).
    void drawVertexOverlays(SDL_Surface* surface, const MapVertex& vertex, int x, int y,
                            const PictureEntry* pictures = PictureStore) const;
    // The furthest any picture drawVertexOverlays may draw lies from the vertex.
    OverlayReach overlayReach() const;
    // The store indices drawVertexOverlays may draw, as ranges first..last.
    struct PictureRange {
        int first, last;
    };
    static std::vector<PictureRange> overlayPictures();

    // --- input (editor/MapInput.cpp) ---
    void handleKey(const SDL_Event& event);          // key press and release
    void handleMouseMotion(const SDL_Event& event);
    void handleMouseButton(const SDL_Event& event);  // press and release
    void onMouseMotion(int x, int y, int xrel, int yrel);
    void onMouseButton(int button, bool pressed, int x, int y);
    void onKey(SDLKey symbol, bool pressed);
    void pickVertex(int x, int y);
    void placeCursor();
    void shapeCursor();
    void resetEditingState();  // the defaults of a freshly opened map
    // Screen position of a vertex relative to the view, wrapped as the cursor cells are.
    void vertexScreenPosition(int column, int row, int32_t& sx, int32_t& sy) const;
    // Zooms with `zoom` (zoomIn, zoomOut) and scrolls so the vertex under (x, y) stays under
    // the pointer, its distance from the pointer scaled as the triangles are.
    void zoomAround(void (*zoom)(MapData*), int x, int y);
    void quickLoad();
    // A snapshot in the quick-save file, which the game reads: the map's own file, its unsaved
    // changes and their recovery copies stay as they were. A failure is logged and shown as a
    // notice.
    void quickSave();
    void showNotice(const char* text);  // for NOTICE_MS; `text` must outlive it

    // --- tools (editor/) ---
    void applyTool();
    int neighbourhood(int x, int y, int radius, NeighbourEntry out[19]) const;  // returns 7 or 19
    void raiseVertex(int x, int y);
    void lowerVertex(int x, int y);
    void plane();
    void flattenForCastle(int x, int y);
    void flattenForHarbour(int x, int y);
    void paintTexture(int x, int y, bool rsu, bool usd);
    void placeObject(int x, int y);
    void placeAnimal(int x, int y);
    void classifyResource(int x, int y);
    void setPlayer(int x, int y);
    void scanHeadquarters();

    bool modified() const { return mapState != savedState; }
    // How the questions and the window title name the map: its file's name, or "Neue Karte".
    std::string displayName() const;
    void markSaved() { savedState = mapState; }
    static uint64_t newState();  // a name no content had before

    // --- undo (editor/Undo.cpp) ---
    // A stroke is recorded from the first tool application after a press (or after an undo, a
    // redo or a whole-map action cut it short) until the left button's release.
    void recordApplication();  // the dispatcher, before each application
    void noteApplication();    // the dispatcher, after each application
    void endStroke();          // the left release
    void undo();               // Q
    void redo();               // A
    // X, Y, R, G/O/W: the operation as an undo step (`type` for the landscape switch).
    void wholeMapAction(UndoKind kind, int type = 0);
    // Positions, vectors, build help, shading and resources after the bytes of these vertices
    // were written back; the whole map for a large share of it.
    void recomputeChanged(const std::vector<uint32_t>& vertices);
    // A change no step records: a new content name, and the file image encoded afresh later.
    void unrecordedChange();
    // An edit made at once, not by the held tool (a paste, a cut), as one step: these vertices
    // changed their bytes from `before` to `after` (every vertex, in map order, when the list is
    // empty); the headquarters stay as they were. Nothing is recorded without bytes.
    void recordEdit(std::vector<uint32_t>&& vertices, std::vector<VertexBytes>&& before,
                    std::vector<VertexBytes>&& after);
    void updateImage(const UndoStep& step);  // after the step was done, undone or redone
    void clearHistory();
    void freeAll();
    void createHistory();

    // --- whole-map operations (editor/MapTransforms.cpp) ---
    void switchLandscape(int type);
    void mirrorX();
    void mirrorY();
    bool rotateHalf();
    void recomputeAll();
};
