#include "datakit/DataKit.h"

bool writeGameFolder(const std::string&) { return true; }
