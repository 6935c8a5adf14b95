#pragma once

// One particle definition at work inside one effect: a fixed array of particles that it emits, moves, ages and draws.
// The virtual operations are those that the kinds in special_systems.h do differently.

#include "core/base/fixed.h"
#include "effects/particles/growing_array.h"
#include "effects/particles/particle_defs.h"

#include <algorithm>

struct ParticleEntry;
struct ParticleSystem;

constexpr platform::Vec3 kParticleUp{0, 1, 0};

// What the particle's graphic asks for.
enum class ParticleTrait : std::uint8_t {
    AlphaTable = 0x01,
    RedTable = 0x02,
    GreenTable = 0x04,
    BlueTable = 0x08,
    ScaleTable = 0x10,
    Flips = 0x20,
    Bump = 0x80,
};

struct ParticleRecord {
    std::uint8_t serial = 0;
    Flags<ParticleTrait> traits;
    std::uint16_t windZone = 0;
    std::uint32_t color = 0;
    const ParticleDefGraphic* graphic = nullptr;
    float life = 0; // Seconds left.
    platform::Vec3 position;
    platform::Vec3 velocity;
    float tableIndex = 0; // Runs from 0 to kCurveSize over its life.
    float tableRate = 0;
    float scale = 0;
    float roll = 0;
    float rollSpeed = 0;
};

// A particle's own emission into the child system.
struct ChildBlock {
    float countdown = 0;
    float interval = 0;
    int emissionsLeft = 0;
};

struct PhysicsBlock {
    float yaw = 0;
    float yawSpeed = 0;
    float pitch = 0;
    float pitchSpeed = 0;
    float orbitalSpeed = 0; // Radians a second.
};

struct ParticleSphere {
    platform::Vec3 centre;
    float radius = 0;
};

// Around the particles' centres. It starts inside out.
struct ParticleBounds {
    static constexpr float kFar = 1e15f;

    void include(platform::Vec3 point)
    {
        min = {std::min(min.x, point.x), std::min(min.y, point.y), std::min(min.z, point.z)};
        max = {std::max(max.x, point.x), std::max(max.y, point.y), std::max(max.z, point.z)};
    }

    ParticleSphere sphere() const { return {(min + max) / 2, length(max - min) / 2}; }

    platform::Vec3 min{kFar, kFar, kFar};
    platform::Vec3 max{-kFar, -kFar, -kFar};
};

struct EffectStartRecord {
    platform::Vec3 position;
    platform::Vec3 direction;
    bool timeLimited = true; // Otherwise the system emits only when asked, and runs until it is stopped.
    float scale = 1;         // How many emitters the array has to serve.
    int generation = 0;      // 1 for a child, 2 for its child and so on.
};

struct ParticleBirth {
    platform::Vec3 origin;
    platform::Vec3 direction;
    float discardWindow = 0; // A particle with no more life than this is not worth adding.
    float preAge = 0;
    const ParticleSystem* parentSystem = nullptr;
    int parentIndex = 0;
    bool distributed = false; // Follows the previous particle round the cone.
};

struct ParticleStats {
    int live = 0;
    int emissionsLeft = 0;
    int peakLive = 0;
};

void ptclsys_Start(ParticleSystem& system, const EffectStartRecord& start, EffectInstance& instance);
int ptclsys_ParticleSize(const ParticleSystem& system);
bool ptclsys_Tick(ParticleSystem& system, float seconds);
void ptclsys_Update(ParticleSystem& system, float seconds);
void ptclsys_EmitTick(ParticleSystem& system, float seconds);
bool ptclsys_IsAlive(const ParticleSystem& system);
void ptclsys_StopEmitting(ParticleSystem& system);
ParticleStats ptclsys_GetStats(const ParticleSystem& system);

// Gives the particle array back to the pool.
void ptclsys_Destroy(ParticleSystem& system);

struct ParticleSystem {
    ParticleSystem(ParticleDef& definition, ParticleManager& manager) : definition(definition), manager(manager) {}
    ParticleSystem(const ParticleSystem&) = delete;
    virtual ~ParticleSystem() { ptclsys_Destroy(*this); }

    virtual void Start(const EffectStartRecord& start, EffectInstance& owner) { ptclsys_Start(*this, start, owner); }

    // The bytes of a particle with its blocks.
    virtual int ParticleSize() const { return ptclsys_ParticleSize(*this); }
    virtual void Update(float seconds) { ptclsys_Update(*this, seconds); }

    // False when the array is full or the particle is discarded.
    virtual bool EmitParticle(const ParticleBirth& birth);
    virtual void Render(int pass, std::span<const std::uint16_t> indices);

    // False when the system has finished.
    bool Tick(float seconds) { return ptclsys_Tick(*this, seconds); }
    bool IsAlive() const { return ptclsys_IsAlive(*this); }
    void StopEmitting() { ptclsys_StopEmitting(*this); }
    ParticleStats GetStats() const { return ptclsys_GetStats(*this); }

    bool has(ParticleFlags flags) const { return definition.flags.has(flags); }
    std::span<ParticleRecord> liveParticles() const { return {particles, std::size_t(live)}; }

    ParticleDef& definition;
    ParticleManager& manager;
    ParticleSystem* child = nullptr; // Outlives its parent.
    EffectInstance* instance = nullptr;
    bool started = false;
    bool timeLimited = true;
    bool isChild = false;

    // The emitter.
    platform::Vec3 position;
    platform::Vec3 previousPosition;
    platform::Vec3 direction;
    platform::Mat4 orientation = platform::Mat4::identity();
    platform::Mat4 inverseOrientation = platform::Mat4::identity();
    float lastAzimuth = 0;

    // Three arrays side by side in one block of the pool, with the live particles in front.
    ParticleRecord* particles = nullptr;
    ChildBlock* childBlocks = nullptr;     // Only with a child.
    PhysicsBlock* physicsBlocks = nullptr; // Only in the special systems.
    int capacity = 0;
    int live = 0;
    int peakLive = 0;
    std::uint8_t serial = 0;
    ParticleBounds bounds;

    // The emission.
    float timeIndex = 0; // Runs to kCurveSize over the delay and the duration.
    float timeRate = 0;
    float countdown = 0;
    float interval = 0;
    float carriedTime = 0;
    int emissionsLeft = 0;

    std::uint32_t lightColor = 0xFFFFFFFF;
    bool maskedGravity = false;
    float gravityTerm = 0;
    float dragTerm = 0;
    float elasticity = 1;
};

// A system of that kind, not started yet.
template <typename System>
std::unique_ptr<ParticleSystem> ptclsys_Construct(ParticleDef& definition, ParticleManager& manager)
{
    return std::make_unique<System>(definition, manager);
}

// The seconds between emissions; at a rate that is not positive, no second one ever comes.
float ptcl_EmissionInterval(float rate);

// The entry of a curve for an index; one before the start counts as the start.
inline int ptcl_CurveEntry(float index)
{
    return index > 0 ? math_FloatToInt(index) & (kCurveSize - 1) : 0;
}

// The pull of a gravitating system on a particle there, as a share of the gravity term.
platform::Vec3 ptclsys_GravityDirection(const ParticleSystem& system, platform::Vec3 position);

// One step of everything but the flight itself: gravity, drag, spin and ageing.
inline void ptclsys_Age(const ParticleSystem& system, ParticleRecord& particle, float seconds)
{
    if (system.definition.move.has(ParticleMove::Normal))
        particle.velocity.y += seconds * system.gravityTerm;
    else
        particle.velocity += ptclsys_GravityDirection(system, particle.position) * system.gravityTerm * seconds;
    particle.velocity -= seconds * system.dragTerm * particle.velocity;
    particle.roll += seconds * particle.rollSpeed;
    if (!system.has(ParticleFlag::NeverAge))
        particle.life -= seconds;
    particle.tableIndex += seconds * particle.tableRate;
}

// One step of flight and ageing.
inline void ptclsys_Advance(const ParticleSystem& system, ParticleRecord& particle, float seconds)
{
    particle.position += seconds * particle.velocity;
    ptclsys_Age(system, particle, seconds);
}

inline bool ptclsys_Moves(const ParticleSystem& system)
{
    return system.definition.move.has({ParticleMove::Normal, ParticleMove::Gravitate});
}
