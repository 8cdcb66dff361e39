#pragma once
// Loading of every game file the editor needs for its whole run, in the one order that
// gives the pictures their fixed indices, with the splash on screen as soon as it is in.

// Writes one start-up log message to standard output and flushes it at once, so the console
// shows the step in progress even when the program hangs there.
void startupLog(const char* message);

// Loads the start-up files from the working directory; on a failure the step's log line
// ends with "failure" and false is returned (pictures already loaded stay in the stores).
bool loadStartupData();
