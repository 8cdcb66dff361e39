#include "screens/SaveDialog.h"

// Placeholder until the screen is built.
int32_t saveDialog(int32_t) { return 0; }
