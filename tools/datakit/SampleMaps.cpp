#include "datakit/SampleMaps.h"

// Placeholder until the sample maps are made.
bool writeSampleMaps(const std::string&) { return true; }
