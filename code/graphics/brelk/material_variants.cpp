/*
 * Holds the tables that translate the blend, alpha and colour parts of a code into device
 * operations. Each mode has a list of variants in order of preference, and a builder stores the
 * one asked for and reports whether the list ends there. The search relies on that report to stop.
 * Permutation numbers are positions in these lists, so reordering, inserting or removing an entry
 * changes what a forced permutation selects. A list must not exceed 16 entries, because a position
 * is stored in four bits.
 */
#include "graphics/brelk/material_variants.h"

#include <initializer_list>

namespace brelk {
namespace {

using enum gpu::Blend;
using enum gpu::TextureArg;
using enum gpu::TextureOp;

// A COLOR2 bit counts as a mode of its own only without a colour source: 0x1000 squares, while
// 0x1600 is handled as 0x600.
constexpr MaterialCode kCombineModeMask = COLOR_BITMASK | COLOR2_SQRD | COLOR2_SELFALPHA;

// Stores the wanted one of a mode's variants.
template <typename Setup>
struct VariantPicker {
    Setup& target;
    int variant;

    // A number past the end stores nothing and still returns true. The search stops before that,
    // but a permutation number can reach it, and the target then keeps its previous value.
    bool operator()(std::initializer_list<Setup> variants) const
    {
        const int count = int(variants.size());
        if (variant < count)
            target = variants.begin()[variant];
        return variant >= count - 1;
    }
};

} // namespace

bool BuildBlendVariant(MaterialCode code, MaterialBlock& block, int variant)
{
    const VariantPicker<BlendSetup> pick{block.blend, variant};
    switch (code & AFUNC_BITMASK) {
    case AFUNC_BLEND: return pick({{SourceAlpha, InverseSourceAlpha, true}});
    // The later entries are approximations that bring in alpha. With source 0.4, frame 0.6 and
    // alpha 0.5 they give 1.0, then 0.8, then 0.5.
    case AFUNC_ADD: return pick({{One, One, true}, {SourceAlpha, One, true}, {SourceAlpha, InverseSourceAlpha, true}});
    // The source colour has no effect here; its alpha alone darkens the frame.
    case AFUNC_SHADE: return pick({{Zero, InverseSourceAlpha, true}});
    case AFUNC_GLOW: return pick({{DestColor, One, true}});
    case AFUNC_ALPHALIGHT: return pick({{SourceAlpha, Zero, true}});
    case AFUNC_MULTIPLY: return pick({{Zero, SourceColor, true}});
    case AFUNC_DEST: return pick({{Zero, One, true}});
    // Both halves of the sum are source times frame, which gives the doubling. A source of 0.5
    // leaves the frame as it is.
    case AFUNC_MULTIPLYDBL: return pick({{DestColor, SourceColor, true}});
    case AFUNC_SQR: return pick({{SourceColor, Zero, true}});
    case AFUNC_SQRADD: return pick({{SourceColor, One, true}});
    case AFUNC_ADDFADED: return pick({{One, SourceAlpha, true}});
    case AFUNC_PREMULTIPLIED: return pick({{One, InverseSourceAlpha, true}});
    case AFUNC_ALPHATINT: return pick({{SourceAlpha, SourceColor, true}});
    // Also catches the unassigned values 14 and 15, which draw without blending.
    default: return pick({{One, Zero, false}});
    }
}

bool BuildAlphaVariant(MaterialCode code, MaterialBlock& block, int stage, int variant)
{
    const VariantPicker<StageOperation> pick{block.stages[stage].alpha, variant};
    // Compared as a whole code, before the masks below could take it for an ordinary alpha source.
    if (code == kPassCurrent)
        return pick({{SelectArg1, Current, Diffuse}, {SelectArg2, Diffuse, Current}});

    // The first stage has no earlier result to read, so it reads its texture. A later stage does
    // so only when the code carries kAlphaFromOwnTexture.
    const gpu::TextureArg input = stage == 0 || (code & kAlphaFromOwnTexture) ? Texture : Current;
    switch (code & ASRC_BITMASK) {
    case ASRC_CONSTANT:
        // The fallbacks use the vertex alpha in place of the constant.
        return pick({{SelectArg2, Diffuse, Factor}, {SelectArg2, Diffuse, Diffuse}, {SelectArg1, Diffuse, Diffuse}});
    case ASRC_ITERATED:
        // The Select operations ignore one argument, so these entries all yield the vertex alpha
        // and differ only in what the device has to accept.
        return pick({{SelectArg2, input, Diffuse}, {SelectArg2, Diffuse, Diffuse}, {SelectArg1, Diffuse, Diffuse}});
    case ASRC_TEXTURE:
        return pick({{SelectArg1, input, Current},
                     {SelectArg2, Current, input},
                     {SelectArg2, Diffuse, input},
                     {SelectArg1, input, Diffuse}});
    case ASRC_TEXTURExCONSTANT:
        // The last two entries replace the constant with the vertex alpha.
        return pick({{Modulate, input, Factor},
                     {Modulate, Factor, input},
                     {Modulate, Diffuse, input},
                     {Modulate, input, Diffuse}});
    case ASRC_TEXTURExITERATED:
        // The last two entries drop the vertex alpha. For texture 0.8 and vertex 0.5 the list
        // gives 0.4, 0.4, 0.8 and 0.8.
        return pick({{Modulate, input, Diffuse},
                     {Modulate, Diffuse, input},
                     {SelectArg2, Diffuse, input},
                     {SelectArg1, input, Diffuse}});
    case ASRC_STAGETEXTURE:
        // Reads the stage's own texture at whatever stage, unlike ASRC_TEXTURE, whose input may be
        // the result so far.
        return pick({{SelectArg1, Texture, Current},
                     {SelectArg2, Current, Texture},
                     {SelectArg2, Diffuse, Texture},
                     {SelectArg1, Texture, Diffuse}});
    case ASRC_ADDTEXTURE: return pick({{Add, Diffuse, Texture}, {Add, Texture, Diffuse}});
    // Subtraction depends on the order of its arguments, so there is no swapped entry.
    case ASRC_SUBTRACTTEXTURE: return pick({{Subtract, Current, Texture}});
    // The swapped entry serves cards that cannot take Current as the first argument.
    case ASRC_CURRENTxTEXTURE: return pick({{Modulate, Current, Texture}, {Modulate, Texture, Current}});
    default:
        return pick({{SelectArg2, Diffuse, Factor},
                     {SelectArg2, Diffuse, Diffuse},
                     {SelectArg1, Diffuse, Diffuse},
                     {SelectArg1, input, Diffuse}});
    }
}

bool BuildCombineVariant(MaterialCode code, MaterialBlock& block, int stage, int variant)
{
    const VariantPicker<StageOperation> pick{block.stages[stage].color, variant};
    const gpu::TextureArg input = stage == 0 ? Texture : Current;
    const gpu::TextureArg inputAlpha = gpu::alphaReplicate(input);
    if (code == kPassCurrent)
        return pick({{SelectArg1, Current, Diffuse}, {SelectArg2, Diffuse, Current}});
    // Reads the stage's texture directly, and has one variant, so the search has no alternative to
    // it.
    if (code == kTextureTimesItsAlpha)
        return pick({{Modulate, Texture, gpu::alphaReplicate(Texture)}});
    if ((code & kCombineModeMask) == COLOR2_SQRD)
        return pick({{Modulate, Current, Current}});
    if ((code & kCombineModeMask) == COLOR2_SELFALPHA)
        return pick({{Modulate2x, input, inputAlpha}});

    // Next to a colour source, the two COLOR2 bits concern only the later stages of a pair.
    switch (code & COLOR_BITMASK) {
    case COLOR_CONSTANT: return pick({{SelectArg1, Factor, Diffuse}, {SelectArg2, Diffuse, Factor}});
    case COLOR_ITERATEDxCONSTANT: return pick({{Modulate2x, Diffuse, Factor}, {Modulate2x, Factor, Diffuse}});
    case COLOR_TEXTURE:
        // The first four entries give the input unchanged. The last four multiply it by the
        // constant or the vertex colour, and match the others only where that is white.
        return pick({{SelectArg1, input, Current},
                     {SelectArg2, Current, input},
                     {SelectArg1, input, Diffuse},
                     {SelectArg2, Diffuse, input},
                     {Modulate, Factor, input},
                     {Modulate, input, Factor},
                     {Modulate, Diffuse, input},
                     {Modulate, input, Diffuse}});
    case COLOR_TEXTURExCONSTANT: return pick({{Modulate2x, input, Factor}, {Modulate2x, Factor, input}});
    case COLOR_TEXTURExITERATED: return pick({{Modulate2x, input, Diffuse}, {Modulate2x, Diffuse, input}});
    case COLOR_TEXTURERAMP: return pick({{Modulate, inputAlpha, Diffuse}, {Modulate, Diffuse, inputAlpha}});
    case COLOR_TEXTUREdpCONSTANT: return pick({{DotProduct3, input, Factor}, {DotProduct3, Factor, input}});
    case COLOR_TEXTUREdpITERATED: return pick({{DotProduct3, input, Diffuse}, {DotProduct3, Diffuse, input}});
    case COLOR_ADDTEXTURE: return pick({{Add, Diffuse, Texture}, {Add, Texture, Diffuse}});
    case COLOR_SUBTRACTTEXTURE: return pick({{Subtract, Current, Texture}});
    // Doubled, unlike the alpha product above: a first-stage colour of 0.6 times a second texture
    // of 0.5 stays 0.6.
    case COLOR_CURRENTxTEXTURE: return pick({{Modulate2x, Current, Texture}, {Modulate2x, Texture, Current}});
    default:
        // Serves COLOR_ITERATED, COLOR_NONE and unassigned sources. The first four entries give
        // the vertex colour exactly; the fifth squares it, turning 0.5 into 0.25, and the rest
        // multiply it by the constant or the texture.
        return pick({{SelectArg2, Factor, Diffuse},
                     {SelectArg1, Diffuse, Factor},
                     {SelectArg1, Diffuse, Diffuse},
                     {SelectArg2, Diffuse, Diffuse},
                     {Modulate, Diffuse, Diffuse},
                     {Modulate, Diffuse, Factor},
                     {Modulate, Factor, Diffuse},
                     {Modulate, Diffuse, Texture},
                     {Modulate, Texture, Diffuse}});
    }
}

} // namespace brelk
