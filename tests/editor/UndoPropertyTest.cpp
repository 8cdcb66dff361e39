// SPDX-License-Identifier: GPL-3.0-or-later
// Random streams of editing through the main loop, checked against a model of the undo history
// after every step.
//
// The model is the list of map states seen after each action (the map file's bytes and the
// view's headquarters bookkeeping) with the index of the one the map is in. An action that
// changes the state drops the states that could have been redone and pushes the new one; one
// that changes nothing leaves no step. Q must then give back exactly the state before, A the
// one after, and after every step the derived values must be those a fresh opening of the
// map's bytes computes at the zoom in use.
//
// Strokes go through the dispatcher as a user's do: motion, press, frames with the pointer
// moving, release; a key may come between two applications (a frame too short for the tool).
//
// The suite runs a short stream per map. A longer one, or another stream:
//   TERVALA_UNDO_ACTIONS=5000 TERVALA_UNDO_SEED=7 build/tests/test_editor --gtest_filter='UndoProperty.*'
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "editor/ToolWindows.h"
#include "map/MapFile.h"
#include "map/TextureGroups.h"
#include "render/VertexGeometry.h"

namespace {

long settingFromEnvironment(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

long actionsPerRun(long fallback) { return settingFromEnvironment("TERVALA_UNDO_ACTIONS", fallback); }
uint32_t seedFor(uint32_t run) { return uint32_t(settingFromEnvironment("TERVALA_UNDO_SEED", 1)) * 7919u + run; }

constexpr int DISPLAY_WIDTH = 640, DISPLAY_HEIGHT = 480;
// Presses stay clear of the icon bar along the bottom and the icons down the right.
constexpr int ICON_MARGIN = 40;
constexpr uint32_t FRAME_MS = 20;
constexpr int ZOOM_MIN = 1, ZOOM_NORMAL = 5, ZOOM_MAX = 10;

// The selections the tool windows make.
struct Selection {
    int32_t content, content2;
};
const Selection TREE_SELECTIONS[] = {
    {0x30, 0xC4}, {0x70, 0xC4}, {0xB0, 0xC4}, {0xF0, 0xC4}, {0x30, 0xC5}, {0x70, 0xC5}, {0xB0, 0xC5},
    {0xF0, 0xC5}, {0x30, 0xC6}, {0xFF, 0xC4}, {0xFF, 0xC5},
};
const Selection LANDSCAPE_SELECTIONS[] = {
    {0x01, 0xCC}, {0x05, 0xC8}, {0x02, 0xC8}, {0x0C, 0xC8}, {0x25, 0xC8}, {0x10, 0xC8},
    {0x0E, 0xC8}, {0x07, 0xC8}, {0x00, 0xC8}, {0x18, 0xC8}, {0x09, 0xC8},
};
const int32_t RESOURCE_KINDS[] = {0x51, 0x49, 0x41, 0x59};
const int32_t MINING_TEXTURES[] = {0x01, 0x0B, 0x0C, 0x0D};  // also among the terrain buttons
constexpr int ANIMAL_KINDS = 6;

// What Q and A must bring back.
struct MapState {
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> headquarters;  // the view's hqX, then hqY
    bool operator==(const MapState& o) const { return bytes == o.bytes && headquarters == o.headquarters; }
    bool operator!=(const MapState& o) const { return !(*this == o); }
};

MapState stateOf(const MapEditorView& view) {
    MapState s;
    s.bytes = encodeMap(*view.map);
    s.headquarters.assign(view.hqX, view.hqX + PLAYER_NUMBERS);
    s.headquarters.insert(s.headquarters.end(), view.hqY, view.hqY + PLAYER_NUMBERS);
    return s;
}

// FNV-1a over the bytes and the bookkeeping: long runs compare edits without keeping them.
uint64_t fingerprint(const MapState& s) {
    uint64_t f = 0xCBF29CE484222325u;
    auto add = [&](uint8_t byte) { f = (f ^ byte) * 0x100000001B3u; };
    for (uint8_t b : s.bytes) add(b);
    for (uint16_t v : s.headquarters) {
        add(uint8_t(v));
        add(uint8_t(v >> 8));
    }
    return f;
}

// Where two states first differ, and how many file bytes do.
std::string difference(const MapState& expected, const MapState& got) {
    std::ostringstream out;
    if (expected.bytes.size() != got.bytes.size()) {
        out << "file of " << got.bytes.size() << " bytes, expected " << expected.bytes.size();
        return out.str();
    }
    size_t first = expected.bytes.size(), count = 0;
    for (size_t k = 0; k < expected.bytes.size(); ++k)
        if (expected.bytes[k] != got.bytes[k]) {
            first = std::min(first, k);
            ++count;
        }
    if (count > 0) {
        out << count << " file bytes differ, the first at " << first;
        const size_t vertices = (expected.bytes.size() - MAP_HEADER_SIZE - 1) / MAP_BLOCK_COUNT - MAP_BLOCK_HEADER_SIZE;
        const size_t blockSize = MAP_BLOCK_HEADER_SIZE + vertices;
        if (first < MAP_HEADER_SIZE)
            out << " (header)";
        else if ((first - MAP_HEADER_SIZE) % blockSize >= MAP_BLOCK_HEADER_SIZE)
            out << " (block " << (first - MAP_HEADER_SIZE) / blockSize << ", vertex "
                << (first - MAP_HEADER_SIZE) % blockSize - MAP_BLOCK_HEADER_SIZE << ")";
        out << ": expected " << int(expected.bytes[first]) << ", got " << int(got.bytes[first]) << "; ";
    }
    for (size_t k = 0; k < expected.headquarters.size(); ++k)
        if (expected.headquarters[k] != got.headquarters[k]) {
            out << (k < PLAYER_NUMBERS ? "hqX[" : "hqY[") << k % PLAYER_NUMBERS << "] expected "
                << expected.headquarters[k] << ", got " << got.headquarters[k];
            break;
        }
    return out.str();
}

// The history as the user should see it: states[index] is the map now, the ones before it can
// be undone to, the ones after it redone. memory[k] is what the step into states[k] took in the
// history, where the run knows it.
struct HistoryModel {
    std::vector<MapState> states;
    std::vector<size_t> memory;
    size_t index = 0;
    bool openedHeld = true;  // states[0] is still the map as opened, the saved content

    const MapState& current() const { return states[index]; }
    size_t redoable() const { return states.size() - 1 - index; }
    void start(MapState s) {
        states.assign(1, std::move(s));
        memory.assign(1, 0);
        index = 0;
        openedHeld = true;
    }
    // False when the action changed nothing and so leaves no step.
    bool act(MapState now) {
        if (now == current()) return false;
        states.resize(index + 1);
        memory.resize(index + 1);
        states.push_back(std::move(now));
        memory.push_back(0);
        ++index;
        return true;
    }
    void undo() {
        if (index > 0) --index;
    }
    void redo() {
        if (index + 1 < states.size()) ++index;
    }
    bool unsaved() const { return !(openedHeld && index == 0); }
    void dropOldest(size_t count) {
        if (count > 0) openedHeld = false;
        states.erase(states.begin(), states.begin() + long(count));
        memory.erase(memory.begin(), memory.begin() + long(count));
        index -= count;
    }
    void dropRedoable() {
        states.resize(index + 1);
        memory.resize(index + 1);
    }
};

// What the history may have let go of, compared with the model, after an action.
enum class Losses {
    None,
    Oldest,      // over its budget: the oldest steps, only as many as the new one needed room for
    AnyOnFault,  // an allocation failed: anything, as long as what is left is exact
};

enum class Action { Stroke, Click, Undo, Redo, MirrorX, MirrorY, HalfTurn, Landscape, Zoom };
struct Weighted {
    Action action;
    int weight;
};
const Weighted EVERY_ACTION[] = {
    {Action::Stroke, 40},  {Action::Click, 2},    {Action::Undo, 15},     {Action::Redo, 9}, {Action::MirrorX, 3},
    {Action::MirrorY, 3},  {Action::HalfTurn, 3}, {Action::Landscape, 4}, {Action::Zoom, 6},
};
// Few undos, so the history grows past its budget.
const Weighted GROWING[] = {
    {Action::Stroke, 40}, {Action::Undo, 4},     {Action::Redo, 2},      {Action::MirrorX, 3},
    {Action::MirrorY, 3}, {Action::HalfTurn, 2}, {Action::Landscape, 2},
};
// No undo between actions: the edits themselves can be compared with another run's.
const Weighted EDITS_ONLY[] = {
    {Action::Stroke, 40}, {Action::MirrorX, 4}, {Action::MirrorY, 4}, {Action::HalfTurn, 3},
    {Action::Landscape, 3}, {Action::Zoom, 3},
};

#define CHECK_STEP(expr)            \
    do {                            \
        auto result_ = (expr);      \
        if (!result_) return result_; \
    } while (0)

class UndoRun {
public:
    // Injected allocation failures: before frame `frame` of a stroke, or before a whole-map
    // action, the next `count` allocations of the history fail.
    struct Fault {
        int frame = -1;
        int count = 0;
    };

    UndoRun(int width, int height, uint32_t seed, int zoom = ZOOM_NORMAL)
        : h_(DISPLAY_WIDTH, DISPLAY_HEIGHT), random_(seed) {
        view_ = h_.openMap(width, height);
        if (!view_ || !view_->history) return;
        h_.frameMs = FRAME_MS;
        h_.step();
        while (heightStep != zoom) key(heightStep < zoom ? SDLK_F5 : SDLK_F7);
        editortest::primeToolClock(*view_);
        model_.start(stateOf(*view_));
    }
    ~UndoRun() { UndoHistory::failAllocationsForTest(0); }

    bool opened() const { return view_ && view_->history; }
    MapEditorView& view() { return *view_; }
    size_t oldestDropped() const { return oldestDropped_; }
    int faultsFired() const { return faultsFired_; }

    // The fingerprints of the states after each action are kept here, or compared with those
    // kept here.
    std::vector<uint64_t>* recordInto = nullptr;
    const std::vector<uint64_t>* compareWith = nullptr;
    // Draws the faults of each action.
    std::mt19937* faults = nullptr;
    Losses losses = Losses::None;

    // `count` actions drawn from `weights`; every `checkpointEvery` actions (0: never), and after
    // every action an injected failure reached, everything is undone and redone again.
    template <size_t N>
    ::testing::AssertionResult run(long count, const Weighted (&weights)[N], int checkpointEvery = 0) {
        int total = 0;
        for (const Weighted& w : weights) total += w.weight;
        CapturedStdout quiet;  // the landscape graphics are missing here; their log is noise
        for (long n = 0; n < count; ++n) {
            int pick = int(random_() % uint32_t(total));
            size_t k = 0;
            while (pick >= weights[k].weight) pick -= weights[k++].weight;
            ::testing::AssertionResult result = act(weights[k].action);
            if (result && (fired_ || (checkpointEvery > 0 && (n + 1) % checkpointEvery == 0)))
                result = undoAndRedoEverything();
            if (!result) return result << "\n" << trail();
        }
        return ::testing::AssertionSuccess();
    }

    // Q until nothing is left to undo, then A until nothing is left to redo, checking each.
    ::testing::AssertionResult undoAndRedoEverything() {
        note("undo and redo everything");
        while (model_.index > 0) CHECK_STEP(undoKey("Q"));
        CHECK_STEP(undoKey("Q with nothing left"));
        while (model_.redoable() > 0) CHECK_STEP(redoKey("A"));
        return redoKey("A with nothing left");
    }

    ::testing::AssertionResult undoKey(const char* what) {
        key(SDLK_q);
        model_.undo();
        return matches(what);
    }
    ::testing::AssertionResult redoKey(const char* what) {
        key(SDLK_a);
        model_.redo();
        return matches(what);
    }

    // After every step: the map is in the model's state, the history offers as many undos and
    // redos as the model, its memory adds up, and the derived values are a fresh opening's.
    ::testing::AssertionResult matches(const std::string& after) {
        const MapState now = stateOf(*view_);
        if (now != model_.current())
            return ::testing::AssertionFailure() << "after " << after << ": the map is not in state " << model_.index
                                                 << " of the model's " << model_.states.size() << ": "
                                                 << difference(model_.current(), now);
        const UndoHistory& history = *view_->history;
        if (history.done != model_.index || history.steps.size() - history.done != model_.redoable())
            return ::testing::AssertionFailure()
                   << "after " << after << ": the history offers " << history.done << " undos and "
                   << history.steps.size() - history.done << " redos, the model " << model_.index << " and "
                   << model_.redoable();
        size_t memory = 0;
        for (const UndoStep& step : history.steps) memory += step.memory();
        if (memory != history.memory || history.memory > history.budget)
            return ::testing::AssertionFailure() << "after " << after << ": the history counts " << history.memory
                                                 << " bytes, its steps take " << memory << ", the budget is "
                                                 << history.budget;
        if (history.recording || !history.tiles.empty())
            return ::testing::AssertionFailure() << "after " << after << ": a stroke is still being recorded";
        ::testing::AssertionResult derived = editortest::derivedAsOpened(*view_->map, now.bytes);
        if (!derived) return derived << " (after " << after << ")";
        // The file's bytes the view keeps for saving follow every step.
        const auto image = view_->fileImage.bytes(*view_->map);
        if (!image || *image != now.bytes)
            return ::testing::AssertionFailure() << "after " << after << ": the kept file bytes differ from the map's";
        // A fault may leave an unrecorded change that the model, which sees only bytes, misses.
        if (losses != Losses::AnyOnFault && view_->modified() != model_.unsaved())
            return ::testing::AssertionFailure() << "after " << after << ": the map says it is "
                                                 << (view_->modified() ? "" : "not ") << "modified";
        return ::testing::AssertionSuccess();
    }

private:
    uint32_t below(uint32_t n) { return random_() % n; }
    int between(int low, int high) { return low + int(below(uint32_t(high - low + 1))); }
    bool chance(int percent) { return below(100) < uint32_t(percent); }

    void key(SDLKey k) {
        h_.keyDown(k);
        h_.keyUp(k);
        h_.step();
    }

    void note(const std::string& what) {
        trail_.push_back("#" + std::to_string(actions_) + " " + what);
        if (trail_.size() > 12) trail_.erase(trail_.begin());
    }
    std::string trail() const {
        std::string out = "the last actions, oldest first:";
        for (const std::string& t : trail_) out += "\n  " + t;
        return out;
    }

    // After the model took the states of a step: the history must hold the same steps, less
    // what `losses` lets it drop; the model notes the memory of each step it holds.
    ::testing::AssertionResult follow(const std::string& what, bool stepped) {
        const UndoHistory& history = *view_->history;
        if (history.done > model_.index)
            return ::testing::AssertionFailure() << "after " << what << ": the history holds " << history.done
                                                 << " undos, more than the " << model_.index << " actions";
        const size_t lost = model_.index - history.done;
        const bool redoLost = history.steps.size() - history.done < model_.redoable();
        if (lost > 0 || redoLost) {
            const Losses allowed = losses == Losses::AnyOnFault && !faultFired() ? Losses::None : losses;
            // A step larger than the whole budget leaves the history empty.
            const bool tooLarge = stepped && history.steps.empty();
            if (allowed == Losses::None || (allowed == Losses::Oldest && !tooLarge && (redoLost || !stepped)))
                return ::testing::AssertionFailure() << "after " << what << ": the history let " << lost
                                                     << " undo steps go" << (redoLost ? " and its redo steps" : "");
            // The last step to go was needed to make room: with it the history is over budget.
            const size_t lastGone = model_.memory[lost];
            if (allowed == Losses::Oldest && history.done > 0 && lastGone > 0 &&
                history.memory + lastGone <= history.budget)
                return ::testing::AssertionFailure()
                       << "after " << what << ": " << lost << " oldest steps went, leaving " << history.memory
                       << " bytes, where the " << lastGone << " of the last to go would still fit the budget of "
                       << history.budget;
            model_.dropOldest(lost);
            oldestDropped_ += lost;
            if (redoLost) model_.dropRedoable();
        }
        if (history.steps.size() + 1 == model_.states.size())
            for (size_t k = 0; k < history.steps.size(); ++k) model_.memory[k + 1] = history.steps[k].memory();
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult acted(const std::string& what) { return follow(what, model_.act(stateOf(*view_))); }

    // The fault drawn for this action is armed before its frame.
    void armFault(const Fault& fault, int frame) {
        if (fault.frame != frame) return;
        armed_ = fault.count;
        UndoHistory::failAllocationsForTest(armed_);
    }
    // Whether an armed failure has been used during this action; the rest stay armed.
    bool faultFired() {
        int left = 0;
        while (left < armed_ && UndoHistory::allocationFails()) ++left;
        UndoHistory::failAllocationsForTest(left);
        fired_ = fired_ || left < armed_;
        armed_ = left;
        return fired_;
    }

    ::testing::AssertionResult act(Action action) {
        Fault fault;
        if (faults && (*faults)() % 100 < 40) {
            // Early and mostly one, so that most strokes go on after the failure.
            fault.frame = int((*faults)() % 3);
            fault.count = (*faults)() % 4 == 0 ? 2 + int((*faults)() % 2) : 1;
        }
        armed_ = 0;
        fired_ = false;
        ::testing::AssertionResult result = ::testing::AssertionSuccess();
        switch (action) {
        case Action::Stroke: result = stroke(fault); break;
        case Action::Click: result = click(); break;
        case Action::Undo: {
            const int presses = between(1, 4);
            note("Q x" + std::to_string(presses));
            for (int k = 0; k < presses && result; ++k) result = undoKey("Q");
            break;
        }
        case Action::Redo: {
            const int presses = between(1, 3);
            note("A x" + std::to_string(presses));
            for (int k = 0; k < presses && result; ++k) result = redoKey("A");
            break;
        }
        case Action::MirrorX: result = wholeMap(SDLK_x, "X", fault); break;
        case Action::MirrorY: result = wholeMap(SDLK_y, "Y", fault); break;
        case Action::HalfTurn: result = wholeMap(SDLK_r, "R", fault); break;
        case Action::Landscape: {
            static const SDLKey keys[] = {SDLK_g, SDLK_o, SDLK_w};
            static const char* names[] = {"G", "O", "W"};
            const int k = between(0, 2);
            result = wholeMap(keys[k], names[k], fault);
            break;
        }
        case Action::Zoom: result = zoom(); break;
        }
        faultsFired_ += faultFired();
        UndoHistory::failAllocationsForTest(0);
        if (result && (recordInto || compareWith)) {
            const uint64_t now = fingerprint(stateOf(*view_));
            if (recordInto) recordInto->push_back(now);
            if (compareWith && (actions_ >= compareWith->size() || (*compareWith)[actions_] != now))
                result = ::testing::AssertionFailure() << "the map after the action differs from the run without failures";
        }
        ++actions_;
        return result;
    }

    ::testing::AssertionResult wholeMap(SDLKey k, const char* name, const Fault& fault) {
        note(name);
        armFault(fault, fault.frame);  // whichever frame was drawn: the action has only one
        key(k);
        CHECK_STEP(acted(name));
        return matches(name);
    }

    // Towards zoom 1, normal, 10 or one step either way, F5 and F7 one level at a time.
    ::testing::AssertionResult zoom() {
        int target = heightStep;
        switch (below(4)) {
        case 0: target = ZOOM_MIN; break;
        case 1: target = ZOOM_NORMAL; break;
        case 2: target = ZOOM_MAX; break;
        default: target = std::max(ZOOM_MIN, std::min(ZOOM_MAX, heightStep + (chance(50) ? 1 : -1))); break;
        }
        note("zoom to " + std::to_string(target) + " from " + std::to_string(heightStep));
        if (target == ZOOM_NORMAL && chance(50)) {
            key(SDLK_F6);
            return matches("F6");
        }
        while (heightStep != target) {
            const bool in = heightStep < target;
            key(in ? SDLK_F5 : SDLK_F7);
            CHECK_STEP(matches(in ? "F5" : "F7"));
        }
        return ::testing::AssertionSuccess();
    }

    // --- strokes ---

    std::string chooseTool() {
        MapEditorView& v = *view_;
        std::ostringstream name;
        name << std::hex;
        auto select = [&](int32_t mode, const char* tool, const Selection& s) {
            v.mode = mode;
            v.content = s.content;
            v.content2 = s.content2;
            name << tool << " 0x" << s.content << "/0x" << s.content2;
        };
        switch (below(13)) {
        case 0: v.mode = ModeRaise; name << "raise"; break;
        case 1: v.mode = ModeLower; name << "lower"; break;
        case 2: v.mode = ModePlane; name << "plane"; break;
        case 3: v.mode = ModeCastle; name << "castle"; break;
        case 4: v.mode = ModeHarbour; name << "harbour"; break;
        case 5:
            v.mode = ModeTexture;
            v.content = chance(30) ? MINING_TEXTURES[below(std::size(MINING_TEXTURES))]
                                   : TERRAIN_BUTTON_TEXTURES[below(TERRAIN_BUTTON_COUNT)];
            name << "texture 0x" << v.content;
            // Deposits need all six triangles of mining ground: the next stroke often adds one here.
            depositNext_ = isMiningTexture(uint8_t(v.content)) && chance(80);
            break;
        case 6: select(ModeTrees, "trees", TREE_SELECTIONS[below(std::size(TREE_SELECTIONS))]); break;
        case 7: select(ModeLandscape, "landscape", LANDSCAPE_SELECTIONS[below(std::size(LANDSCAPE_SELECTIONS))]); break;
        case 8: name << chooseResource(chance(60)); break;
        case 9:
            v.mode = ModeAnimals;
            v.content = between(1, ANIMAL_KINDS);
            name << "animal " << v.content;
            break;
        case 10:
        case 11:  // twice as often: headquarters need ground for a large building
            v.mode = chance(70) ? ModeSetPlayer : ModeRemovePlayer;
            v.content = between(0, PLAYER_NUMBERS - 1);
            name << (v.mode == ModeSetPlayer ? "player " : "remove player, content ") << std::dec << v.content;
            break;
        default: v.mode = ModeCut; name << "cut"; break;
        }
        return name.str();
    }

    std::string chooseResource(bool more) {
        MapEditorView& v = *view_;
        v.mode = more ? ModeRaiseResource : ModeLowerResource;
        v.content = RESOURCE_KINDS[below(std::size(RESOURCE_KINDS))];
        std::ostringstream name;
        name << (more ? "more" : "less") << " resource 0x" << std::hex << v.content;
        return name.str();
    }

    std::string chooseCursor() {
        MapEditorView& v = *view_;
        v.cursorSize = between(0, 10);
        v.hexagonCursor = chance(60);
        v.paintRsu = chance(80);
        v.paintUsd = chance(80);
        // Random cells draw from the C generator wherever the cursor is placed, which an undone
        // turn does: runs compared with each other leave them out.
        const bool lockstep = recordInto || compareWith;
        v.randomTriangles = chance(10) && !lockstep;
        v.randomVertices = chance(10) && !lockstep;
        if (chance(10)) {
            v.maxHeight = uint8_t(between(10, 60));
            v.minHeight = uint8_t(between(0, 20));
        }
        v.shapeCursor();
        std::ostringstream out;
        out << "size " << v.cursorSize << (v.hexagonCursor ? " hexagon" : " square")
            << (v.randomVertices ? " random vertices" : "") << (v.randomTriangles ? " random triangles" : "")
            << " heights " << int(v.minHeight) << ".." << int(v.maxHeight);
        return out.str();
    }

    // Anywhere on the map, or with one of its edges near the middle of the view. Every stroke
    // sets it, so runs that undo differently still press on the same vertices.
    void chooseScroll() {
        MapEditorView& v = *view_;
        auto place = [&](int32_t& scroll, int32_t pixels, int32_t viewPixels) {
            const uint32_t how = below(10);
            if (how < 4)
                scroll = int32_t(below(uint32_t(pixels))) - viewPixels / 2;
            else if (how < 7)
                scroll = (chance(50) ? 0 : pixels) - viewPixels / 2 + between(-60, 60);
        };
        place(scrollX_, int32_t(v.map->pixelWidth), v.viewWidth);
        place(scrollY_, int32_t(v.map->pixelHeight), v.viewHeight);
        applyScroll();
    }
    // The chosen scroll, within the range scrolling keeps it in at the zoom in use.
    void applyScroll() {
        MapEditorView& v = *view_;
        auto wrap = [](int32_t& scroll, int32_t pixels, int32_t viewPixels) {
            while (scroll >= pixels) scroll -= pixels;
            while (scroll <= -viewPixels) scroll += pixels;
        };
        wrap(scrollX_, int32_t(v.map->pixelWidth), v.viewWidth);
        wrap(scrollY_, int32_t(v.map->pixelHeight), v.viewHeight);
        v.scrollX = scrollX_;
        v.scrollY = scrollY_;
    }

    void choosePress() {
        const int right = DISPLAY_WIDTH - ICON_MARGIN, bottom = DISPLAY_HEIGHT - ICON_MARGIN;
        if (chance(40)) {  // near the last one, so tools meet on the same ground
            pressX_ = std::max(0, std::min(right - 1, pressX_ + between(-60, 60)));
            pressY_ = std::max(0, std::min(bottom - 1, pressY_ + between(-60, 60)));
        } else {
            pressX_ = between(0, right - 1);
            pressY_ = between(0, bottom - 1);
        }
    }

    ::testing::AssertionResult click() {
        chooseTool();
        chooseScroll();
        choosePress();
        note("click too short for the tool");
        h_.mouseMotion(pressX_, pressY_);
        h_.step();
        h_.click(SDL_BUTTON_LEFT, pressX_, pressY_);
        h_.step();
        return matches("a click");
    }

    // A key between two applications of the held tool: in a frame without time for the tool.
    ::testing::AssertionResult keyWhileHeld(SDLKey k, bool applied, const Fault& fault, int frame) {
        const std::string what = std::string(SDL_GetKeyName(k)) + " while the button is held";
        const MapState strokeSoFar = stateOf(*view_);
        if (!applied) editortest::primeToolClock(*view_);  // so the press's own frame has no time either
        h_.frameMs = 0;
        armFault(fault, frame);
        key(k);
        h_.frameMs = FRAME_MS;
        if (k == SDLK_F5 || k == SDLK_F7) {  // the stroke goes on at the new zoom
            const MapState now = stateOf(*view_);
            if (now != strokeSoFar)
                return ::testing::AssertionFailure() << "the zoom changed the map: " << difference(strokeSoFar, now);
            return editortest::derivedAsOpened(*view_->map, now.bytes) << " (after " << what << ")";
        }
        // Every other key ends the stroke so far, which becomes an action of its own.
        bool stepped = model_.act(strokeSoFar);
        switch (k) {
        case SDLK_q:
            // Before the tool has run there is nothing to undo; nor after a stroke the history
            // could not keep, which left it empty.
            if (applied && !(stepped && view_->history->steps.empty())) model_.undo();
            break;
        case SDLK_a:
            if (applied) model_.redo();
            break;
        default: stepped = model_.act(stateOf(*view_)) || stepped; break;
        }
        CHECK_STEP(follow(what, stepped));
        return matches(what);
    }

    ::testing::AssertionResult stroke(const Fault& fault) {
        std::string what;
        if (depositNext_) {  // on the mining ground the last stroke painted
            depositNext_ = false;
            what = chooseResource(chance(80)) + " where the last stroke was, " + chooseCursor();
            applyScroll();
        } else {
            what = chooseTool() + ", " + chooseCursor();
            chooseScroll();
            choosePress();
        }
        const int frames = chance(10) ? between(10, 25) : between(1, 6);
        const int step = chance(15) ? 300 : chance(60) ? 120 : 0;  // how far the pointer moves per frame
        const int keyFrame = chance(20) ? between(0, frames - 1) : -1;
        // Runs compared with each other undo only where both do: Q and A come first here.
        static const SDLKey keys[] = {SDLK_q, SDLK_q, SDLK_q, SDLK_a, SDLK_a, SDLK_x, SDLK_y,
                                      SDLK_r, SDLK_g, SDLK_o, SDLK_w, SDLK_F5, SDLK_F7};
        const size_t firstKey = recordInto || compareWith ? 5 : 0;
        const SDLKey midKey = keys[firstKey + below(uint32_t(std::size(keys) - firstKey))];
        {
            std::ostringstream out;
            out << ", " << frames << " frames from (" << pressX_ << ", " << pressY_ << ") scrolled ("
                << scrollX_ << ", " << scrollY_ << "), moving " << step;
            if (keyFrame >= 0) out << ", " << SDL_GetKeyName(midKey) << " before frame " << keyFrame;
            if (fault.frame >= 0) out << ", " << fault.count << " allocations failing from frame " << fault.frame;
            what += out.str();
        }
        note(what);

        int x = pressX_, y = pressY_;
        h_.mouseMotion(x, y);
        h_.step();
        h_.buttonDown(SDL_BUTTON_LEFT, x, y);
        bool applied = false;
        for (int f = 0; f < frames; ++f) {
            if (f == keyFrame) CHECK_STEP(keyWhileHeld(midKey, applied, fault, f));
            else armFault(fault, f);
            if (step > 0 && f > 0) {
                x = std::max(0, std::min(DISPLAY_WIDTH - 1, x + between(-step, step)));
                y = std::max(0, std::min(DISPLAY_HEIGHT - 1, y + between(-step, step) * 3 / 4));
                h_.mouseMotion(x, y);
            }
            h_.step();
            applied = true;
        }
        h_.buttonUp(SDL_BUTTON_LEFT, x, y);
        h_.step();
        CHECK_STEP(acted("the stroke"));
        return matches("the stroke");
    }

    AppHarness h_;
    MapEditorView* view_ = nullptr;
    std::mt19937 random_;
    HistoryModel model_;
    std::vector<std::string> trail_;
    size_t actions_ = 0;
    size_t oldestDropped_ = 0;
    int faultsFired_ = 0;
    int armed_ = 0;       // failures armed and not yet used in this action
    bool fired_ = false;  // one was used in this action
    bool depositNext_ = false;
    int32_t scrollX_ = 0, scrollY_ = 0;
    int pressX_ = DISPLAY_WIDTH / 2, pressY_ = DISPLAY_HEIGHT / 2;
};

struct MapSize {
    const char* name;
    int width, height;
    int zoom;      // at the start
    long actions;  // in the suite's short run
};

}  // namespace

// Every tool, zoom, X, Y, R, G, O and W, Q and A in random order, on maps smaller than the
// cursor and up to one wider than 128 vertices.
TEST(UndoProperty, EveryStepMatchesTheStatesRecordedAroundEachAction) {
    const MapSize sizes[] = {
        {"7 x 6, odd and smaller than the cursor", 7, 6, ZOOM_MIN, 50},
        {"13 x 10, odd", 13, 10, ZOOM_MAX, 50},
        {"24 x 18", 24, 18, ZOOM_NORMAL, 60},
        {"64 x 64", 64, 64, ZOOM_MAX, 60},
        {"130 x 36, wide", 130, 36, ZOOM_MIN, 50},
    };
    uint32_t run = 0;
    for (const MapSize& size : sizes) {
        SCOPED_TRACE(size.name);
        const uint32_t seed = seedFor(run++);
        UndoRun r(size.width, size.height, seed, size.zoom);
        ASSERT_TRUE(r.opened());
        ASSERT_TRUE(r.run(actionsPerRun(size.actions), EVERY_ACTION)) << "seed " << seed;
    }
}

// With a small budget the history never holds more, and what it lets go is always the oldest:
// what is left undoes to the newest states, exactly.
TEST(UndoProperty, ALongRunStaysWithinTheBudgetAndDropsTheOldestSteps) {
    const uint32_t seed = seedFor(100);
    UndoRun r(40, 32, seed);
    ASSERT_TRUE(r.opened());
    r.view().history->budget = 48 << 10;  // a few strokes, or one mirror of the whole map
    r.losses = Losses::Oldest;
    ASSERT_TRUE(r.run(actionsPerRun(150), GROWING)) << "seed " << seed;
    EXPECT_GT(r.oldestDropped(), 0u) << "the run never went past the budget";
    EXPECT_GT(r.view().history->done, 0u);
    CapturedStdout quiet;
    const ::testing::AssertionResult back = r.undoAndRedoEverything();
    quiet.finish();
    EXPECT_TRUE(back) << "seed " << seed;
}

// Allocations of the history failing at any point of an action: the edit goes on exactly as
// without the failure, and the history is empty or still undoes exactly.
TEST(UndoProperty, FailedAllocationsNeitherStopNorChangeTheEdit) {
    // Wider than the tiles one application takes, so a drag takes more on its way.
    constexpr int WIDTH = 176, HEIGHT = 40;
    const uint32_t seed = seedFor(200);
    const long actions = actionsPerRun(36);
    std::vector<uint64_t> edits;
    {
        UndoRun reference(WIDTH, HEIGHT, seed);
        ASSERT_TRUE(reference.opened());
        reference.recordInto = &edits;
        ASSERT_TRUE(reference.run(actions, EDITS_ONLY)) << "seed " << seed;
    }
    std::mt19937 faults(seed);
    UndoRun r(WIDTH, HEIGHT, seed);
    ASSERT_TRUE(r.opened());
    r.compareWith = &edits;
    r.faults = &faults;
    r.losses = Losses::AnyOnFault;
    ASSERT_TRUE(r.run(actions, EDITS_ONLY, 8)) << "seed " << seed;
    EXPECT_GT(r.faultsFired(), 0) << "no injected failure reached the history";
}
