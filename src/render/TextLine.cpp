#include "render/TextLine.h"

void drawTextLine(SDL_Surface*, const char*, int, int, int32_t, int32_t) {}
