// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// printf into a std::string, for lines of text that are built from numbers. A line longer than
// FORMATTED_LIMIT bytes is cut there.
#include <cstdarg>
#include <cstdio>
#include <string>

constexpr size_t FORMATTED_LIMIT = 255;

__attribute__((format(printf, 1, 2))) inline std::string formatted(const char* format, ...) {
    char line[FORMATTED_LIMIT + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    return line;
}
