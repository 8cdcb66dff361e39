// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which folder the editor runs in. Every game file is opened by its path relative to the game
// folder, so the editor changes into it before loading anything: the folder --game names, or
// for a desktop start the settings' game= folder, else the stand-in data set, which the first
// desktop start writes with tervala-datakit. The start-up (EditorApp::init) calls these.
#include <string>

struct Settings;

// $XDG_DATA_HOME/tervala-mapeditor/gamedata, by default ~/.local/share/...; empty when the
// environment names no such folder.
std::string standInDataFolder();
// The tervala-datakit installed beside the running program (or, in the build tree, in
// tools/ beside the program's folder); empty when there is none.
std::string datakitBesideProgram();
// Runs `datakit` (no shell in between) to write the stand-in data set into a fresh folder
// beside `folder`, which then takes the name `folder`: a start cut off half-way leaves no
// half-written data set behind to be mistaken for a whole one; a folder `folder` that is
// there already is replaced. False, with `folder` untouched, when anything fails; then
// `failure`, when given, gets the data kit's last line on standard error (empty when it said
// nothing).
bool writeStandInData(const std::string& folder, const std::string& datakit, std::string* failure = nullptr);
// The game folder of a desktop start: the settings' game= folder when it can be used, else
// the stand-in data set, written first if it is not there yet or not whole. Logs what it does; empty when
// there is no usable folder.
std::string desktopGameFolder(const Settings& settings, const std::string& datakit);
// Changes into `folder`, logged as a start-up step ("failure" when it cannot).
bool enterGameFolder(const std::string& folder);
