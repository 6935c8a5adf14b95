#pragma once

// What the library knows about particular video cards. GhwDevice::IdentifyVideoCard looks a card up.

#include "graphics/brelk/caps.h"
#include "graphics/brelk/material_code.h"
#include "platform/gpu/adapter.h"

#include <span>

constexpr std::uint32_t kVendorNvidia = 0x10DE;
constexpr std::uint32_t kVendor3dfx = 0x121A;

// A set of variants that a card is known to need for a code, whatever the device says when asked.
struct ForcedPermutation {
    enum class Layout { Single, PairInTwoStages, PairInThreeStages };

    Layout layout;
    MaterialCode code;
    std::uint32_t permutation;
};

// The ways in which a card departs from what it reports.
struct CardTraits {
    bool limitedTextureOps = false;
    bool noTwoStagePairs = false;
    bool noCurrentAsFirstArgument = false; // In the second stage.
    int maxTextureSize = 0;                // 0 for no limit.
    std::span<const ForcedPermutation> forcedPermutations;
    bool isNvidia010x = false;
    bool isNvidia011x = false;
    bool oldDriver = false;
    bool sixteenBitTextures = false;
    bool isNvidia025x = false;
    bool isAti514x = false;
};
