#include "screens/OptionsMenu.h"

// Placeholder until the screen is built.
int32_t optionsMenu(int32_t) { return 0; }
