// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>

#include "screens/Question.h"

// The question asked before the open map's unsaved changes would be thrown away, by loading a
// map, quick-load or creating a world: yes goes on with what was asked, no keeps editing.
int32_t unsavedChangesQuestion(int32_t code);
constexpr int32_t UNSAVED_CHANGES_GO_ON = QUESTION_YES;

// Runs `goOn` at once when the open map has no unsaved changes; otherwise asks first and runs
// it on yes. A second asking while the question shows replaces what yes does.
void askBeforeDiscarding(std::function<void()> goOn);
