#include "screens/ScreenHost.h"

ScreenHost* screenHost = nullptr;
