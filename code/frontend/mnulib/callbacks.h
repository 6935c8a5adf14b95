#pragma once

// Binds the callback names of the menu files to functions.

#include "frontend/mnulib/primitives.h"

#include <variant>

struct MenuCallback {
    std::string_view name;

    // A row is bound only where its type of function is called for.
    std::variant<MenuButtonCallback, MenuScrollCallback, MenuScreenCallback, MenuAction, MenuImageInitCallback,
                 MenuImageRenderCallback, MenuImageUninitCallback>
        function;

    int parameter = 0; // For buttons
};

void menu_BindCallbacks(std::span<const MenuCallback> table);
