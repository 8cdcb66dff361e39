// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/ScreenHost.h"

ScreenHost* screenHost = nullptr;
