/*
 * Turns a system's particles into textured quads and supplies what the pass needs to order them. A
 * system first reports itself visible, then lists its particles by depth, and later gets those
 * indices back in drawing order, perhaps over several calls. Each quad takes its frame, colour and
 * size from the particle and its curves, and goes into room reserved in the pass's ring. The
 * camera kept in the pass must be set before any of this.
 */
#include "effects/particles/particle_render.h"

#include "effects/particles/particle_birth.h"
#include "effects/particles/particle_manager.h"

#include <cmath>

using platform::Vec3;

namespace {

constexpr int kParticlePass = 0;
constexpr std::uint32_t kOpaque = 0xFF000000;

// A one-frame particle has had its frame once it is listed, drawn or not.
void expire(ParticleSystem& system, int index)
{
    system.particles[index].life = 0;
    if (system.childBlocks && system.has(ParticleFlag::OnMyDeath))
        system.childBlocks[index].countdown = 0;
}

// Null for a definition without graphics.
const ParticleGraphic* currentFrame(const ParticleSystem& system, int index)
{
    const ParticleRecord& particle = system.particles[index];
    const ParticleDefGraphic& graphic = *particle.graphic;
    if (!particle.traits.has(ParticleTrait::Flips))
        return graphic.frames[0];

    constexpr unsigned kScatter = 2654435761u;
    constexpr float kIndexPerFlip = 64;
    // The product wraps at 32 bits and its upper half is kept, so neighbours start on unlike
    // frames: of four frames, particle 1 starts on 40503 % 4 = 3 and particle 2 on 15470 % 4 = 2.
    const unsigned first = system.has(ParticleFlag::GfxFlipRand) ? index * kScatter >> 16 : 0;
    const float lifetime = kCurveSize / particle.tableRate;
    // A lifetime of 2 at a flip rate of 4 has made 2 * 4 * 16 / 64 = 2 flips at table index 16.
    const unsigned flips = math_FloatToInt(lifetime * float(graphic.flipRate) * particle.tableIndex / kIndexPerFlip);
    return graphic.frames[(first + flips) % graphic.flipFrames];
}

// The light as the quad's normal map sees it.
std::uint32_t bumpLight(const QuadAxes& axes, float strength)
{
    // Of length one, and fixed in the world: as a quad rolls, its axes turn and the light's colour
    // changes with them.
    constexpr Vec3 kTowardsLight{0.577f, 0.577f, 0.577f};
    const Vec3 light = kTowardsLight * strength;
    return ptcl_VectorAsColor({dot(light, axes.right), dot(light, axes.up), dot(light, axes.normal)});
}

void writeQuad(const ParticleSystem& system, const ParticleRecord& particle, const ParticleGraphic& frame,
               const QuadAxes& axes, ParticleVertex* corners)
{
    std::uint32_t diffuse = ptcl_CurrentColor(particle, system.lightColor);
    std::uint32_t specular = 0;
    // The diffuse colour has to carry the light's direction, so the particle's own colour moves to
    // the specular one. Alpha stays in the diffuse.
    if (particle.traits.has(ParticleTrait::Bump)) {
        specular = diffuse | kOpaque;
        diffuse = (diffuse & kOpaque) | bumpLight(axes, system.definition.bumpScale);
    }

    const float half = ptcl_CurrentScale(particle) / 2;
    // A positive offset pulls the quad towards the camera.
    const Vec3 centre = particle.position - system.manager.pass.camera.row(2) * system.definition.zOffset;
    const Vec3 right = axes.right * half;
    const Vec3 up = axes.up * half;
    const float u0 = frame.left + frame.inset, u1 = frame.right - frame.inset;
    const float v0 = frame.top + frame.insetDown, v1 = frame.bottom - frame.insetDown;
    corners[0] = {centre - right - up, diffuse, specular, u0, v0};
    corners[1] = {centre + right - up, diffuse, specular, u1, v0};
    corners[2] = {centre + right + up, diffuse, specular, u1, v1};
    corners[3] = {centre - right + up, diffuse, specular, u0, v1};
}

// The run must fit the ring. Unless it is thinned, room for all of it is taken at once.
void renderRun(ParticleSystem& system, std::span<const std::uint16_t> indices, FunctionRef<QuadAxes(int)> axesOf)
{
    ParticleManager& manager = system.manager;
    // A view scale of 0.5 gives 2, so particles with an even serial are drawn. The serial decides,
    // not the place in the list, so sorting does not change which ones show.
    const int thinning = std::max(math_FloatToInt(1 / manager.viewScale), 1);
    QuadReservation room;
    for (int k = 0; k < std::ssize(indices); ++k) {
        const int index = indices[k];
        const ParticleRecord& particle = system.particles[index];
        const ParticleGraphic* frame = currentFrame(system, index);
        if (!frame || particle.serial % thinning != 0)
            continue;

        // The unwritten rest of the room is given back, and the old pointers are dropped because
        // the batch has been drawn. An empty current page differs from a null one too.
        if (frame->page != manager.pass.currentPage) {
            ptclmgr_SetGraphicState(manager, frame->page, room.count);
            room = {};
        }
        // Thinned runs take one quad at a time, so that skipped particles leave no unwritten quads
        // in the batch.
        if (room.count == 0)
            room = ptclmgr_LockParticles(manager, thinning == 1 ? int(indices.size()) - k : 1);
        if (room.count == 0)
            return;
        writeQuad(system, particle, *frame, axesOf(index), room.takeQuad());
    }
}

} // namespace

void ptclsys_IsVisible(ParticleSystem& system, int pass)
{
    if (pass != kParticlePass || system.live == 0)
        return;
    const ParticleSphere sphere = system.bounds.sphere();
    ParticlePass& state = system.manager.pass;
    // The extra one matters to ptclmgr_LockParticles, which closes a batch that a request would
    // just fill: 50 particles expect 51, and a request for 50 then fits without a flush.
    if (ptcl_IsSphereVisible(sphere) && ptclarray_Append(state.visible, {.system = &system, .sphere = sphere}))
        state.expected += system.live + 1;
}

void ptclsys_AppendRenderEntries(const ParticleSystem& system, PtclArray<ParticleEntry>& entries, int member)
{
    // Without room for all of them, none is listed.
    if (!ptclarray_Reserve(entries, entries.count + system.live))
        return;
    const Vec3 forward = system.manager.pass.camera.row(2);
    const Vec3 eye = system.manager.pass.camera.row(3);
    for (int i = 0; i < system.live; ++i) {
        const float depth = dot(system.particles[i].position - eye, forward);
        entries.data[entries.count++] = {depth, std::uint16_t(member), std::uint16_t(i)};
    }
}

void ptclsys_Render(ParticleSystem& system, int pass, std::span<const std::uint16_t> indices)
{
    ptclsys_RenderTurned(system, pass, indices, [&system](int index) {
        return ptcl_RolledAxes(system.manager.pass.camera, system.particles[index].roll);
    });
}

// The axes are asked for by the particle's index in the system, not by its place in the list.
void ptclsys_RenderTurned(ParticleSystem& system, int pass, std::span<const std::uint16_t> indices,
                          FunctionRef<QuadAxes(int index)> axesOf)
{
    if (pass != kParticlePass)
        return;
    // Comes before the drawing, since the loop below uses up the list. Drawing does not read the
    // life.
    if (system.has(ParticleFlag::OneFrame)) {
        for (const int index : indices)
            expire(system, index);
    }
    // No reservation may exceed the ring: 25000 particles go in runs of 10000, 10000 and 5000.
    while (!indices.empty()) {
        const auto run = indices.first(std::min<std::size_t>(indices.size(), kParticleRingCapacity));
        renderRun(system, run, axesOf);
        indices = indices.subspan(run.size());
    }
}

// Turns right and up about the frame's third row, by degrees. At 90, right becomes the second row
// and up the first one reversed.
QuadAxes ptcl_RolledAxes(const platform::Mat4& frame, float roll)
{
    const float sine = std::sin(roll * kRadiansPerDegree);
    const float cosine = std::cos(roll * kRadiansPerDegree);
    return {cosine * frame.row(0) + sine * frame.row(1), cosine * frame.row(1) - sine * frame.row(0), frame.row(2)};
}

std::uint32_t ptcl_CurrentColor(const ParticleRecord& particle, std::uint32_t lightColor)
{
    const ParticleDefGraphic& graphic = *particle.graphic;
    const int entry = ptcl_CurveEntry(particle.tableIndex);
    const auto channel = [&](int shift, ParticleTrait trait, const TableFuncRef& function) {
        // A red of 200 with a table value of 128 becomes 100, and under a light of 255 then 100 *
        // 255 / 256 = 99. Alpha follows its table but not the light.
        const std::uint32_t value = particle.color >> shift & 0xFF;
        return particle.traits.has(trait) && function.table ? value * (*function.table)[entry] / 256 : value;
    };
    const auto lit = [&](int shift, ParticleTrait trait, const TableFuncRef& function) {
        return channel(shift, trait, function) * (lightColor >> shift & 0xFF) / 256 << shift;
    };
    using enum ParticleTrait;
    return channel(24, AlphaTable, graphic.alphaFunc) << 24 | lit(16, RedTable, graphic.redFunc) |
           lit(8, GreenTable, graphic.greenFunc) | lit(0, BlueTable, graphic.blueFunc);
}

float ptcl_CurrentScale(const ParticleRecord& particle)
{
    constexpr float kScaleTableOne = 128;
    const Curve* table = particle.graphic->scaleFunc.table;
    if (!particle.traits.has(ParticleTrait::ScaleTable) || !table)
        return particle.scale;
    // The fraction weights the earlier entry, not the later: effects are tuned to that.
    const int entry = ptcl_CurveEntry(particle.tableIndex);
    const float fraction = particle.tableIndex - std::floor(particle.tableIndex);
    // The last entry is its own successor, which keeps the read inside the table.
    const float next = (*table)[std::min(entry + 1, kCurveSize - 1)];
    // With a fraction of 0.25, an entry of 128 and a next of 64, the sum is 32 + 48 = 80, which
    // gives 0.625 of the particle's scale.
    return particle.scale * (fraction * (*table)[entry] + (1 - fraction) * next) / kScaleTableOne;
}
