/*
 * Draws the particles of a view far to near, through one ring of dynamic vertices and indices. A
 * view gathers its visible systems, projects their spheres to boxes, and splits those axis by
 * axis; systems that still overlap have their particles sorted together. The systems then come
 * back for room in the ring, and a batch grows until the graphics state changes, the room runs out
 * or the pass ends. ParticlePass carries the state between these steps, so begin, view and end
 * must run in that order.
 */
#include "effects/particles/particle_pass.h"

#include "core/base/maths.h"
#include "effects/particles/particle_manager.h"
#include "effects/particles/particle_render.h"
#include "graphics/brelk/ghw.h"
#include "graphics/viewport.h"
#include "render/view_volume.h"
#include "world/render_link.h"

#include <cmath>
#include <utility>

namespace {

using Group = std::span<VisibleSystem*>;

constexpr int kPassCount = 2;
constexpr int kFirstSystemCapacity = 300;
constexpr int kFirstEntryCapacity = 3000;

constexpr int kQuadVertices = 4;
constexpr int kQuadIndices = 6;
constexpr gpu::VertexFormat kVertexFormat =
    gpu::kVertexPosition | gpu::kVertexDiffuse | gpu::kVertexSpecular | gpu::vertexCoordSets(1);
constexpr MaterialCode kParticleFlags = NOWRITEDEPTH | NOCULL;

// Each axis of the sort has a bit: 1 for x, 2 for y and 4 for depth.
constexpr int kDepthAxisBit = 4;
constexpr int kAllAxisBits = 7;

// The round is x, y, depth and x again: 4 gives 8 % 7 = 1. Half a bit is the index of its axis: 0,
// 1 or 2.
constexpr int nextAxisBit(int axisBit)
{
    return 2 * axisBit % kAllAxisBits;
}

// Hands each stretch of neighbouring entries of one system over in a single call: members 0, 0, 1,
// 0 give three calls. Room in pass.indices must be reserved beforehand.
void drawRuns(ParticlePass& pass, Group group)
{
    const std::span<const ParticleEntry> entries = pass.entries.used();
    std::ranges::transform(entries, pass.indices.data, &ParticleEntry::index);
    for (std::size_t first = 0, end = 0; first < entries.size(); first = end) {
        while (end < entries.size() && entries[end].member == entries[first].member)
            ++end;
        group[entries[first].member]->system->Render(pass.number, {pass.indices.data + first, end - first});
    }
}

// Sorts the particles of all the group's systems together.
void ptclmgr_DrawSorted(ParticlePass& pass, Group group)
{
    for (int member = 0; member < std::ssize(group); ++member) {
        if (!group[member]->drawn)
            ptclsys_AppendRenderEntries(*group[member]->system, pass.entries, member);
    }
    if (pass.entries.count > 0 && ptclarray_Reserve(pass.indices, pass.entries.count)) {
        // The marks keep later rounds of the sort, which may still hold these items, from drawing
        // them twice.
        for (VisibleSystem* item : group)
            item->drawn = true;
        // Depth grows away from the camera here, so the greatest comes first.
        std::ranges::stable_sort(pass.entries.used(), std::greater(), &ParticleEntry::depth);
        drawRuns(pass, group);
    }
    pass.entries.count = 0;
}

float startOn(const VisibleSystem* item, int axis)
{
    return item->centre[axis] - item->extent[axis];
}

// The first of the sorted items, with all that overlap it or each other on the axis.
Group leadingCluster(Group items, int axis)
{
    // The items must be sorted by start, and there must be at least one. Spans 0 to 4, 3 to 6 and
    // 6 to 9 give a cluster of two: 3 lies before 4 and moves the end to 6, which the third only
    // touches.
    std::size_t size = 0;
    float end = items[0]->centre[axis] + items[0]->extent[axis];
    while (++size < items.size() && startOn(items[size], axis) < end)
        end = std::max(end, items[size]->centre[axis] + items[size]->extent[axis]);
    return items.first(size);
}

// Splits the items along one axis after another, until what is left overlaps on all three.
void ptclmgr_SortAndDraw(ParticlePass& pass, Group items, int axisBit, int triedAxes)
{
    // An empty group counts as drawn, which also keeps leadingCluster from reading a first item
    // that is not there.
    for (; !std::ranges::all_of(items, &VisibleSystem::drawn); axisBit = nextAxisBit(axisBit)) {
        const int axis = axisBit / 2;
        // On the depth axis the lowest start is the farthest, so what lies behind is drawn first.
        std::ranges::stable_sort(items, {}, [axis](const VisibleSystem* item) { return startOn(item, axis); });

        bool drewOneAlone = false;
        Group rest = items;
        for (Group cluster; (cluster = leadingCluster(rest, axis)).size() < rest.size();
             rest = rest.subspan(cluster.size())) {
            if (cluster.size() > 1)
                ptclmgr_SortAndDraw(pass, cluster, nextAxisBit(axisBit), axisBit);
            else
                ptclmgr_DrawSorted(pass, cluster);
            drewOneAlone |= cluster.size() == 1;
        }
        if (rest.size() == 1)
            return ptclmgr_DrawSorted(pass, rest);

        // With single systems gone, the rest may come apart on an axis that failed before, so only
        // the present one stays tried.
        if (drewOneAlone) {
            items = rest;
            triedAxes = 0;
        }
        triedAxes |= axisBit;
        // All three axes were tried since a system last went out alone, so what is left is sorted
        // by particle. Members already drawn in a smaller cluster are skipped there.
        if (triedAxes == kAllAxisBits)
            return ptclmgr_DrawSorted(pass, items);
    }
}

// Takes half the distance between points projected a radius to either side, and likewise ahead and
// back. The half width serves as half height too. Depth is turned round: 0.9 far away becomes 0.1,
// and 0.2 nearby becomes 0.8.
void projectSphere(VisibleSystem& item, const Mat4& camera, const gpu::Device& device)
{
    const auto onScreen = [&](Vec3 offset) {
        return project(item.sphere.centre + offset, device.viewport(), device.transform(gpu::Transform::Projection),
                       device.transform(gpu::Transform::View), Mat4::identity());
    };
    const Vec3 across = item.sphere.radius * camera.row(0);
    const Vec3 ahead = item.sphere.radius * camera.row(2);
    const Vec3 centre = onScreen({});
    const float halfWidth = std::abs(onScreen(across).x - onScreen(-across).x) / 2;
    item.centre = {centre.x, centre.y, 1 - centre.z};
    item.extent = {halfWidth, halfWidth, std::abs(onScreen(ahead).z - onScreen(-ahead).z) / 2};
}

// The order points into pass.visible, so nothing may be appended there until the drawing is over.
void ptclmgr_ProjectSystems(ParticlePass& pass)
{
    pass.order.count = 0;
    for (VisibleSystem& item : pass.visible.used()) {
        if (item.drawn)
            continue;
        projectSphere(item, pass.camera, *Ghw.GetDevice());
        ptclarray_Append(pass.order, &item);
    }
    ptclmgr_SortAndDraw(pass, pass.order.used(), kDepthAxisBit, 0);
}

// Locks from the ring position up to what is expected, or to the ring's end if that is nearer. At
// position 120 with 500 expected, that is 380 quads, from vertex 480 on.
bool openBatch(ParticlePass& pass)
{
    const gpu::LockFlags flags = gpu::kLockDiscard | (pass.append ? gpu::kLockNoOverwrite : 0);
    const int first = pass.ringPosition;
    const int count = std::min(pass.expected, kParticleRingCapacity) - first;
    pass.lockedVertices =
        pass.vertexBuffer->lockAs<ParticleVertex>(first * kQuadVertices, count * kQuadVertices, flags);
    pass.lockedIndices = pass.indexBuffer->lockAs<std::uint16_t>(first * kQuadIndices, count * kQuadIndices, flags);
    return !pass.lockedVertices.empty() && !pass.lockedIndices.empty();
}

void drawBatch(ParticlePass& pass)
{
    // The buffers are unlocked before they are drawn from. This also cleans up when only one of
    // the two locks worked; the batch is then 0 and nothing is drawn.
    pass.vertexBuffer->unlock();
    pass.indexBuffer->unlock();
    pass.lockedVertices = {};
    pass.lockedIndices = {};

    gpu::Device& device = *Ghw.GetDevice();
    device.setIndexBuffer(pass.indexBuffer.get(), 0);
    device.setVertexFormat(kVertexFormat);
    device.setVertexBuffer(pass.vertexBuffer.get(), sizeof(ParticleVertex));
    device.setRenderState(gpu::RenderState::SoftwareVertexProcessing, false);
    if (pass.batchSize == 0)
        return;
    device.drawIndexed(gpu::Primitive::TriangleList, pass.ringPosition * kQuadIndices, pass.batchSize * 2);
    pass.particlesDrawn += pass.batchSize;
    ++pass.drawCalls;
    pass.append = true;
}

// Far away, each kind of blending fades into the colour that leaves the frame unchanged.
std::uint32_t fogColorFor(ParticleBlend blend, std::uint32_t sceneFog)
{
    switch (blend) {
    case ParticleBlend::Additive:
    case ParticleBlend::Premult:
    case ParticleBlend::BumpAdd: return 0xFF000000;
    case ParticleBlend::Mod: return 0xFFFFFFFF;
    case ParticleBlend::Mod2x: return 0xFF808080;
    default: return sceneFog;
    }
}

} // namespace

// Needs a count above 0. Quad 3 gets the indices 12, 13, 14 and 14, 15, 12. They count from the
// start of the buffer; a full ring ends at vertex 39999, which 16 bits still hold.
ParticleVertex* QuadReservation::takeQuad()
{
    for (const int corner : {0, 1, 2, 2, 3, 0})
        *indices++ = std::uint16_t(firstQuad * kQuadVertices + corner);
    ++firstQuad;
    --count;
    vertices += kQuadVertices;
    return vertices - kQuadVertices;
}

void ptcl_Render()
{
    ParticleManager* manager = ptcl_State.manager;
    // The index buffer is made only once there is a vertex buffer, so it stands for both.
    if (!ptcl_State.display || !manager || !manager->pass.indexBuffer)
        return;
    gsys_EnableFog();
    const Mat4 camera = inverse(Ghw.GetDevice()->transform(gpu::Transform::View)).value_or(Mat4::identity());
    ptclmgr_BeginRender(*manager);
    ptclmgr_RenderView(*manager, camera);
    ptclmgr_EndRender(*manager);
}

bool ptcl_IsSphereVisible(const ParticleSphere& sphere)
{
    constexpr float kPointRadius = 0.01f;
    ViewVolume& view = renderlink_Scene().viewVolume();
    FixedVec3 centre = math_TransformPoint(view.worldToCamera, math_D3DToFixedVector(sphere.centre));
    const Fixed radius = fixed_FromFloat(sphere.radius == 0 ? kPointRadius : sphere.radius);
    return renderlink_Scene().testSphere(view, centre, radius) != ViewClipFlags(ViewClip::Outside);
}

void ptclmgr_CreatePassArrays(ParticleManager& manager)
{
    ptclarray_Create(manager.pass.visible, manager.wrapPool, kFirstSystemCapacity);
    ptclarray_Create(manager.pass.order, manager.wrapPool, kFirstSystemCapacity);
    ptclarray_Create(manager.pass.entries, manager.wrapPool, kFirstEntryCapacity);
    ptclarray_Create(manager.pass.indices, manager.wrapPool, kFirstEntryCapacity);
}

void ptclmgr_CreateDeviceObjects(ParticleManager& manager)
{
    ptclmgr_ReleaseDeviceObjects(manager);
    gpu::Device* device = Ghw.GetDevice();
    if (!device)
        return;
    ParticlePass& pass = manager.pass;
    constexpr std::size_t kVertexBytes = kParticleRingCapacity * kQuadVertices * sizeof(ParticleVertex);
    constexpr std::size_t kIndexBytes = kParticleRingCapacity * kQuadIndices * sizeof(std::uint16_t);
    pass.vertexBuffer = device->createVertexBuffer(kVertexBytes, gpu::Usage::Dynamic);
    if (pass.vertexBuffer)
        pass.indexBuffer = device->createIndexBuffer(kIndexBytes, gpu::Usage::Dynamic);
}

void ptclmgr_ReleaseDeviceObjects(ParticleManager& manager)
{
    // An open batch must be drawn and unlocked before its buffers go.
    ptclmgr_FlushParticles(manager);
    manager.pass.vertexBuffer.reset();
    manager.pass.indexBuffer.reset();
}

void ptclmgr_BeginRender(ParticleManager& manager)
{
    gpu::Device& device = *Ghw.GetDevice();
    ParticlePass& pass = manager.pass;
    gsys_SetWorldMatrix(Mat4::identity());
    pass.savedLighting = device.renderState(gpu::RenderState::Lighting);
    pass.savedFogColor = brelk_State.wanted.fogColor;
    device.setRenderState(gpu::RenderState::Lighting, false);
    device.setVertexFormat(kVertexFormat);
    pass.ringPosition = pass.batchSize = 0;
    pass.particlesDrawn = pass.drawCalls = 0;
    pass.append = false;
    // Empty, not null: the first particle then sets its page even if that page is null.
    pass.currentPage.reset();
}

void ptclmgr_RenderView(ParticleManager& manager, const Mat4& camera)
{
    ParticlePass& pass = manager.pass;
    pass.visible.count = pass.entries.count = 0;
    pass.camera = camera;
    for (pass.number = 0; pass.number < kPassCount; ++pass.number) {
        // Each visible system adds its count to this, and the locks are sized by it, so all are
        // asked before the first is drawn.
        pass.expected = 0;
        for (const auto& instance : manager.instances) {
            if (!instance->visible)
                continue;
            for (const auto& system : instance->systems)
                ptclsys_IsVisible(*system, pass.number);
        }
        ptclmgr_ProjectSystems(pass);
        ptclmgr_FlushParticles(manager);
    }
}

void ptclmgr_EndRender(ParticleManager& manager)
{
    ptclmgr_FlushParticles(manager);
    Ghw.GetDevice()->setRenderState(gpu::RenderState::Lighting, manager.pass.savedLighting);
    Ghw.SetFogColor(manager.pass.savedFogColor);
    if (manager.pass.currentPage)
        Ghw.SetTexCoordMode(1, TexCoordMode::Own);
}

QuadReservation ptclmgr_LockParticles(ParticleManager& manager, int count)
{
    ParticlePass& pass = manager.pass;
    const auto roomBelow = [&pass](int limit) { return limit - pass.ringPosition - pass.batchSize; };
    // Closing the batch here means that an open one has room for the whole count in what it has
    // locked.
    if (roomBelow(pass.expected) <= count || roomBelow(kParticleRingCapacity) <= count)
        ptclmgr_FlushParticles(manager);
    // At position 9000 with a batch of 800, a request for 300 finds 200 free. The flush above
    // moves the position to 9800, which is still too little, so the ring starts again at 0.
    if (roomBelow(kParticleRingCapacity) <= count)
        ptclmgr_FlushParticles(manager, true);
    // More is drawn than was expected. No batch is open by now, so the next lock takes in the
    // larger number.
    if (roomBelow(pass.expected) < count)
        pass.expected = std::max(pass.expected, pass.ringPosition) + count;
    if (pass.lockedVertices.empty() && !openBatch(pass)) {
        drawBatch(pass);
        return {};
    }
    const int before = std::exchange(pass.batchSize, pass.batchSize + count);
    return {&pass.lockedVertices[before * kQuadVertices], &pass.lockedIndices[before * kQuadIndices],
            pass.ringPosition + before, count};
}

void ptclmgr_FlushParticles(ParticleManager& manager, bool wrap)
{
    ParticlePass& pass = manager.pass;
    if (!pass.lockedVertices.empty())
        drawBatch(pass);
    // Only after the draw, which needs the old position and size.
    pass.ringPosition += std::exchange(pass.batchSize, 0);
    if (wrap || pass.ringPosition >= kParticleRingCapacity) {
        pass.ringPosition = 0;
        pass.append = false;
    }
}

void ptclmgr_SetGraphicState(ParticleManager& manager, const ParticlePage* page, int unwritten)
{
    ParticlePass& pass = manager.pass;
    // The reservation was counted in full. With 50 reserved and 30 unwritten, 20 are drawn and the
    // ring moves on by 20. The caller must drop its reservation, as the flush ends the lock it
    // points into.
    pass.batchSize -= unwritten;
    ptclmgr_FlushParticles(manager);
    pass.currentPage = page;
    if (!page) {
        Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Blended), kParticleFlags);
        return;
    }
    Ghw.GetDevice()->setRenderState(gpu::RenderState::Lighting, false);
    Ghw.SetTexCoordMode(1, TexCoordMode::Set0); // A bump page is on both stages, and a vertex has one pair.
    // Starts from the saved colour, since the present one may be that of the page before.
    Ghw.SetFogColor(fogColorFor(page->blend, pass.savedFogColor));
    Ghw.SetMaterial(page->material, kParticleFlags);
}
