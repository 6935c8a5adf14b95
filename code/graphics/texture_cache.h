#pragma once

// Loads textures from files, once each. A texture is known by its file name, its purpose and the mip count, and stays
// until the graphics library destroys its objects. Every loader gives null when it fails.
//
// The first three loaders share their keys: whichever loads a name first decides what the others get.

#include "graphics/brelk/texture_flags.h"

#include <string_view>

class GTexture;

// Beside the library's own flags, for gsys_LoadTextureCA.
constexpr TextureFlags kTextureInvertAlpha{0x100u};

// A DDS file of the same base name is preferred, unless loose files come first and the named file is one.
GTexture* gsys_LoadTexture(std::string_view name, int mips, TextureFlags flags);

// With every colour channel doubled.
GTexture* gsys_LoadTextureBright(std::string_view name, int mips, TextureFlags flags);

// A name that holds ".PCX" in capitals gives a white texture whose alpha is the picture's blue.
GTexture* gsys_LoadTextureModel(std::string_view name, int mips, TextureFlags flags);

// White, with the picture's blue as alpha; inverted under kTextureInvertAlpha.
GTexture* gsys_LoadTextureCA(std::string_view name, int mips, TextureFlags flags);

// A PCX colour picture takes its alpha from a second, 8-bit PCX picture of the same size.
GTexture* gsys_LoadTextureWithAlpha(std::string_view colorName, std::string_view alphaName, int mips,
                                    TextureFlags flags);

// Opaque grey, from the alpha of a TGA picture or else from the grey PCX picture.
GTexture* gsys_LoadTextureAC(std::string_view name, std::string_view greyName, int mips, TextureFlags flags);

// A normal map, with the picture's blue as height. The name may carry a suffix after a colon.
GTexture* gsys_LoadTextureBump(std::string_view name, int mips, TextureFlags flags, float scale);

// A normal map, with a TGA picture's alpha as height and its blue as alpha, or else from the grey PCX picture.
GTexture* gsys_LoadTextureBumpAlpha(std::string_view name, std::string_view greyName, int mips, TextureFlags flags,
                                    float scale);
