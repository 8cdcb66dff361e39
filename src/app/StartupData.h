// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's start-up loading: every game file of the whole run (data/LoadOrder.h), with the
// splash on screen as soon as it is in.
#include "data/LoadOrder.h"

// Loads the start-up files from the working directory; on a failure the step's log line
// ends with "failure" and false is returned (pictures already loaded stay in the stores).
bool loadStartupData();
