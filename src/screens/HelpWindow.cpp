#include "screens/HelpWindow.h"

// Placeholder until the screen is built.
int32_t helpWindow(int32_t) { return 0; }
