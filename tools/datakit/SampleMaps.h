#pragma once
#include <string>

// Writes the sample maps into the WORLDS folder `worldsDir`; false on any failure.
bool writeSampleMaps(const std::string& worldsDir);
