#include "screens/EditorMenu.h"

// Placeholder until the screen is built.
int32_t editorMenu(int32_t) { return 0; }
