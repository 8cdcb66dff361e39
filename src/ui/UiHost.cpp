#include "ui/UiHost.h"

UiHost* uiHost = nullptr;
