// SPDX-License-Identifier: GPL-3.0-or-later
// transform OP IN OUT: the editor's whole-map keys in batch, for making symmetric maps.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "data/FileAccess.h"
#include "data/GameFile.h"
#include "editor/MapDocument.h"
#include "map/MapData.h"
#include "map/MapFile.h"
#include "tool/Commands.h"

namespace {

struct Operation {
    const char* name;
    void (*apply)(MapDocument& document);
};

// The keys X, y (Z), R, G, O and W.
const Operation OPERATIONS[] = {
    {"mirror-x", [](MapDocument& d) { d.mirrorX(); }},
    {"mirror-y", [](MapDocument& d) { d.mirrorY(); }},
    {"rotate", [](MapDocument& d) { d.rotateHalf(); }},
    {"landscape-0", [](MapDocument& d) { d.switchLandscape(0); }},
    {"landscape-1", [](MapDocument& d) { d.switchLandscape(1); }},
    {"landscape-2", [](MapDocument& d) { d.switchLandscape(2); }},
};

int failure(const std::string& message) {
    std::fprintf(stderr, "tervala-tool transform: %s\n", message.c_str());
    return 1;
}

}  // namespace

int transformCommand(int argc, char** argv) {
    if (argc != 3) return wrongArgumentCount("transform", argc, "OP, IN and OUT");
    const Operation* operation = nullptr;
    std::string names;
    for (const Operation& o : OPERATIONS) {
        if (std::strcmp(argv[0], o.name) == 0) operation = &o;
        names += std::string(names.empty() ? "" : ", ") + o.name;
    }
    if (!operation) return usageError("transform", std::string("unknown operation ") + argv[0] + " (OP is one of " + names + ")");

    installMapFileReader();
    MapDocument document;
    document.map.reset(reinterpret_cast<MapData*>(loadGameFile(argv[1], FILE_MAP, false)));
    if (!document.map) return failure(couldNotRead(argv[1]));
    // The map as the editor holds it after opening: derived values and headquarters, which
    // the half turn moves along.
    document.computeDerivedValues();
    document.scanHeadquarters();
    operation->apply(document);
    if (!writeMapFile(argv[2], FILE_MAP, document.map.get()))
        return failure(std::string("could not write ") + argv[2] + ": " + writeErrorText(lastWriteError()));
    return 0;
}
