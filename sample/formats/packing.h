#pragma once

// Turns a readable source into the game file of that name:
//
//     *.bin       a text table (text_table.h)
//     *.kda       compiled sections
//     wpn_*.adm   a weapon's animation map, scrambled with its own key
//
// The other definition files that the game unscrambles are scrambled with the definition key; the rest stay plain.

#include "core/base/bytes.h"

#include <optional>

namespace sample {

std::optional<Bytes> packText(std::string_view name, std::string_view text, bool archived = true);

} // namespace sample
