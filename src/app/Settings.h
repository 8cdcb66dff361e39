// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings the editor remembers between runs: the display mode chosen in the options
// screen or with F2, the frame-rate cap, and the game folder a desktop start uses. Owns the
// file $XDG_CONFIG_HOME/tervala-mapeditor/settings (by default ~/.config/...), lines of
// `key=value`; empty lines and lines starting with '#' are comments. The start-up reads it
// once (loadSettings); whoever changes a setting in the running editor calls saveSettings.
//
// Every setting the file does not name keeps the editor's built-in default, so a missing file
// starts the editor exactly as it always started. A damaged or unknown line, or a file that
// cannot be read, costs one log line and nothing else.
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t DEFAULT_SCREEN_WIDTH = 1024;
constexpr int32_t DEFAULT_SCREEN_HEIGHT = 768;
// The sizes a hand-edited file may ask for: the menus need at least 640 x 480.
constexpr int32_t SETTINGS_MIN_WIDTH = 640, SETTINGS_MIN_HEIGHT = 480, SETTINGS_MAX_SIZE = 8192;
constexpr int32_t SETTINGS_MAX_FRAMERATE = 1000;
// A settings file is a few lines; anything larger is not one.
constexpr size_t SETTINGS_FILE_LIMIT = 64 * 1024;

struct Settings {
    int32_t width = DEFAULT_SCREEN_WIDTH;    // width=
    int32_t height = DEFAULT_SCREEN_HEIGHT;  // height=
    bool fullscreen = false;                 // fullscreen=0|1
    int32_t framerate = 0;                   // framerate=N frames a second at most; 0 unlimited
    std::string game;                        // game=ABSOLUTE FOLDER; empty: none

    bool operator==(const Settings& other) const {
        return width == other.width && height == other.height && fullscreen == other.fullscreen &&
               framerate == other.framerate && game == other.game;
    }
    bool operator!=(const Settings& other) const { return !(*this == other); }
};

// The file the environment names; empty when there is no configuration folder.
std::string settingsPath();

// The text's settings over the defaults. Each line it ignores (damaged value, unknown key,
// no '=') adds one complaint naming the line.
Settings parseSettings(const std::string& text, std::vector<std::string>* complaints);
// The file's text for `settings`, every key in a fixed order.
std::string formatSettings(const Settings& settings);

// Reads settingsPath() (or `path` when given); logs one line per complaint and one for a file
// that exists but cannot be read. A missing file gives the defaults without a word.
Settings loadSettings(const std::string& path = settingsPath());
// Writes `settings` durably to settingsPath() (or `path`), creating its folder. On failure
// (a read-only folder, a full disk) the editor goes on: false and one log line.
bool saveSettings(const Settings& settings, const std::string& path = settingsPath());
