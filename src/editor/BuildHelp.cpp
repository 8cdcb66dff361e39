#include "editor/BuildHelp.h"

#include "map/MapData.h"

// Placeholder until the build-help rules are built.
void computeBuildValue(MapData&, int, int) {}
