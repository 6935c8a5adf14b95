#pragma once

// Finds the block for a material code: the best combination of variants that the card can draw in one pass.

#include "core/base/function_ref.h"
#include "graphics/brelk/hardware_survey.h"
#include "graphics/brelk/material_block.h"

#include <optional>

namespace brelk {

using BlockValidator = FunctionRef<bool(const MaterialBlock&)>;

// The codes come without flags. When nothing validates, a single code gets its first variants all the same.
MaterialBlock BuildPermutation(MaterialCode code, const CardTraits& card, BlockValidator validates);
std::optional<MaterialBlock> BuildDualPermutation(MaterialCode code, PairMode mode, const CardTraits& card,
                                                  BlockValidator validates);

} // namespace brelk
