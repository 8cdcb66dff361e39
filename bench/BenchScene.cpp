#include "BenchScene.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/StartupData.h"
#include "datakit/DataKit.h"

namespace bench {

Silence::Silence() {
    std::fflush(stdout);
    saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, STDOUT_FILENO);
    if (null >= 0) close(null);
}

Silence::~Silence() {
    std::fflush(stdout);
    if (saved >= 0) dup2(saved, STDOUT_FILENO), close(saved);
}

bool silenced(const std::function<bool()>& fn) {
    Silence quiet;
    return fn();
}

Editor::Editor() {
    char dir[] = "/tmp/tervala-bench-XXXXXX";
    if (!mkdtemp(dir)) return;
    folder = dir;
    char* here = getcwd(nullptr, 0);
    if (here) previousFolder = here;
    std::free(here);
    // The game's files are opened by paths relative to the game folder.
    if (!writeGameFolder(folder) || chdir(dir) != 0) return;
    SDL_Init(SDL_INIT_TIMER);
    ready = silenced([] { return loadStartupData(); });
}

Editor::~Editor() {
    view.closeView();
    if (folder.empty()) return;
    // Out of the folder before it goes; it is removed all the same when that fails.
    if (!previousFolder.empty() && chdir(previousFolder.c_str()) != 0) std::perror("chdir");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

Editor& editor() {
    static Editor e;
    return e;
}

MapEditorView* viewWith(const std::string& name, const std::function<bool(MapEditorView&)>& open) {
    Editor& e = editor();
    if (!e.ready) return nullptr;
    if (e.openMap != name) {
        e.openMap.clear();
        if (!silenced([&] { return open(e.view); })) return nullptr;
        e.openMap = name;
    }
    return &e.view;
}

}  // namespace bench
