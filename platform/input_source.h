#pragma once

// Where the window's input comes from. platform/live reads the desktop; the tests supply a script instead.

#include "platform/window.h"

namespace platform {

// The next key, mouse, focus or close message, if any. The window fills in the held buttons itself, and takes the
// position from MouseMove messages alone.
bool readInput(Message& message);

// Puts a box to the user and returns the index of the button pressed.
int askUser(const Box& box);

} // namespace platform
