/*
 * Turns a material into the list of passes that draw it. The two entry points share one path: a
 * Look is chosen from the material's effect and the device's abilities, a Surface is loaded to
 * suit that Look, and the pass builders combine the two into a ModelPassSet. The Look has to come
 * first, because it decides which textures are loaded and, for rigid models, may rewrite the
 * material's reflection fields. Loaded textures are kept in the ModelTexture records, so materials
 * that share a record share its textures.
 */
#include "models/material_passes.h"

#include "core/base/format.h"
#include "graphics/brelk/ghw.h"
#include "graphics/texture_cache.h"
#include "models/dynamic_lights.h"
#include "models/model_cache.h"
#include "models/model_shaders.h"
#include "platform/clock.h"

#include <algorithm>

namespace {

using gpu::Blend;
using gpu::PixelProgram;
using gpu::VertexProgram;

// Has the type of ModelTexture's width and height, because std::min takes two arguments of one
// type.
constexpr std::int16_t kLimitedTextureSide = 256;
constexpr float kBumpScale = 0.015625f;
constexpr int kIlluminationMips = 2;

// model_BindMaterial reads the low two bits of a pass kind as a Reflection. Thus 1 stays 1, 0x42
// gives 2, and both 3 and 0x43 give 3.
constexpr std::uint8_t kSkyLightPass = 1;
constexpr std::uint8_t kBumpedMirrorPass = 3;
constexpr std::uint8_t kAddedEnvironmentPass = 0x42;
constexpr std::uint8_t kAddedBumpedMirrorPass = 0x43;

// Picks the slot of a ModelTexture that a load fills. Bump also goes through a different loader
// and has no placeholder.
enum class TextureUse { FirstLayer, SecondLayer, Bump };

// A normal map's dot product with the light vector in the vertex colour, times a light colour.
constexpr MaterialBlock lightingBlock(gpu::TextureArg lightColor, BlendSetup blend)
{
    using enum gpu::TextureOp;
    using enum gpu::TextureArg;
    // Stage 0 puts the dot product in colour and alpha. Stage 1 multiplies that colour by the
    // light's and replaces the alpha with its own texture's alpha times the vertex alpha, so the
    // second texture bound with this block gives its alpha alone.
    return {.stageCount = 2,
            .blend = blend,
            .stages = {{{.alpha = {DotProduct3, Texture, Diffuse}, .color = {DotProduct3, Texture, Diffuse}},
                        {.alpha = {Modulate, Texture, Diffuse}, .color = {Modulate, lightColor, Current}}}}};
}

constexpr BlendSetup kReplace{};
constexpr BlendSetup kAdd{Blend::One, Blend::One, true};
constexpr BlendSetup kMultiply{Blend::DestColor, Blend::Zero, true};
// The source is added to what is there times the source's alpha. With 0.5 in the target and a
// source of 0.4 with alpha 0.25, the result is 0.4 + 0.125 = 0.525.
constexpr BlendSetup kAddOverFaded{Blend::One, Blend::SourceAlpha, true};
constexpr MaterialBlock kSunBlock = lightingBlock(gpu::TextureArg::Factor, kReplace);
constexpr MaterialBlock kPointLightBlock = lightingBlock(gpu::TextureArg::Specular, kAdd);

// How a material is to be drawn on this device.
struct Look {
    // The effect after any fallback, which can differ from the material's own.
    ModelEffect effect;
    // Makes loadSurface fetch the normal map, and keeps a textured material without an effect off
    // the fixed-function path.
    bool shaderLit;
    bool secondLayer = true;
};

// What the passes are built from.
struct Surface {
    MaterialCode code = 0;
    // Tells that the material has a texture record, not that a load succeeded.
    bool textured = false;
    // Set together with second, so color() can rely on it.
    bool paired = false;
    GTexture* first = nullptr;
    GTexture* second = nullptr;
    GTexture* bump = nullptr;

    // In a pair, the second layer is the one that the lighting passes take as their colour
    // texture.
    GTexture* color() const { return paired ? second : first; }
    // Drops the material's own blend function, since the lighting passes blend as their block
    // says.
    MaterialCode lightingCode() const { return code & (NOCULL | APPLYFOG); }
    MaterialCode withBlend(MaterialCode function) const { return (code & ~AFUNC_BITMASK) | function; }
};

// The sides are clamped to at least 1, so a record with a zero size still gives a texture. The
// pattern is a checkerboard of 4 by 4 squares: at x 5, y 2 the XOR is 7, which has bit 4 set and
// gives the lighter grey, while x 5, y 6 gives 3 and the darker one.
GTexture* createPlaceholder(const ModelTexture& record, int mips)
{
    const int width = std::clamp<int>(record.width, 1, GTexture::MaxSize().width);
    const int height = std::clamp<int>(record.height, 1, GTexture::MaxSize().height);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back((x ^ y) & 4 ? 0xFF505050 : 0xFF303030);
    }
    return Ghw.CreateTexture(str_Format("S%ldW%ldH%ld", mips, width, height), pixels, width, height, {});
}

// An empty colour name counts as well, so this has to be asked before AlphaFromSecondName, which
// needs both names.
bool usesSecondNameAlone(const ModelTexture& record)
{
    return record.flags.has(ModelTextureFlag::SecondNameAlone) || record.colorName.empty();
}

// A failed load is logged with the ticks it took and replaced by a placeholder, so callers need no
// path of their own for a missing file.
GTexture* loadLayer(const ModelTexture& record, int mips, TextureFlags flags)
{
    const std::uint32_t started = platform::tickCount();
    GTexture* texture = nullptr;
    std::string names;
    if (usesSecondNameAlone(record)) {
        texture = gsys_LoadTextureModel(record.secondName, mips, flags);
        names = str_Format("'%s'", record.secondName);
    } else if (record.flags.has(ModelTextureFlag::AlphaFromSecondName)) {
        texture = gsys_LoadTextureWithAlpha(record.colorName, record.secondName, mips, flags);
        names = str_Format("'%s' + '%s'", record.colorName, record.secondName);
    } else {
        texture = gsys_LoadTexture(record.colorName, mips, flags);
        names = str_Format("'%s'", record.colorName);
    }
    if (texture)
        return texture;
    model_Trace(str_Format("Error: Could not load texture %s   (%ld)\n", names, platform::tickCount() - started));
    return createPlaceholder(record, mips);
}

GTexture* gpm_LoadTexture(ModelTexture& record, TextureUse use)
{
    TextureFlags flags(model_LoadOptions().textureDetail);
    if (usesSecondNameAlone(record))
        flags.set(TextureFlag::NeedsFullColor);
    else if (record.flags.has(ModelTextureFlag::AlphaFromSecondName))
        flags.set(TextureFlag::NeedsAlpha);
    // The record itself is changed, not a copy: 512 by 128 becomes 256 by 128 and stays so. A
    // placeholder made below takes the reduced size.
    if (model_LoadOptions().limitTextureSize) {
        record.width = std::min(record.width, kLimitedTextureSide);
        record.height = std::min(record.height, kLimitedTextureSide);
    }

    if (use == TextureUse::Bump) {
        // A failed load leaves the slot null, so null is returned and the next call tries again.
        if (!record.bump)
            record.bump = gsys_LoadTextureBumpAlpha(record.colorName, record.secondName, 0, flags, kBumpScale);
        if (!record.bump)
            model_Trace(str_Format("Error: Could not load texture '%s'\n", record.colorName));
        return record.bump;
    }
    // A reference to the record's slot, so that the assignment below also stores the texture for
    // later calls.
    GTexture*& layer = use == TextureUse::FirstLayer ? record.firstLayer : record.secondLayer;
    if (!layer)
        layer = loadLayer(record, use == TextureUse::FirstLayer ? 0 : 1, flags);
    return layer;
}

// The normal map is loaded just for a shader-lit look, and surface.bump is null otherwise. The
// second layer needs a paired material, a look that wants it and a texture record on that layer;
// if one is missing, the surface counts as unpaired.
Surface loadSurface(const ModelObject& model, const ModelMaterial& material, const Look& look)
{
    Surface surface{.code = gpm_MaterialCode(model, material), .textured = material.texture != nullptr};
    if (material.texture) {
        surface.first = gpm_LoadTexture(*material.texture, TextureUse::FirstLayer);
        if (look.shaderLit)
            surface.bump = gpm_LoadTexture(*material.texture, TextureUse::Bump);
    }
    if (material.paired && look.secondLayer && material.secondLayer().texture) {
        surface.paired = true;
        surface.second = gpm_LoadTexture(*material.secondLayer().texture, TextureUse::SecondLayer);
    }
    return surface;
}

// BumpChromeLayered also gives up its second layer here, so that its plain version is drawn with
// the first texture alone.
Look withoutEffect(const ModelMaterial& material)
{
    return {ModelEffect::None, false, material.effect != ModelEffect::BumpChromeLayered};
}

// A bumped reflection becomes a smooth one, drawn as a second pass.
Look withPlainReflection(ModelMaterial& material, std::uint32_t tint, std::uint8_t passKind)
{
    // These writes outlast the call. model_BindMaterial later uses effectColor as the ambient
    // light of the reflection. As material.effect is left alone, building the passes again reaches
    // the same fallback.
    material.effectColor = tint;
    material.secondPassKind = passKind;
    material.secondPassTextured = 1;
    return withoutEffect(material);
}

bool isPhong(ModelEffect effect)
{
    return effect == ModelEffect::Phong || effect == ModelEffect::PhongTargets;
}

// Tries the richest version first. Without hardware transform the effect is dropped. With pixel
// shaders and tangents it is kept, except that Bump becomes BumpAttenuated. What remains has to do
// without one of those two.
Look rigidLook(const ModelObject& model, ModelMaterial& material)
{
    using enum ModelEffect;
    const bool shaderLit = material.flags.has(ModelMaterialFlag::ShaderLit);
    if (!model_Caps().hardwareTransformAndLighting)
        return withoutEffect(material);

    const bool hasTangents = !model.tangents.empty(); // Every rigid vertex program reads them.
    if (model_Caps().pixelShaders && hasTangents)
        return {material.effect == Bump ? BumpAttenuated : material.effect, shaderLit};
    // These two cases stand before the tangent test because a smooth reflection needs no tangents.
    if (material.effect == BumpChrome)
        return withPlainReflection(material, 0xFFFFFFFF, kSkyLightPass);
    if (material.effect == BumpSpecular)
        return withPlainReflection(material, 0xFFC0C0C0, kAddedEnvironmentPass);
    if (material.effect == BumpChromeLayered || !hasTangents)
        return withoutEffect(material);
    // Reached with tangents but without pixel shaders. The Phong effects turn into
    // ObjectSpaceBump, None stays, and the others, Anisotropic for example, become plain Bump.
    return {isPhong(material.effect) ? ObjectSpaceBump : material.effect == None ? None : Bump, shaderLit};
}

// The material is const here: a skinned model gets no substitute reflection pass. Just the Phong
// effects have a fallback for a device without pixel shaders.
Look skinnedLook(const ModelMaterial& material)
{
    if (!model_Caps().hardwareTransformAndLighting)
        return {ModelEffect::None, false};
    const bool fallsBack = isPhong(material.effect) && !model_Caps().pixelShaders;
    return {fallsBack ? ModelEffect::ObjectSpaceBump : material.effect,
            material.flags.has(ModelMaterialFlag::ShaderLit)};
}

bool isFixedFunction(const Surface& surface, const Look& look)
{
    return !surface.textured || (look.effect == ModelEffect::None && !look.shaderLit);
}

GMaterial* createLayers(const Surface& surface, MaterialCode code)
{
    return surface.paired ? Ghw.CreateDualMaterial(surface.first, surface.second, code)
                          : Ghw.CreateMaterial(surface.first, code);
}

// The block has no stages and is there to carry the blend.
ModelPass programPass(const StageTextures& textures, BlendSetup blend, PixelProgram pixel, MaterialCode code,
                      VertexProgram vertex)
{
    const MaterialBlock block{.stageCount = 0, .blend = blend, .stages = {}};
    return {Ghw.CreateQuadMaterialFromBlock(textures, block, gpm_PixelShader(pixel), code), gpm_VertexShader(vertex)};
}

// The material's own GMaterial gets the multiplying blend, while the first pass keeps the blend of
// the material's code. The second pass gets nothing but its kind, from which model_BindMaterial
// finds what to bind.
ModelPassSet fixedFunctionPasses(ModelMaterial& material, const Surface& surface, VertexProgram program,
                                 std::uint8_t secondKind)
{
    material.material = createLayers(surface, surface.withBlend(AFUNC_MULTIPLYDBL));
    return {ModelPass{createLayers(surface, surface.code), gpm_VertexShader(program)}, ModelPass{.kind = secondKind}};
}

// Replaces what is in the target, so it has to be the first of the lighting passes.
ModelPass sunPass(const Surface& surface, VertexProgram program)
{
    const MaterialCode code = surface.lightingCode() | APPLYSPECULAR;
    return {Ghw.CreateDualMaterialFromBlock(surface.bump, surface.color(), kSunBlock, code), gpm_VertexShader(program)};
}

ModelPass pointLightPass(const Surface& surface, bool perPixel)
{
    ModelPass pass;
    if (perPixel) {
        pass = programPass({surface.bump, surface.first, dynlight_FalloffVolume()}, kAdd, PixelProgram::Dot3Cube,
                           surface.lightingCode(), VertexProgram::PointAtten);
        pass.sources[1] = StageSource::NormalisationCube;
    } else {
        // Here the light's colour comes in through the specular vertex colour, as kPointLightBlock
        // expects. Like the per-pixel version it adds to the target, so the sun's light beneath is
        // kept.
        pass = {
            Ghw.CreateDualMaterialFromBlock(surface.bump, surface.color(), kPointLightBlock, surface.lightingCode()),
            gpm_VertexShader(VertexProgram::PointDot3)};
    }
    pass.perLight = true;
    return pass;
}

// Multiplies the textures over the light that the passes before it have gathered.
ModelPass texturePass(ModelMaterial& material, const Surface& surface, VertexProgram program)
{
    // Also stored in the material, where bindLibraryMaterial finds it for frames that bind the
    // part's material. APPLYFOG is set even if the material's code lacks it.
    material.material = createLayers(surface, surface.withBlend(AFUNC_MULTIPLYDBL) | APPLYFOG);
    return {material.material, gpm_VertexShader(program)};
}

ModelPass litTexturePass(const Surface& surface, const StageTextures& textures, BlendSetup blend)
{
    // Slot 2 holds the second layer, if there is one. The pixel and vertex programs are chosen by
    // the same test because they work as a pair.
    const bool twoLayers = textures[2] != nullptr;
    return programPass(textures, blend, twoLayers ? PixelProgram::Dot3Ambient2 : PixelProgram::Dot3Ambient,
                       surface.lightingCode(), twoLayers ? VertexProgram::Dot3HemiB2 : VertexProgram::Dot3HemiB);
}

// Only the normal map is bound here. The environment cube is bound at draw time by
// model_BindMaterial, if the kind asks for a bumped environment.
ModelPass mirrorPass(const Surface& surface, BlendSetup blend, PixelProgram pixel, MaterialCode code, std::uint8_t kind)
{
    ModelPass pass = programPass({surface.bump}, blend, pixel, code, VertexProgram::BumpEnvReflect);
    pass.kind = kind;
    return pass;
}

ModelPass chromePass(const Surface& surface)
{
    return mirrorPass(surface, kReplace, PixelProgram::EnvBump, surface.code, kBumpedMirrorPass);
}

ModelPass diffuseSpecularPass(const Surface& surface)
{
    // The two empty slots are those that the normalisation cube fills below.
    ModelPass pass = programPass({surface.bump, nullptr, nullptr, surface.first}, kReplace,
                                 PixelProgram::DiffuseSpecular, surface.lightingCode(), VertexProgram::ObjHalfVector);
    pass.sources[1] = pass.sources[2] = StageSource::NormalisationCube;
    return pass;
}

ModelPass phongPass(const Surface& surface, ModelEffect effect, VertexProgram program)
{
    ModelPass pass =
        programPass({surface.bump, nullptr, nullptr, surface.color()}, kReplace, PixelProgram::AnisoIllum, 0, program);
    pass.sources[2] = StageSource::PhongTable;
    // The render targets take over the slots of the normal map and the colour texture; the Phong
    // table stays in slot 2.
    if (effect == ModelEffect::PhongTargets) {
        pass.sources[0] = StageSource::TargetB;
        pass.sources[3] = StageSource::TargetA;
    }
    return pass;
}

// Clamped, so that a lookup at one edge does not blend in texels from the opposite one.
GTexture* illuminationMap(std::string_view name)
{
    return gsys_LoadTexture(name, kIlluminationMips, TextureFlag::Clamp);
}

} // namespace

ModelPassSet gpm_CreateMaterialEx(const ModelObject& model, ModelMaterial& material)
{
    const Look look = rigidLook(model, material);
    const Surface surface = loadSurface(model, material, look);
    // secondPassKind is read after rigidLook may have set it. BumpSpecular on a device without
    // pixel shaders arrives here as None, with 0x42 as the kind of its second pass.
    if (isFixedFunction(surface, look))
        return fixedFunctionPasses(material, surface, VertexProgram::None, material.secondPassKind);

    switch (look.effect) {
    // None gets this far only if it is shader lit. The order of the three passes matters: the sun
    // replaces, point lights add, and the textures multiply the sum. Sun 0.5 and a point light of
    // 0.2 leave 0.7 for the textures to be multiplied over.
    case ModelEffect::None:
    case ModelEffect::Bump:
    case ModelEffect::BumpAttenuated:
    case ModelEffect::ObjectSpaceBump:
        return {sunPass(surface, look.effect == ModelEffect::ObjectSpaceBump ? VertexProgram::ObjLight
                                                                             : VertexProgram::Dot3Hemi),
                pointLightPass(surface, look.effect == ModelEffect::BumpAttenuated),
                texturePass(material, surface, VertexProgram::Unlit)};
    case ModelEffect::IllumGradient:
        return {programPass({surface.bump, nullptr, illuminationMap("IllumMap_GrayGradient.tga"), surface.color()},
                            kReplace, PixelProgram::IllumGradient, 0, VertexProgram::TangentHalfVector)};
    case ModelEffect::BumpSpecular:
        return {
            litTexturePass(surface, {surface.bump, surface.first, surface.second}, kReplace),
            mirrorPass(surface, kAdd, PixelProgram::EnvBumpSpec, surface.withBlend(AFUNC_ADD), kAddedBumpedMirrorPass)};
    // The mirror image is laid down first, then multiplied by the output of the alpha-only
    // program.
    case ModelEffect::BumpChrome:
        return {chromePass(surface), mirrorPass(surface, kMultiply, PixelProgram::AlphaOnly, surface.code, 0)};
    // The lit textures go over the mirror image, and their alpha sets how much of it stays: none
    // at 0, the whole at 1.
    case ModelEffect::BumpChromeLayered:
        return {chromePass(surface), litTexturePass(surface, {surface.bump, surface.color()}, kAddOverFaded)};
    case ModelEffect::Anisotropic:
        return {
            programPass({illuminationMap("IllumMap_Aniso.tga")}, kReplace, PixelProgram::None, 0, VertexProgram::None)};
    case ModelEffect::DiffuseSpecular: return {diffuseSpecularPass(surface)};
    case ModelEffect::Phong:
    case ModelEffect::PhongTargets: return {phongPass(surface, look.effect, VertexProgram::ObjHalfVector)};
    case ModelEffect::Nothing: break;
    }
    return {};
}

ModelPassSet gpm_CreateMaterial(const ModelObject& model, ModelMaterial& material)
{
    const Look look = skinnedLook(material);
    const Surface surface = loadSurface(model, material, look);
    if (isFixedFunction(surface, look))
        return fixedFunctionPasses(material, surface, model.usesShaders ? VertexProgram::SkinLit : VertexProgram::None,
                                   0);
    // Two passes, with no point lights between them, unlike the rigid version.
    if (look.effect == ModelEffect::ObjectSpaceBump)
        return {sunPass(surface, VertexProgram::SkinObjLight),
                texturePass(material, surface, VertexProgram::SkinUnlit)};
    if (isPhong(look.effect))
        return {phongPass(surface, look.effect, VertexProgram::SkinHalfVector)};
    // A textured material with another effect, such as BumpChrome, gets an empty set.
    return {};
}
