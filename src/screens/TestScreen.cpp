#include "screens/TestScreen.h"

// Placeholder until the screen is built.
int32_t testScreen(int32_t) { return 0; }
