// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/UiHost.h"

UiHost* uiHost = nullptr;
