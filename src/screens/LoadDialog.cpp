#include "screens/LoadDialog.h"

// Placeholder until the screen is built.
int32_t loadDialog(int32_t) { return 0; }
