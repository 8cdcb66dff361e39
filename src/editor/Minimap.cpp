#include "editor/Minimap.h"

// Placeholder until the screen is built.
int32_t minimap(int32_t) { return 0; }
