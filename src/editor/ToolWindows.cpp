#include "editor/ToolWindows.h"

// Placeholders until the tool windows are built.
int32_t terrainWindow(int32_t) { return 0; }
int32_t treesWindow(int32_t) { return 0; }
int32_t resourcesWindow(int32_t) { return 0; }
int32_t landscapeWindow(int32_t) { return 0; }
int32_t animalsWindow(int32_t) { return 0; }
int32_t playersWindow(int32_t) { return 0; }
int32_t cursorWindow(int32_t) { return 0; }
void closeToolWindows() {}
