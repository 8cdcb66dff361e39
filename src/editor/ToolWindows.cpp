// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ToolWindows.h"

#include <cstddef>
#include <cstdio>

#include "editor/EditorHost.h"
#include "editor/MapEditorView.h"
#include "editor/RegionWindow.h"
#include "render/VertexGeometry.h"
#include "ui/ScreenKit.h"
#include "ui/UiButton.h"
#include "ui/UiFont.h"

// Runs the editor's tool windows and turns clicks in them into the map view's mode, content and
// cursor flags. Each window has a constant kind and a state that outlives it, with its pointer,
// its next position and its selection. Five windows share selectionWindow, which works from tables
// of buttons and selections; the player and cursor windows have callbacks of their own on the same
// helpers. The callbacks drop a pointer to an unregistered window before they act on a code, and
// they cope with a missing view.
const uint8_t TERRAIN_BUTTON_TEXTURES[TERRAIN_BUTTON_COUNT] = {
    0x02, 0x04, 0x03, 0x0F, 0x01, 0x0B, 0x0C, 0x0D, 0x00, 0x08, 0x09, 0x0A, 0x0E, 0x12, 0x05, 0x10, 0xBF,
};

int32_t terrainButtonPicture(int type, int k) {
    // Indexed by the drawn landscape. Each landscape's pictures must follow one another in the
    // order of TERRAIN_BUTTON_TEXTURES, since k is simply added.
    constexpr int32_t FIRST[] = {PIC_TERRAIN_BUTTONS_GREENLAND, PIC_TERRAIN_BUTTONS_WASTELAND,
                                 PIC_TERRAIN_BUTTONS_WINTER};
    return FIRST[drawnLandscape(type)] + k;
}

namespace {

constexpr int32_t WINDOW_FLAGS = WINDOW_MOVABLE | WINDOW_CLOSABLE | WINDOW_MINIMIZABLE;
constexpr int32_t TOOL_SCHEME = colourScheme(0);

// What a window keeps for the whole run.
struct ToolWindowState {
    // Null while the window is closed; createWindow refuses to open a second one while it is set.
    UiWindow* window;
    int16_t x, y;  // where it opens next
    // Kept here as well as in the view, because another tool window may overwrite the view's copy
    // in the meantime.
    int32_t content, content2;  // the selection WindowTouched re-applies
};

// What a window is: the table of the seven.
struct ToolWindowKind {
    UiCallback callback;
    const char* title;
    uint16_t width, height;
    // The code sent when the user closes the window. It must differ from the numbers of the
    // window's buttons, or one of them would close it.
    int32_t closeParam;
    int32_t mode;  // -1: the window chooses no tool
    int32_t content, content2;  // the selection every Open starts from
    // When false the view's content2 is left as it is, both on selecting and on closing.
    bool usesContent2;
};

// The number ties a button to the Selection with the same param; the position is inside the
// window.
struct ToolButton {
    int32_t param;
    uint16_t x, y;
    int32_t picture;
};

// Points to a table without owning it, so the table must last as long as the set is used.
struct ButtonSet {
    const ToolButton* buttons;
    size_t count;
};

// Takes the count from the array's type, so it follows when a table gains or loses a button.
template <size_t N>
constexpr ButtonSet buttonSet(const ToolButton (&buttons)[N]) {
    return {buttons, N};
}

struct Selection {
    int32_t param;
    int32_t content, content2;
};

MapEditorView* targetView() { return editorHost ? editorHost->mapView : nullptr; }

int mapType() {
    const MapEditorView* view = targetView();
    return view && view->map ? view->map->type : 0;
}

// The three sets must stand in the order greenland, wasteland, winter.
const ButtonSet& byType(const ButtonSet (&sets)[3]) { return sets[drawnLandscape(mapType())]; }

// Sets the mode along with the contents. This is what makes a touched window's tool current again
// after another window has taken over the view.
void applyTool(const ToolWindowKind& kind, const ToolWindowState& state) {
    MapEditorView* view = targetView();
    if (!view) return;
    if (kind.mode >= 0) view->mode = kind.mode;
    view->content = state.content;
    if (kind.usesContent2) view->content2 = state.content2;
}

// The state is updated even without a view, so that a later touch applies the choice. The mode is
// not set here; opening or touching the window does that.
void select(const ToolWindowKind& kind, ToolWindowState& state, int32_t content, int32_t content2) {
    state.content = content;
    state.content2 = content2;
    MapEditorView* view = targetView();
    if (!view) return;
    view->content = content;
    if (kind.usesContent2) view->content2 = content2;
}

// False when the window is already open or could not be registered.
bool createWindow(const ToolWindowKind& kind, ToolWindowState& state) {
    // Returning false here also keeps a repeated Open from resetting the selection of the open
    // window.
    if (state.window) return false;
    state.window = registerOrDestroy(new UiWindow(kind.callback, kind.closeParam, state.x, state.y, kind.width,
                                                  kind.height, kind.title, PIC_WINDOW_BACKGROUND, WINDOW_FLAGS));
    return state.window != nullptr;
}

void addButtons(UiWindow* window, UiCallback callback, const ButtonSet& set) {
    for (size_t k = 0; k < set.count; ++k) {
        const ToolButton& b = set.buttons[k];
        window->addPicture(callback, b.param, b.x, b.y, b.picture);
    }
}

// Another part of the program closes the window: the editor state stays as it is.
void closeWindow(ToolWindowState& state) {
    if (!state.window) return;
    // The position is read before the close request, after which the window may no longer exist.
    // The next Open uses it.
    state.x = state.window->x;
    state.y = state.window->y;
    requestClose(state.window);
}

// The user closes the window: the left button goes back to raising land.
void closeByUser(const ToolWindowKind& kind, ToolWindowState& state) {
    // Tested before closeWindow, so a late close code without a window does not change the current
    // tool.
    if (!state.window) return;
    closeWindow(state);
    MapEditorView* view = targetView();
    if (!view) return;
    view->mode = ModeRaise;
    view->content = 0;
    if (kind.usesContent2) view->content2 = 0;
}

// The five windows that only pick a content: Open, buttons from a table, touch, two closings.
int32_t selectionWindow(const ToolWindowKind& kind, ToolWindowState& state, int32_t code, const ButtonSet& buttons,
                        const Selection* selections, size_t selectionCount) {
    // Comes first, so that a window closed elsewhere can be opened again and no code reaches a
    // dead pointer.
    forgetUnlessRegistered(state.window);
    if (code == Open) {
        if (!createWindow(kind, state)) return 0;
        addButtons(state.window, kind.callback, buttons);
        state.content = kind.content;
        state.content2 = kind.content2;
        applyTool(kind, state);
        return 0;
    }
    if (code == Close) {
        closeWindow(state);
        return 0;
    }
    // Open and Close are handled above; a touch or button code without a window has nothing to act
    // on.
    if (!state.window) return 0;
    if (code == WindowTouched) {
        applyTool(kind, state);
    } else if (code == kind.closeParam) {
        closeByUser(kind, state);
    } else {
        // The numbers within a table are unique, so at most one entry matches, and a code that is
        // not in the table changes nothing.
        for (size_t k = 0; k < selectionCount; ++k) {
            if (selections[k].param == code) select(kind, state, selections[k].content, selections[k].content2);
        }
    }
    return 0;
}

// Lets the fixed tables pass their size by themselves; the terrain table has a varying count and
// calls the other form.
template <size_t N>
int32_t selectionWindow(const ToolWindowKind& kind, ToolWindowState& state, int32_t code, const ButtonSet& buttons,
                        const Selection (&selections)[N]) {
    return selectionWindow(kind, state, code, buttons, selections, N);
}

// --- Terrain ---

const ToolWindowKind TERRAIN{terrainWindow, "Terrain", 220, 133, 0, ModeTexture, 0x02, 0, false};
ToolWindowState terrain{nullptr, 0, 0, 0, 0};

// Parameter k + 2 is the button of TERRAIN_BUTTON_TEXTURES[k], six to a row.
constexpr int32_t FIRST_TERRAIN_PARAM = 2;
constexpr int TERRAIN_BUTTONS_PER_ROW = 6;
constexpr int TERRAIN_BUTTON_STEP = 34;
// The last entry of TERRAIN_BUTTON_TEXTURES. A texture added behind it would take over this index
// and with it the exception for wasteland.
constexpr int RANDOM_MEADOW_BUTTON = TERRAIN_BUTTON_COUNT - 1;

// The two arrays are filled side by side, and the first count entries of both are valid.
struct TerrainTable {
    ToolButton buttons[TERRAIN_BUTTON_COUNT];
    Selection selections[TERRAIN_BUTTON_COUNT];
    size_t count;
};

TerrainTable terrainTable(int type) {
    // The empty braces start count at 0, which the loop relies on.
    TerrainTable table{};
    for (int k = 0; k < TERRAIN_BUTTON_COUNT; ++k) {
        // k moves on while count does not, so the tables stay without gaps even when a button is
        // left out.
        if (k == RANDOM_MEADOW_BUTTON && type == 1) continue;  // wasteland has no meadow
        const int32_t param = FIRST_TERRAIN_PARAM + k;
        // k = 8 is column 2 of row 1, which gives x = 2 + 34 * 2 = 70 and y = 2 + 34 = 36.
        table.buttons[table.count] = {param, uint16_t(2 + TERRAIN_BUTTON_STEP * (k % TERRAIN_BUTTONS_PER_ROW)),
                                      uint16_t(2 + TERRAIN_BUTTON_STEP * (k / TERRAIN_BUTTONS_PER_ROW)),
                                      terrainButtonPicture(type, k)};
        table.selections[table.count] = {param, TERRAIN_BUTTON_TEXTURES[k], 0};
        ++table.count;
    }
    return table;
}

// --- Trees ---

const ToolWindowKind TREES{treesWindow, "B\xe4ume", 148, 140, 0, ModeTrees, 0x30, 0xC4, true};
// The starting positions differ from window to window; once a window has been closed through
// closeWindow, the place it was left at counts instead.
ToolWindowState trees{nullptr, 230, 0, 0, 0};

// 0xFF asks for a random tree of the group in content2.
const Selection TREE_SELECTIONS[] = {
    {1, 0x30, 0xC4}, {10, 0x30, 0xC4}, {2, 0x70, 0xC4}, {11, 0x70, 0xC4}, {3, 0xB0, 0xC4},
    {4, 0xF0, 0xC4}, {5, 0x30, 0xC5},  {6, 0x70, 0xC5}, {7, 0xB0, 0xC5},  {8, 0xF0, 0xC5},
    {9, 0x30, 0xC6}, {12, 0xFF, 0xC4}, {13, 0xFF, 0xC5},
};
const ToolButton TREES_GREENLAND[] = {
    {1, 2, 2, 2580},   {2, 36, 2, 2585},  {3, 70, 2, 2584},  {4, 104, 2, 2587}, {5, 2, 36, 2581},  {6, 36, 36, 2582},
    {7, 70, 36, 2579}, {8, 104, 36, 2586}, {9, 2, 72, 2583}, {12, 36, 70, 2590}, {13, 70, 70, 2591},
};
// Numbers 10 and 11 select the same contents as 1 and 2 but have pictures of their own.
const ToolButton TREES_WASTELAND[] = {{11, 2, 2, 2588}, {10, 36, 2, 2589}, {6, 70, 2, 2582}, {8, 104, 2, 2586}};
// Winter offers just one of the two random groups, number 12 with 0xC4.
const ToolButton TREES_WINTER[] = {{1, 2, 2, 2580}, {2, 36, 2, 2585}, {7, 70, 2, 2579}, {9, 104, 2, 2583},
                                   {12, 2, 36, 2590}};
const ButtonSet TREE_BUTTONS[3] = {buttonSet(TREES_GREENLAND), buttonSet(TREES_WASTELAND), buttonSet(TREES_WINTER)};

// --- Resources ---

const ToolWindowKind RESOURCES{resourcesWindow, "Rohstoffe", 148, 55, 0, ModeRaiseResource, 0x51, 0, false};
ToolWindowState resources{nullptr, 0, 140, 0, 0};

// The last value of each entry has no effect, as this window does not use content2.
const Selection RESOURCE_SELECTIONS[] = {{1, 0x51, 0}, {2, 0x49, 0}, {3, 0x41, 0}, {4, 0x59, 0}};
const ToolButton RESOURCE_PICTURES[] = {{1, 2, 2, PIC_RESOURCE_MARKER_FIRST},
                                        {2, 36, 2, PIC_RESOURCE_MARKER_FIRST + 1},
                                        {3, 70, 2, PIC_RESOURCE_MARKER_FIRST + 2},
                                        {4, 104, 2, PIC_RESOURCE_MARKER_FIRST + 3}};
const ButtonSet RESOURCE_BUTTONS = buttonSet(RESOURCE_PICTURES);

// --- Landscape ---

const ToolWindowKind LANDSCAPE{landscapeWindow, "Landschaft", 112, 174, 0, ModeLandscape, 0x01, 0xCC, true};
ToolWindowState landscape{nullptr, 390, 0, 0, 0};

// One table serves all three landscapes, so it lists every number that a button set below uses.
// Number 1 alone goes with 0xCC, and it is also the selection the window starts from.
const Selection LANDSCAPE_SELECTIONS[] = {
    {1, 0x01, 0xCC}, {2, 0x05, 0xC8}, {3, 0x02, 0xC8}, {4, 0x0C, 0xC8},  {5, 0x25, 0xC8},  {6, 0x10, 0xC8},
    {7, 0x0E, 0xC8}, {8, 0x07, 0xC8}, {9, 0x00, 0xC8}, {10, 0x18, 0xC8}, {11, 0x09, 0xC8},
};
const ToolButton LANDSCAPE_GREENLAND[] = {
    {1, 2, 2, 2621},   {2, 36, 2, 2622},  {3, 70, 2, 2623},  {4, 2, 36, 2624},  {5, 36, 36, 2625},
    {6, 70, 36, 2626}, {7, 2, 70, 2627},  {8, 36, 70, 2628}, {9, 70, 70, 2629}, {11, 5, 107, 2861},
};
// The wasteland's ruins take the place of greenland's button 4.
const ToolButton LANDSCAPE_WASTELAND[] = {
    {1, 2, 2, 2621},   {2, 36, 2, 2622},  {3, 70, 2, 2623},  {10, 2, 36, 2630}, {5, 36, 36, 2625},
    {6, 70, 36, 2626}, {7, 2, 70, 2627},  {8, 36, 70, 2628}, {9, 70, 70, 2629}, {11, 5, 107, 2861},
};
// Leaves out numbers 4, 6, 7 and 10, so the remaining buttons move up. The pictures differ from
// the other landscapes except for number 11.
const ToolButton LANDSCAPE_WINTER[] = {
    {1, 2, 2, 2631},   {2, 36, 2, 2632},  {3, 70, 2, 2633},
    {5, 2, 36, 2634},  {8, 36, 36, 2635}, {9, 70, 36, 2636}, {11, 73, 73, 2861},
};
const ButtonSet LANDSCAPE_BUTTONS[3] = {buttonSet(LANDSCAPE_GREENLAND), buttonSet(LANDSCAPE_WASTELAND),
                                        buttonSet(LANDSCAPE_WINTER)};

// --- Animals ---

const ToolWindowKind ANIMALS{animalsWindow, "Tiere", 116, 106, 0, ModeAnimals, 1, 0, false};
ToolWindowState animals{nullptr, 510, 0, 0, 0};

// The six pictures follow one another in the order of the buttons.
constexpr int32_t PIC_ANIMAL_BUTTON_FIRST = 2638;
const Selection ANIMAL_SELECTIONS[] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}, {5, 5, 0}, {6, 6, 0}};
const ToolButton ANIMAL_PICTURES[] = {
    {1, 2, 2, PIC_ANIMAL_BUTTON_FIRST},      {2, 36, 2, PIC_ANIMAL_BUTTON_FIRST + 1},
    {3, 70, 2, PIC_ANIMAL_BUTTON_FIRST + 2}, {4, 2, 36, PIC_ANIMAL_BUTTON_FIRST + 3},
    {5, 36, 36, PIC_ANIMAL_BUTTON_FIRST + 4}, {6, 70, 36, PIC_ANIMAL_BUTTON_FIRST + 5},
};
const ButtonSet ANIMAL_BUTTONS = buttonSet(ANIMAL_PICTURES);

// --- Players ---

enum PlayersId : int32_t {
    PreviousPlayer = 0,
    NextPlayer = 1,
    GoToHeadquarters = 2,
    PlayersClose = 3,
};

// The content 0 is not what the window starts with: on Open, choosePlayer puts the current player
// there.
const ToolWindowKind PLAYERS{playersWindow, "Spieler", 100, 80, PlayersClose, ModeSetPlayer, 0, 0, false};
ToolWindowState players{nullptr, 0, 200, 0, 0};

// The player the tool sets, 0..15; shown to the user as player + 1. Closing the window in any
// way makes it 1 again.
int32_t player = 0;
// Counted from 0, so a reopened window shows "2", while the first one of a run shows "1".
constexpr int32_t PLAYER_AFTER_CLOSE = 1;
UiFont* playerNumber = nullptr;
// Kept outside the function because the text in the window goes on using it. Twelve bytes hold any
// 32-bit number with its sign and the closing zero.
char playerNumberText[12];

void showPlayerNumber() {
    if (!players.window) return;
    // The old text goes before the buffer it uses is overwritten.
    if (playerNumber) players.window->removeText(playerNumber);
    std::snprintf(playerNumberText, sizeof playerNumberText, "%d", int(player + 1));
    playerNumber = players.window->addText(playerNumberText, 26, 4, 14, 2);
}

// Keeps the number, the window's stored content, the view and the shown text in step. It does not
// check the range; the callers stay within 0..PLAYER_NUMBERS - 1, as goToHeadquarters uses the
// number as an index.
void choosePlayer(int32_t chosen) {
    player = chosen;
    players.content = chosen;
    if (MapEditorView* view = targetView()) view->content = chosen;
    showPlayerNumber();
}

// Centres the view on the player's headquarters, if the map has one.
void goToHeadquarters() {
    MapEditorView* view = targetView();
    // Without a recorded position the view stays where it is.
    if (!view || view->hqX[player] == NO_POSITION || view->hqY[player] == NO_POSITION) return;
    centreViewOn(*view, view->hqX[player], view->hqY[player]);
}

// --- Cursor ---

enum CursorId : int32_t {
    CursorClose = 0,
    StepTriangles = 1,
    ToggleShape = 2,
    ToggleActivity = 3,
};

// With mode -1, and with applyTool not called for it, this window leaves the chosen tool in place
// and changes only how the cursor works.
const ToolWindowKind CURSOR{cursorWindow, "Cursor", 210, 130, CursorClose, -1, 0, 0, false};
ToolWindowState cursorState{nullptr, 0, 0, 0, 0};

constexpr int32_t PIC_MARK_RSU = 2647;
constexpr int32_t PIC_MARK_USD = 2648;
constexpr int32_t PIC_MARK_RANDOM = 1858;

// The values index TRIANGLE_STEPS, so both must keep the same order; the last one is the count.
enum TriangleSetting { BothTriangles, RandomTriangles, RsuOnly, UsdOnly, TRIANGLE_SETTINGS };

struct Mark {
    int32_t x, y, picture;
};

// Each setting in the order the button steps through them, with the indicator pictures that
// show it.
struct TriangleStep {
    bool paintRsu, paintUsd, randomTriangles;
    // Only the first markCount entries are shown; the rest stay empty.
    Mark marks[2];
    int markCount;
};
const TriangleStep TRIANGLE_STEPS[TRIANGLE_SETTINGS] = {
    {true, true, false, {{8, 74, PIC_MARK_RSU}, {17, 77, PIC_MARK_USD}}, 2},
    {false, false, true, {{14, 76, PIC_MARK_RANDOM}, {}}, 1},
    {true, false, false, {{8, 74, PIC_MARK_RSU}, {}}, 1},
    {false, true, false, {{17, 77, PIC_MARK_USD}, {}}, 1},
};

int triangleSetting = BothTriangles;
// Slots of the indicator pictures in the window, -1 where none is shown.
int markSlots[2] = {-1, -1};
UiButton* shapeButton = nullptr;
UiButton* activityButton = nullptr;

// For a window that is closing or gone: pointers and slots of the old window must not be used on
// the next one.
void forgetCursorWidgets() {
    markSlots[0] = markSlots[1] = -1;
    shapeButton = activityButton = nullptr;
}

void showTriangleSetting() {
    UiWindow* window = cursorState.window;
    // Both old marks go first, since the next setting may have fewer. The window must be open.
    for (int& slot : markSlots) {
        if (slot >= 0) window->removeStaticPicture(slot);
        slot = -1;
    }
    const TriangleStep& step = TRIANGLE_STEPS[triangleSetting];
    for (int k = 0; k < step.markCount; ++k)
        markSlots[k] = window->addStaticPicture(step.marks[k].x, step.marks[k].y, step.marks[k].picture);
}

const char* shapeCaption(bool hexagon) { return hexagon ? "Hexagon" : "Quadrat"; }
const char* activityCaption(bool random) {
    return random ? "Cursor-Aktivit\xe4t: zuf\xe4llig" : "Cursor-Aktivit\xe4t: statisch";
}

// A caption cannot change in place: the button is made again at the same place.
UiButton* replaceButton(UiButton* old, int32_t param, uint16_t x, uint16_t y, uint16_t width, const char* caption) {
    // The old button is gone after this, so the caller has to store the returned one in its place.
    UiWindow* window = cursorState.window;
    if (old) window->removeButton(old);
    return window->addButton(cursorWindow, param, x, y, width, 32, TOOL_SCHEME, caption, -1);
}

void openCursorWindow() {
    if (!createWindow(CURSOR, cursorState)) return;
    UiWindow* window = cursorState.window;
    window->addButton(cursorWindow, StepTriangles, 2, 66, 32, 32, TOOL_SCHEME, nullptr, -1);
    // The setting and the two captions below must match the flags given to the view at the end:
    // both triangles, hexagon, not random. A change to one needs the same change to the other.
    triangleSetting = BothTriangles;
    showTriangleSetting();
    shapeButton = replaceButton(nullptr, ToggleShape, 2, 2, 96, shapeCaption(true));
    activityButton = replaceButton(nullptr, ToggleActivity, 2, 34, 196, activityCaption(false));
    // The window is complete by now; without a view it simply has no flags to set.
    MapEditorView* view = targetView();
    if (!view) return;
    view->paintRsu = view->paintUsd = true;
    view->randomTriangles = false;
    view->hexagonCursor = true;
    view->randomVertices = false;
    view->shapeCursor();
}

void changeCursor(int32_t code) {
    MapEditorView* view = targetView();
    if (!view) return;
    switch (code) {
    case StepTriangles: {
        // Goes round: after UsdOnly (3) comes (3 + 1) % 4 = 0, both triangles again.
        triangleSetting = (triangleSetting + 1) % TRIANGLE_SETTINGS;
        const TriangleStep& step = TRIANGLE_STEPS[triangleSetting];
        view->paintRsu = step.paintRsu;
        view->paintUsd = step.paintUsd;
        view->randomTriangles = step.randomTriangles;
        showTriangleSetting();
        break;
    }
    case ToggleShape:
        view->hexagonCursor = !view->hexagonCursor;
        shapeButton = replaceButton(shapeButton, ToggleShape, 2, 2, 96, shapeCaption(view->hexagonCursor));
        break;
    case ToggleActivity:
        view->randomVertices = !view->randomVertices;
        activityButton =
            replaceButton(activityButton, ToggleActivity, 2, 34, 196, activityCaption(view->randomVertices));
        break;
    // Returns at once, so an unknown code does not shape the cursor again.
    default: return;
    }
    // Comes after the switch, so that the cursor is shaped from the new flags.
    view->shapeCursor();
}

}  // namespace

// No wrapping here: the drawing wraps any scroll offset.
void centreViewOn(MapEditorView& view, int column, int row) {
    // Column 0 in a view 800 wide gives -400, a negative offset that is left as it is.
    view.scrollX = int32_t(column) * triangleWidth - view.viewWidth / 2;
    view.scrollY = int32_t(row) * triangleHeight - view.viewHeight / 2;
}

int32_t terrainWindow(int32_t code) {
    // Built anew on every call so that it fits the current map type. It is local, which is enough
    // because selectionWindow uses the pointers only during the call.
    const TerrainTable table = terrainTable(mapType());
    return selectionWindow(TERRAIN, terrain, code, ButtonSet{table.buttons, table.count}, table.selections,
                           table.count);
}

int32_t treesWindow(int32_t code) {
    // The buttons depend on the landscape but the selections do not, as a number means the same
    // choice in all three sets.
    return selectionWindow(TREES, trees, code, byType(TREE_BUTTONS), TREE_SELECTIONS);
}

int32_t resourcesWindow(int32_t code) {
    return selectionWindow(RESOURCES, resources, code, RESOURCE_BUTTONS, RESOURCE_SELECTIONS);
}

int32_t landscapeWindow(int32_t code) {
    return selectionWindow(LANDSCAPE, landscape, code, byType(LANDSCAPE_BUTTONS), LANDSCAPE_SELECTIONS);
}

int32_t animalsWindow(int32_t code) {
    return selectionWindow(ANIMALS, animals, code, ANIMAL_BUTTONS, ANIMAL_SELECTIONS);
}

int32_t playersWindow(int32_t code) {
    forgetUnlessRegistered(players.window);
    // The text belonged to the window that is gone; kept, it would be removed from the next
    // window.
    if (!players.window) playerNumber = nullptr;
    if (code == Open) {
        if (!createWindow(PLAYERS, players)) return 0;
        UiWindow* window = players.window;
        window->addButton(playersWindow, PreviousPlayer, 0, 0, 20, 20, TOOL_SCHEME, "-", -1);
        window->addButton(playersWindow, NextPlayer, 40, 0, 20, 20, TOOL_SCHEME, "+", -1);
        window->addButton(playersWindow, GoToHeadquarters, 0, 20, 60, 20, TOOL_SCHEME, "Gehe zu", -1);
        // Must come before applyTool, which copies players.content into the view.
        choosePlayer(player);
        applyTool(PLAYERS, players);
        return 0;
    }
    // Handled before the test for an open window, so the player is reset even when there is none.
    if (code == Close) {
        closeWindow(players);
        playerNumber = nullptr;
        player = PLAYER_AFTER_CLOSE;
        return 0;
    }
    if (!players.window) return 0;
    switch (code) {
    case WindowTouched: applyTool(PLAYERS, players); break;
    case PreviousPlayer:
        // Stops at the first player, as NextPlayer stops at the last; there is no going round.
        if (player > 0) choosePlayer(player - 1);
        break;
    case NextPlayer:
        if (player < PLAYER_NUMBERS - 1) choosePlayer(player + 1);
        break;
    case GoToHeadquarters: goToHeadquarters(); break;
    case PlayersClose:
        closeByUser(PLAYERS, players);
        // Needed here because closeByUser leaves content2 alone for a window that does not use it.
        if (MapEditorView* view = targetView()) view->content2 = 0;
        playerNumber = nullptr;
        player = PLAYER_AFTER_CLOSE;
        break;
    default: break;
    }
    return 0;
}

int32_t cursorWindow(int32_t code) {
    forgetUnlessRegistered(cursorState.window);
    if (!cursorState.window) forgetCursorWidgets();
    if (code == Open) {
        openCursorWindow();
    } else if (code == Close || (code == CursorClose && cursorState.window)) {
        // The cursor flags keep their values.
        closeWindow(cursorState);
        // The pointers are dropped at once, so the next Open starts without widgets of this
        // window.
        forgetCursorWidgets();
    } else if (cursorState.window) {
        changeCursor(code);
    }
    return 0;
}

void closeToolWindows() {
    const UiCallback windows[] = {cursorWindow,    terrainWindow, treesWindow,   landscapeWindow,
                                  resourcesWindow, animalsWindow, playersWindow, regionWindow};
    // Close is sent whether or not a window is open; the callbacks in this code do nothing to a
    // window that is not there.
    for (UiCallback window : windows) window(Close);
}
