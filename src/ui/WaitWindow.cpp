#include "ui/WaitWindow.h"

// Placeholder until the screen is built.
int32_t waitWindow(int32_t) { return 0; }
