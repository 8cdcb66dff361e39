// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// Writes the complete stand-in game folder into `outDir`; false on any write failure, with
// `failure` (when given) saying what failed and why.
bool writeGameFolder(const std::string& outDir, std::string* failure = nullptr);
