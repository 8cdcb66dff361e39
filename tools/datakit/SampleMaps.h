// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// Writes the sample maps into the WORLDS folder `worldsDir`; false on any failure, with
// `failure` (when given) saying what failed and why ("PATH: REASON").
bool writeSampleMaps(const std::string& worldsDir, std::string* failure = nullptr);
