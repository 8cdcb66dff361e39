#include "screens/DebugConsole.h"

// Placeholder until the screen is built.
int32_t debugConsole(int32_t) { return 0; }
