#pragma once
#include <cstdint>

class UiWindow;

// The "Übersicht" window: the whole map in small, one pixel per sampled vertex, with the
// headquarters flags and a marker at the centre of the view; dragging in it scrolls the map.
int32_t minimap(int32_t code);

// The open minimap window, or null while it is closed.
UiWindow* minimapWindow();
