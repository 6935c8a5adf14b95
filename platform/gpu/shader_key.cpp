/*
 * Boils the device's pipeline state down to the key that picks its shaders, and hashes that key
 * for lookup. makeShaderKey starts from a default key, notes the programs, fog and alpha test,
 * then has helpers fill in the vertex side if no vertex program is set, and either the fixed
 * stages or a pixel program's samplers. State that cannot affect the shader is left out or folded
 * into one form, so that different settings with the same result share a key. Fog must be noted
 * before the transform and lighting step, which refines it.
 */
#include "platform/gpu/shader_key.h"

#include <string_view>

namespace gpu {
namespace {

// Hands the current colour on unchanged. The unused second argument is 0, so that all stages
// reduced to this compare equal.
constexpr Operation kPassCurrent{uint8_t(TextureOp::SelectArg1), uint8_t(TextureArg::Current), 0};

bool namesTexture(Operation operation)
{
    // The replicate flag is masked off first, since a texture argument that spreads its alpha
    // still reads the texture.
    const auto isTexture = [](uint8_t argument) {
        return TextureArg(argument & ~kArgAlphaReplicate) == TextureArg::Texture;
    };
    return isTexture(operation.first) || isTexture(operation.second);
}

SamplerKind samplerKind(const Texture* texture)
{
    // A texture that is gone or unusable counts as none, so a stage whose key names a sampler has
    // a texture that applyTextures can bind.
    if (!texture || !texture->usable())
        return SamplerKind::None;
    switch (texture->kind()) {
    case TextureKind::Cube: return SamplerKind::Cube;
    case TextureKind::Volume: return SamplerKind::Volume;
    default: return SamplerKind::Flat;
    }
}

Operation makeOperation(TextureOp op, uint32_t first, uint32_t second, bool hasTexture)
{
    Operation operation{uint8_t(op), uint8_t(first), uint8_t(second)};
    // Reached for a disabled alpha operation; describeFixedStages stops before a disabled colour
    // operation gets here.
    if (op <= TextureOp::Disable)
        return kPassCurrent;
    // Both selections become SelectArg1 with the unused argument zeroed: SelectArg2 of (Texture,
    // Diffuse) gives the same key as SelectArg1 of (Diffuse, Texture). This comes before the
    // texture test, which then does not see the dropped argument.
    if (op == TextureOp::SelectArg1 || op == TextureOp::SelectArg2)
        operation = {uint8_t(TextureOp::SelectArg1), uint8_t(op == TextureOp::SelectArg1 ? first : second), 0};
    // Without a texture the whole operation gives way, not just one argument: Texture times
    // Diffuse yields the current colour, not the diffuse one.
    return namesTexture(operation) && !hasTexture ? kPassCurrent : operation;
}

void describeCoords(StageKey& key, const Stage& stage, const PipelineState& state)
{
    if (state.vertexProgram != VertexProgram::None)
        return;
    const bool onScreen = positionKind(state.vertexFormat) == kVertexScreenPosition;
    // The low 16 bits hold the set number and the high ones the way coordinates are generated.
    // 0x10002 splits into set 2 and mode 0x10000.
    const uint32_t index = stage.get(StageState::CoordIndex);
    const uint32_t set = index & 0xFFFF;
    // Screen vertices have no camera-space position to generate from, so they fall through to the
    // set number. A set that the format lacks leaves the source at Missing.
    if (!onScreen && index - set == kCoordCameraPosition)
        key.coords = CoordSource::CameraPosition;
    else if (!onScreen && index - set == kCoordCameraReflection)
        key.coords = CoordSource::CameraReflection;
    else if (set < kTextureStages && int(set) < coordSetCount(state.vertexFormat))
        key.coords = CoordSource(set);

    const auto transform = stage.get<CoordTransform>(StageState::CoordTransform);
    key.transformed = !onScreen && transform != CoordTransform::Off;
    key.projected = transform == CoordTransform::ThreeProjected;
}

void describeFixedStages(ShaderKey& key, const PipelineState& state)
{
    // The first stage with a disabled colour operation ends the chain. The described stages are
    // therefore contiguous from 0, and an index in the key is also the number of the texture unit
    // and of its coordinates.
    for (const Stage& stage : state.stages) {
        const auto colorOp = stage.get<TextureOp>(StageState::ColorOp);
        if (colorOp <= TextureOp::Disable)
            return;
        StageKey& described = key.stages[key.stageCount++];
        const SamplerKind sampler = samplerKind(stage.texture);
        const bool hasTexture = sampler != SamplerKind::None;
        described.color =
            makeOperation(colorOp, stage.get(StageState::ColorArg1), stage.get(StageState::ColorArg2), hasTexture);
        // A dot product fills all four channels, so the stage's alpha operation is ignored. The
        // test looks at the reduced operation: a dot product dropped for want of a texture leaves
        // the alpha operation in force.
        described.alpha =
            TextureOp(described.color.op) == TextureOp::DotProduct3
                ? described.color
                : makeOperation(stage.get<TextureOp>(StageState::AlphaOp), stage.get(StageState::AlphaArg1),
                                stage.get(StageState::AlphaArg2), hasTexture);
        described.toTemp = stage.get<TextureArg>(StageState::ResultArg) == TextureArg::Temp;
        // A texture that is bound but not read stays out of the key, so binding it does not lead
        // to another shader, and applyTextures skips its unit.
        if (namesTexture(described.color) || namesTexture(described.alpha)) {
            described.sampler = sampler;
            describeCoords(described, stage, state);
        }
    }
}

void describeProgramStages(ShaderKey& key, const PipelineState& state)
{
    for (size_t i = 0; i < kTextureStages; ++i) {
        key.stages[i].sampler = samplerKind(state.stages[i].texture);
        describeCoords(key.stages[i], state.stages[i], state);
    }
}

uint8_t materialSource(const PipelineState& state, RenderState which)
{
    const auto source = state.get<MaterialSource>(which);
    // A vertex colour is the source only if the format carries it and ColorVertex is on. With
    // VertexDiffuse chosen but no diffuse in the format, the material's colour is used.
    const bool present = (source == MaterialSource::VertexDiffuse && state.vertexFormat & kVertexDiffuse) ||
                         (source == MaterialSource::VertexSpecular && state.vertexFormat & kVertexSpecular);
    return uint8_t(present && state.get(RenderState::ColorVertex) ? source : MaterialSource::Material);
}

// Loops of unknown length are most of what a vertex costs in software, even when they are empty.
void describeLights(ShaderKey& key, const PipelineState& state)
{
    for (const int index : state.enabledLights) {
        const LightType type = state.lights[size_t(index)].light.type;
        // Point lights leave a mere yes or no, so going from one to two keeps the shader.
        // Directional lights are counted, up to the limit.
        key.pointLights |= type == LightType::Point;
        if (type == LightType::Directional && key.directionalLights < kMaxDirectionalLights)
            ++key.directionalLights;
    }
}

void describeTransformAndLighting(ShaderKey& key, const PipelineState& state)
{
    const VertexFormat position = positionKind(state.vertexFormat);
    if (position != kVertexPosition && state.get<VertexBlend>(RenderState::VertexBlend) != VertexBlend::Off) {
        const bool hasThree = position == kVertexPositionIndexedBlend;
        // Three weights need the indexed blend format; any other blended vertex counts as having
        // one weight. 0 stands for a rigid vertex.
        key.blendWeights =
            hasThree && state.get<VertexBlend>(RenderState::VertexBlend) == VertexBlend::ThreeWeights ? 3 : 1;
        key.indexedBlend = hasThree && state.get(RenderState::IndexedVertexBlend);
    }

    key.lighting = state.get(RenderState::Lighting);
    if (key.lighting) {
        describeLights(key, state);
        key.materialSources = {materialSource(state, RenderState::DiffuseSource),
                               materialSource(state, RenderState::AmbientSource),
                               materialSource(state, RenderState::EmissiveSource)};
    }

    const auto fogMode = state.get<FogMode>(RenderState::FogVertexMode);
    // With fog on but no vertex mode, the source stays Given, as makeShaderKey set it. Any mode
    // other than Linear counts as Exponential.
    if (key.fog != FogSource::Off && fogMode != FogMode::None) {
        key.fog = fogMode == FogMode::Linear ? FogSource::Linear : FogSource::Exponential;
        key.rangeFog = state.get(RenderState::RangeFog);
    }
}

} // namespace

size_t ShaderKeyHash::operator()(const ShaderKey& key) const
{
    // Padding bytes could differ between equal keys and so give them different hashes, which would
    // make lookups miss. A new field that brings in padding stops the build here.
    static_assert(std::has_unique_object_representations_v<ShaderKey>, "The key is hashed as bytes.");
    return std::hash<std::string_view>()({reinterpret_cast<const char*>(&key), sizeof key});
}

ShaderKey makeShaderKey(const PipelineState& state)
{
    ShaderKey key;
    key.vertexProgram = state.vertexProgram;
    key.firstBoneOnly = state.vertexProgram != VertexProgram::None && state.firstBoneOnly &&
                        positionKind(state.vertexFormat) == kVertexPositionIndexedBlend;
    key.pixelProgram = state.pixelProgram;
    if (state.get(RenderState::FogEnable))
        key.fog = FogSource::Given;
    if (state.get(RenderState::AlphaTest))
        key.alphaFunc = state.get<uint8_t>(RenderState::AlphaFunc);

    // With a vertex program the format stays 0 in the key, so one program shader serves different
    // vertex formats.
    if (state.vertexProgram == VertexProgram::None) {
        key.format = state.vertexFormat;
        if (positionKind(state.vertexFormat) != kVertexScreenPosition)
            describeTransformAndLighting(key, state);
    }

    if (state.pixelProgram == PixelProgram::None) {
        key.addSpecular = state.get(RenderState::SpecularEnable);
        describeFixedStages(key, state);
    } else {
        describeProgramStages(key, state);
    }
    return key;
}

} // namespace gpu
