#include "data/GameFile.h"

static MapFileReader mapFileReader = nullptr;

void setMapFileReader(MapFileReader reader) { mapFileReader = reader; }

intptr_t loadGameFile(const char*, int, bool) { return 0; }
