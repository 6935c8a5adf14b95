#pragma once

// "_errlog.txt", where loaders and the server leave their complaints when the game runs with "/L".

#include <string_view>

void errlog_Init(bool enabled);
bool errlog_IsEnabled();

// Appends one line with the local date and time.
void errlog_Write(std::string_view message);
