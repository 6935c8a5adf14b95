/*
 * Puts the device into the state for one pass of a material. model_SetupMaterial decides whether
 * the batch is drawn at all, then sets fog, material, alpha test, texture coordinates and lighting
 * in that order, as the current DrawStateFrame allows. model_BindMaterial does the same for
 * reflection passes, which are chosen by the pass kind. Much of the input is global: the frame,
 * the stock materials, the environment cubes, the fog and the scene lights have to be up to date
 * before these functions run.
 */
#include "models/material_setup.h"

#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "graphics/render_state.h"
#include "graphics/scene_lights.h"
#include "graphics/viewport.h"
#include "models/batch_draw.h"
#include "models/env_cube.h"
#include "models/model_shaders.h"
#include "models/skinned_draw.h"

namespace {

constexpr int kClipAlphaRef = 0x80;
constexpr int kReflectionBits = 3;
constexpr int kBumpedMirrorStage = 3;
constexpr float kSunStrength = 0.8f;
constexpr float kThinFogScale = 0.75f;

// A vertex program computes its own fog. Light passes fade to black, so that the last pass adds the fog's colour once.
GhwFogMode fogModeFor(const ModelMaterial& material, int pass)
{
    const auto& passes = material.passSet->passes;
    const SkinningMode skinning = model_SkinningMode();
    const bool programsRun =
        skinning != SkinningMode::Processor && skinning != SkinningMode::IndexedBlending &&
        (skinning == SkinningMode::Shader || (!gsys_CurrentFrame().baseVertices && !model_DrawsStandIn(passes[pass])));
    // The bound is tested before the next pass is read. With programs in passes 0, 1 and 2, the
    // first two fade to black and pass 2 adds the colour.
    if (programsRun && passes[pass].hasProgram())
        return pass + 1 < kMaxModelPasses && passes[pass + 1].hasProgram() ? GhwFogMode::VertexBlack
                                                                           : GhwFogMode::VertexColored;
    return material.flags.has(ModelMaterialFlag::SecondFogMode) ? GhwFogMode::Thin : GhwFogMode::Normal;
}

MaterialCode cullFlagOf(const ModelMaterial& material)
{
    return material.flags.has(ModelMaterialFlag::TwoSided) ? NOCULL : 0;
}

bool bindClipMaterial(const ModelMaterial& material)
{
    // Other blend modes are left out of clipped frames: false makes model_SetupMaterial skip the
    // batch.
    if (material.blend != ModelBlend::Opaque && material.blend != ModelBlend::Blend)
        return false;
    // The stock material is shared, so the texture is lent to it for this one bind and taken back
    // afterwards. Otherwise the next material would inherit it.
    if (material.texture)
        Ghw.SetMaterialOverride(MaterialOverride::Texture0, material.texture->firstLayer);
    Ghw.SetMaterial(material.blend == ModelBlend::Opaque ? gsys_Procedural.clipOpaque : gsys_Procedural.clipBlended,
                    cullFlagOf(material) |
                        (material.flags.has(ModelMaterialFlag::ClampCoordinates) ? GMAT_OVR_CLAMPUV1 : 0));
    Ghw.ClearMaterialOverride(MaterialOverride::Texture0);
    return true;
}

bool bindLibraryMaterial(const DrawStateFrame& frame, const ModelMaterial& material, const ModelPass& pass)
{
    // The clip material comes before the pass's own, that before the part's, and the frame's
    // override is last. An empty pass is refused just where its own material would be bound.
    if (frame.clipWithMatrix)
        return bindClipMaterial(material);
    if (frame.bindPassMaterial && pass.empty())
        return false;
    Ghw.SetMaterial(frame.bindPassMaterial   ? pass.material
                    : frame.bindPartMaterial ? material.material
                                             : frame.overrideMaterial);
    return true;
}

void setAlphaTest(const ModelMaterial& material)
{
    // The sign tells the two tests apart. AtMost wins if both flags are set, and with neither the
    // reference stays as it was.
    if (material.flags.has(ModelMaterialFlag::AlphaTestAtMost))
        Ghw.SetAlphaRef(-material.alphaReference);
    else if (material.flags.has(ModelMaterialFlag::AlphaTestAbove))
        Ghw.SetAlphaRef(material.alphaReference);
}

void animateCoordinates(int stage, const ModelMaterial& layer)
{
    // A still layer is reset too, or it would go on using the matrix of the material drawn before
    // it.
    if (!layer.channelU.animated() && !layer.channelV.animated())
        return model_ResetStageCoords(stage);
    const Mat4 matrix = model_EvalAnimatedValue(layer.channelU, layer.channelV);
    Ghw.SetTexCoordMode(stage, TexCoordMode::OwnTransformed2, &matrix);
}

// A cube looked up by the reflection vector, masked by the material's second-pass texture if it has one.
void bindSmoothReflection(const ModelMaterial& material, const GMaterial* plain, const GMaterial* masked,
                          GEnvCube* cube)
{
    // The identity with a last row of zeros, so that it adds no translation to the reflection
    // vector.
    constexpr Mat4 kUnchangedDirection{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {}}};
    GTexture* mask = material.texture ? material.texture->secondPass : nullptr;
    if (mask) {
        // The override has to be in place when the material is set, and is cleared right after it.
        Ghw.SetMaterialOverride(MaterialOverride::Texture1, mask);
        Ghw.SetTexCoordMode(1, TexCoordMode::Set0);
    }
    Ghw.SetTexCoordMode(0, TexCoordMode::Reflection3, &kUnchangedDirection);
    Ghw.SetMaterial(mask ? masked : plain, cullFlagOf(material));
    Ghw.ClearMaterialOverride(MaterialOverride::Texture1);
    // Bound after the material, so that the cube is what stage 0 ends up with.
    if (cube)
        cube->Bind(0);
}

Vec4 withW(Vec3 vector, float w)
{
    return {vector.x, vector.y, vector.z, w};
}

// Programs fog by the depth after the projection.
Vec4 fogConstants()
{
    // Uses the projection's depth row without the divide by w. If that row maps distances 10 and
    // 110 to 9 and 109, the depth range is 100, the scale 0.01 and the thin scale 0.0075.
    const auto depthAt = [](float distance) { return gsys_ProjMatrix.m[2][2] * distance + gsys_ProjMatrix.m[3][2]; };
    const float start = depthAt(gsys_FogStart), depth = depthAt(gsys_FogEnd) - start;
    // Equal start and end would divide by zero; a scale of 0 is used instead.
    const float scale = depth != 0 ? 1 / depth : 0;
    return {start, scale, 1, kThinFogScale * scale};
}

} // namespace

bool model_PassesMasks(const ModelMaterial& material)
{
    const DrawStateFrame& frame = gsys_CurrentFrame();
    // One excluded bit is enough to refuse a material, while the required bits must all be there.
    // With a requireMask of 6, flags of 2 fail and flags of 7 pass. A requireMask of 0 asks for
    // nothing.
    return !(material.flags.bits & frame.excludeMask) && (material.flags.bits & frame.requireMask) == frame.requireMask;
}

const ModelMaterial& model_SelectVariant(const ModelMaterial& material)
{
    // The selector index is checked here because it indexes gsys_PartVariants below.
    if (!gsys_CurrentFrame().useVariants || !material.flags.has(ModelMaterialFlag::FlipBook) ||
        material.selectorIndex >= kPartVariantSelectors)
        return material;
    // The frames of a flip-book have to follow the given material in memory, and frameCount must
    // not be 0. A negative selector counts as 0 and a large one wraps: 5 with 4 frames picks frame
    // 1.
    return (&material)[std::max(gsys_PartVariants[material.selectorIndex], 0) % material.frameCount];
}

bool model_DrawsStandIn(const ModelPass& pass)
{
    const DrawStateFrame& frame = gsys_CurrentFrame();
    return pass.hasProgram() && !frame.clipWithMatrix && !frame.bindPassMaterial;
}

bool model_SetupMaterial(const ModelMaterial& original, int pass)
{
    // An empty pass 0 gets through, because a frame may draw it with another material.
    if (!original.passSet || (pass > 0 && original.passSet->passes[pass].empty()))
        return false;
    // The later passes of a programmed material would lay the same stand-in over itself again.
    if (pass > 0 && model_DrawsStandIn(original.passSet->passes[pass]))
        return false;
    // The checks above were made on the original. The variant has its own pass set and flags, so
    // both are tested again.
    const ModelMaterial& material = model_SelectVariant(original);
    if (!material.passSet || !model_PassesMasks(material))
        return false;

    const DrawStateFrame& frame = gsys_CurrentFrame();
    // Set before the bind, so the fog mode has changed even if the bind then refuses the batch.
    gsys_ApplyFogMode(fogModeFor(material, pass));
    if (!bindLibraryMaterial(frame, material, material.passSet->passes[pass]))
        return false;
    if (frame.applyAlphaRef)
        setAlphaTest(material);
    if (frame.applyTexCoordAnim) {
        animateCoordinates(0, material);
        if (material.paired)
            animateCoordinates(1, material.secondLayer());
    }
    if (frame.applyLightMaterial)
        model_ApplyLighting(model_AnimateMaterial(material));
    // Comes last because it overrides the material's alpha reference and the coordinates of stage
    // 1 set above.
    if (frame.clipWithMatrix) {
        Ghw.SetTexCoordMode(1, TexCoordMode::CameraPosition2, &frame.clipMatrix);
        Ghw.SetAlphaRef(kClipAlphaRef);
    }
    return true;
}

void model_BindMaterial(const ModelMaterial& material, int kind, const GMaterial* passMaterial)
{
    const ProceduralTextures& stock = gsys_Procedural;
    GEnvCube* environment = gsys_EnvCubes.environment.get();
    switch (Reflection(kind & kReflectionBits)) {
    case Reflection::SkyLight:
        bindSmoothReflection(material, stock.reflectOpaque, stock.dualReflectOpaque, gsys_EnvCubes.skyLight.get());
        break;
    case Reflection::Environment:
        bindSmoothReflection(material, stock.reflectAdditive, stock.dualReflectAdditive, environment);
        break;
    case Reflection::BumpedEnvironment:
        // The pass's own material holds the normal map; the cube is added on a stage of its own.
        Ghw.SetMaterial(passMaterial, cullFlagOf(material));
        if (environment)
            environment->Bind(kBumpedMirrorStage);
        break;
    case Reflection::None: break;
    }
    // Runs for every kind, including None. The diffuse colour is black and the ambient white, so
    // the scene's lights add no diffuse light and effectColor alone tints the reflection:
    // 0xFFC0C0C0 dims it to about three quarters.
    model_ApplyLighting(
        {.material = {.diffuse = {0, 0, 0, 1}, .ambient = {1, 1, 1, 0}}, .ambientLight = material.effectColor});
}

// Diffuse is always taken from the material, never from the vertex colour; the block chooses the
// sources of the other two.
void model_ApplyLighting(const ModelLightingBlock& lighting)
{
    gpu::Device& device = *Ghw.GetDevice();
    device.setMaterial(lighting.material);
    device.setRenderState(gpu::RenderState::DiffuseSource, gpu::MaterialSource::Material);
    device.setRenderState(gpu::RenderState::EmissiveSource, lighting.emissiveSource);
    device.setRenderState(gpu::RenderState::AmbientSource, lighting.ambientSource);
    device.setRenderState(gpu::RenderState::Ambient, lighting.ambientLight);
}

void model_SetupLights()
{
    // The ground and sky colours are each written to two registers. The sun's direction is
    // normalised and reversed, with its strength of 0.8 in w. The eye is the translation row of
    // the camera matrix.
    const std::pair<int, Vec4> constants[] = {
        {ShaderRegister::GroundColorA, withW(gsys_HemiLower, 1)},
        {ShaderRegister::GroundColorB, withW(gsys_HemiLower, 1)},
        {ShaderRegister::SkyColorA, withW(gsys_HemiUpper, 1)},
        {ShaderRegister::SkyColorB, withW(gsys_HemiUpper, 1)},
        {ShaderRegister::Numbers, {0, 0.5f, 1, 0.25f}},
        {ShaderRegister::UnlitColor, {0.5f, 0.5f, 0.5f, 0.5f}},
        {ShaderRegister::ObjectAxes, {-1, 1, 1, 1}},
        {ShaderRegister::SunColor, withW(gsys_SunColor, 1)},
        {ShaderRegister::SunDirection, withW(-normalize(math_FixedToD3DVector(gsys_GetSunDirection())), kSunStrength)},
        {ShaderRegister::Eye, withW(gsys_CameraMatrix.row(3), 1)},
        {ShaderRegister::Fog, fogConstants()},
    };
    gpu::Device& device = *Ghw.GetDevice();
    for (const auto& [index, value] : constants)
        device.setVertexConstant(index, value);
    // Pixel programs have registers of their own, so the sun's colour is set a second time.
    device.setPixelConstant(kPixelSunColorRegister, withW(gsys_SunColor, 1));
    device.setPixelConstant(kPixelAmbientRegister, withW(gsys_HemiAmbient, 1));
}

void model_ResetRenderStates()
{
    gpu::Device* device = Ghw.GetDevice();
    if (!device)
        return;
    // Without pixel shaders two stages are reset, the same number that model_SetupMaterial
    // animates.
    for (int stage = 0; stage < (gsys_Caps.pixelShaders ? gpu::kTextureStages : 2); ++stage)
        model_ResetStageCoords(stage);
    const Vec3 ambient = gsys_LightSet.ambient;
    model_ApplyLighting({.material = {.diffuse = {1, 1, 1, 1}, .ambient = {ambient.x, ambient.y, ambient.z, 0}}});
    device->setRenderState(gpu::RenderState::Lighting, true);
}

void model_ResetStageCoords(int stage)
{
    constexpr Mat4 kIdentity = Mat4::identity();
    Ghw.SetTexCoordMode(stage, TexCoordMode::Own, &kIdentity);
}
