// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry. Standard output already reaches the console here, so the start-up log needs
// no reopening of it. The exit code is 0 in every case once the editor runs, also after a
// failed start (the log says which step failed) and after SIGTERM, SIGHUP or SIGINT; a bad
// command line exits with 2.
#include "app/CommandLine.h"
#include "app/WindowIcon.h"

int main(int argc, char** argv) { return launchEditor(argc, argv, WINDOW_ICON_PIXELS); }
