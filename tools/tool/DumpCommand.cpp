// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <string>

#include "formats/StoreDump.h"
#include "tool/Commands.h"

// Lets formats::runDump collect output and errors as text, with dumpMapCommand for maps, then
// prints both.
int dumpCommand(int argc, char** argv) {
    std::string out, err;
    const int status = formats::runDump(argc, argv, out, err, dumpMapCommand);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return status;
}
