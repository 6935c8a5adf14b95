/*
 * Holds what both kinds of mark rest on: the table of pictures and groups, the test of whether a
 * surface takes a mark, and the batch that sends triangles to the device. A picture's number is
 * its place in kTextureFiles; it also indexes materials and travels in MarkLook to MarkBatch. A
 * hit enters at scar_ApplyHit, which tries glass first and then makes a scar or a decal. Drawing
 * needs both the materials from scar_LoadTextures and the rings from scar_RestoreDeviceObjects.
 */
#include "effects/scars/marks.h"

#include "core/base/random.h"
#include "effects/glass.h"
#include "graphics/brelk/ghw.h"
#include "graphics/texture_cache.h"
#include "models/model_object.h"
#include "world/env_settings.h"
#include "world/object_store.h"
#include "world/segment_collision.h"

#include <algorithm>

namespace {

// clang-format off
constexpr std::string_view kTextureFiles[] = {
    "scorch1.tga", "scorch2.tga", "scorch3.tga", "scorch4.tga",
    "bigscar.tga",
    "brkglsa.tga", "brkglsb.tga", "brkglsc.tga", "brkglsd.tga",
    "eurgls1.tga", "eurgls2.tga",
    "cglas1a.tga", "cglas1b.tga", "cglas2a.tga", "cglas2b.tga",
    "atgls1a.tga", "atgls1b.tga", "atgls2a.tga", "atgls2b.tga", "atgls3a.tga", "atgls3b.tga", "atgls4a.tga", "atgls4b.tga",
    "cglwd1.tga",
    "atgls5a.tga", "atgls5b.tga", "atgls6a.tga",
};
// clang-format on
constexpr int kBigScarTexture = 4; // Scorches come before it and glass after.

// Both picture numbers are inclusive. Decals read the size as half the square's side, scars as the
// picture's whole side.
struct ScarGroup {
    int id;
    int firstTexture;
    int lastTexture;
    Fixed size;
};

constexpr ScarGroup kGroups[] = {
    {1, 0, 3, 0x2000},     {2, 4, 4, 0x40000},    {3, 5, 8, 0x3CCCC},     {4, 9, 10, 0x29999},    {7, 11, 12, 0x79999},
    {8, 13, 14, 0x33333},  {9, 15, 16, 0x23333},  {10, 17, 18, 0x46666},  {11, 19, 20, 0x140000}, {12, 21, 22, 0xCCCCC},
    {13, 23, 23, 0xB3333}, {14, 17, 18, 0x4B851}, {15, 24, 25, 0x10CCCC}, {16, 24, 25, 0xE147A},  {17, 26, 26, 0x40000},
};

// An entry is null when its picture did not load, and MarkBatch::draw then leaves those marks out.
std::array<GMaterial*, std::size(kTextureFiles)> materials{};

const ScarGroup* findGroup(ScarGroupId id)
{
    // Only the low byte counts, so 0x102 finds group 2.
    const auto group = std::ranges::find(kGroups, int(id) & 0xFF, &ScarGroup::id);
    return group != std::end(kGroups) ? group : nullptr;
}

TextureFlags textureFlags(int texture)
{
    // Scar triangles are not cut to the picture, so their coordinates run past 0 and 1; clamping
    // keeps the picture from repeating there.
    if (texture < kBigScarTexture)
        return TextureFlag::Clamp;
    return {TextureFlag::Clamp, texture == kBigScarTexture ? TextureFlag::ThreeMipmaps : TextureFlag::NoMipmaps};
}

} // namespace

bool scar_HasGroup(ScarGroupId group)
{
    return findGroup(group) != nullptr;
}

std::optional<MarkLook> scar_ChooseLook(ScarGroupId id)
{
    const ScarGroup* group = findGroup(id);
    if (!group)
        return std::nullopt;
    const int choices = group->lastTexture - group->firstTexture + 1;
    // Group 1 has 3 - 0 + 1 = 4 choices, so a random 7 gives picture 0 + 7 % 4 = 3. A group with
    // one picture uses up no random number.
    return MarkLook{group->firstTexture + (choices > 1 ? rand_Next() % choices : 0), group->size};
}

const ModelObject* scar_MarkableModel(const WorldObject& object, const RayHit* hit, const FixedVec3& point)
{
    const ModelObject* model = obj_GetCurrentModel(object);
    // Eviction and scar_EmptyPool walk the decorations alone, so a scar on another object would
    // keep pointers into freed pool memory. scar_Build relies on renderModels not being empty.
    if (obj_Store.decorations.indexOf(object) < 0 || point.z <= env_Settings.waterHeight || !model ||
        model->renderModels.empty() || !model->nodeMatrixFunction)
        return nullptr;
    // Callers index collision.nodes with the part and read the polygon without testing them again.
    if (hit && (hit->part < 0 || hit->part >= std::ssize(model->collision.nodes) || !hit->polygon ||
                hit->polygon->flags.has(PolygonFlag::TakesNoMarks)))
        return nullptr;
    return model;
}

void MarkBatch::createRings()
{
    vertexRing.Create(vertexFormat, vertexSize, kMarkRingVertices);
    indexRing.Create(kMarkRingIndices);
}

void MarkBatch::releaseRings()
{
    vertexRing.Release();
    indexRing.Release();
}

void MarkBatch::restartRings()
{
    vertexRing.Restart();
    indexRing.Restart();
}

void MarkBatch::add(int texture, std::span<const std::byte> vertices, std::span<const std::uint16_t> indices)
{
    // Indices beyond the ring's room go into further batches, and each gets all the vertices again
    // because the indices count from this call's first vertex. With an empty batch, 2400 indices
    // are split into 2100 and 300. As 2100 is a multiple of 3, whole triangles stay whole.
    while (!indices.empty()) {
        if (texture != batchTexture || batchIndices.size() == kMarkRingIndices ||
            batchVertices.size() + vertices.size() > std::size_t(kMarkRingVertices * vertexSize))
            draw();
        // Set after the draw above, which still needs the old picture's number.
        batchTexture = texture;

        // Indices are shifted past what the batch holds: after one quad of 4 vertices, index 3 of
        // the next becomes 7.
        const std::size_t firstVertex = batchVertices.size() / vertexSize;
        const std::size_t fitting = std::min(indices.size(), kMarkRingIndices - batchIndices.size());
        batchVertices.insert(batchVertices.end(), vertices.begin(), vertices.end());
        for (std::uint16_t index : indices.first(fitting))
            batchIndices.push_back(std::uint16_t(firstVertex + index));
        indices = indices.subspan(fitting);
    }
}

void MarkBatch::draw()
{
    const auto vertices = vertexRing.Lock<std::byte>(int(batchVertices.size()) / vertexSize);
    const auto indices = indexRing.Lock(int(batchIndices.size()));
    if (vertices && indices) {
        std::ranges::copy(batchVertices, vertices.elements.begin());
        std::ranges::copy(batchIndices, indices.elements.begin());
    }
    vertexRing.Unlock();
    indexRing.Unlock();

    if (vertices && indices && materials[batchTexture]) {
        vertexRing.Bind();
        indexRing.Bind(vertices.first);
        Ghw.SetMaterial(materials[batchTexture], NOWRITEDEPTH);
        Ghw.GetDevice()->drawIndexed(gpu::Primitive::TriangleList, indices.first, int(batchIndices.size()) / 3);
    }
    // Emptied even when a lock failed or the material is null. Those marks are lost for this draw,
    // but add can count on having room.
    batchVertices.clear();
    batchIndices.clear();
}

void scar_Init()
{
    scar_ClearDecals();
    scar_CreatePool();
}

void scar_Reset()
{
    scar_ClearDecals();
    scar_EmptyPool();
}

void scar_LoadTextures()
{
    for (int i = 0; i < std::ssize(materials); ++i) {
        GTexture* texture = gsys_LoadTextureWithAlpha(kTextureFiles[i], "", 0, textureFlags(i));
        materials[i] = texture ? Ghw.CreateMaterial(texture, kTexturedTranslucent | APPLYFOG) : nullptr;
    }
}

void scar_ReleaseDeviceObjects()
{
    scar_DecalBatch.releaseRings();
    scar_ScarBatch.releaseRings();
}

void scar_RestoreDeviceObjects()
{
    scar_DecalBatch.createRings();
    scar_ScarBatch.createRings();
}

void scar_MarkBuffersDirty()
{
    scar_DecalBatch.restartRings();
    scar_ScarBatch.restartRings();
}

void scar_ApplyHit(WorldObject* object, const RayHit& hit, const FixedVec3& point, int kind)
{
    if (!object || object->has(ObjectFlag::Inactive) || kind == 0)
        return;
    // The first glass material that answers with something other than 0 has dealt with the hit.
    for (std::string_view material : kGlassMaterials) {
        if (scar_ApplyHitGlass(material, *object, hit, point, kind) != 0)
            return;
    }
    // Any other kind that glass did not take leaves a plain scorch, whatever its number.
    if (ScarGroupId(kind) == ScarGroupId::BigScar)
        scar_Build(*object, &hit, point, ScarGroupId::BigScar, ScarReach::WholePicture);
    else
        scar_AddScorch(*object, hit, point, ScarGroupId::Scorch, true);
}

int scar_RemoveObject(WorldObject& object)
{
    scar_FreeObjectScars(object);
    // The count covers decals alone, not the scars freed above.
    return scar_DropDecals(object);
}

float scar_NormalizeVector(Vec3& vector)
{
    const float size = length(vector);
    vector = normalize(vector);
    return size;
}
