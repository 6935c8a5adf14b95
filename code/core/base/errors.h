#pragma once

// Telling the player what went wrong: the errors that loaders collect while a mission is prepared, and message boxes.

#include "platform/window.h"

#include <optional>
#include <string>
#include <string_view>

enum class CriticalError { OutOfMemory = 1, FileNotFound = 2, TooMuchMemory = 3 };

// The source names who reports ("Polytrn"), the detail what failed ("colormap"). The list holds 64; more are dropped.
void err_AddCritical(CriticalError kind, std::string_view source, std::string_view detail = {});
int err_GetCriticalCount();
std::optional<std::string> err_GetCriticalText(int index);

// Call once the errors have been shown, or they would also stop the next mission.
void err_ClearCritical();

// The cursor is visible while a box is up.
platform::BoxAnswer main_MessageBox(std::string_view text, std::string_view caption,
                                    platform::BoxButtons buttons = platform::BoxButtons::Ok,
                                    platform::BoxIcon icon = platform::BoxIcon::None);
void main_ShowError(std::string_view caption, std::string_view text);

// Both close the 3-D device, show a "Program Error" box and end the program. Start-up installs the exit that does it
// (err_SetFatalExit); without one, the box is shown and the process ends.
[[noreturn]] void main_FatalError(std::string_view text);
[[noreturn]] void main_ProgramError(std::string_view text);

using FatalExit = void (*)(std::string_view text);
// The exit must not return.
void err_SetFatalExit(FatalExit exit);
