// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths made absolute against the working directory, for the editor and the tools alike: both
// name files relative to where they were started and may change folder before using them.
#include <string>

// Empty when the system cannot say.
std::string workingDirectory();
// `path` made absolute against the working directory, with ".", ".." and doubled slashes
// taken out by the text alone: the file need not exist, and two names of one file in the same
// folder come out the same.
std::string absolutePath(const std::string& path);
// The path the system resolves `path` to, relative ones against the working directory:
// symbolic links followed and ".." taken as the folder above where a link led (realpath(3));
// empty when it names nothing that exists.
std::string realPath(const std::string& path);
