/*
 * Keeps flat square marks in a fixed ring, in world space, and draws those in view. scar_AddScorch
 * turns a hit into a square and writes it at the cursor, over the oldest entry once the ring is
 * full. For drawing, scar_CollectVisible fills a list of pointers into the ring and scar_RenderAll
 * then empties that list into scar_DecalBatch, so they must run in that order. Owners are held by
 * bare address, so scar_DropDecals has to run before an object goes away.
 */
#include "effects/scars/marks.h"

#include "core/base/bounded_list.h"
#include "core/base/random.h"
#include "graphics/brelk/ghw.h"
#include "graphics/viewport.h"
#include "models/model_object.h"
#include "world/geometry.h"
#include "world/node_matrices.h"
#include "world/render_link.h"
#include "world/segment_collision.h"
#include "world/world_object.h"

namespace {

constexpr std::size_t kMostDecals = 1024;

// The device gets the raw bytes, so kFormat must describe these fields in this order.
struct DecalVertex {
    static constexpr gpu::VertexFormat kFormat = 0x142;
    Vec3 position;
    std::uint32_t colour;
    Vec2 uv;
};

struct ScarDecal {
    const WorldObject* owner = nullptr; // Null in a free slot.
    FixedVec3 position;
    FixedVec3 normal;
    FixedVec3 tangent;
    FixedVec3 bitangent;
    MarkLook look; // Its size is half the square's side.
};

struct Decals {
    std::array<ScarDecal, kMostDecals> ring;
    std::size_t cursor = 0;
    BoundedList<const ScarDecal*, kMostDecals> visible;
} decals;

// Built from the two largest components, so that it is never short.
FixedVec3 perpendicularTo(const FixedVec3& n)
{
    const Fixed x = fixed_Abs(n.x);
    const Fixed y = fixed_Abs(n.y);
    const Fixed z = fixed_Abs(n.z);
    // Swapping two components and negating one makes the dot product with n zero. (0, 0, 1) passes
    // neither test and gives (0, -1, 0) in the last line, where ties for the largest component end
    // up too.
    if (x > y && x > z)
        return z < y ? FixedVec3{n.y, -n.x, 0} : FixedVec3{n.z, 0, -n.x};
    if (y > x && y > z)
        return z < x ? FixedVec3{-n.y, n.x, 0} : FixedVec3{0, n.z, -n.y};
    return y < x ? FixedVec3{-n.z, 0, n.x} : FixedVec3{0, -n.z, n.y};
}

FixedVec3 toUnitLength(const FixedVec3& v)
{
    const Fixed size = geo_Length(v);
    // A zero vector comes back as it is, which avoids a division by zero.
    return size != 0 ? FixedVec3{fixed_Div(v.x, size), fixed_Div(v.y, size), fixed_Div(v.z, size)} : v;
}

FixedVec3 times(const FixedVec3& v, std::int32_t sine)
{
    return {math_MulRotation(v.x, sine), math_MulRotation(v.y, sine), math_MulRotation(v.z, sine)};
}

void addQuad(const ScarDecal& decal)
{
    // Both triangles share the edge from corner 1 to corner 2 and turn the same way round.
    constexpr std::uint16_t kTriangles[] = {0, 1, 2, 1, 3, 2};
    const Vec3 centre = math_FixedToD3DVector(decal.position) + math_FixedToD3DVector(decal.normal) * kMarkLift;
    const Vec3 across = math_FixedToD3DVector(geo_Scaled(decal.tangent, decal.look.size));
    const Vec3 down = math_FixedToD3DVector(geo_Scaled(decal.bitangent, decal.look.size));
    const DecalVertex corners[] = {
        {centre - across - down, kMarkColour, {0, 0}},
        {centre + across - down, kMarkColour, {1, 0}},
        {centre - across + down, kMarkColour, {0, 1}},
        {centre + across + down, kMarkColour, {1, 1}},
    };
    scar_DecalBatch.add(decal.look.texture, std::as_bytes(std::span(corners)), kTriangles);
}

} // namespace

MarkBatch scar_DecalBatch(DecalVertex::kFormat, sizeof(DecalVertex));

void scar_ClearDecals()
{
    decals.ring.fill({});
    decals.cursor = 0;
    decals.visible.clear();
}

int scar_DropDecals(const WorldObject& owner)
{
    int dropped = 0;
    for (ScarDecal& decal : decals.ring) {
        if (decal.owner == &owner) {
            // The cursor does not go back for a freed slot; it is filled again when the ring comes
            // round to it.
            decal.owner = nullptr;
            ++dropped;
        }
    }
    return dropped;
}

void scar_AddScorch(WorldObject& object, const RayHit& hit, const FixedVec3& point, ScarGroupId group,
                    bool randomRotation)
{
    const ModelObject* model = group != ScarGroupId::None ? scar_MarkableModel(object, &hit, point) : nullptr;
    if (!model)
        return;
    const std::span<const FixedMatrix> matrices = obj_GetNodeMatrices(*model, object);
    // scar_MarkableModel has already checked hit.part against collision.nodes and hit.polygon
    // against null. The matrices are a separate list, hence the test below.
    const std::vector<CollisionNormal>& normals = model->collision.nodes[hit.part].normals;
    if (hit.part >= std::ssize(matrices) || hit.polygon->normal >= std::ssize(normals))
        return;

    const FixedVec3 normal = math_RotateVector(matrices[hit.part], normals[hit.polygon->normal].toFixed());
    const FixedVec3 tangent = -toUnitLength(perpendicularTo(normal));
    // A normal of (0, 0, 1) gives tangent (0, 1, 0) and bitangent (1, 0, 0). Tangent cross
    // bitangent thus points against the normal, which settles the winding of the quad.
    const FixedVec3 bitangent = math_CrossFixed(normal, -tangent);
    // The angle is drawn before the picture, so swapping the two changes what each gets from the
    // random sequence. Angle 0 leaves both axes as they are.
    const SinCos turn = math_SinCos(randomRotation ? rand_Next() << 16 : 0);

    if (const std::optional<MarkLook> look = scar_ChooseLook(group)) {
        decals.ring[decals.cursor] = {&object,
                                      point,
                                      normal,
                                      times(tangent, turn.cos) - times(bitangent, turn.sin),
                                      times(bitangent, turn.cos) + times(tangent, turn.sin),
                                      *look};
        decals.cursor = (decals.cursor + 1) % kMostDecals;
    }
}

void scar_CollectVisible()
{
    decals.visible.clear();
    for (const ScarDecal& decal : decals.ring) {
        if (decal.owner && renderlink_Scene().roomsVisible(decal.owner->indoorRefs) &&
            renderlink_Scene().projectSphere(decal.position, decal.look.size))
            decals.visible.add(&decal);
    }
}

void scar_RenderAll()
{
    if (decals.visible.empty())
        return;
    renderlink_Scene().setupSunLight();
    gsys_SetWorldMatrix(Mat4::identity());
    gsys_DisableLighting();

    while (!decals.visible.empty()) {
        const int texture = decals.visible[0]->look.texture;
        // The predicate also does the drawing: remove_if calls it once per entry, so a match is
        // added and taken out together. Pictures 2, 0, 2 need two passes, and the first entry
        // always matches, so the loop ends.
        decals.visible.eraseFrom(
            std::remove_if(decals.visible.begin(), decals.visible.end(), [&](const ScarDecal* decal) {
                if (decal->look.texture == texture)
                    addQuad(*decal);
                return decal->look.texture == texture;
            }));
    }
    // The batch still holds the last picture's quads, as add draws just on a change of picture or
    // a lack of room.
    scar_DecalBatch.draw();
    Ghw.GetDevice()->setRenderState(gpu::RenderState::Lighting, true);
}
