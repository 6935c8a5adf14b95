#pragma once

// The player's key bindings and the screens that change them.

void keys_LoadDefaults();
