// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the editor keeps what belongs to the user rather than to the game: the folders the
// environment names (XDG base directories, the home folder) and the making of them. Recovery,
// the settings file and the desktop start ask here; nothing here remembers anything.
#include <string>

// The variable's value when it is an absolute path; empty otherwise. A relative value would
// put the user's files wherever the editor runs, which is the game folder.
std::string absoluteEnvironmentPath(const char* name);
// The home folder the user database names (not $HOME); empty when it names none.
std::string homeFromUserDatabase();
// $HOME when it is absolute, else the user database's home folder; empty when neither.
std::string homeFolder();
// `variable` when absolute, else the home folder followed by `underHome`
// (e.g. "XDG_CONFIG_HOME" and "/.config"); empty when there is neither.
std::string baseDirectory(const char* variable, const char* underHome);

// How the dialogs name a file: inside the working directory (the game folder) by the short
// name relative to it, elsewhere by the whole absolute path.
std::string pathForDialogs(const std::string& absolute);
// Creates every missing folder of the absolute `path`, private to the user; true when it is
// then a folder the user can write into.
bool makeFolders(const std::string& path);
// makeFolders, then the folder itself made private (0700) whatever mode it had. False, with
// `why` saying so, when it belongs to another user: their folder is not made private for them,
// and what is written there is theirs to read.
bool makePrivateFolder(const std::string& path, std::string& why);
// Whether `path` is a folder the program can list and enter.
bool isUsableFolder(const std::string& path);
