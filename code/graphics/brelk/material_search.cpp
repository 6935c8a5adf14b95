/*
 * Looks for a combination of stage operations that draws a material code and that the validator
 * accepts. A Plan lists the code behind each stage's alpha and colour, and walks through the
 * variants of each until a complete block passes. A forced permutation for the card replaces that
 * search with fixed variant numbers. Pairs of textures are tried in two stages first, unless the
 * card rules that out, and then in three. The order of the attempts decides which block wins,
 * because the first accepted one is returned.
 */
#include "graphics/brelk/material_search.h"

#include "graphics/brelk/device_state.h"
#include "graphics/brelk/log.h"
#include "graphics/brelk/material_variants.h"

#include <vector>

namespace brelk {
namespace {

using Layout = ForcedPermutation::Layout;

// Four bits allow 16 variants per choice. Three stages make seven choices, or 28 bits, which still
// fit the 32-bit permutation.
constexpr int kBitsPerVariant = 4;
constexpr std::uint32_t kVariantMask = 0xF;

// A block to be built, as the code that each stage's alpha and colour are taken from.
class Plan {
public:
    // Both fields hold whole codes, from which the alpha and colour builders take their own part.
    // That is why one code can stand in both places.
    struct Stage {
        MaterialCode alpha;
        MaterialCode color;
    };

    Plan(MaterialCode blend, std::initializer_list<Stage> stages) : blend(blend), stages(stages) {}

    // The lowest four bits belong to the last choice, so the loop runs backwards. For one stage,
    // 0x012 means colour variant 2, alpha variant 1 and blend variant 0. The default of 0 takes
    // the first variant everywhere.
    MaterialBlock build(std::uint32_t permutation = 0) const
    {
        MaterialBlock block{.stageCount = int(stages.size()), .permutation = permutation};
        for (int choice = choiceCount() - 1; choice >= 0; --choice, permutation >>= kBitsPerVariant)
            choose(block, choice, int(permutation & kVariantMask));
        return block;
    }

    std::optional<MaterialBlock> search(BlockValidator accepts) const
    {
        MaterialBlock block{.stageCount = int(stages.size())};
        return searchFrom(0, 0, block, accepts) ? std::optional(block) : std::nullopt;
    }

private:
    // The choices, slowest first: the blend, then each stage's alpha and colour.
    int choiceCount() const { return 1 + 2 * int(stages.size()); }

    // Returns true when the variant is the last of its list, which ends the loop in searchFrom.
    bool choose(MaterialBlock& block, int choice, int variant) const
    {
        if (choice == 0)
            return BuildBlendVariant(blend, block, variant);
        // Odd choices are alphas and even ones colours: choice 3 is the alpha of stage 1 and
        // choice 4 its colour.
        const int stage = (choice - 1) / 2;
        return choice % 2 == 1 ? BuildAlphaVariant(stages[stage].alpha, block, stage, variant)
                               : BuildCombineVariant(stages[stage].color, block, stage, variant);
    }

    // Goes depth first, so the last stage's colour changes fastest and the blend slowest. Code
    // 0x632 has 3 blend, 4 alpha and 2 colour variants, hence at most 24 trials, starting 0x000,
    // 0x001, 0x010. All trials share one block, which holds the accepted set-up when this returns
    // true.
    bool searchFrom(int choice, std::uint32_t chosen, MaterialBlock& block, BlockValidator accepts) const
    {
        if (choice == choiceCount()) {
            block.permutation = chosen;
            return accepts(block);
        }
        for (int variant = 0;; ++variant) {
            const bool last = choose(block, choice, variant);
            if (searchFrom(choice + 1, chosen << kBitsPerVariant | std::uint32_t(variant), block, accepts))
                return true;
            if (last)
                return false;
        }
    }

    MaterialCode blend;
    std::vector<Stage> stages;
};

constexpr Plan::Stage kTakeTexture{ASRC_TEXTURE, COLOR_TEXTURE};
constexpr Plan::Stage kMultiplyByTexture{ASRC_CURRENTxTEXTURE, COLOR_CURRENTxTEXTURE};
constexpr Plan::Stage kSubtractTexture{ASRC_SUBTRACTTEXTURE, COLOR_SUBTRACTTEXTURE};

Plan singlePlan(MaterialCode code)
{
    return Plan(code, {{code, code}});
}

// Three stages touch more of the device than the state image knows of, so each trial makes the next application of
// draw state write everything.
template <typename Validator>
auto disturbingState(Validator& validates)
{
    // The validator is held by reference, so it must outlive the returned function.
    return [&validates](const MaterialBlock& block) {
        brelk_State.reapply = true;
        return validates(block);
    };
}

// The code must match exactly, so it has to come without flags. The first matching row wins, and
// single and pair rows do not stand in for each other.
const ForcedPermutation* findForced(const CardTraits& card, MaterialCode code, bool pair)
{
    for (const ForcedPermutation& row : card.forcedPermutations) {
        if (row.code == code && (row.layout != Layout::Single) == pair)
            return &row;
    }
    return nullptr;
}

// The row is taken on trust: the block is built from its numbers without a trial on the device.
MaterialBlock buildForcedPair(const ForcedPermutation& row)
{
    const MaterialCode code = row.code;
    if (row.layout == Layout::PairInThreeStages) {
        brelk_Log("Forced Permutation Match DC\n");
        return Plan(code, {kTakeTexture, kMultiplyByTexture, {code, code}}).build(row.permutation);
    }
    brelk_Log("Forced Permutation Match DS\n");
    const MaterialCode alpha = (code & ASRC_BITMASK) == ASRC_ITERATED ? kPassCurrent : ASRC_CURRENTxTEXTURE;
    return Plan(code, {{code, code}, {alpha, COLOR_CURRENTxTEXTURE}}).build(row.permutation);
}

MaterialBlock searchSubtractingPair(MaterialCode code, const CardTraits& card, BlockValidator validates)
{
    if (!card.noTwoStagePairs) {
        // Tests one bit, which is set from COLOR_TEXTURE to COLOR_TEXTURERAMP and clear in
        // COLOR_ITERATED: 0x600 has it and 0x200 does not. With it, the code's colour runs first
        // and the subtraction second; without it, the first stage takes the texture and the code's
        // colour runs second.
        const bool readsTexture = (code & COLOR_TEXTURE) != 0;
        const Plan plan(code, {{ASRC_ADDTEXTURE, readsTexture ? code : COLOR_TEXTURE},
                               {ASRC_SUBTRACTTEXTURE, readsTexture ? COLOR_SUBTRACTTEXTURE : code}});
        if (const auto block = plan.search(validates))
            return *block;
    }
    const auto trial = disturbingState(validates);
    if (const auto block = Plan(code, {kTakeTexture, kSubtractTexture, {code, code}}).search(trial))
        return *block;
    // The last resort is the single-texture block, unvalidated, so a subtracting pair gets a block
    // in every case.
    return singlePlan(code).build();
}

// The second stage reads its own texture for SecondAlpha, and passes the first stage's alpha on
// for FirstAlpha or a vertex alpha source. Otherwise it takes its texture's alpha for
// ASRC_STAGETEXTURE, or multiplies by it.
MaterialCode secondStageAlpha(MaterialCode code, PairMode mode)
{
    if (mode == PairMode::SecondAlpha)
        return code | kAlphaFromOwnTexture;
    const MaterialCode source = code & ASRC_BITMASK;
    if (mode == PairMode::FirstAlpha || source == ASRC_ITERATED)
        return kPassCurrent;
    return source == ASRC_STAGETEXTURE ? ASRC_STAGETEXTURE : ASRC_CURRENTxTEXTURE;
}

bool startsWithCurrent(const StageOperation& operation)
{
    return operation.arg1 == gpu::TextureArg::Current;
}

// The first stage does what the code says, and the second multiplies by its texture.
std::optional<MaterialBlock> searchCodeFirst(MaterialCode code, PairMode mode, const CardTraits& card,
                                             BlockValidator validates)
{
    const Plan::Stage second{secondStageAlpha(code, mode), COLOR_CURRENTxTEXTURE};
    if (code & COLOR2_SELFALPHA) {
        // The third stage only finishes the pair, so the block is known by the variants of the first two.
        constexpr int kThirdStageBits = 2 * kBitsPerVariant;
        auto block = Plan(code, {{code, COLOR2_SELFALPHA}, second, {kPassCurrent, COLOR2_SELFALPHA}}).search(validates);
        if (block)
            block->permutation >>= kThirdStageBits;
        return block;
    }
    // Squaring is built from the first variants without a trial, so it cannot fail over to three
    // stages.
    if (code & COLOR2_SQRD)
        return Plan(code, {{code, code}, {second.alpha, COLOR2_SQRD}}).build();
    return Plan(code, {{code, code}, second}).search([&](const MaterialBlock& block) {
        const MaterialStage& stage = block.stages[1];
        const bool troublesome = startsWithCurrent(stage.color) || startsWithCurrent(stage.alpha);
        // The card's rule is checked first, so a block it excludes is not put on the device. The
        // search then moves on to variants that have Current as the second argument.
        return !(card.noCurrentAsFirstArgument && troublesome) && validates(block);
    });
}

// Two stages multiply the textures, and a third does what the code says.
std::optional<MaterialBlock> searchCodeLast(MaterialCode code, const CardTraits& card, BlockValidator validates)
{
    const Plan::Stage first{ASRC_TEXTURE, code & COLOR2_SELFALPHA ? kTextureTimesItsAlpha : COLOR_TEXTURE};
    const auto trial = disturbingState(validates);
    // In the third stage the code's "texture" is the product of the first two stages.
    return Plan(code, {first, kMultiplyByTexture, {code, code}}).search([&](const MaterialBlock& block) {
        return !(card.noCurrentAsFirstArgument && startsWithCurrent(block.stages[1].color)) && trial(block);
    });
}

} // namespace

MaterialBlock BuildPermutation(MaterialCode code, const CardTraits& card, BlockValidator validates)
{
    const Plan plan = singlePlan(code);
    // A forced row skips validation altogether.
    if (const ForcedPermutation* row = findForced(card, code, false)) {
        brelk_Log("Forced Permutation Match S\n");
        return plan.build(row->permutation);
    }
    return plan.search(validates).value_or(plan.build());
}

std::optional<MaterialBlock> BuildDualPermutation(MaterialCode code, PairMode mode, const CardTraits& card,
                                                  BlockValidator validates)
{
    // Subtracting pairs are settled before the forced rows are looked at, so those rows have no
    // effect on them.
    if (mode == PairMode::Subtract)
        return searchSubtractingPair(code, card, validates);
    if (const ForcedPermutation* row = findForced(card, code, true))
        return buildForcedPair(*row);
    if (!card.noTwoStagePairs) {
        if (const auto block = searchCodeFirst(code, mode, card, validates))
            return block;
    }
    // This may return nothing, and the pair then has no block.
    return searchCodeLast(code, card, validates);
}

} // namespace brelk
