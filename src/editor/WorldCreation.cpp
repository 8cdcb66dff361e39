#include "editor/WorldCreation.h"

// Placeholder until the screen is built.
int32_t worldCreation(int32_t) { return 0; }
