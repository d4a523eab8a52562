// The editor window's kind record.
#pragma once

#include "desktop/core/window_kinds.h"

extern const WindowKindModule EditorKind;
