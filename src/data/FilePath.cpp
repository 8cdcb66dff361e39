// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/FilePath.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

// Makes paths absolute in two ways: absolutePath works on the text and asks the system for the
// working directory at most, while realPath has the system follow the links and so needs a path
// that exists.
std::string workingDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string absolutePath(const std::string& path) {
    const std::string full = !path.empty() && path[0] == '/' ? path : workingDirectory() + "/" + path;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= full.size()) {
        size_t end = full.find('/', start);
        if (end == std::string::npos) end = full.size();
        const std::string part = full.substr(start, end - start);
        if (part == "..") {
            // At the root there is nothing left to take away, so "/a/../../b" gives "/b".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts) result += "/" + part;
    return result.empty() ? "/" : result;
}

std::string realPath(const std::string& path) {
    // Given a null buffer, realpath allocates the result itself, which is why it is freed below.
    char* resolved = path.empty() ? nullptr : realpath(path.c_str(), nullptr);
    if (!resolved) return "";
    std::string result(resolved);
    std::free(resolved);
    return result;
}
