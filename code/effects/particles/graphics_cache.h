#pragma once

// Every particle picture, kept once for each way it is blended and packed into large texture pages, so that particles
// of many definitions are drawn from one texture.

#include "effects/particles/particle_defs.h"

#include <span>

class GMaterial;
class GTexture;

constexpr int kParticlePageSize = 512;

struct ParticlePage {
    ParticleBlend blend = ParticleBlend::Blend; // Of all its pictures.
    GMaterial* material = nullptr;
    GTexture* texture = nullptr;
    FixedText<64> textureName;
    std::array<int, kParticlePageSize> skyline{}; // The rows in use in each column.
    // Of its texture, which ends a little past the last picture: the pictures are packed on a whole page.
    int width = kParticlePageSize;
    int height = kParticlePageSize;
};

struct ParticleGraphic {
    ParticlePage* page = nullptr; // Null between missions, and for a picture that is missing or too large.

    // Its place, as fractions of the page's texture. The insets, across and down, keep the filter off its neighbours.
    float left = 0, top = 0, right = 0, bottom = 0;
    float inset = 0;
    float insetDown = 0;

    ParticlePath fileName;
    ParticleBlend blend = ParticleBlend::Blend;
    int width = 0;
    int height = 0;
    int references = 0;
};

// Counts one more reference.
ParticleGraphic& ptclmgr_GetGraphic(ParticleManager& manager, std::string_view fileName, ParticleBlend blend);

// Finds out the picture's size.
bool ptclmgr_LoadGraphic(const ParticleManager& manager, ParticleGraphic& graphic);

// The frames of an animated "fire.tga" are "fire_01.tga", "fire_02.tga" and so on.
void particledef_BindGraphics(ParticleDef& definition);

void ptclmgr_BuildPages(ParticleManager& manager);
void ptclmgr_ReleaseGraphics(ParticleManager& manager);

// Takes the lowest place, and of those the leftmost. False when there is none or the page is of another blend kind.
bool ptclpage_PlaceGraphic(ParticlePage& page, ParticleGraphic& graphic);

// The pixels of a bump page are turned into normals on the way.
void ptclpage_CreateTexture(ParticlePage& page, std::span<std::uint32_t> pixels);
void ptclpage_ReleaseTexture(ParticlePage& page);
void ptclpage_Destroy(ParticlePage& page);

// Blue is the height, and alpha stays. The sides are powers of two.
void ptclpage_MakeNormalMap(std::span<std::uint32_t> pixels, int width, int height, float scale);

// Components from -1 to 1 as 0x00RRGGBB.
std::uint32_t ptcl_VectorAsColor(platform::Vec3 vector);
