// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subcommands of tervala-tool. Each returns the process exit status
// (0 success, 1 failure, 2 usage error); argv[0] is the subcommand's first argument.
#include <string>

// A command, its synopsis (after "tervala-tool ") and the lines `COMMAND --help` adds to it.
struct ToolCommand {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* synopsis;
    const char* details;
};
// Every command in the order the command list shows them.
const ToolCommand* toolCommands(int& count);
// None for a name that is no command.
const ToolCommand* findToolCommand(const char* name);
// "usage: tervala-tool SYNOPSIS" and a newline, broken between words to fit 80 columns; a
// synopsis of several lines (a command of several forms) gives one such line for each.
std::string usageLine(const char* synopsis);
// Each form of the synopsis after `prefix`, broken as the usage line is.
std::string wrappedSynopsis(const char* prefix, const char* synopsis);
// `text` as a whole decimal number within low..high.
bool parseNumber(const char* text, long low, long high, long& value);
// A usage error of `command`: "tervala-tool COMMAND: REASON" and its usage on standard error;
// returns the exit status 2.
int usageError(const char* command, const std::string& reason);
// The usage error of `count` arguments where `needed` are wanted ("needs IN and OUT, got 1
// argument").
int wrongArgumentCount(const char* command, int count, const std::string& needed);

// dump [--palette-only] [--type N] FILE
int dumpCommand(int argc, char** argv);
// export FILE DIR
int exportCommand(int argc, char** argv);

// Map files (.SWD/.WLD, or dump --type 5/6): prints the map's lines.
int dumpMapCommand(const char* path);
int newMapCommand(int argc, char** argv);
int refreshCommand(int argc, char** argv);
int infoCommand(int argc, char** argv);
// check MAP: 0 without problems, 1 with problems or when MAP cannot be read.
int checkCommand(int argc, char** argv);

int renderCommand(int argc, char** argv);
// generate [options] OUT: a world from the generator.
int generateCommand(int argc, char** argv);
int transformCommand(int argc, char** argv);
int resizeCommand(int argc, char** argv);
int heightmapCommand(int argc, char** argv);
// crop IN C R W H OUT and paste IN STAMP C R OUT [--layers LIST]
int cropCommand(int argc, char** argv);
int pasteCommand(int argc, char** argv);

// parseNumber into an int; `value` untouched for anything else.
bool parseInt(const char* text, long low, long high, int& value);
