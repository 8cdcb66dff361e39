// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole file's bytes, for tests that compare or damage files. Files are written with the
// format writers' formats::writeFile.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Empty when the file cannot be read.
inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
