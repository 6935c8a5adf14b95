#pragma once

// "ghw.txt", in which the graphics library describes the machine and explains its failures.

#include <string_view>

// Two texts are commands, in any case: one writes the adapter's identifier and the other a rule.
constexpr std::string_view kLogGuid = "<GUID>";
constexpr std::string_view kLogBreak = "<BREAK>";

// Appends the text as it is. The first call of a run starts the file afresh.
void brelk_Log(std::string_view text);
