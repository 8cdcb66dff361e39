// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's own start-up (EditorApp::init) inside a harness, from a fresh start folder,
// with the settings and data folders pointed at fresh folders inside it. The working
// directory comes back afterwards, wherever the start-up went.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/AppHarness.h"
#include "support/ScopedEnvironment.h"

class EditorStart {
public:
    EditorStart()
        : environment_({{"XDG_CONFIG_HOME", folder_.path() + "/config"}, {"XDG_DATA_HOME", folder_.path() + "/data"}}) {}

    // The folder the program is "started in"; the working directory until start() runs.
    const std::string& startFolder() const { return folder_.path(); }
    std::string settingsFile() const { return folder_.path() + "/config/tervala-mapeditor/settings"; }
    std::string standInFolder() const { return folder_.path() + "/data/tervala-mapeditor/gamedata"; }

    void writeSettings(const std::string& text) const {
        std::filesystem::create_directories(folder_.path() + "/config/tervala-mapeditor");
        std::ofstream(settingsFile(), std::ios::binary) << text;
    }

    // Runs init() with the start-up log captured; its result.
    bool start(AppHarness& h) {
        CapturedStdout capture;
        const bool ok = h.app().init();
        log_ = capture.finish();
        return ok;
    }
    const std::string& log() const { return log_; }

private:
    TemporaryWorkingDir folder_;
    ScopedEnvironment environment_;
    std::string log_;
};
