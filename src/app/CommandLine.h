// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's command line: `tervala-mapeditor [--game DIR] [--desktop] [MAP]`, and
// --help and --version. main() hands its arguments to launchEditor, which parses them,
// answers --help and --version, refuses bad arguments, and runs the editor.
#include <cstdint>
#include <string>

struct CommandLine {
    bool help = false;
    bool version = false;
    bool desktop = false;  // the game folder from the settings, else the stand-in data set
    std::string game;      // --game DIR as given; empty: the working directory
    std::string map;       // MAP as given; empty: the start menu
    std::string error;     // the one line a usage error prints; empty when the line is good
};

// Reads the arguments after the program name. Options and MAP may come in any order; "--"
// ends the options. Only the first error is reported.
CommandLine parseCommandLine(int argc, const char* const* argv);

// The usage text --help prints and a usage error follows with.
extern const char EDITOR_USAGE[];

// What MAP names, decided in the folder the program was started in: an existing file there
// (its real path, so a later change of folder does not lose it and a file of the game folder
// is known as one); else a bare name is a map inside WORLDS/ of the game folder; else the path
// as given, made absolute by its text.
std::string resolveMapArgument(const std::string& map);
// The folder --game names, as the system resolves it from the start folder (the same folder
// the working directory will be once the editor has changed into it).
std::string resolveGameFolder(const std::string& game);

// The whole program: the exit status main() returns (0 done, also after a failed start,
// whose log says which step failed; 2 a usage error). The window gets `windowIcon`
// (app/WindowIcon.h) when given.
int launchEditor(int argc, char** argv, const uint8_t* windowIcon = nullptr);
