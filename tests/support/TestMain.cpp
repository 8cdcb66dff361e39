// SPDX-License-Identifier: GPL-3.0-or-later
// Every test program runs without a screen or sound device, and keeps whatever it writes
// for recovery (autosave, recovery copies), its settings and data sets in a folder of its own,
// removed at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/TempFolder.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const TempFolder state;
    if (!state.path().empty()) {
        // Settings the tests choose (a resolution, F2) and data sets they make stay in here too.
        setenv("XDG_STATE_HOME", state.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (state / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (state / "data").c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
