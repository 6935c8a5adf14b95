#pragma once

// One word that names how geometry looks. It is a blend function, an alpha source, a colour source and any flags:
//
//     AFUNC_BLEND | ASRC_TEXTURExITERATED | COLOR_TEXTURExITERATED | APPLYFOG       (0x20651)
//
// "Iterated" is the vertex colour and "constant" the texture factor. Colour products are doubled, so a vertex colour of
// 0x808080 shows a texture as it is.

#include <cstdint>

using MaterialCode = std::uint32_t;

// How the result goes into the frame.
constexpr MaterialCode AFUNC_NONE = 0;           // source
constexpr MaterialCode AFUNC_SRCCOPY = 0;        // the same
constexpr MaterialCode AFUNC_BLEND = 1;          // source * alpha + frame * (1 - alpha)
constexpr MaterialCode AFUNC_ADD = 2;            // source + frame
constexpr MaterialCode AFUNC_SHADE = 3;          // frame * (1 - alpha)
constexpr MaterialCode AFUNC_GLOW = 4;           // source * frame + frame
constexpr MaterialCode AFUNC_ALPHALIGHT = 5;     // source * alpha
constexpr MaterialCode AFUNC_MULTIPLY = 6;       // source * frame
constexpr MaterialCode AFUNC_DEST = 7;           // frame
constexpr MaterialCode AFUNC_MULTIPLYDBL = 8;    // 2 * source * frame
constexpr MaterialCode AFUNC_SQR = 9;            // source * source
constexpr MaterialCode AFUNC_SQRADD = 10;        // source * source + frame
constexpr MaterialCode AFUNC_ADDFADED = 11;      // source + frame * alpha
constexpr MaterialCode AFUNC_PREMULTIPLIED = 12; // source + frame * (1 - alpha)
constexpr MaterialCode AFUNC_ALPHATINT = 13;     // source * alpha + frame * source
constexpr MaterialCode AFUNC_BITMASK = 0xF;

// Where alpha comes from. After the first stage, "texture" means the result so far, except in the last four.
constexpr MaterialCode ASRC_NONE = 0x00;
constexpr MaterialCode ASRC_CONSTANT = 0x10;
constexpr MaterialCode ASRC_ITERATED = 0x20;
constexpr MaterialCode ASRC_TEXTURE = 0x30;
constexpr MaterialCode ASRC_TEXTURExCONSTANT = 0x40;
constexpr MaterialCode ASRC_TEXTURExITERATED = 0x50;
constexpr MaterialCode ASRC_STAGETEXTURE = 0x60;
constexpr MaterialCode ASRC_ADDTEXTURE = 0xD0;
constexpr MaterialCode ASRC_SUBTRACTTEXTURE = 0xE0;
constexpr MaterialCode ASRC_CURRENTxTEXTURE = 0xF0;
constexpr MaterialCode ASRC_BITMASK = 0xF0;

// Where colour comes from.
constexpr MaterialCode COLOR_NONE = 0x000; // Draws as COLOR_ITERATED.
constexpr MaterialCode COLOR_CONSTANT = 0x100;
constexpr MaterialCode COLOR_ITERATED = 0x200;
constexpr MaterialCode COLOR_ITERATEDxCONSTANT = 0x300;
constexpr MaterialCode COLOR_TEXTURE = 0x400;
constexpr MaterialCode COLOR_TEXTURExCONSTANT = 0x500;
constexpr MaterialCode COLOR_TEXTURExITERATED = 0x600;
constexpr MaterialCode COLOR_TEXTURERAMP = 0x700; // The texture's alpha times the vertex colour, not doubled.
constexpr MaterialCode COLOR_TEXTUREdpCONSTANT = 0x800;
constexpr MaterialCode COLOR_TEXTUREdpITERATED = 0x900;
constexpr MaterialCode COLOR_ADDTEXTURE = 0xD00;
constexpr MaterialCode COLOR_SUBTRACTTEXTURE = 0xE00;
constexpr MaterialCode COLOR_CURRENTxTEXTURE = 0xF00;
constexpr MaterialCode COLOR2_SQRD = 0x1000;      // In a pair: the second stage squares the first.
constexpr MaterialCode COLOR2_SELFALPHA = 0x2000; // In a pair: the colour is weighted by its own alpha.
constexpr MaterialCode COLOR_BITMASK = 0xF00;

// Flags. Ghw.SetMaterial can add them to a material for one use.
constexpr MaterialCode APPLYSPECULAR = 0x10000;
constexpr MaterialCode APPLYFOG = 0x20000;
constexpr MaterialCode ALPHATEST = 0x40000;
constexpr MaterialCode NATIVE2X = 0x80000; // Changes nothing.
constexpr MaterialCode NOWRITEDEPTH = 0x100000;
constexpr MaterialCode NOCHECKDEPTH = 0x200000;
constexpr MaterialCode NOCULL = 0x400000;
constexpr MaterialCode GMAT_OVR_CLAMPUV1 = 0x1000000;
constexpr MaterialCode GMAT_OVR_CLAMPUV2 = 0x2000000;

constexpr MaterialCode kIgnoreDepth = NOWRITEDEPTH | NOCHECKDEPTH; // 0x300000
constexpr MaterialCode kOverlayFlags = kIgnoreDepth | NOCULL;      // 0x700000

// The usual looks.
constexpr MaterialCode kFlatOpaque = COLOR_ITERATED;                                                 // 0x200
constexpr MaterialCode kFlatBlended = COLOR_ITERATED | ASRC_ITERATED | AFUNC_BLEND;                  // 0x221
constexpr MaterialCode kTexturedOpaque = COLOR_TEXTURExITERATED;                                     // 0x600
constexpr MaterialCode kTexturedFading = kTexturedOpaque | ASRC_ITERATED | AFUNC_BLEND;              // 0x621
constexpr MaterialCode kTexturedBlended = kTexturedOpaque | ASRC_TEXTURE | AFUNC_BLEND;              // 0x631
constexpr MaterialCode kTexturedAdditive = kTexturedOpaque | ASRC_TEXTURE | AFUNC_ADD;               // 0x632
constexpr MaterialCode kTexturedTranslucent = kTexturedOpaque | ASRC_TEXTURExITERATED | AFUNC_BLEND; // 0x651

// How the second texture of a pair joins the first.
enum class PairMode {
    Multiply = 0,
    MultiplyDetail = 2, // Draws as Multiply.
    Subtract = 6,
    SecondAlpha = 7, // Multiplies; the code's alpha source reads the second texture.
    FirstAlpha = 8,  // Multiplies the colour only.
};

// The untextured materials that exist while a device is open.
enum class StdMaterial {
    Opaque = 1,         // 0x80200: also the way back to the ordinary state
    Blended = 2,        // 0x221
    Multiply = 3,       // 0x226
    MultiplyDouble = 4, // 0x228
    BlendedOnTop = 5,   // 0x200021
    Additive = 6,       // 0x222
    StencilMark = 16,   // 0x207: raises the stencil and leaves the colour
};
