/*
 * Wraps pictures around models by copying the triangles near a hit, for every level of detail,
 * into one fixed memory pool. scar_Build gathers the triangles in a ScarBuild, maps the picture
 * onto them and stores the result as a ScarRecord at the head of the object's list. When the pool
 * is full, other objects lose all their scars, starting with the one scarred least recently.
 * scar_RenderObject feeds the stored patches to scar_ScarBatch under the object's own matrix. The
 * pool must exist before a scar can be built, and object.scars must be cleared whenever its memory
 * goes.
 */
#include "effects/scars/marks.h"

#include "core/base/memory.h"
#include "graphics/brelk/ghw.h"
#include "graphics/viewport.h"
#include "models/model_object.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/render_link.h"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace {

struct ScarVertex {
    static constexpr gpu::VertexFormat kFormat = 0x252;
    Vec3 position; // In the model's frame.
    Vec3 normal;
    std::uint32_t colour;
    Vec2 uv;
    Vec2 unusedUv;
};

// A scar on one level of detail.
struct ScarPatch {
    std::span<ScarVertex> vertices;
    std::span<std::uint16_t> indices;
};

} // namespace

// Lives in the pool, as do its patches, and is linked from newest to oldest.
struct ScarRecord {
    MarkLook look;
    FixedVec3 centre;
    std::array<ScarPatch, kMaxDetailLevels> patches;
    ScarRecord* next = nullptr;
};

struct ScarListHead {
    ScarRecord* newest = nullptr;
};

MarkBatch scar_ScarBatch(ScarVertex::kFormat, sizeof(ScarVertex));

namespace {

constexpr std::uint32_t kPoolSize = 1 << 20;
constexpr std::uint32_t kPoolFirstSerial = 0xBAD00000;
// Counted for each stored item, so one allocation is tried at most five times.
constexpr int kMostEvictions = 4;
constexpr Fixed kNearCentre = kFixedOne / 4;
// Used for positions and texture coordinates alike.
constexpr float kSameVertex = 0.1f;

MemHeap pool;

using Triangle = std::array<const ModelVertex*, 3>;

// The triangles of one level of detail that a scar covers, while they are being gathered.
struct ScarBuild {
    FixedMatrix toWorld;
    FixedVec3 centre;
    Vec3 centreInModel;
    Fixed size = 0;
    ScarReach reach = ScarReach::NearCentre;
    std::vector<ScarVertex> vertices;
    std::vector<std::uint16_t> indices;
};

// Looks among the other scarred decorations for the lowest scarStamp, that is, the one whose
// latest scar is oldest. The spared object is the one being scarred: evicting it would free the
// record under construction. Null when no other object has scars.
WorldObject* longestUnscarred(const WorldObject& spared)
{
    WorldObject* oldest = nullptr;
    for (WorldObject& object : obj_Store.decorations) {
        if (object.scars && &object != &spared && (!oldest || object.scarStamp < oldest->scarStamp))
            oldest = &object;
    }
    return oldest;
}

// Copies the items into the pool, if need be at the cost of other objects' scars. Empty when they do not fit.
template <typename T>
std::span<T> store(std::span<const T> items, std::string_view name, const WorldObject& owner)
{
    // Without a pool the loop does not run and nothing is stored. Evictions are not undone if the
    // item still does not fit after the last one.
    for (int evictions = 0; pool.base; ++evictions) {
        if (T* copy = static_cast<T*>(mem_GetMemPool(pool, items.size_bytes(), alignof(T), name))) {
            std::uninitialized_copy(items.begin(), items.end(), copy);
            return {copy, items.size()};
        }
        WorldObject* victim = evictions < kMostEvictions ? longestUnscarred(owner) : nullptr;
        if (!victim)
            break;
        scar_FreeObjectScars(*victim);
    }
    return {};
}

template <typename T>
T* storeOne(const T& item, std::string_view name, const WorldObject& owner)
{
    // An empty span has null data, so failure arrives here as a null pointer.
    return store(std::span(&item, 1), name, owner).data();
}

// Compares the triangle's bounding box with a cube around the scar's centre, along the world's
// axes. Corners at x = -3, 4 and 5 pass for a half size of 1 although none lies inside, so large
// triangles under a small scar are found. A slanting triangle that merely passes close by can be
// taken too.
bool scar_TriangleTouchesBox(const ScarBuild& build, const Triangle& triangle, Fixed halfSize)
{
    std::array<FixedVec3, 3> offsets;
    for (std::size_t i = 0; i < offsets.size(); ++i)
        offsets[i] = math_TransformPoint(build.toWorld, math_D3DToFixedVector(triangle[i]->position)) - build.centre;
    for (Fixed FixedVec3::*axis : {&FixedVec3::x, &FixedVec3::y, &FixedVec3::z}) {
        const auto [least, most] = std::minmax({offsets[0].*axis, offsets[1].*axis, offsets[2].*axis});
        if (most < -halfSize || least > halfSize)
            return false;
    }
    return true;
}

// Lays the picture on the triangle along the axis that the triangle faces most, centred below the scar's centre.
std::array<Vec2, 3> scar_MapTriangle(const ScarBuild& build, const Triangle& triangle)
{
    const Vec3 first = triangle[0]->position;
    const Vec3 normal = normalize(cross(triangle[1]->position - first, triangle[2]->position - first));
    // The centre is dropped onto the triangle's plane, and that point gets (0.5, 0.5).
    const Vec3 foot = build.centreInModel - normal * dot(normal, build.centreInModel - first);
    const Vec3 facing{std::abs(normal.x), std::abs(normal.y), std::abs(normal.z)};

    std::array<Vec2, 3> uv;
    for (std::size_t i = 0; i < uv.size(); ++i) {
        // With size 4, a corner one unit along x from the foot gets 0.5 - 1/4 = 0.25. Size is thus
        // the picture's full width, and corners further off than half of it fall outside 0 to 1.
        const Vec3 at = (foot - triangle[i]->position) / fixed_ToFloat(build.size) + Vec3{0.5f, 0.5f, 0.5f};
        if (facing.x >= facing.y && facing.x >= facing.z)
            uv[i] = {at.z, at.y};
        else
            uv[i] = {at.x, facing.y >= facing.z ? at.z : at.y};
    }
    return uv;
}

bool isAlike(const ScarVertex& a, const ScarVertex& b)
{
    // Normals are not compared, so a shared vertex keeps the normal of whichever came first.
    const Vec3 apart = a.position - b.position;
    return std::ranges::all_of(std::array{apart.x, apart.y, apart.z, a.uv.x - b.uv.x, a.uv.y - b.uv.y},
                               [](float difference) { return std::abs(difference) <= kSameVertex; });
}

// A patch stops growing at the size that can be drawn in one batch.
void scar_AddTriangle(ScarBuild& build, const Triangle& triangle)
{
    // Room for three new vertices is asked for even if some would be shared: at 997 the triangle
    // is taken, at 998 it is not. MarkBatch::add cannot take more than kMarkRingVertices in one
    // call.
    if (build.vertices.size() + triangle.size() > kMarkRingVertices)
        return;
    const std::array<Vec2, 3> uv = scar_MapTriangle(build, triangle);
    for (std::size_t i = 0; i < triangle.size(); ++i) {
        const ModelVertex& source = *triangle[i];
        // Lifting along the vertex's own normal, not the triangle's, moves a corner equally for
        // all triangles that use it, so the patch does not tear at the edges.
        const ScarVertex vertex{source.position + source.normal * kMarkLift, source.normal, kMarkColour, uv[i]};
        // Searched from the newest, since neighbouring triangles tend to follow each other.
        const auto alike = std::find_if(build.vertices.rbegin(), build.vertices.rend(),
                                        [&](const ScarVertex& known) { return isAlike(known, vertex); });
        const bool shared = alike != build.vertices.rend();
        // Turns the reverse position into an index: with 5 vertices and a match on the newest, 5 -
        // 0 - 1 = 4. A new vertex gets the current count, so this must come before the push_back.
        build.indices.push_back(std::uint16_t(shared ? build.vertices.rend() - alike - 1 : std::ssize(build.vertices)));
        if (!shared)
            build.vertices.push_back(vertex);
    }
}

void gatherBatch(ScarBuild& build, const ModelObject& model, const PrimBatch& batch)
{
    // Depends on the order of ModelBlend: Blend and all values after it take no scars.
    if (batch.material->blend >= ModelBlend::Blend)
        return;
    // Strips are tested against the full size even when the reach is NearCentre; the small box
    // applies to triangle lists alone.
    const Fixed halfSize = batch.strip || build.reach == ScarReach::WholePicture ? build.size : kNearCentre;
    for (std::size_t i = 0; i + 2 < batch.indices.size(); i += batch.strip ? 1 : 3) {
        const auto corner = [&](std::size_t n) { return &model.vertices[batch.baseVertex + batch.indices[i + n]]; };
        Triangle triangle{corner(0), corner(1), corner(2)};
        // Each step along a strip flips the winding, so odd triangles are turned back to face the
        // same way as the rest.
        if (batch.strip && i % 2 == 1)
            std::swap(triangle[0], triangle[2]);
        // Strips can repeat a vertex to join separate pieces, and such triangles have no area to
        // map.
        const bool degenerate = triangle[0] == triangle[1] || triangle[1] == triangle[2] || triangle[0] == triangle[2];
        if (!degenerate && scar_TriangleTouchesBox(build, triangle, halfSize))
            scar_AddTriangle(build, triangle);
    }
}

// The build comes by value, so every level starts with empty vertex and index lists but the same
// centre and size. False means that the pool had no room.
bool buildPatch(ScarBuild build, const WorldObject& object, const ModelObject& model, const RenderModel& part,
                ScarPatch& patch)
{
    for (const ModelNode& node : part.nodes) {
        for (const std::vector<PrimBatch>* batches : {&node.batches.opaque, &node.batches.sorted}) {
            for (const PrimBatch& batch : *batches)
                gatherBatch(build, model, batch);
        }
    }
    // A level without touched triangles is no failure; the scar just does not show there.
    if (build.indices.empty())
        return true;
    patch.indices = store<std::uint16_t>(build.indices, "SCAR RFACES", object);
    patch.vertices = store<ScarVertex>(build.vertices, "SCAR RVERTS", object);
    return !patch.indices.empty() && !patch.vertices.empty();
}

bool addRecord(WorldObject& object, const ModelObject& model, const FixedVec3& centre, ScarGroupId group,
               ScarReach reach)
{
    // The list head may be left without records if a later step fails; scar_Build then frees it.
    if (!object.scars)
        object.scars = storeOne(ScarListHead{}, "SCAR RNDR INFO", object);
    const std::optional<MarkLook> look = scar_ChooseLook(group);
    ScarRecord* record = object.scars && look
                             ? storeOne(ScarRecord{*look, centre, {}, object.scars->newest}, "SCAR RDATA", object)
                             : nullptr;
    if (!record)
        return false;
    // Linked before its patches are stored, so that scar_FreeObjectScars finds the record and
    // whatever patches it has if one of them does not fit.
    object.scars->newest = record;

    const Mat4 toModel = math_MatrixInverse(math_BuildObjectMatrixD3D(object.pose));
    // Triangles are chosen in world space but mapped in the model's frame, hence the centre in
    // both.
    const ScarBuild build{obj_BuildMatrix(object), centre, math_TransformCoord(toModel, math_FixedToD3DVector(centre)),
                          look->size, reach};
    // A record has kMaxDetailLevels patches, so a model may bring no more render models than that.
    for (std::size_t level = 0; level < model.renderModels.size(); ++level) {
        if (!buildPatch(build, object, model, model.renderModels[level], record->patches[level]))
            return false;
    }
    return true;
}

} // namespace

void scar_CreatePool()
{
    // Objects must let go of their scars before the memory under them is destroyed.
    scar_EmptyPool();
    mem_DestroyPool(pool);
    mem_InitPool(pool, kPoolFirstSerial, kPoolSize, "SCAR MEM BASE");
}

void scar_EmptyPool()
{
    // Everything in the pool is released at once, so the pointers below are simply dropped, not
    // freed one by one.
    if (pool.base)
        mem_FreeToMarkPool(pool, mem_GetPoolBaseBlock(pool));
    for (WorldObject& object : obj_Store.decorations) {
        object.scars = nullptr;
        object.scarStamp = 0;
    }
}

bool scar_HasScarAt(const WorldObject& object, const FixedVec3& centre)
{
    for (const ScarRecord* record = object.scars ? object.scars->newest : nullptr; record; record = record->next) {
        // Exact equality: this stops a second scar at the very same point, not one close by.
        if (record->centre == centre)
            return true;
    }
    return false;
}

bool scar_Build(WorldObject& object, const RayHit* hit, const FixedVec3& point, ScarGroupId group, ScarReach reach)
{
    const ModelObject* model = scar_MarkableModel(object, hit, point);
    // A patch is drawn rigidly with one matrix and could not follow a skinned surface.
    if (!model || model->renderModels.front().skinned || scar_HasScarAt(object, point))
        return false;
    object.scarStamp = int(gameloop_State.frameCounter);
    if (addRecord(object, *model, point, group, reach))
        return true;
    // The list may hold a half-built record, so all the object's scars go, older ones included.
    scar_FreeObjectScars(object);
    return false;
}

void scar_FreeObjectScars(WorldObject& object)
{
    if (!object.scars)
        return;
    while (ScarRecord* record = object.scars->newest) {
        // The link is read and the patches are freed before the record, which holds them both.
        object.scars->newest = record->next;
        for (const ScarPatch& patch : record->patches) {
            mem_FreeMemPool(pool, patch.indices.data());
            mem_FreeMemPool(pool, patch.vertices.data());
        }
        mem_FreeMemPool(pool, record);
    }
    mem_FreeMemPool(pool, object.scars);
    object.scars = nullptr;
    object.scarStamp = 0;
}

void scar_RenderObject(WorldObject& object, int detailLevel)
{
    if (object.has({ObjectFlag::Dead, ObjectFlag::Husk}))
        scar_FreeObjectScars(object);
    if (!object.scars)
        return;
    renderlink_Scene().setupSunLight();
    gsys_EnableFog();
    gsys_SetWorldMatrix(math_BuildObjectMatrixD3D(object.pose));
    Ghw.GetDevice()->setRenderState(gpu::RenderState::Lighting, true);

    // Each picture's scars are drawn together, when the first of them comes up.
    std::bitset<32> drawnTextures;
    // For pictures 4, 11, 4 the first pass adds both scars with 4, the second adds 11, and the
    // third finds 4 already done. The 32 bits must cover every picture number, which now ends at
    // 26.
    for (const ScarRecord* first = object.scars->newest; first; first = first->next) {
        const int texture = first->look.texture;
        for (const ScarRecord* record = first; record && !drawnTextures[texture]; record = record->next) {
            const ScarPatch& patch = record->patches[detailLevel];
            if (record->look.texture == texture)
                scar_ScarBatch.add(texture, std::as_bytes(patch.vertices), patch.indices);
        }
        drawnTextures[texture] = true;
    }
    // The vertices are in this object's frame, so they have to be drawn before another world
    // matrix is set.
    scar_ScarBatch.draw();
}
