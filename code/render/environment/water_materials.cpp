/*
 * Builds and animates the water's textures and owns the materials made from them. A noise field
 * gives each texel a phase; each wave step turns phases into heights, heights into colours and
 * colours into slopes, then uploads both pictures. The pixels and textures live in `waves`, while
 * the drawing code gets its materials through water_Resources. water_Init must run before the
 * textures are animated, and the reflection target and vertex buffer have their own pairs of
 * calls.
 */
#include "render/environment/water_materials.h"

#include "core/base/fixed_matrix.h"
#include "core/base/random.h"
#include "core/input/command_switches.h"
#include "core/settings/config.h"
#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "graphics/indexed_image.h"
#include "world/env_settings.h"
#include "world/object_update.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

WaterResources water_Resources;

namespace {

constexpr int kWaveSize = 128;
constexpr int kWaveTexels = kWaveSize * kWaveSize;
// Heights swing around this value by at most kWaveAmplitude, so they stay within 64 to 192 and fit
// a byte.
constexpr int kCalm = 128;
constexpr int kWaveAmplitude = 64;
constexpr int kRingVertices = 1000;
constexpr std::uint32_t kWobblePerPump = 3u << 24; // Of a turn: 3/256.
constexpr std::uint32_t kPumpsPerWaveStep = 2;
constexpr TextureFlags kWaveTextureFlags{TextureFlag::NeedsAlpha, TextureFlag::NoMipmaps, TextureFlag::WaveMark};

using WaveField = std::array<std::uint8_t, kWaveTexels>;
using WavePixels = std::array<std::uint32_t, kWaveTexels>;

struct Waves {
    WaveField noise{}; // Each texel's phase.
    std::array<std::int8_t, 256> sine{};
    WavePixels colourPixels{};
    WavePixels slopePixels{};
    GTexture* firstSky = nullptr;
    GTexture* secondSky = nullptr;
    GTexture* colour = nullptr;
    GTexture* slopes = nullptr;
    GMaterial* skyMarker = nullptr;         // Exists while the two sky textures do.
    std::optional<std::uint32_t> shownTime; // What the two wave textures hold.
};

Waves waves;

int texel(int row, int column)
{
    // The mask wraps both indices, -1 becoming 127, so that the textures tile without a seam. It
    // needs kWaveSize to be a power of two.
    return (row & (kWaveSize - 1)) * kWaveSize + (column & (kWaveSize - 1));
}

WaveField smoothed(const WaveField& field)
{
    WaveField result;
    for (int row = 0; row < kWaveSize; ++row) {
        for (int column = 0; column < kWaveSize; ++column) {
            // Averages each texel with its neighbours to the right and below. The sum can reach
            // 1020, so it is kept in an int until it is divided.
            const int sum = field[texel(row, column)] + field[texel(row, column + 1)] + field[texel(row + 1, column)] +
                            field[texel(row + 1, column + 1)];
            result[texel(row, column)] = std::uint8_t(sum / 4);
        }
    }
    return result;
}

// Texels of odd phase swing twice as fast.
WaveField heightsAt(std::uint32_t time)
{
    WaveField heights;
    std::ranges::transform(waves.noise, heights.begin(), [time](std::uint32_t phase) {
        // Even phases advance by 2 a step and odd ones by 4, so the whole field repeats after 128
        // steps. The parity is that of the stored noise, hence a texel keeps its speed.
        return std::uint8_t(waves.sine[(phase + 2 * ((phase & 1) + 1) * time) & 0xFF] + kCalm);
    });
    return smoothed(smoothed(smoothed(heights)));
}

// Crests and troughs are dark and opaque.
std::uint32_t waveColour(int height)
{
    const auto light = std::uint32_t(std::max(0, kCalm - std::abs(height - kCalm)));
    // A calm height of 128 gives light 128 and alpha 255 - 32 = 223. A crest of 192 gives light 64
    // and alpha 255 - 8 = 247.
    return (255 - (light * light >> 9)) << 24 | light * 0x010101;
}

void deriveSlopes()
{
    // The slopes come from the light in the low byte of colourPixels and not from the heights, so
    // colourPixels must already hold the new step.
    const auto light = [](int row, int column) { return int(waves.colourPixels[texel(row, column)] & 0xFF); };
    // Level is 128. A texel 10 lighter than its neighbour gives 148, and differences beyond about
    // 64 either way are clamped.
    const auto slope = [](int rise) { return std::uint32_t(std::clamp(2 * rise + 128, 0, 255)); };
    for (int row = 0; row < kWaveSize; ++row) {
        for (int column = 0; column < kWaveSize; ++column) {
            const int here = light(row, column);
            waves.slopePixels[texel(row, column)] =
                slope(here - light(row, column - 1)) << 16 | slope(here - light(row - 1, column)) << 8 | 0xFF;
        }
    }
}

GTexture* loadSky(std::string_view textureName, std::string_view fileName, TextureFlags flags)
{
    constexpr int kBlankSize = 8;
    const std::optional<IndexedImage> picture = pcx_LoadImage(fileName);
    // Without the picture a blank texture takes its place, so the materials built on the skies
    // still get one.
    if (!picture)
        return Ghw.CreateTexture(textureName, {}, kBlankSize, kBlankSize, flags);
    std::array<std::uint32_t, 256> palette;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint8_t* entry = &picture->palette[3 * i];
        palette[i] = 0xFF000000 | env_PackColour(entry[0], entry[1], entry[2]);
    }
    return Ghw.CreateTextureFromIndexed(textureName, picture->pixels, palette, picture->width, picture->height, flags);
}

void loadSkies()
{
    TextureFlags flags;
    flags.set(TextureFlag::HalfSize, config_Values.video.textureRes > 0);
    // Depends on the quality, which water_Init therefore sets before it loads the skies.
    flags.set(TextureFlag::Clamp, water_Resources.quality >= WaterQuality::Reflection);
    // The first sky lies stretched so wide over the waves that it is never drawn smaller than it is.
    waves.firstSky = loadSky("sky1", env_Settings.skyMap1, flags | TextureFlag::NoMipmaps);
    waves.secondSky = loadSky("sky2", env_Settings.skyMap2, flags);
    waves.skyMarker = Ghw.CreateDualMaterial(waves.secondSky, waves.firstSky, kTexturedOpaque | APPLYFOG);
}

// The reflection's render target takes the second sky's place when these are drawn.
GMaterial* createReflectionMaterial()
{
    if (water_Resources.quality == WaterQuality::RippledReflection) {
        const MaterialBlock block{.stageCount = 0,
                                  .blend = {gpu::Blend::InverseSourceAlpha, gpu::Blend::SourceAlpha, true}};
        // The order follows the coordinate sets of WaterShaderVertex. The second slot has no
        // texture because its coordinates only carry a row of the slopes' matrix.
        return Ghw.CreateQuadMaterialFromBlock({waves.slopes, nullptr, waves.secondSky, waves.colour}, block,
                                               gpu::PixelProgram::WaterReflection, APPLYFOG);
    }
    return Ghw.CreateDualMaterial(waves.secondSky, waves.colour,
                                  COLOR_TEXTURExITERATED | ASRC_TEXTURExITERATED | AFUNC_ADDFADED | APPLYFOG |
                                      GMAT_OVR_CLAMPUV1,
                                  PairMode::SecondAlpha);
}

} // namespace

void water_Init()
{
    WaterResources& water = water_Resources;
    // A reference, so lowering the quality changes the player's setting itself and not just this
    // mission's copy.
    int& setting = config_Values.video.waterQuality;
    if (setting == int(WaterQuality::RippledReflection) && !gsys_Caps.pixelShaders)
        setting = int(WaterQuality::Reflection);
    water.quality = WaterQuality(setting);

    if (!waves.skyMarker)
        loadSkies();
    water_BuildNoise();
    // Forgets the step shown, so that the first water_AnimateTextures after this uploads both wave
    // textures whatever the time is.
    waves.shownTime.reset();
    waves.colour = Ghw.CreateTexture("w2a", waves.colourPixels, kWaveSize, kWaveSize, kWaveTextureFlags);
    waves.slopes = Ghw.CreateTexture("w2b", waves.colourPixels, kWaveSize, kWaveSize, kWaveTextureFlags);

    water.underMaterial = Ghw.CreateMaterial(waves.colour, kTexturedFading);
    water.waveMaterial = Ghw.CreateDualMaterial(waves.colour, waves.firstSky, kTexturedTranslucent | APPLYFOG);
    // Picks its kind by water.quality and uses the second sky and both wave textures, so all of
    // these must be ready by now.
    water.reflectionMaterial = createReflectionMaterial();
    water.quadMaterial = Ghw.CreateMaterial(nullptr, COLOR_ITERATED | ASRC_ITERATED | AFUNC_ADD);
}

void water_Free()
{
    WaterResources& water = water_Resources;
    for (GMaterial** material : {&waves.skyMarker, &water.underMaterial, &water.waveMaterial, &water.reflectionMaterial,
                                 &water.quadMaterial}) {
        // Materials go before the textures they were made from. Clearing the pointers matters too:
        // water_Init loads the skies again only when skyMarker is null.
        Ghw.ReleaseMaterial(*material);
        *material = nullptr;
    }
    for (GTexture** texture : {&waves.firstSky, &waves.secondSky, &waves.colour, &waves.slopes}) {
        Ghw.ReleaseTexture(*texture);
        *texture = nullptr;
    }
    waves.shownTime.reset();
}

void water_CreateReflectionTarget()
{
    const int size = cmd_Switches.captureQuality ? 512 : 256;
    // The mirrored view, its viewport and the quads that cover the target all take their size from
    // here, so it must match the target.
    water_Resources.reflectionSize = size;
    water_Resources.reflection = Ghw.CreateTarget(size, size);
}

void water_FreeReflectionTarget()
{
    Ghw.ReleaseTarget(water_Resources.reflection);
    water_Resources.reflection = nullptr;
}

void water_RestoreDeviceObjects()
{
    water_Resources.vertices.Create(WaterShaderVertex::kFormat, sizeof(WaterShaderVertex), kRingVertices);
}

void water_ReleaseDeviceObjects()
{
    water_Resources.vertices.Release();
}

void water_BuildNoise()
{
    std::vector<int> raw(kWaveTexels);
    std::ranges::generate(raw, [] { return 2 * math_Rand() - 65536; });
    const auto [low, high] = std::ranges::minmax(raw);
    // Slightly more than the range, so that the highest value maps to 255 and not to 256, which
    // would wrap to 0. For a range of 65536 the divisor is 65792, and 65536 * 256 / 65792 gives
    // 255. The lower limit of 1 avoids dividing by zero when all values are equal.
    const int divisor = std::max(1, high - low + ((high - low) >> 8));
    for (int i = 0; i < kWaveTexels; ++i)
        waves.noise[i] = std::uint8_t(((raw[i] - low) << 8) / divisor);

    for (int i = 0; i < std::ssize(waves.sine); ++i)
        waves.sine[i] = std::int8_t(std::sin(i * 2 * kPi / 256) * kWaveAmplitude);
}

void water_AnimateTextures()
{
    const std::uint32_t pumps = obj_FrameCounter();
    // The product wraps at 32 bits, which is harmless for an angle: 256 pumps make exactly three
    // turns. It is updated on each call, even when the textures are not.
    water_Resources.wobblePhase = Angle(pumps * kWobblePerPump);
    // A frame may come more often than the waves move.
    const std::uint32_t time = pumps / kPumpsPerWaveStep;
    // An empty shownTime equals no time, so the first call after a reset always goes on to the
    // upload.
    if (std::exchange(waves.shownTime, time) == time)
        return;
    std::ranges::transform(heightsAt(time), waves.colourPixels.begin(), waveColour);
    Ghw.LoadTexturePixels(waves.colour, waves.colourPixels);
    deriveSlopes();
    Ghw.LoadTexturePixels(waves.slopes, waves.slopePixels);
}
