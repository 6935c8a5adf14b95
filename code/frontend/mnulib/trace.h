#pragma once

// The menu library's complaints about its files. The game listens to none of them; a hook is for checking menus.

#include "core/base/format.h"

inline void (*menu_TraceHook)(std::string_view message) = nullptr;

template <typename... Arguments>
void menu_Trace(std::string_view format, const Arguments&... arguments)
{
    if (menu_TraceHook)
        menu_TraceHook(str_Format(format, arguments...));
}
