// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The requests to end the program that come as signals: SIGTERM (a kill, a shutdown), SIGHUP
// (a logout, a closed terminal) and SIGINT (Ctrl+C). main installs the handlers before SDL
// starts, since SDL 1.2 takes over SIGINT and SIGTERM only while they have no handler and
// would turn them into the window's close request, which asks a question nobody answers. The
// handler only notes the request; the main loop (EditorApp::step) reads it, keeps the map's
// unsaved changes in a recovery copy and ends.
//
// Fatal signals are left alone: a crashing process writes nothing, and the newest autosave
// stays as it is.

void installTerminationHandlers();
bool terminationRequested();
