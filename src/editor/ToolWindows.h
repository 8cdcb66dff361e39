#pragma once
#include <cstdint>

// The seven tool windows; each is one screen callback.
int32_t terrainWindow(int32_t code);
int32_t treesWindow(int32_t code);
int32_t resourcesWindow(int32_t code);
int32_t landscapeWindow(int32_t code);
int32_t animalsWindow(int32_t code);
int32_t playersWindow(int32_t code);
int32_t cursorWindow(int32_t code);

// Closes all seven as their own Close does (positions kept, players selection back to 1).
void closeToolWindows();
