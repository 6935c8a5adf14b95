/*
 * Turns the material records of all cached models into render materials and pass sets, and gives
 * them back again. Building walks each level of detail, hands its first-layer materials slots in
 * one shared pass table, and then makes the glow materials of the lights. Release goes the other
 * way: materials first, then the textures under them. Because the models share the table, it is
 * emptied and refilled for the whole cache at once.
 */
#include "models/model_materials.h"

#include "graphics/brelk/ghw.h"
#include "graphics/texture_cache.h"
#include "models/material_passes.h"
#include "models/model_cache.h"

#include <utility>

namespace {

constexpr std::size_t kMaxPassSets = 4096;

struct PassTable {
    // A fixed array, so the passSet pointers that materials keep into it stay valid while the
    // table fills.
    std::array<ModelPassSet, kMaxPassSets> sets;
    std::size_t count = 0;
} passTable;

MaterialCode blendFunction(ModelBlend blend)
{
    // A value without a case here, Opaque among them, gets AFUNC_NONE.
    switch (blend) {
    case ModelBlend::Blend: return AFUNC_BLEND;
    case ModelBlend::Function11: return AFUNC_ADDFADED;
    case ModelBlend::Add: return AFUNC_ADD;
    case ModelBlend::MultiplyDouble: return AFUNC_MULTIPLYDBL;
    default: return AFUNC_NONE;
    }
}

// Leaves out the records that are second layers.
template <typename Visit>
void forEachMaterial(RenderModel& part, Visit visit)
{
    // A paired material is followed by its second layer, hence the step of 2: if record 0 is
    // paired, the visits go to 0, 2 and so on.
    for (std::size_t i = 0; i < part.materials.size(); i += part.materials[i].paired ? 2 : 1)
        visit(part.materials[i]);
}

void buildMaterial(const ModelObject& model, ModelMaterial& material)
{
    // When the table is full, the material keeps the null passSet that releaseMaterials left, and
    // model_QueueDraw passes over it.
    if (passTable.count == kMaxPassSets)
        return;
    material.passSet = &passTable.sets[passTable.count++];
    *material.passSet = model.skinned() ? gpm_CreateMaterial(model, material) : gpm_CreateMaterialEx(model, material);

    // The result is kept in the texture record, so materials with the same record share it.
    if (ModelTexture* record = material.texture; record && material.secondPassKind && material.secondPassTextured)
        record->secondPass = gsys_LoadTextureAC(record->colorName, record->secondName, 0, {});
}

void buildLight(ModelLight& light)
{
    if (const ModelTexture* record = light.material->texture)
        light.glowTexture = gsys_LoadTexture(record->secondName, 0, {TextureFlag::Clamp, TextureFlag::NoMipmaps});
    // A light without a glow texture gets neither of its two materials.
    if (!light.glowTexture)
        return;
    light.multiplyMaterial = Ghw.CreateMaterial(light.glowTexture, COLOR_TEXTURE | AFUNC_MULTIPLY);
    light.addMaterial = Ghw.CreateMaterial(light.glowTexture, kTexturedAdditive);
}

void gpm_LoadTextures(ModelObject& model)
{
    for (RenderModel& part : model.renderModels) {
        forEachMaterial(part, [&](ModelMaterial& material) { buildMaterial(model, material); });
        for (ModelLight& light : part.lights)
            buildLight(light);
    }
}

// The library refuses what is null or already gone, so whatever is shared is released once.
void releaseMaterials()
{
    // Must come before the table is cleared, because the count is what tells the used slots from
    // the rest.
    for (const ModelPassSet& set : std::span(passTable.sets).first(passTable.count)) {
        for (const ModelPass& pass : set.passes)
            Ghw.ReleaseMaterial(pass.material);
    }
    gpm_ClearPassTable();

    for (ModelObject* model : model_CachedModels()) {
        for (RenderModel& part : model->renderModels) {
            forEachMaterial(part, [](ModelMaterial& material) {
                Ghw.ReleaseMaterial(std::exchange(material.material, nullptr));
                // The next build hands the slots out afresh, so an old pointer would lead to
                // another material's passes.
                material.passSet = nullptr;
            });
            for (ModelLight& light : part.lights) {
                Ghw.ReleaseMaterial(std::exchange(light.multiplyMaterial, nullptr));
                Ghw.ReleaseMaterial(std::exchange(light.addMaterial, nullptr));
            }
        }
    }
}

void gpm_ReleaseTextures(ModelObject& model)
{
    for (RenderModel& part : model.renderModels) {
        for (ModelLight& light : part.lights)
            Ghw.ReleaseTexture(std::exchange(light.glowTexture, nullptr));
    }
    for (ModelTexture& record : model.textures) {
        Ghw.ReleaseTexture(std::exchange(record.secondPass, nullptr));
        // These stay in the library, which may destroy them before this model is built again.
        record.firstLayer = record.secondLayer = record.bump = nullptr;
    }
}

} // namespace

MaterialCode gpm_MaterialCode(const ModelObject& model, const ModelMaterial& material)
{
    using enum ModelMaterialFlag;
    // The two blend rules rely on the order of the ModelBlend values. The second layer is read
    // only for a paired material.
    const std::pair<bool, MaterialCode> rules[] = {
        {material.colorSource == ModelColorSource::Plain, COLOR_ITERATED},
        {material.colorSource == ModelColorSource::Texture, COLOR_TEXTURExITERATED},
        {material.alphaSource <= ModelAlphaSource::Plain, ASRC_ITERATED},
        {material.alphaSource == ModelAlphaSource::Texture, ASRC_TEXTURExITERATED},
        {material.blend > ModelBlend::Opaque, NOWRITEDEPTH},
        {material.blend <= ModelBlend::Blend, APPLYFOG},
        {material.flags.has({AlphaTestAbove, AlphaTestAtMost}), ALPHATEST},
        {material.flags.has(ClampCoordinates), GMAT_OVR_CLAMPUV1},
        {material.flags.has(TwoSided), NOCULL},
        {material.paired && material.secondLayer().flags.has(ClampCoordinates), GMAT_OVR_CLAMPUV2},
    };
    MaterialCode code = blendFunction(material.blend);
    for (const auto& [applies, bits] : rules)
        code |= applies ? bits : 0;
    // The model's flags go in after its mask, so the mask cannot remove them: code 0110, mask 0011
    // and flags 1000 give 1010.
    return (code & model.materialMask) | model.materialFlags;
}

void model_RestoreTextures()
{
    // Every model lets go before the first is rebuilt, since the release empties the table that
    // they share.
    releaseMaterials();
    for (ModelObject* model : model_CachedModels())
        gpm_LoadTextures(*model);
}

void model_ReleaseTextures()
{
    releaseMaterials();
    for (ModelObject* model : model_CachedModels())
        gpm_ReleaseTextures(*model);
}

void gpm_ClearPassTable()
{
    passTable.count = 0;
}
