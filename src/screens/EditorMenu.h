// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// The editor main menu "Hauptmenu".
int32_t editorMenu(int32_t code);
