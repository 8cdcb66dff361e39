// Every test program runs without a screen or sound device, and keeps whatever it writes
// for recovery (autosave, recovery copies), its settings and data sets in a folder of its own,
// removed at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* tmp = std::getenv("TMPDIR");
    std::string state = std::string(tmp && *tmp ? tmp : "/tmp") + "/tervala-state-XXXXXX";
    const bool made = mkdtemp(&state[0]) != nullptr;
    if (made) {
        // Settings the tests choose (a resolution, F2) and data sets they make stay in here too.
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (state + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (state + "/data").c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    if (made) std::filesystem::remove_all(state, ignored);
    return result;
}
