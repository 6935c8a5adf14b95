#pragma once

// Each third of a material code can be set up on the device in several ways, listed from the best to the crudest.

#include "graphics/brelk/material_block.h"

namespace brelk {

// Whole codes with set-ups of their own.
constexpr MaterialCode kPassCurrent = 0xFFFFFFFF;
constexpr MaterialCode kTextureTimesItsAlpha = 0x80000001; // Colour only.

// Added to a code, its alpha source reads the stage's own texture in every stage.
constexpr MaterialCode kAlphaFromOwnTexture = 0x80000000;

// Each writes one variant into the block and tells whether it was the last. Beyond the last, nothing is written.
bool BuildBlendVariant(MaterialCode code, MaterialBlock& block, int variant);
bool BuildAlphaVariant(MaterialCode code, MaterialBlock& block, int stage, int variant);
bool BuildCombineVariant(MaterialCode code, MaterialBlock& block, int stage, int variant);

} // namespace brelk
