// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Settings.h"

#include <cerrno>
#include <cstring>

#include "app/UserFolders.h"
#include "data/FileAccess.h"
#include "data/LoadOrder.h"

namespace {

constexpr char SETTINGS_UNDER_CONFIG[] = "/tervala-mapeditor/settings";

// Nine digits at most keep `value` within int32_t: 999999999 fits, ten digits might not. A sign is
// refused like any other non-digit, while leading zeros pass, so "0640" gives 640. `out` is
// written only after the range check.
bool parseNumber(const std::string& text, int32_t low, int32_t high, int32_t& out) {
    if (text.empty() || text.size() > 9) return false;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// The match is exact, so "True" or "on" is refused and `out` keeps its value.
bool parseSwitch(const std::string& text, bool& out) {
    if (text == "1" || text == "true" || text == "yes") {
        out = true;
        return true;
    }
    if (text == "0" || text == "false" || text == "no") {
        out = false;
        return true;
    }
    return false;
}

// Dropping '\r' lets a file with CRLF line ends parse. Inner blanks stay: " a b " has its first
// character at 1 and its last at 3, so 3 characters, "a b", are kept.
std::string trimmed(const std::string& text) {
    const char* space = " \t\r";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Whether the line sets a known key to a value it can take; `settings` changes only then.
bool applyLine(const std::string& key, const std::string& value, Settings& settings) {
    if (key == "width") return parseNumber(value, SETTINGS_MIN_WIDTH, SETTINGS_MAX_SIZE, settings.width);
    if (key == "height") return parseNumber(value, SETTINGS_MIN_HEIGHT, SETTINGS_MAX_SIZE, settings.height);
    if (key == "fullscreen") return parseSwitch(value, settings.fullscreen);
    if (key == "framerate") return parseNumber(value, 0, SETTINGS_MAX_FRAMERATE, settings.framerate);
    if (key == "game") {
        // Relative to what? A desktop start has no meaningful working directory.
        if (value.empty() || value[0] != '/') return false;
        settings.game = value;
        return true;
    }
    return false;
}

void logLine(const std::string& text) { startupLog(("\n" + text).c_str()); }

}  // namespace

std::string settingsPath() {
    const std::string base = baseDirectory("XDG_CONFIG_HOME", "/.config");
    return base.empty() ? std::string() : base + SETTINGS_UNDER_CONFIG;
}

Settings parseSettings(const std::string& text, std::vector<std::string>* complaints) {
    // Lines are applied in order onto the defaults, so the last valid one for a key wins:
    // "width=800" followed by "width=abc" leaves 800.
    Settings settings;
    size_t start = 0;
    // Blank and comment lines count too, so the number in a complaint matches what a text editor
    // shows.
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        // After a last line without a newline this is one past the size, which ends the loop.
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        const size_t equals = line.find('=');
        // The split is at the first '=', so a folder name may hold others: "game=/a=b" gives
        // "/a=b". The npos test has to come first, since npos + 1 would wrap to 0.
        const bool used = equals != std::string::npos &&
                          applyLine(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)), settings);
        if (!used && complaints) {
            // A damaged file may hold anything: the log shows a short, printable excerpt.
            std::string shown;
            // Where char is signed, bytes from 0x80 up are negative and so become '?', as control
            // characters do.
            for (char c : line.substr(0, 60)) shown += (c >= ' ' && c != 0x7F) ? c : '?';
            complaints->push_back("line " + std::to_string(number) + " ignored: " + shown);
        }
    }
    return settings;
}

std::string formatSettings(const Settings& settings) {
    std::string text = "# Tervala Mapeditor settings, rewritten whenever they change\n";
    text += "width=" + std::to_string(settings.width) + "\n";
    text += "height=" + std::to_string(settings.height) + "\n";
    text += std::string("fullscreen=") + (settings.fullscreen ? "1" : "0") + "\n";
    text += "framerate=" + std::to_string(settings.framerate) + "\n";
    // An empty game is left out because applyLine refuses "game=", and the next load would log a
    // complaint about it.
    if (!settings.game.empty()) text += "game=" + settings.game + "\n";
    return text;
}

Settings loadSettings(const std::string& path) {
    if (path.empty()) return Settings();
    std::vector<uint8_t> bytes;
    const FileRead read = readRegularFile(path.c_str(), SETTINGS_FILE_LIMIT, bytes);
    if (!read.opened) {
        // These two errors mean that nothing exists at the path, the normal case before the first
        // save, so they are not logged.
        if (read.systemError != ENOENT && read.systemError != ENOTDIR)
            logLine("Settings file " + path + " cannot be read (" + std::strerror(read.systemError) + "), defaults used");
        return Settings();
    }
    // The file was opened but is not a regular file, is over the limit, or failed to load; no part
    // of it is used.
    if (read.failure != ReadFailure::None) {
        logLine("Settings file " + path + " is damaged, defaults used");
        return Settings();
    }
    std::vector<std::string> complaints;
    const Settings settings = parseSettings(std::string(bytes.begin(), bytes.end()), &complaints);
    for (const std::string& complaint : complaints) logLine("Settings file " + path + ", " + complaint);
    return settings;
}

bool saveSettings(const Settings& settings, const std::string& path) {
    if (path.empty()) {
        logLine("Settings not saved: no configuration folder (neither XDG_CONFIG_HOME nor HOME)");
        return false;
    }
    const std::string text = formatSettings(settings);
    const size_t slash = path.find_last_of('/');
    // A path without a slash, or with its only slash at the start, has no folder to create.
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) {
        logLine("Settings not saved: cannot write into the folder of " + path);
        return false;
    }
    // The text goes into a temporary file that is then renamed over `path`, so a write that fails
    // before the rename leaves the earlier settings intact.
    if (!writeFileDurably(path.c_str(), text.data(), text.size())) {
        logLine("Settings not saved: cannot write " + path);
        return false;
    }
    return true;
}
