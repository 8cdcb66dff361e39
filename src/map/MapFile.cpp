#include "map/MapFile.h"

#include "map/MapData.h"

// Placeholders until the reader and writer are built.
MapData* readMapFile(const uint8_t*, size_t) { return nullptr; }
void installMapFileReader() {}
bool writeMapFile(const char*, int, const MapData*) { return false; }
void setMapWriteLimitForTest(long) {}
