#pragma once

// Turns the blocks of menu description files into primitives.

#include <string_view>

struct MnuBlock;

// Primitives accumulate from file to file. After an error, those read before it stay.
bool menu_LoadResourceFile(std::string_view fileName);

// Unknown kinds and keys are passed over. False for a block that is refused.
bool menu_ParseBlock(const MnuBlock& block);
