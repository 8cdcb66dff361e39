#pragma once
#include <string>

// Writes the complete stand-in game folder into `outDir`; false on any write failure.
bool writeGameFolder(const std::string& outDir);
