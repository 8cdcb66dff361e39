// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/RandomWorld.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "data/Translation.h"
#include "editor/EditorHost.h"
#include "editor/MapDocument.h"
#include "editor/MapEditorView.h"
#include "editor/MapPreview.h"
#include "editor/Minimap.h"
#include "editor/WorldCreation.h"
#include "ui/ScreenKit.h"
#include "ui/UiButton.h"
#include "ui/UiDraw.h"
#include "ui/UiFont.h"
#include "ui/UiTextField.h"

// Generates a world from a set of parameters, checks it, paints it, and runs the window in which
// those parameters are set. Button codes and the per-frame tick enter through randomWorld, which
// first drops pointers to a window that is gone, then opens, closes, creates or hands the code to
// change. That edits the shared params and redraws the settings and the preview, so the picture,
// the figures and the created world come from the same values. The widget pointers at file scope
// hold only as long as the window does and are cleared with it.
WorldPreview makeWorldPreview(const GeneratorParams& params) {
    WorldPreview preview;
    preview.params = params;
    preview.map = generateWorld(params);
    if (preview.map) {
        try {
            preview.report = checkMap(*preview.map);
        } catch (const std::bad_alloc&) {
            // Running out of memory in the check drops the map as well, so callers have one test
            // for failure, a null map, and never get a map without its report.
            preview.map.reset();
        }
    }
    return preview;
}

PreviewScale worldPreviewScale(int width, int height) {
    PreviewScale p;
    p.scale = previewScale(width, height, WORLD_PREVIEW_SIDE);
    // A map is enlarged only at scale 1, by the whole factor that still fits its longer side: 64 x
    // 48 gives 256 / 64 = 4 and a picture of 256 x 192, while 100 x 100 gives 2 and 200 x 200. The
    // 1 in the inner max keeps an empty size from dividing by zero.
    p.zoom = p.scale == 1 ? std::max(1, WORLD_PREVIEW_SIDE / std::max({width, height, 1})) : 1;
    p.width = width / p.scale * p.zoom;
    p.height = height / p.scale * p.zoom;
    return p;
}

void drawWorldPreview(SDL_Surface* surface, const WorldPreview& preview, int left, int top) {
    if (!surface || !preview.map || surface->format->BytesPerPixel != 4) return;
    const MapData& map = *preview.map;
    const PreviewScale p = worldPreviewScale(map.width, map.height);
    uint16_t hqX[PLAYER_NUMBERS], hqY[PLAYER_NUMBERS];
    findHeadquarters(map, hqX, hqY);
    // At zoom 1 a picture pixel is a minimap pixel, so the minimap's own drawing does the whole
    // job, flags included.
    if (p.zoom == 1) return drawMinimapPicture(surface, map, hqX, hqY, p.scale, left, top);

    // The minimap's picture at one pixel a vertex, each pixel then a square, the flags last.
    SDL_Surface* small = SDL_CreateRGBSurface(SDL_SWSURFACE, map.width, map.height, 32, surface->format->Rmask,
                                              surface->format->Gmask, surface->format->Bmask, surface->format->Amask);
    // Without the helper surface nothing is drawn at all, not even the flags.
    if (!small) return;
    uint16_t none[PLAYER_NUMBERS];
    // The small picture is drawn with no headquarters, since flags painted into it would be blown
    // up along with the vertices.
    std::fill(std::begin(none), std::end(none), NO_POSITION);
    drawMinimapPicture(small, map, none, none, 1, 0, 0);
    // Clips the copy at the right and bottom edges of the target. A negative left or top is not
    // clipped: the test below then skips the copy, and only the flags are drawn.
    const int columns = std::min(p.width, surface->w - left), rows = std::min(p.height, surface->h - top);
    if (columns > 0 && rows > 0 && left >= 0 && top >= 0 && (!SDL_MUSTLOCK(surface) || SDL_LockSurface(surface) == 0)) {
        for (int y = 0; y < rows; ++y) {
            const uint32_t* from =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(small->pixels) + (y / p.zoom) * small->pitch);
            // Rows are found by pitch in bytes, as a surface's rows may be padded; left is added
            // after the cast and so counts pixels. The pixels can be copied as they are because
            // the small surface was made with the target's masks.
            uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + (top + y) * surface->pitch) + left;
            for (int x = 0; x < columns; ++x) to[x] = from[x / p.zoom];
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(small);
    // Moves a headquarters to the middle of its enlarged square: at zoom 4, vertex 10 covers
    // pixels 40 to 43 and its flag goes to 42. Unused players are skipped, as multiplying
    // NO_POSITION would turn it into an ordinary position.
    for (int k = 0; k < PLAYER_NUMBERS; ++k)
        if (hqX[k] != NO_POSITION) {
            hqX[k] = uint16_t(hqX[k] * p.zoom + p.zoom / 2);
            hqY[k] = uint16_t(hqY[k] * p.zoom + p.zoom / 2);
        }
    // The positions are already in picture pixels, hence scale 1.
    drawMinimapFlags(surface, hqX, hqY, 1, left, top);
}

namespace {

// The numbers matter: change and build calculate with them. The four side steps must stay in
// SIDE_STEPS order, and the Down/Up pairs from 10 to 17 must follow the rows players, water,
// mountains, forest. None may equal Open, Tick or Close, which arrive in the same switch.
enum RandomWorldId : int32_t {
    NewSeed = 0,
    WidthMinus128 = 1,  // 1..4 the width, 5..8 the height, by SIDE_STEPS
    HeightMinus128 = 5,
    NextLandscape = 9,
    PlayersDown = 10,
    PlayersUp = 11,
    WaterDown = 12,
    WaterUp = 13,
    MountainsDown = 14,
    MountainsUp = 15,
    ForestDown = 16,
    ForestUp = 17,
    NextDeposits = 18,
    ToggleAnimals = 19,
    NextSymmetry = 20,
    CreateWorld = 21,
    CloseWindow = 22,
};

// Indexed by (code - WidthMinus128) % 4 for both sides: code 7 is not below HeightMinus128, so it
// means the height, and (7 - 1) % 4 = 2 picks +12.
constexpr int SIDE_STEPS[4] = {-128, -12, 12, 128};
constexpr int SHARE_STEP = 5;
constexpr int WINDOW_WIDTH = 590, WINDOW_HEIGHT = 440;
constexpr int PREVIEW_LEFT = 290, PREVIEW_TOP = 8;
constexpr int FIGURES_TOP = PREVIEW_TOP + WORLD_PREVIEW_SIDE + 8;
constexpr int LINE = 14;
constexpr int CONTROL_LEFT = 95;
constexpr int32_t SCHEME = colourScheme(0);
constexpr int32_t LABEL_FONT = 9;
constexpr int32_t NUMBER_FONT = 14;
constexpr int32_t TEXT_COLOUR = 5;

// N_ only marks the strings for translation; _() looks them up when they are shown. The order must
// match the values of DepositRichness, which index this table.
const char* const DEPOSITS[3] = {N_("wenig"), N_("normal"), N_("reich")};
const char* const SYMMETRIES[3] = {N_("keine"), N_("gespiegelt"), N_("gedreht")};

// A text of the window that changes: the window keeps our string, so each has its own buffer.
struct Shown {
    UiFont* text = nullptr;
    char buffer[96] = {};
};

// The settings start afresh with every opening, with a fresh seed.
GeneratorParams defaults() {
    GeneratorParams p;
    p.seed = freshSeed();
    return p;
}

GeneratorParams params;
UiWindow* window = nullptr;
UiTextField* seedField = nullptr;
UiButton* choiceButtons[4] = {};  // landscape, deposits, animals, symmetry
Shown width, height, players, water, mountains, forest, revision, note;
// The figures as a table: a heading, a row per player, the verdict in the last row's first cell.
constexpr int FIGURE_ROWS = 2 + GENERATOR_MAX_PLAYERS, FIGURE_COLUMNS = 6;
constexpr int16_t COLUMN_X[FIGURE_COLUMNS] = {0, 45, 85, 122, 162, 205};
Shown figures[FIGURE_ROWS][FIGURE_COLUMNS];
// The seed text last written to the field or accepted from it. Comparing against it is how
// readSeedField notices typing without making a new preview every frame.
char seedShown[16] = {};

// Clears the pointers without removing anything from the window, for use when the window is gone
// or going. A pointer left over would make show or showChoice remove a dead widget from the next
// window.
void forgetWidgets() {
    seedField = nullptr;
    std::fill(std::begin(choiceButtons), std::end(choiceButtons), nullptr);
    for (Shown* s : {&width, &height, &players, &water, &mountains, &forest, &revision, &note}) s->text = nullptr;
    for (auto& row : figures)
        for (Shown& s : row) s.text = nullptr;
}

void show(Shown& s, int16_t x, int16_t y, int32_t font, const char* format, ...) __attribute__((format(printf, 5, 6)));
// Replaces one changing text; the window must be open. Text longer than the buffer is cut off, and
// an empty result leaves no text in the window, which is how notes and cells are blanked.
void show(Shown& s, int16_t x, int16_t y, int32_t font, const char* format, ...) {
    // The old text goes first because it still points into the buffer that is about to be
    // overwritten.
    if (s.text) window->removeText(s.text);
    s.text = nullptr;
    va_list args;
    va_start(args, format);
    std::vsnprintf(s.buffer, sizeof s.buffer, format, args);
    va_end(args);
    if (s.buffer[0]) s.text = window->addText(s.buffer, x, y, font, TEXT_COLOUR);
}

// Row k of the settings, in client coordinates.
int16_t rowY(int k) { return int16_t(6 + 26 * k); }

// A new caption means a new button, so the old one is removed and its successor stored in the same
// slot k for the next change.
void showChoice(int k, int row, int32_t id, const char* caption) {
    if (choiceButtons[k]) window->removeButton(choiceButtons[k]);
    choiceButtons[k] = window->addButton(randomWorld, id, CONTROL_LEFT, uint16_t(rowY(row) - 2), 140, 20, SCHEME, caption, -1);
}

void showSettings() {
    show(width, CONTROL_LEFT + 76, rowY(2), NUMBER_FONT, "%d", params.width);
    show(height, CONTROL_LEFT + 76, rowY(3), NUMBER_FONT, "%d", params.height);
    show(players, CONTROL_LEFT + 58, rowY(5), NUMBER_FONT, "%d", params.players);
    show(water, CONTROL_LEFT + 48, rowY(6), NUMBER_FONT, "%d %%", params.water);
    show(mountains, CONTROL_LEFT + 48, rowY(7), NUMBER_FONT, "%d %%", params.mountains);
    show(forest, CONTROL_LEFT + 48, rowY(8), NUMBER_FONT, "%d %%", params.forest);
    showChoice(0, 4, NextLandscape, landscapeName(params.type));
    showChoice(1, 9, NextDeposits, _(DEPOSITS[int(params.deposits)]));
    showChoice(2, 10, ToggleAnimals, params.animals ? _("ja") : _("nein"));
    showChoice(3, 11, NextSymmetry, _(SYMMETRIES[int(params.symmetry)]));
}

void showSeed() {
    // seedShown is filled before the field is, so the next tick finds both equal and does not take
    // the program's own text for typing.
    std::snprintf(seedShown, sizeof seedShown, "%u", unsigned(params.seed));
    if (seedField) seedField->setText(seedShown);
}

// The preview of the settings, its picture and its figures.
void showPreview() {
    const WorldPreview preview = makeWorldPreview(params);
    // Stays null when there is no map, so the window is then given no picture.
    SDL_Surface* picture = nullptr;
    if (preview.map) {
        const PreviewScale p = worldPreviewScale(preview.map->width, preview.map->height);
        picture = createUiSurface(p.width, p.height);
        drawWorldPreview(picture, preview, 0, 0);
    }
    window->setOwnPicture(PREVIEW_LEFT, PREVIEW_TOP, picture);

    // Blanks the whole table first, since a world with fewer players fills fewer rows and would
    // leave old figures below them.
    for (auto& row : figures)
        for (Shown& s : row) show(s, PREVIEW_LEFT, 0, LABEL_FONT, "%s", "");
    int line = 0;
    auto cell = [&line](int column, const char* text) {
        show(figures[line][column], int16_t(PREVIEW_LEFT + COLUMN_X[column]), int16_t(FIGURES_TOP + LINE * line),
             LABEL_FONT, "%s", text);
    };
    if (!preview.map) {
        cell(0, _("Zu wenig Speicher f\xfcr diese Welt"));
        return;
    }
    if (!preview.report.players.empty()) {
        const char* const HEADING[FIGURE_COLUMNS] = {N_("Spieler"), N_("Pl\xe4tze"), N_("B\xe4ume"),
                                                     N_("Steine"),  N_("Wasser"),     N_("Erz")};
        for (int c = 0; c < FIGURE_COLUMNS; ++c) cell(c, _(HEADING[c]));
        ++line;
    }
    for (const PlayerReport& r : preview.report.players) {
        const int* f = r.figures;
        // Local buffers are enough here, as show copies the text into the cell's own one.
        char text[32];
        // Players are numbered from 0 in the report and from 1 on screen. These five values fill
        // the first columns; the last one joins the four deposit figures, as in 3/0/12/5.
        const int values[FIGURE_COLUMNS - 1] = {r.player + 1, f[FigureLargeSites], f[FigureTrees], f[FigureStonePiles],
                                                f[FigureWater]};
        for (int c = 0; c + 1 < FIGURE_COLUMNS; ++c) {
            std::snprintf(text, sizeof text, "%d", values[c]);
            cell(c, text);
        }
        std::snprintf(text, sizeof text, "%d/%d/%d/%d", f[FigureDeposit0], f[FigureDeposit1], f[FigureDeposit2],
                      f[FigureDeposit3]);
        cell(FIGURE_COLUMNS - 1, text);
        ++line;
    }
    char verdict[32];
    if (preview.report.ok())
        std::snprintf(verdict, sizeof verdict, "%s", _("Keine Probleme"));
    else
        std::snprintf(verdict, sizeof verdict, _("%zu Probleme"), preview.report.problems.size());
    // line now stands just past the last player: with two players the heading is row 0, the
    // players rows 1 and 2, the verdict row 3. Without players it is row 0, as the heading is left
    // out too.
    cell(0, verdict);
}

void build() {
    const int w = displayWidth(), h = displayHeight();
    window = registerOrDestroy(new UiWindow(randomWorld, CloseWindow, int16_t(w / 2 - WINDOW_WIDTH / 2),
                                            int16_t(h / 2 - WINDOW_HEIGHT / 2), WINDOW_WIDTH, WINDOW_HEIGHT,
                                            _("Zufallswelt"), PIC_WINDOW_BACKGROUND,
                                            WINDOW_MOVABLE | WINDOW_CLOSABLE | WINDOW_MINIMIZABLE));
    if (!window) return;
    // Without the callback typed seeds would go unnoticed, so a failed registration takes the
    // window back and leaves the state as if it had never opened.
    if (!editorHost->registerCallback(randomWorld)) {  // the seed field is read every frame
        editorHost->unregisterWindow(window);
        window = nullptr;
        return;
    }
    params = defaults();
    // The index is the row for rowY, so the order must match the rows used for the controls. Row 1
    // is null because its text carries a number and is made by show.
    const char* const labels[] = {N_("Zufallszahl"), nullptr,       N_("Breite"), N_("H\xf6he"),
                                  N_("Landschaft"),  N_("Spieler"), N_("Wasser"), N_("Berge"),
                                  N_("Wald"),        N_("Bodensch\xe4tze"), N_("Tiere"), N_("Symmetrie")};
    for (int k = 0; k < int(sizeof labels / sizeof labels[0]); ++k)
        if (labels[k]) window->addText(_(labels[k]), 10, rowY(k), LABEL_FONT, TEXT_COLOUR);
    seedField = window->addTextField(CONTROL_LEFT, int16_t(rowY(0) - 4), 11, 1, TEXT_COLOUR, -1, false);
    show(revision, 10, rowY(1), LABEL_FONT, _("Stand %d"), GENERATOR_REVISION);
    window->addButton(randomWorld, NewSeed, CONTROL_LEFT, uint16_t(rowY(1) - 2), 140, 20, SCHEME, _("Neuer Zufall"), -1);
    static const char* const STEPS[4] = {"128<-", "12<-", "->12", "->128"};
    for (int k = 0; k < 4; ++k) {
        // Two buttons left and two right of the number: x is 90, 125, 210 and 245, which leaves
        // the gap from 160 to 210 for the value at 171.
        const uint16_t x = uint16_t(CONTROL_LEFT - 5 + (k < 2 ? 35 * k : 35 * k + 50));
        window->addButton(randomWorld, WidthMinus128 + k, x, uint16_t(rowY(2) - 2), 35, 20, SCHEME, STEPS[k], -1);
        window->addButton(randomWorld, HeightMinus128 + k, x, uint16_t(rowY(3) - 2), 35, 20, SCHEME, STEPS[k], -1);
    }
    for (int k = 0; k < 4; ++k) {
        // Relies on the pairs in RandomWorldId: k = 2 gives codes 14 and 15, the mountains, on row
        // 7.
        window->addButton(randomWorld, PlayersDown + 2 * k, CONTROL_LEFT, uint16_t(rowY(5 + k) - 2), 35, 20, SCHEME, "-", -1);
        window->addButton(randomWorld, PlayersUp + 2 * k, CONTROL_LEFT + 105, uint16_t(rowY(5 + k) - 2), 35, 20, SCHEME,
                          "+", -1);
    }
    window->addButton(randomWorld, CreateWorld, 60, uint16_t(rowY(13) + 4), 150, 40, SCHEME, _("Erschaffen"), -1);
    showSeed();
    showSettings();
    showPreview();
}

// Also runs when the window has vanished by itself, to take off the callback that build
// registered.
void close() {
    if (editorHost) editorHost->unregisterCallback(randomWorld);
    requestClose(window);
    forgetWidgets();
}

// The largest player count the size holds, no more than `wanted`.
int playersFitting(int wanted) {
    while (wanted > 0 && std::min(params.width, params.height) < smallestSizeFor(wanted)) --wanted;
    // May be 0, when the size is too small even for one player.
    return wanted;
}

// Keeps the player count and the symmetry to what the size and the count offer; the note says
// what was not offered.
void offerOnly(int wantedPlayers) {
    // An earlier note is cleared first, so it lasts until the next change of size or player count.
    show(note, 10, rowY(12), LABEL_FONT, "%s", "");
    const int fitting = playersFitting(wantedPlayers);
    if (fitting < wantedPlayers)
        show(note, 10, rowY(12), LABEL_FONT, _("%d Spieler erst ab %d x %d"), wantedPlayers, smallestSizeFor(wantedPlayers),
             smallestSizeFor(wantedPlayers));
    params.players = fitting;
    // Tested after the new count is stored, because whether a symmetry is offered depends on it.
    if (!symmetryOffered(params.players)) params.symmetry = WorldSymmetry::None;
}

void changeShare(int& share, int delta) { share = std::clamp(share + delta, 0, GENERATOR_MAX_SHARE); }

void change(int32_t code) {
    if (code >= WidthMinus128 && code < HeightMinus128 + 4) {
        int& side = code < HeightMinus128 ? params.width : params.height;
        side = std::clamp(side + SIDE_STEPS[(code - WidthMinus128) % 4], GENERATOR_MIN_SIDE, GENERATOR_MAX_SIDE);
        // A smaller map can lower the player count; enlarging it again does not bring the players
        // back, as the wanted count is the current one.
        offerOnly(params.players);
    } else {
        switch (code) {
        case NewSeed:
            params.seed = freshSeed();
            showSeed();
            break;
        case NextLandscape: params.type = (params.type + 1) % 3; break;
        case PlayersDown: offerOnly(std::max(0, params.players - 1)); break;
        // If one more player does not fit, offerOnly falls back to the present count and the note
        // names the size needed.
        case PlayersUp: offerOnly(std::min(GENERATOR_MAX_PLAYERS, params.players + 1)); break;
        case WaterDown: changeShare(params.water, -SHARE_STEP); break;
        case WaterUp: changeShare(params.water, SHARE_STEP); break;
        case MountainsDown: changeShare(params.mountains, -SHARE_STEP); break;
        case MountainsUp: changeShare(params.mountains, SHARE_STEP); break;
        case ForestDown: changeShare(params.forest, -SHARE_STEP); break;
        case ForestUp: changeShare(params.forest, SHARE_STEP); break;
        case NextDeposits: params.deposits = DepositRichness((int(params.deposits) + 1) % 3); break;
        case ToggleAnimals: params.animals = !params.animals; break;
        case NextSymmetry:
            if (!symmetryOffered(params.players)) {
                show(note, 10, rowY(12), LABEL_FONT, "%s", _("Symmetrie nur bei gerader Spielerzahl"));
                // Nothing has changed, so the costly new preview is skipped.
                return;
            }
            params.symmetry = WorldSymmetry((int(params.symmetry) + 1) % 3);
            break;
        default: return;
        }
    }
    showSettings();
    showPreview();
}

// A seed typed into the field: taken once it is a number the generator takes.
void readSeedField() {
    if (!seedField || std::strcmp(seedField->text(), seedShown) == 0) return;
    const char* text = seedField->text();
    char* end = nullptr;
    // strtoull sets errno on overflow but does not reset it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const unsigned long long typed = std::strtoull(text, &end, 10);
    // Refuses empty text, trailing characters and anything above 4294967295. The first character
    // must be a digit because strtoull itself would accept leading blanks and a sign. Refused text
    // stays in the field while the last accepted seed remains in force.
    if (!*text || *end || errno == ERANGE || typed > 0xFFFFFFFFull || !(*text >= '0' && *text <= '9')) return;
    params.seed = uint32_t(typed);
    // Keeps the text as typed, not the number: 007 is seed 7, and storing "7" would make the field
    // look changed at every tick.
    std::snprintf(seedShown, sizeof seedShown, "%s", text);
    showPreview();
}

void createWorld() {
    // The world is generated again from params, since showPreview keeps no map. params is read
    // when the callback runs, not when the button is pressed.
    replaceWorld([](MapEditorView& view) {
        // The map is made before the old one goes, so a world too large for the memory leaves
        // the old map in place.
        if (std::unique_ptr<MapData> made = generateWorld(params)) view.showMap(made.release(), nullptr);
    });
}

}  // namespace

int32_t randomWorld(int32_t code) {
    if (!editorHost) return 0;
    // Must be noted before the next call, which can clear window; the two together tell a window
    // that has just vanished from one that was not open.
    const bool wasOpen = window != nullptr;
    forgetUnlessRegistered(window);
    if (!window) forgetWidgets();
    if (wasOpen && !window) close();  // closed without our knowing
    switch (code) {
    case Open:
        // Opening an open window does nothing, so its settings are kept.
        if (!window) build();
        break;
    case Tick:
        if (window) readSeedField();
        break;
    case CloseWindow:
    case Close: close(); break;
    case CreateWorld:
        if (window) createWorld();
        break;
    default:
        // Unknown codes end in change's default branch, which returns without redrawing.
        if (window) change(code);
        break;
    }
    return 0;
}
