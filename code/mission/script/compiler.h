#pragma once

// Compiles a mission script onto the end of the store's program. It goes on after an error, and keeps only the first.

#include <string_view>

// False when the room for code ran out; what fitted stays.
bool wac_Compile(std::string_view sourceName, std::string_view text);
