// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditorHost.h"

EditorHost* editorHost = nullptr;
