#pragma once

// Starting other programs, the user's web browser among them.

#include <string>
#include <string_view>
#include <vector>

// Opens an http or https address. False for any other, and when no browser could be started.
bool browser_OpenURL(std::string_view address);

// Starts a program without waiting for it. The first word is the program.
bool sys_RunProgram(const std::vector<std::string>& words);

// Blanks separate words, except between double quotes, which are dropped.
std::vector<std::string> str_SplitCommandLine(std::string_view line);
