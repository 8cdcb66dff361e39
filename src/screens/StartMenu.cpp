#include "screens/StartMenu.h"

// Placeholder until the screen is built.
int32_t startMenu(int32_t) { return 0; }
