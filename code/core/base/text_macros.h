#pragma once

// Message templates from the text tables.

#include <string>
#include <string_view>

// Replaces "$A", "$B" and "$C" by the three texts. The result is cut to 263 characters.
std::string text_ExpandMacros(std::string_view pattern, std::string_view a, std::string_view b = {},
                              std::string_view c = {});
