#include "editor/EditorHost.h"

EditorHost* editorHost = nullptr;
