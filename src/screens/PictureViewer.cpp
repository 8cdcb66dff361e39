#include "screens/PictureViewer.h"

// Placeholder until the screen is built.
int32_t pictureViewer(int32_t) { return 0; }
