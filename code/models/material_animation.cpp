// The colours and texture coordinates of materials, as their channels have them at this moment.
#include "models/material_setup.h"

#include "graphics/scene_lights.h"

#include <cmath>
#include <numbers>

namespace {

// White ambient light would dim nothing, so this value doubles as the sign that no fade is on.
constexpr std::uint32_t kNoFade = 0xFFFFFF;
constexpr float kWaveCycle = 65536;

constexpr std::uint8_t kScrollForward = 0x10, kScrollBack = 0x11;
constexpr std::uint8_t kTurnForward = 0x20, kTurnBack = 0x21;

// What the value of a waveform or a register does: to a texture coordinate, and in the first two cases to a colour.
enum class WaveUse { Replace, Add, Shear, Scale, None };

std::uint32_t model_FadeColor = kNoFade;

// The high digit of a waveform's kind picks the use: the 0x40 group gives 4 - 3 = 1, Add. The
// scroll and turn kinds come out negative and so give None. Registers count up from kWaveRegister
// instead.
WaveUse useOf(const WaveDriver& wave)
{
    constexpr int kFirstWaveformGroup = 3;
    constexpr int kIdleKind = kWaveRegister - 1; // Between the waveforms and the registers; it drives nothing.
    const int use = wave.followsRegister() ? wave.kind - kWaveRegister : (wave.kind >> 4) - kFirstWaveformGroup;
    return use >= 0 && use < int(WaveUse::None) && (wave.followsRegister() || wave.kind != kIdleKind) ? WaveUse(use)
                                                                                                      : WaveUse::None;
}

// 16.16.
int levelOf(const WaveDriver& wave)
{
    if (wave.kind == kWaveConstant)
        return 0;
    return wave.followsRegister() ? ctrlreg_Values[wave.controlRegister()] : wave_Sample(wave.kind, wave_Phase(wave));
}

// With start 100, end 200 and a level of one half, the channel is 150 / 255, about 0.59.
float channelBetween(int start, int end, int level)
{
    return float(fixed_Mul(level, end - start) + start) / 255;
}

gpu::Color colorOf(const ColorWave& wave)
{
    const int level = levelOf(wave);
    const auto channel = [&](int shift) {
        return channelBetween(int(wave.start >> shift & 0xFF), int(wave.end >> shift & 0xFF), level);
    };
    return {channel(16), channel(8), channel(0)};
}

bool replaces(const WaveDriver& wave)
{
    return wave.kind == kWaveConstant || useOf(wave) == WaveUse::Replace;
}

// The channel scales the material's alpha, and does so just for a constant or a replacing wave;
// other uses leave the alpha as it is.
float alphaOf(const ModelMaterial& material)
{
    const float alpha = material.alphaSource == ModelAlphaSource::Plain ? float(material.alpha) / 255 : 1;
    const WaveParam& wave = material.alphaChannel;
    return replaces(wave) ? alpha * channelBetween(wave.start, wave.end, levelOf(wave)) : alpha;
}

// Replace puts the wave's colour in the emissive term. Add puts it in the ambient term and lets
// the vertex colour be the emissive one, so that the two sum. Otherwise the vertex colour stands
// alone, unless the light set ignores it.
void applyColorChannel(ModelLightingBlock& lighting, const ColorWave& wave)
{
    if (replaces(wave)) {
        lighting.material.emissive = colorOf(wave);
    } else if (useOf(wave) == WaveUse::Add) {
        lighting.material.ambient = colorOf(wave);
        lighting.emissiveSource = gpu::MaterialSource::VertexDiffuse;
    } else if (!gsys_LightSet.ignoreVertexColors) {
        lighting.emissiveSource = gpu::MaterialSource::VertexDiffuse;
    }
}

// What glows goes where the ambient light can dim it.
void applyFade(ModelLightingBlock& lighting)
{
    // No light scales the emissive term, while the ambient one is multiplied by ambientLight. The
    // source has to be copied across before it is reset below.
    std::swap(lighting.material.ambient, lighting.material.emissive);
    lighting.ambientSource = lighting.emissiveSource;
    lighting.emissiveSource = gpu::MaterialSource::Material;
    lighting.ambientLight = model_FadeColor;
}

// One coordinate as own * itself + other * the other one + offset.
struct CoordinateRule {
    float own = 0, other = 0, offset = 0;
};

// The offset keeps 0.5, 0.5 in place. A quarter turn gives u the old v, and v, with its opposite
// sign, 1 minus the old u.
CoordinateRule turnAboutCentre(float angle)
{
    const float cosine = std::cos(angle), sine = std::sin(angle);
    return {cosine, sine, 0.5f - (cosine + sine) / 2};
}

// The two coordinates turn with opposite signs.
CoordinateRule ruleOf(const WaveParam& wave, float turnSign)
{
    if (!wave.animated())
        return {.own = 1};
    const float cycles = float(wave_Phase(wave)) / kWaveCycle;
    const float angle = cycles * 2 * std::numbers::pi_v<float> * turnSign;
    switch (wave.kind) {
    case kScrollForward: return {.own = 1, .offset = cycles};
    case kScrollBack: return {.own = 1, .offset = -cycles};
    case kTurnForward: return turnAboutCentre(angle);
    case kTurnBack: return turnAboutCentre(-angle);
    }

    const WaveUse use = useOf(wave);
    if (use == WaveUse::None)
        return {};
    // The divisors differ so that 65535 from a waveform and 65536 from a register both count as
    // exactly 1.
    const float level = float(levelOf(wave)) / (wave.followsRegister() ? kWaveCycle : kWaveCycle - 1);
    // Start and end are in 256ths: from 0 to 512, a level of 0.5 gives 1.
    const float value = (level * float(wave.end - wave.start) + float(wave.start)) / 256;
    switch (use) {
    case WaveUse::Replace: return {.offset = value};
    case WaveUse::Add: return {.own = 1, .offset = value};
    case WaveUse::Shear: return {.own = 1, .other = value};
    default: return {.own = value};
    }
}

} // namespace

ModelLightingBlock model_AnimateMaterial(const ModelMaterial& material)
{
    ModelLightingBlock lighting;
    gpu::Color& diffuse = lighting.material.diffuse;
    gpu::Color& ambient = lighting.material.ambient;
    const gpu::Color tint =
        gpu::Color::fromArgb(material.colorSource == ModelColorSource::Plain ? material.color : 0xFFFFFF);

    // Runs before the scene's light is added, because an adding wave assigns the ambient colour
    // and would wipe that light out.
    applyColorChannel(lighting, material.colorChannel);
    if (!material.flags.has(ModelMaterialFlag::NoSceneLight)) {
        const Vec3 scene = gsys_LightSet.ambient;
        diffuse = tint;
        ambient = {ambient.r + scene.x, ambient.g + scene.y, ambient.b + scene.z};
    }
    diffuse.a = alphaOf(material);
    // Swaps the finished ambient colour with the emissive one, so it follows the scene's light.
    // The tint comes last and so falls on whatever the ambient term now holds.
    if (model_FadeColor != kNoFade)
        applyFade(lighting);
    ambient = {ambient.r * tint.r, ambient.g * tint.g, ambient.b * tint.b};
    return lighting;
}

Mat4 model_EvalAnimatedValue(const WaveParam& channelU, const WaveParam& channelV)
{
    const CoordinateRule u = ruleOf(channelU, 1), v = ruleOf(channelV, -1);
    // Each column makes one coordinate. The offsets sit in the third row because a 2D coordinate
    // is extended with a 1 there.
    return {{{u.own, v.other, 0, 0}, {u.other, v.own, 0, 0}, {u.offset, v.offset, 1, 0}, {0, 0, 0, 1}}};
}

void model_SetFadeColor(std::uint32_t packed)
{
    // Quadruples each channel and stops at 0xFF: 0x20 gives 0x80, and 0x40 or more gives 0xFF.
    // With all three at 0x40 or above, the result equals kNoFade.
    const auto channel = [packed](int shift) { return std::min((packed >> shift & 0xFF) * 4, 0xFFu) << shift; };
    model_FadeColor = channel(16) | channel(8) | channel(0);
}
