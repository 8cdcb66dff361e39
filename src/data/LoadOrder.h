// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of the game folder's files are read, in which order and with which fallbacks: those
// every program that draws needs for its whole run, read at start-up in the one order that
// gives the pictures their fixed indices (PictureIndex.h), and those of a landscape, read when
// a map is opened or its type is switched. The editor's start (app/StartupData.h), its map view
// and `tervala-tool render` load through here.

// Writes one start-up log message to standard output and flushes it at once, so the console
// shows the step in progress even when the program hangs there.
void startupLog(const char* message);

// Loads the start-up files from the working directory; `splashLoaded` (none: nothing) is
// called once the splash picture is in the store. On a failure the step's log line ends with
// "failure" and false is returned (pictures already loaded stay in the stores).
bool loadStartupFiles(void (*splashLoaded)() = nullptr);

// The graphics of landscape 0, 1 or 2 (greenland, wasteland, winter) into the store's landscape
// range, each step logged; the last palette loaded becomes the current one.
void loadLandscapeFiles(int landscape);
// Frees the landscape range and the shadows loaded with it, and puts the store's cursors back
// where start-up left them, so the next landscape fills the same slots.
void unloadLandscapeFiles();
