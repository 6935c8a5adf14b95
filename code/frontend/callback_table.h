#pragma once

// Every callback that a menu file can name. Functions keep the spelling that the files use for them.

#include "frontend/mnulib/callbacks.h"

std::span<const MenuCallback> frontend_GetCallbacks();
