/*
 * Runs the particles that need turning quads, wind, orbits or collisions, on top of the base
 * system's functions. Registration gives the manager a factory together with the flags and moves
 * that the type covers. Start lays out a PhysicsBlock for each particle and the orbit frame, and
 * must come before the rest; emission fills the block, Update moves and turns the particle, and
 * Render makes axes from the angles. The top align type shares all of this and differs only in how
 * it draws.
 */
#include "effects/particles/special_systems.h"

#include "core/base/maths.h"
#include "effects/particles/particle_birth.h"
#include "effects/particles/particle_manager.h"
#include "effects/particles/particle_render.h"
#include "effects/wind_zones.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr ParticleMoves kSpecialMoves{ParticleMove::Normal, ParticleMove::Gravitate, ParticleMove::Orbit};

// Starts from the full set, so a flag newly added to kAllParticleFlags counts as covered by both
// types until it is named in their lists.
constexpr ParticleFlags allFlagsBut(ParticleFlags left)
{
    ParticleFlags flags = kAllParticleFlags;
    flags.clear(left);
    return flags;
}

std::unique_ptr<ParticleSystem> ptclsys_NewPhysics(ParticleManager& manager, ParticleDef& definition, std::uint32_t)
{
    return ptclsys_Construct<PhysicsParticleSystem>(definition, manager);
}

std::unique_ptr<ParticleSystem> ptclsys_NewTopAlign(ParticleManager& manager, ParticleDef& definition, std::uint32_t)
{
    return ptclsys_Construct<TopAlignParticleSystem>(definition, manager);
}

bool ptclsys_IsTopAlign(ParticleFlags flags, ParticleMoves, std::uint32_t)
{
    return flags.has(ParticleFlag::TopAlign);
}

// Yaw and pitch stay in degrees until worldTurn converts them. The orbital speed becomes radians
// per second here, because orbit passes its angle straight to a quaternion.
PhysicsBlock chooseSpin(const ParticleSystem& system)
{
    const ParticleDef& definition = system.definition;
    return {
        .yaw = definition.orientation.x + ptcl_RandomUnit() * definition.orientationAdjust.x,
        .yawSpeed = ptclsys_VarySpin(system, definition.yawSpeed, definition.yawSpeedAdjust),
        .pitch = definition.orientation.y + ptcl_RandomUnit() * definition.orientationAdjust.y,
        .pitchSpeed = ptclsys_VarySpin(system, definition.pitchSpeed, definition.pitchSpeedAdjust),
        .orbitalSpeed =
            ptclsys_VarySpin(system, definition.orbitalSpeed, definition.orbitalSpeedAdjust) * kRadiansPerDegree,
    };
}

// A parent of the base kind has only a roll to pass on.
void alignWithParent(const ParticleBirth& birth, ParticleRecord& particle, PhysicsBlock& physics)
{
    const ParticleSystem& parent = *birth.parentSystem;
    particle.roll = parent.particles[birth.parentIndex].roll;
    if (parent.physicsBlocks) {
        physics.yaw = parent.physicsBlocks[birth.parentIndex].yaw;
        physics.pitch = parent.physicsBlocks[birth.parentIndex].pitch;
    }
}

// Searching the zones is dear, so the particles take turns, each for one step of its life in sixteen. The turns are
// dealt out by the bytes that a record and its blocks would take in a packed array, in units of the bare record.
bool isDueForZoneSearch(const ParticleSystem& system, int index)
{
    constexpr unsigned kPeriod = 16;
    constexpr int kRecordBytes = 68;
    constexpr int kChildBlockBytes = 12;
    constexpr int kPhysicsBlockBytes = 20;
    const int packedBytes = kRecordBytes + (system.child ? kChildBlockBytes : 0) + kPhysicsBlockBytes;
    // Without a child a particle counts 88 bytes, so index 4 gets 352 / 68 = 5. It is due when the
    // whole part of its table index is 10, as 5 + 10 = 15, and again at 26. The sizes are fixed
    // numbers, not sizeof, so changing the structs does not shift the turns.
    const int stagger = index * packedBytes / kRecordBytes;
    return unsigned(stagger + math_FloatToInt(system.particles[index].tableIndex)) % kPeriod == kPeriod - 1;
}

void blowByRotors(const ParticleSystem& system, int index)
{
    ParticleRecord& particle = system.particles[index];
    // Between its turns a particle keeps the zone found last, at first the one from its birth.
    // Zero stands for no zone.
    if (isDueForZoneSearch(system, index))
        particle.windZone = windzone_FindNearest(math_D3DToFixedVector(particle.position));
    if (particle.windZone == 0)
        return;
    FixedVec3 position = math_D3DToFixedVector(particle.position);
    FixedVec3 velocity = math_D3DToFixedVector(particle.velocity);
    windzone_ApplyToParticle(particle.windZone, position, velocity);
    // Only the velocity is taken back. What the call does to the local position has no effect on
    // the particle.
    particle.velocity = math_FixedToD3DVector(velocity);
}

bool collides(const ParticleSystem& system)
{
    using enum ParticleFlag;
    return system.has({CollideKill, CollideBounce, CollideSlide});
}

// One step of flight, which ends at the first surface in the way.
void fly(PhysicsParticleSystem& system, int index, float seconds)
{
    ParticleRecord& particle = system.particles[index];
    if (collides(system)) {
        const std::optional<ParticleHit> hit =
            physsys_FindHit(system, particle.position, particle.position + seconds * particle.velocity);
        if (hit) {
            // The collision decides where the particle ends this step, so the full step below must
            // not be added to it.
            physsys_Collide(system, index, *hit, seconds);
            return;
        }
    }
    particle.position += seconds * particle.velocity;
}

// Yaw and pitch in degrees that lay the quad on a surface of that normal.
void layOn(Vec3 normal, ParticleRecord& particle, PhysicsBlock& physics)
{
    // The horizontal part of the normal gives the yaw, measured from -Z, and the angle between
    // that part and the normal gives the pitch. A wall facing (1, 0, 0) gets yaw 90 and pitch 0.
    // The clamps matter because rounding can push a dot product just past 1, where acos returns
    // NaN.
    const Vec3 level = normalize(Vec3{normal.x, 0, normal.z});
    physics.yaw = std::acos(std::clamp(dot(Vec3{0, 0, -1}, level), -1.0f, 1.0f)) / kRadiansPerDegree;
    physics.pitch = std::acos(std::clamp(dot(level, normal), -1.0f, 1.0f)) / kRadiansPerDegree;
    particle.roll = 0;
}

void die(PhysicsParticleSystem& system, int index, const ParticleHit& hit)
{
    ParticleRecord& particle = system.particles[index];
    particle.life = 0;
    if (!system.childBlocks || !system.has(ParticleFlag::OnMyDeath))
        return;
    system.childBlocks[index].countdown = 0;
    if (system.child) {
        // Lays the dying particle on the surface, so that a child emitted from it with
        // ControlledAlignment picks up these angles through alignWithParent.
        layOn(hit.normal, particle, system.physicsBlocks[index]);
        particle.position = hit.point;
    }
}

// The sound found for a surface is kept, so that the next bounce on it need not look for it again.
void ring(ParticleDef& definition, const ParticleHit& hit)
{
    // Keeps the index inside the table of names: a surface below 0 uses the first entry and one
    // beyond the end the last.
    const int surface = std::clamp(hit.surface, 0, kMaxCollideSounds - 1);
    if (definition.collideSoundNames[surface].empty())
        return;
    // The result is stored in the definition, so all systems that share the definition share it
    // too.
    definition.collideSounds[surface] =
        ptcl_PlayCollideSound(definition.collideSoundNames[surface], definition.collideSounds[surface], hit.point);
}

// The particle leaves the surface as from a mirror, and flies on in this step for as far as it had left to go.
void bounce(PhysicsParticleSystem& system, ParticleRecord& particle, const ParticleHit& hit, float seconds)
{
    const Vec3 travel = hit.point - particle.position;
    const Vec3 heading = normalize(travel);
    // Mirrors the heading, which needs a normal of unit length. Falling with (0, -1, 0) on a floor
    // with normal (0, 1, 0) gives -1 for the dot product and (0, 1, 0) for the way out.
    const Vec3 away = heading - 2 * dot(heading, hit.normal) * hit.normal;
    const float speed = length(particle.velocity);
    particle.velocity = away * (speed * system.elasticity);
    // At speed 10 a step of 0.1 covers 1; if the surface was 0.4 away, 0.6 is left to fly. That
    // rest uses the speed from before the hit, and elasticity tells from the next step on. The
    // lower bound of zero stops rounding from putting the particle behind the surface.
    particle.position = hit.point + away * std::max(0.0f, speed * seconds - length(travel));
    ring(system.definition, hit);
}

void orbit(const PhysicsParticleSystem& system, ParticleRecord& particle, float angle)
{
    // transformNormal leaves out translation, so the centre is subtracted before the turn and
    // added back after it. The velocity turns by the same angle, which keeps its direction
    // relative to the circle.
    const Mat4 turn = rotationQuaternion(quaternionRotationAxis(system.orbitFrame.row(1), angle));
    particle.position = system.position + transformNormal(particle.position - system.position, turn);
    particle.velocity = transformNormal(particle.velocity, turn);
}

Mat4 worldTurn(const PhysicsBlock& physics)
{
    // The roll is left at zero because the callers add it through ptcl_RolledAxes.
    return platform::rotationYawPitchRoll(physics.yaw * kRadiansPerDegree, physics.pitch * kRadiansPerDegree, 0);
}

// The roll that takes `up` to the motion.
float rollTowards(Vec3 motion, Vec3 up)
{
    const Vec3 heading = normalize(motion);
    const float angle = std::acos(std::clamp(dot(up, heading), -1.0f, 1.0f)) / kRadiansPerDegree;
    // acos gives 0 to 180 without a side, so the sign comes from x. With up at (0, 1, 0), motion
    // along +x gives -90 and motion along -x gives 90.
    return heading.x > 0 ? -angle : angle;
}

} // namespace

void ptclsys_RegisterPhysics(ParticleManager& manager)
{
    using enum ParticleFlag;
    // This type has no test function of its own, while the top align type passes
    // ptclsys_IsTopAlign.
    ptclmgr_RegisterSystemType(
        manager, {ptclsys_NewPhysics, nullptr, allFlagsBut({TopAlign, Haze, FocalWindForceAging}), kSpecialMoves});
}

void ptclsys_RegisterTopAlign(ParticleManager& manager)
{
    using enum ParticleFlag;
    ptclmgr_RegisterSystemType(
        manager, {ptclsys_NewTopAlign, ptclsys_IsTopAlign, allFlagsBut({Haze, FocalWindForceAging}), kSpecialMoves});
}

void physsys_Start(PhysicsParticleSystem& system, const EffectStartRecord& start, EffectInstance& instance)
{
    ptclsys_Start(system, start, instance);
    std::byte* block = reinterpret_cast<std::byte*>(system.particles);
    // The blocks lie behind all the records: with 10 particles of 100 bytes they begin at byte
    // 1000. The base size is called by name because the virtual ParticleSize already includes the
    // block. ptclsys_Start has to run first, since the particle pointer is read here.
    system.physicsBlocks = reinterpret_cast<PhysicsBlock*>(block + system.capacity * ptclsys_ParticleSize(system));

    constexpr float kNearlyParallel = 0.95f;
    const Vec3 axis = normalize(system.definition.orbitalAxis);
    // A frame needs a second direction well apart from the axis. Z serves unless the axis lies
    // within about 18 degrees of it, where its z part exceeds 0.95; then the up direction takes
    // over.
    system.orbitFrame = ptcl_FrameAround(axis, std::abs(axis.z) > kNearlyParallel ? kParticleUp : Vec3{0, 0, 1});
}

int physsys_ParticleSize(const PhysicsParticleSystem& system)
{
    // Must grow by exactly the block that physsys_Start places behind the records.
    return ptclsys_ParticleSize(system) + int(sizeof(PhysicsBlock));
}

bool physsys_EmitParticle(PhysicsParticleSystem& system, const ParticleBirth& birth)
{
    if (!ptclsys_EmitParticle(system, birth))
        return false;
    // A successful base emission leaves the new particle as the last live one. After a failure
    // nothing here may be written, as that slot would belong to another particle.
    ParticleRecord& particle = system.particles[system.live - 1];
    PhysicsBlock& physics = system.physicsBlocks[system.live - 1] = chooseSpin(system);
    particle.windZone = windzone_FindNearest(math_D3DToFixedVector(particle.position));
    if (system.has(ParticleFlag::ControlledAlignment) && birth.parentSystem)
        alignWithParent(birth, particle, physics);
    // Turns the particle's offset from the birth origin into the orbit frame, so that it is laid
    // out around the orbital axis.
    if (system.definition.move.has(ParticleMove::Orbit))
        particle.position = birth.origin + transformNormal(particle.position - birth.origin, system.orbitFrame);
    return true;
}

void physsys_Update(PhysicsParticleSystem& system, float seconds)
{
    const Vec3 drift = system.has(ParticleFlag::GlobalWind) ? seconds * system.manager.wind : Vec3{};
    const Vec3 carry = system.has(ParticleFlag::PositionRelative) ? system.position - system.previousPosition : Vec3{};
    // A system that is not to move skips the whole loop, and its particles neither fly nor age in
    // this step.
    const int moving = ptclsys_Moves(system) ? system.live : 0;
    ParticleBounds bounds;
    for (int i = 0; i < moving; ++i) {
        ParticleRecord& particle = system.particles[i];
        PhysicsBlock& physics = system.physicsBlocks[i];
        // Flight uses the velocity left by the step before. Rotor wash and orbit change it further
        // down, so their effect on the velocity shows in the next flight.
        fly(system, i, seconds);
        ptclsys_Age(system, particle, seconds);
        particle.position += drift;
        if (system.has(ParticleFlag::FocalWind))
            blowByRotors(system, i);
        physics.pitch += seconds * physics.pitchSpeed;
        physics.yaw += seconds * physics.yawSpeed;
        if (system.definition.move.has(ParticleMove::Orbit))
            orbit(system, particle, seconds * physics.orbitalSpeed);
        particle.position += carry;
        // Taken after the last change of position, so the bounds hold the places where the
        // particles end the step.
        bounds.include(particle.position);
    }
    system.bounds = bounds;
}

std::optional<ParticleHit> physsys_FindHit(const PhysicsParticleSystem&, Vec3, Vec3)
{
    return std::nullopt;
}

void physsys_Collide(PhysicsParticleSystem& system, int index, const ParticleHit& hit, float seconds)
{
    ParticleRecord& particle = system.particles[index];
    // With several collide flags set, kill goes before bounce and bounce before slide.
    if (system.has(ParticleFlag::CollideKill)) {
        die(system, index, hit);
    } else if (system.has(ParticleFlag::CollideBounce)) {
        bounce(system, particle, hit, seconds);
    } else if (system.has(ParticleFlag::CollideSlide)) {
        particle.position = hit.point;
        // Sliding slows the particle but does not turn it; its heading stays as it was.
        particle.velocity *= system.elasticity;
    }
}

void physsys_Render(PhysicsParticleSystem& system, int pass, std::span<const std::uint16_t> indices)
{
    // Without this flag the yaw and pitch in the blocks are not used, and the base system draws
    // the quads.
    if (!system.has(ParticleFlag::YawAndPitch))
        return ptclsys_Render(system, pass, indices);
    ptclsys_RenderTurned(system, pass, indices, [&system](int index) {
        return ptcl_RolledAxes(worldTurn(system.physicsBlocks[index]), system.particles[index].roll);
    });
}

void topalign_Render(PhysicsParticleSystem& system, int pass, std::span<const std::uint16_t> indices)
{
    const Mat4& camera = system.manager.pass.camera;
    ptclsys_RenderTurned(system, pass, indices, [&](int index) {
        // The roll is worked out afresh at each draw and stored in the record, replacing the one
        // from emission, so a child that aligns with this particle takes over the roll drawn last.
        ParticleRecord& particle = system.particles[index];
        if (system.has(ParticleFlag::YawAndPitch)) {
            const Mat4 plane = worldTurn(system.physicsBlocks[index]);
            particle.roll = rollTowards(particle.velocity, plane.row(1));
            return ptcl_RolledAxes(plane, particle.roll);
        }
        // The parts of the velocity along the camera's right and up axes. Motion towards or away
        // from the viewer is dropped, so a particle rising on the screen gets roll 0 and one
        // moving right gets -90.
        const Vec3 onScreen{dot(particle.velocity, camera.row(0)), dot(particle.velocity, camera.row(1)), 0};
        particle.roll = rollTowards(onScreen, kParticleUp);
        return ptcl_RolledAxes(camera, particle.roll);
    });
}
