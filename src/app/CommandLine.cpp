// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/EditorApp.h"
#include "app/Termination.h"
#include "app/UserFolders.h"
#include "app/Version.h"
#include "data/FilePath.h"

// Turns the program's arguments into one editor run and an exit status. Parsing only fills a
// CommandLine and touches no files. launchEditor then settles usage errors, help and version
// before an EditorApp exists, and resolves the folder and map paths before run(), because a
// relative path would mean something else once the editor has changed folder.
const char EDITOR_USAGE[] =
    "usage: tervala-mapeditor [--game DIR] [--desktop] [MAP]\n"
    "       tervala-mapeditor --help | --version\n"
    "\n"
    "  --game DIR     run in the game folder DIR (default: the working directory)\n"
    "  --desktop      run in the folder that game= in the settings file names;\n"
    "                 without one, in the stand-in data set in\n"
    "                 $XDG_DATA_HOME/tervala-mapeditor/gamedata, written by\n"
    "                 tervala-datakit on the first such start\n"
    "  MAP            open this map file straight in the editor: a path, or a name\n"
    "                 in WORLDS/\n"
    "  -h, --help     print this text\n"
    "  -V, --version  print the version\n"
    "\n"
    "Settings: $XDG_CONFIG_HOME/tervala-mapeditor/settings (default ~/.config/...).\n";

namespace {

// stat follows symbolic links, so a link to a regular file counts; a folder or a path that cannot
// be examined does not.
bool isFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int usageError(const std::string& line) {
    std::fprintf(stderr, "tervala-mapeditor: %s\n%s", line.c_str(), EDITOR_USAGE);
    return 2;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc && line.error.empty(); ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        // A lone "-" is too short to be an option and counts as a map name, as does "-x" after
        // "--".
        const bool option = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (!option) {
            if (!line.map.empty())
                line.error = "only one map can be opened, got " + line.map + " and " + argument;
            else if (argument.empty())
                line.error = "the map name is empty";
            else
                line.map = argument;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--version" || argument == "-V") {
            line.version = true;
        } else if (argument == "--desktop") {
            line.desktop = true;
        } else if (argument == "--game" || argument.compare(0, 7, "--game=") == 0) {
            std::string folder;
            if (argument == "--game") {
                // The next argument is taken whatever it looks like: "--game --help" names a
                // folder called "--help".
                if (i + 1 >= argc || !argv[i + 1]) {
                    line.error = "--game needs a folder";
                    break;
                }
                // Advancing i uses up the folder, which the loop would otherwise read as MAP.
                folder = argv[++i];
            } else {
                folder = argument.substr(7);
            }
            // Catches both "--game=" and an empty separate argument. When the option is repeated,
            // the last folder wins.
            if (folder.empty()) line.error = "--game needs a folder";
            line.game = folder;
        } else {
            line.error = "unknown option " + argument;
        }
    }
    return line;
}

namespace {

// Symbolic links and ".." as the system follows them; by the text alone for what is not there.
std::string resolvedPath(const std::string& path) {
    const std::string real = realPath(path);
    return real.empty() ? absolutePath(path) : real;
}

}  // namespace

std::string resolveMapArgument(const std::string& map) {
    if (map.empty()) return "";
    if (isFile(map)) return resolvedPath(map);
    // With no such file in the start folder, "a.map" becomes "WORLDS/a.map", left relative so that
    // it follows the change into the game folder; "sub/a.map" contains a slash and is made
    // absolute instead.
    if (map.find('/') == std::string::npos) return "WORLDS/" + map;
    return absolutePath(map);
}

std::string resolveGameFolder(const std::string& game) { return game.empty() ? std::string() : resolvedPath(game); }

int launchEditor(int argc, char** argv, const uint8_t* windowIcon) {
    const CommandLine line = parseCommandLine(argc, argv);
    // Errors come before help, so "--help --bogus" prints the usage error and returns 2.
    if (!line.error.empty()) return usageError(line.error);
    if (line.help) {
        std::fputs(EDITOR_USAGE, stdout);
        return 0;
    }
    if (line.version) {
        std::printf("tervala-mapeditor %s\n", TERVALA_VERSION);
        return 0;
    }
    // Cleared so that a value left by an earlier call is not reported as the reason.
    errno = 0;
    if (!line.game.empty() && !isUsableFolder(line.game)) {
        // Copied before the message is built, since the string operations may change errno.
        const int error = errno;
        return usageError("cannot use the game folder " + line.game + ": " +
                          (error ? std::strerror(error) : "not a folder"));
    }

    installTerminationHandlers();  // before SDL starts, so that SDL leaves them alone
    try {
        {
            // The inner block destroys the app before the final newline is printed, and keeps its
            // destructor's work inside the try.
            EditorApp app;
            // Both are named from the folder the program was started in, before it changes folder.
            app.gameFolder = resolveGameFolder(line.game);
            app.desktopStart = line.desktop;
            app.startMap = resolveMapArgument(line.map);
            app.windowIcon = windowIcon;
            app.run();
        }
        // Each log line begins with its newline, so the last one is ended here: the shell's
        // prompt then starts on a line of its own.
        std::fputs("\n", stdout);
        std::fflush(stdout);
    } catch (...) {
        std::fputs("Unhandled Exception\n", stdout);
        std::fflush(stdout);
    }
    // A caught exception ends here too, so it also gives status 0.
    return 0;
}
