// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/AppHarness.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "render/Seam.h"
#include "app/StartupData.h"
#include "data/FilePath.h"
#include "data/PictureStore.h"
#include "editor/Minimap.h"
#include "editor/ToolWindows.h"
#include "editor/ResizeWindow.h"
#include "editor/WorldCreation.h"
#include "render/VertexGeometry.h"
#include "screens/DebugConsole.h"
#include "screens/EditorMenu.h"
#include "screens/HelpWindow.h"
#include "screens/LoadDialog.h"
#include "screens/MapCheckWindow.h"
#include "screens/PictureViewer.h"
#include "screens/SaveDialog.h"
#include "screens/SaveWarning.h"
#include "ui/UiTextField.h"
#include "ui/WaitWindow.h"

namespace {

// Runs the editor application inside the test process and feeds it input. Events go through push()
// into SDL's queue, and step() moves the fake clock on before the application handles them; button
// events also update a mask that later motions carry. Construction and destruction reset
// process-wide state such as the stores, the blink clock and the fake seam, so only one harness
// should be alive at a time. The free functions run the command-line tool as a child process,
// build single events, and capture standard output by swapping its file descriptor.
bool fileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Screens keep their window handles for the whole run; closing them empties those handles,
// so the next test does not find a window of a destroyed application.
void closeScreens() {
    const UiCallback screens[] = {debugConsole, pictureViewer, helpWindow,   editorMenu,     loadDialog,  saveDialog,
                                  worldCreation, resizeWindow, minimap, mapCheckWindow, saveWarning};
    // Each screen gets Close whether or not its window is open; a new screen that keeps its handle
    // for the whole run has to join this table.
    for (UiCallback screen : screens) screen(Close);
    closeToolWindows();
    waitWindow(WAIT_WINDOW_CLOSE);
}

}  // namespace

AppHarness::AppHarness(int width, int height) {
    // Views made without a harness leave the store cursors where their landscape release put
    // them, which start-up loading must not start from.
    resetStores();
    startupCursors = StoreCursors{};
    seam::installFake(0);
    std::srand(1);
    // The text-field cursor blinks on one clock for all fields; each test starts it afresh.
    UiTextField::blinkOn = false;
    UiTextField::lastBlinkToggle = 0;
    UiTextField::blinkClockStarted = false;
    // The last argument 0 keeps a driver already named in the environment. The variables must be
    // set before SDL_Init, which reads the video driver's name.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) ADD_FAILURE() << "SDL_Init failed: " << SDL_GetError();
    app_ = std::make_unique<EditorApp>();
    if (!setDisplaySize(width, height))
        ADD_FAILURE() << "no " << width << " x " << height << " display: " << SDL_GetError();
}

AppHarness::~AppHarness() {
    // The order matters: screens close while the application still exists, the application goes
    // before the stores, and the stores free their surfaces before SDL_Quit.
    closeScreens();
    app_.reset();
    resetStores();
    startupCursors = StoreCursors{};
    zoomReset(nullptr);
    SDL_Quit();
    seam::removeFake();
    if (!previousDir_.empty() && chdir(previousDir_.c_str()) != 0)
        ADD_FAILURE() << "could not return to " << previousDir_;
}

bool AppHarness::setDisplaySize(int width, int height) {
    app_->screenWidth = width;
    app_->screenHeight = height;
    return app_->applyVideoMode();
}

const char* AppHarness::gameDataDir() { return TERVALA_GAMEDATA_DIR; }

// The last file start-up loads: present only when the generator has finished.
bool AppHarness::gameDataPresent() { return fileExists(std::string(gameDataDir()) + "/DATA/MIS5BOBS.LST"); }

AppHarness::GameData AppHarness::loadGameData() {
    const std::string dir = gameDataDir();
    if (!gameDataPresent()) return GameData::Missing;
    // Remembered on the first load only: a second call already runs inside the game folder and
    // would overwrite the directory the destructor returns to.
    if (previousDir_.empty()) previousDir_ = workingDirectory();
    if (chdir(dir.c_str()) != 0) return GameData::Missing;
    CapturedStdout capture;
    const bool loaded = loadStartupData();
    startupLog_ = capture.finish();
    return loaded ? GameData::Loaded : GameData::Failed;
}

SDL_Surface* AppHarness::setPicture(int index, int w, int h, uint32_t rgb, int16_t nx, int16_t ny) {
    PictureEntry& entry = PictureStore[index];
    SDL_FreeSurface(entry.surface);
    // Clears the freed pointer at once, so a failure to create the new surface leaves an empty
    // entry, not a dangling one.
    entry = PictureEntry();
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    if (!surface) {
        ADD_FAILURE() << "no " << w << " x " << h << " surface: " << SDL_GetError();
        return nullptr;
    }
    // The casts keep the low byte of each shift: 0x123456 gives 0x12, 0x34 and 0x56.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb)));
    entry.nx = nx;
    entry.ny = ny;
    entry.width = uint16_t(w);
    entry.height = uint16_t(h);
    entry.surface = surface;
    return surface;
}

MapEditorView* AppHarness::openMap(int width, int height) {
    // The old view goes first: closing it releases the landscape range, which the new
    // view is about to fill.
    delete app_->mapView;
    // If opening fails below, the application is left with no view instead of a deleted one;
    // ownership of the new view passes to it only on success.
    app_->mapView = nullptr;
    auto view = std::make_unique<MapEditorView>();
    CapturedStdout capture;
    const bool opened = view->openView(nullptr, width, height, 0, 8, 4, 5);
    capture.finish();
    if (!opened) return nullptr;
    app_->mapView = view.release();
    return app_->mapView;
}

void AppHarness::push(SDL_Event event) {
    if (SDL_PushEvent(&event) != 0) ADD_FAILURE() << "SDL event queue full";
}

void AppHarness::pushKey(Uint8 type, SDLKey key, SDLMod mod, uint16_t unicode) {
    push(makeKeyEvent(type, key, mod, unicode));
}

void AppHarness::keyDown(SDLKey key, SDLMod mod, uint16_t unicode) { pushKey(SDL_KEYDOWN, key, mod, unicode); }

void AppHarness::keyUp(SDLKey key, SDLMod mod) { pushKey(SDL_KEYUP, key, mod, 0); }

void AppHarness::mouseMotion(int x, int y, int xrel, int yrel) {
    push(makeMotionEvent(x, y, xrel, yrel, heldButtons_));
}

void AppHarness::pushButton(Uint8 type, uint8_t button, int x, int y) {
    const uint8_t mask = button >= 1 && button <= 8 ? uint8_t(SDL_BUTTON(button)) : 0;
    // The mask changes when the event is queued, not when it is handled. Left (1) and right (3)
    // down give 0x05, and releasing left leaves 0x04; a button outside 1 to 8 has mask 0 and
    // changes nothing.
    heldButtons_ = type == SDL_MOUSEBUTTONDOWN ? uint8_t(heldButtons_ | mask) : uint8_t(heldButtons_ & ~mask);
    push(makeButtonEvent(type, button, x, y));
}

void AppHarness::buttonDown(uint8_t button, int x, int y) { pushButton(SDL_MOUSEBUTTONDOWN, button, x, y); }

void AppHarness::buttonUp(uint8_t button, int x, int y) { pushButton(SDL_MOUSEBUTTONUP, button, x, y); }

void AppHarness::quit() {
    SDL_Event event = {};
    event.type = SDL_QUIT;
    push(event);
}

void AppHarness::step() {
    seam::advanceTicks(frameMs);
    app_->step();
}

void AppHarness::steps(int count) {
    for (int i = 0; i < count; ++i) step();
}

uint32_t AppHarness::displayPixel(int x, int y) const { return rgbPixel(app_->display, x, y, 0); }

std::string buildDir() {
    const std::string data = AppHarness::gameDataDir();
    return data.substr(0, data.rfind('/'));
}

std::string toolPath() { return buildDir() + "/tools/tervala-tool"; }

int runTool(const std::string& arguments) {
    const std::string command = toolPath() + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ToolRun runToolCapturing(const std::vector<std::string>& arguments, uint64_t memoryLimit) {
    ToolRun run;
    const std::string tool = toolPath();
    // The array only borrows the characters of tool and arguments, so these strings must stay
    // unchanged until execv; the closing null marks the end of the list.
    std::vector<char*> argv = {const_cast<char*>(tool.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
#if defined(__SANITIZE_ADDRESS__)
        (void)memoryLimit;
#else
        if (memoryLimit) {
            // Set between fork and execv, so the tool inherits the limit and the test process
            // keeps its own.
            const rlimit limit = {rlim_t(memoryLimit), rlim_t(memoryLimit)};
            setrlimit(RLIMIT_AS, &limit);
        }
#endif
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        execv(tool.c_str(), argv.data());
        // Reached only when execv fails. _exit leaves without running the exit handlers or
        // flushing the buffers copied from the test process.
        _exit(127);
    }
    // The parent must give up its write end, or the read loop below would never see the end of the
    // pipe.
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    // Reads to the end before waiting, since a child blocked on a full pipe would never exit. A
    // read interrupted by a signal is repeated; another error ends the loop.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) run.errors.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    // A failed fork (child is -1) or a tool killed by a signal leaves the status at -1.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

std::string hexColour(uint32_t rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06x", unsigned(rgb & 0xFFFFFF));
    return text;
}

SDL_Event makeKeyEvent(Uint8 type, SDLKey key, SDLMod mod, uint16_t unicode) {
    SDL_Event event = {};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    event.key.keysym.unicode = unicode;
    return event;
}

SDL_Event makeButtonEvent(Uint8 type, uint8_t button, int x, int y) {
    SDL_Event event = {};
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = Uint16(x);
    event.button.y = Uint16(y);
    return event;
}

SDL_Event makeMotionEvent(int x, int y, int xrel, int yrel, uint8_t state) {
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.state = state;
    event.motion.x = Uint16(x);
    event.motion.y = Uint16(y);
    event.motion.xrel = Sint16(xrel);
    event.motion.yrel = Sint16(yrel);
    return event;
}

SDL_Event makeResizeEvent(int width, int height) {
    SDL_Event event = {};
    event.type = SDL_VIDEORESIZE;
    event.resize.type = SDL_VIDEORESIZE;
    event.resize.w = width;
    event.resize.h = height;
    return event;
}

CapturedStdout::CapturedStdout() {
    // Text still in the buffer belongs to the old output and would otherwise land in the capture
    // file.
    std::fflush(stdout);
    file_ = std::tmpfile();
    if (!file_) return;
    savedFd_ = dup(STDOUT_FILENO);
    dup2(fileno(file_), STDOUT_FILENO);
}

CapturedStdout::~CapturedStdout() { finish(); }

// A null file_ means no capture is running, so a second call, or the destructor after an explicit
// finish(), returns an empty string and touches nothing. Nested captures must finish innermost
// first, as each restores the output it found.
std::string CapturedStdout::finish() {
    if (!file_) return std::string();
    // Has to come before the descriptor is restored, or the buffered rest of the captured text
    // would go to the real output.
    std::fflush(stdout);
    dup2(savedFd_, STDOUT_FILENO);
    close(savedFd_);
    std::string text;
    std::rewind(file_);
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, got);
    std::fclose(file_);
    file_ = nullptr;
    return text;
}
