/*
 * Runs one emitter's particles from start to finish. Starting plans how many to emit and how
 * often, sizes one memory block for them and starts a child system, whose emitters are the
 * parent's particles. Unless the system is frozen out of view, a tick feeds the child, drops
 * particles about to die, updates the rest and, if the system is time limited, emits new ones.
 * Live particles fill the front of the array, so a removal moves the last one into the gap. A
 * finished system tells its child to stop emitting.
 */
#include "effects/particles/particle_system.h"

#include "effects/particles/particle_birth.h"
#include "effects/particles/particle_manager.h"
#include "effects/particles/particle_render.h"

#include <limits>

using platform::Vec3;

namespace {

constexpr int kUnlimitedEmissions = 99999999;
constexpr float kGravityPerCent = -0.098f;
constexpr float kPerCent = 0.01f;
constexpr float kRateTableOne = 128;

// These end what a definition could otherwise keep going for ever: a chain of children that leads back to itself, and
// an interval too short to use up a tick.
constexpr int kMaxGenerations = 8;
constexpr int kMaxMomentsPerTick = 256;

// Gives a whole number from 0 to kUnlimitedEmissions. NaN fails the comparison and becomes 0, and
// infinity becomes the upper limit, so the cast cannot overflow.
int clampedCount(double count)
{
    return count > 0 ? int(std::min<double>(count, kUnlimitedEmissions)) : 0;
}

// The interval as the definition's rate table stretches it at that index.
float shapedInterval(const ParticleDef& definition, float interval, float index)
{
    const Curve* table = definition.emitRateFunc.table;
    if (!table)
        return interval;
    // An entry of 128 leaves the interval alone, 64 doubles it, and 0 makes it infinite, which no
    // tick can use up.
    const int factor = (*table)[ptcl_CurveEntry(index)];
    return factor == 0 ? std::numeric_limits<float>::infinity() : interval * kRateTableOne / float(factor);
}

void lightPlainGraphics(ParticleDef& definition)
{
    // The system only refers to its definition, so the flag stays set for other systems made from
    // the same one.
    for (int i = 0; i < definition.graphicCount; ++i) {
        if (definition.graphics[i].blend == ParticleBlend::Blend)
            definition.flags.set(ParticleFlag::AmbientColor);
    }
}

void placeEmitter(ParticleSystem& system, const EffectStartRecord& start)
{
    const ParticleDef& definition = system.definition;
    system.position = system.previousPosition = start.position;
    system.bounds = {start.position, start.position};
    system.direction = system.has(ParticleFlag::EmitVector) ? start.direction : kParticleUp;
    system.maskedGravity = definition.gravityMask != Vec3{1, 1, 1};
    // A gravity of 100 becomes -9.8, a drag of 50 takes half the velocity per second, and an
    // elastic of 25 leaves an elasticity of 0.75.
    system.gravityTerm = definition.gravity * kGravityPerCent;
    system.dragTerm = definition.drag * kPerCent;
    system.elasticity = 1 - definition.elastic * kPerCent;
}

void planEmission(ParticleSystem& system)
{
    const ParticleDef& definition = system.definition;
    const float duration = ptcl_Vary(definition.emitDuration, definition.emitDurationAdjust);
    const float rate = ptcl_Vary(definition.emitRate, definition.emitRateAdjust);
    const float delay = definition.emitDelay;
    // The fraction is dropped before the burst multiplies: 2.5 a second for 1 second in bursts of
    // 3 gives 2 * 3 = 6. The product is formed in double because it may not fit an int.
    system.emissionsLeft = system.has(ParticleFlag::ForeverEmit) || !system.timeLimited
                               ? kUnlimitedEmissions
                               : clampedCount(double(clampedCount(rate * duration)) * definition.emitBurst);
    system.countdown = delay;
    system.interval = shapedInterval(definition, ptcl_EmissionInterval(rate), 0);
    system.timeRate = kCurveSize / (duration + delay);
    system.timeIndex = -delay / system.timeRate;
}

int capacityFor(const ParticleDef& definition, float emitters)
{
    if (definition.emitMaxOverride != 0)
        return clampedCount(definition.emitMaxOverride);
    // Table entries are bytes, and 255 / 128 almost doubles the rate, hence the 2. Room is needed
    // for the whole emission or for what one lifetime overlaps, whichever is less: at a rate of 10
    // without a table, a duration of 5 and an age of 2 give min(51, 21) = 21 moments, or 63
    // particles in bursts of 3.
    const float rate = (definition.emitRate + definition.emitRateAdjust) * (definition.emitRateFunc.table ? 2 : 1);
    const float moments = std::min(rate * (definition.emitDuration + definition.emitDurationAdjust) + 1,
                                   rate * (definition.age + definition.ageAdjust) + 1);
    return clampedCount(double(clampedCount(emitters * moments)) * definition.emitBurst);
}

void startChild(ParticleSystem& system, EffectStartRecord start)
{
    if (!system.definition.child || start.generation == kMaxGenerations)
        return;
    std::unique_ptr<ParticleSystem> child = ptclmgr_NewSystem(system.manager, *system.definition.child);
    if (!child)
        return;
    // The instance's list owns the child and the parent keeps a plain pointer. The child has no
    // emission clock of its own, and its array must serve one emitter for each particle the parent
    // can hold.
    system.child = &ptcllist_Append(system.instance->systems, std::move(child));
    start.timeLimited = false;
    start.scale = float(system.capacity);
    ++start.generation;
    system.child->Start(start, *system.instance);
}

void allocateParticles(ParticleSystem& system)
{
    const ParticleId& id = system.definition.id;
    const std::size_t size = std::size_t(system.capacity) * system.ParticleSize();
    MemHeap& pool = system.manager.particlePool;
    void* block = size > 0 && size < pool.size ? mem_GetMemPool(pool, size, kParticleAlignment, id) : nullptr;
    if (!block) {
        // With a capacity of 0 the emission loops add nothing, but the system still runs through
        // its time and ends normally.
        ptclmgr_Report(system.manager, "SYSTEM: %s could not alloc mem for %d particles", {id, system.capacity});
        system.capacity = 0;
        return;
    }
    ptclmgr_Report(system.manager, "SYSTEM: %s Alloced mem for %d particles", {id, system.capacity});
    system.particles = static_cast<ParticleRecord*>(block);
    // The child blocks begin right behind the last particle, so the capacity must not change once
    // they are placed.
    if (system.child)
        system.childBlocks = reinterpret_cast<ChildBlock*>(system.particles + system.capacity);
}

// One emission moment. What a full array cannot take is lost.
void emitBurst(ParticleSystem& system, ParticleBirth birth)
{
    // The number of attempts is capped as well as the number of live particles, because a
    // discarded particle does not raise the live count.
    const int count = std::min(system.definition.emitBurst, system.capacity);
    for (int i = 0; i < count && system.live < system.capacity; ++i) {
        birth.distributed = i > 0 && system.has(ParticleFlag::BurstDistribute);
        system.EmitParticle(birth);
    }
}

void emitFromParticle(ParticleSystem& system, int index, float seconds)
{
    const ParticleRecord& particle = system.particles[index];
    ChildBlock& block = system.childBlocks[index];
    if (seconds - block.countdown <= 0) {
        block.countdown -= seconds;
        return;
    }
    const ParticleDef& childDefinition = system.child->definition;
    ParticleBirth birth{particle.position, particle.velocity, seconds, 0, &system, index};
    // In a tick of 0.1 seconds, with a countdown of 0.03 and an unshaped interval of 0.04, bursts
    // come with 0.07 and then 0.03 seconds left.
    for (int moment = 0; moment < kMaxMomentsPerTick && birth.discardWindow - block.countdown > 0; ++moment) {
        birth.discardWindow -= block.countdown;
        block.countdown = shapedInterval(childDefinition, block.interval, particle.tableIndex);
        emitBurst(*system.child, birth);
        block.emissionsLeft = std::max(block.emissionsLeft - childDefinition.emitBurst, 0);
        birth.preAge += block.interval;
    }
}

void emitIntoChild(ParticleSystem& system, float seconds)
{
    for (int i = 0; i < system.live; ++i) {
        if (system.childBlocks[i].emissionsLeft > 0)
            emitFromParticle(system, i, seconds);
    }
}

void replaceWithLast(ParticleSystem& system, int index)
{
    // The blocks belong to a particle by index alone, so they have to move with it. The order of
    // the particles is not kept.
    const int last = --system.live;
    system.particles[index] = system.particles[last];
    if (system.childBlocks)
        system.childBlocks[index] = system.childBlocks[last];
    if (system.physicsBlocks)
        system.physicsBlocks[index] = system.physicsBlocks[last];
}

void removeDead(ParticleSystem& system, float seconds)
{
    const bool clipped = system.has(ParticleFlag::InitialYClip);
    for (int i = 0; i < system.live;) {
        const ParticleRecord& particle = system.particles[i];
        // A particle goes before the step that would overdraw its life: with 0.01 seconds left it
        // does not survive a tick of 0.016. After a removal the index stays, since the particle
        // moved there is still untested.
        if (particle.life < seconds || (clipped && particle.position.y < system.position.y))
            replaceWithLast(system, i);
        else
            ++i;
    }
}

bool isFrozen(ParticleSystem& system)
{
    if (!system.has(ParticleFlag::NoVisNoUpdate))
        return false;
    // Update leaves the bounds of an empty system inside out, and their sphere would be a huge one
    // around the world's origin. The emitter's own point is tested instead.
    if (system.live == 0)
        system.bounds = {system.position, system.position};
    return !system.instance->visible || !ptcl_IsSphereVisible(system.bounds.sphere());
}

void step(ParticleSystem& system, float seconds)
{
    if (system.has(ParticleFlag::AmbientColor))
        system.lightColor = system.manager.lightColor;
    // The child is fed before the removal, so a particle still emits in the tick in which it dies.
    // The system's own emission follows Update, which therefore does not move the newcomers in the
    // tick of their birth.
    if (system.child)
        emitIntoChild(system, seconds);
    system.peakLive = std::max(system.peakLive, system.live);
    removeDead(system, seconds);
    system.Update(seconds);
    if (system.timeLimited)
        ptclsys_EmitTick(system, seconds);
    system.previousPosition = system.position;
    system.timeIndex += seconds * system.timeRate;
}

} // namespace

bool ParticleSystem::EmitParticle(const ParticleBirth& birth)
{
    return ptclsys_EmitParticle(*this, birth);
}

void ParticleSystem::Render(int pass, std::span<const std::uint16_t> indices)
{
    ptclsys_Render(*this, pass, indices);
}

// The order matters. The child needs the parent's capacity to size its own array, and the
// allocation needs the child, because ParticleSize counts a ChildBlock only when there is one. A
// child therefore also announces its start before its parent does.
void ptclsys_Start(ParticleSystem& system, const EffectStartRecord& start, EffectInstance& instance)
{
    lightPlainGraphics(system.definition);
    system.instance = &instance;
    system.started = true;
    system.timeLimited = start.timeLimited;
    system.isChild = start.generation > 0;
    placeEmitter(system, start);
    planEmission(system);
    system.capacity = capacityFor(system.definition, start.scale);
    startChild(system, start);
    allocateParticles(system);
    ptclmgr_Send(system.manager, ParticleMessage::SystemStarted, &system);
}

void ptclsys_Destroy(ParticleSystem& system)
{
    // This releases the blocks too, as they share the particles' allocation. The manager must
    // still exist when a system is destroyed.
    if (system.particles)
        mem_FreeMemPool(system.manager.particlePool, system.particles);
}

int ptclsys_ParticleSize(const ParticleSystem& system)
{
    return int(sizeof(ParticleRecord) + (system.child ? sizeof(ChildBlock) : 0));
}

bool ptclsys_Tick(ParticleSystem& system, float seconds)
{
    if (!isFrozen(system))
        step(system, seconds);
    const bool alive = system.IsAlive();
    // A child's supply is practically endless, so without this it would stay alive after its last
    // particle.
    if (!alive && system.child)
        system.child->StopEmitting();
    return alive;
}

void ptclsys_Update(ParticleSystem& system, float seconds)
{
    ParticleBounds bounds;
    // Advance also does the ageing, so particles that do not move here do not grow older here
    // either.
    if (ptclsys_Moves(system)) {
        for (ParticleRecord& particle : system.liveParticles()) {
            ptclsys_Advance(system, particle, seconds);
            bounds.include(particle.position);
        }
    }
    system.bounds = bounds;
}

void ptclsys_EmitTick(ParticleSystem& system, float seconds)
{
    float time = system.carriedTime + seconds;
    float preAge = 0;
    // With nothing carried over, a tick of 0.1, a countdown of 0.03 and an interval of 0.04 give
    // bursts at 0.07 and 0.03 left. That 0.03 is carried into the next tick, while the countdown
    // stays at 0.04.
    for (int moment = 0; moment < kMaxMomentsPerTick && system.emissionsLeft > 0 && time - system.countdown > 0;
         ++moment) {
        time -= system.countdown;
        emitBurst(system, {system.position, system.direction, time, preAge});
        if (!system.has(ParticleFlag::ForeverEmit))
            system.emissionsLeft -= system.definition.emitBurst;
        system.countdown = shapedInterval(system.definition, system.interval, system.timeIndex);
        preAge += system.countdown;
    }
    system.carriedTime = time;
}

bool ptclsys_IsAlive(const ParticleSystem& system)
{
    // The clock counts only for a time limited system; a child goes by its remaining emissions
    // alone. Live particles keep either kind going.
    const bool emissionOver = system.emissionsLeft < 1 || (system.timeLimited && system.timeIndex >= kCurveSize);
    return !emissionOver || system.live > 0;
}

void ptclsys_StopEmitting(ParticleSystem& system)
{
    system.emissionsLeft = 0;
}

ParticleStats ptclsys_GetStats(const ParticleSystem& system)
{
    return {system.live, system.timeLimited ? system.emissionsLeft : 0, system.peakLive};
}

float ptcl_EmissionInterval(float rate)
{
    return rate > 0 ? 1 / rate : std::numeric_limits<float>::infinity();
}

Vec3 ptclsys_GravityDirection(const ParticleSystem& system, Vec3 position)
{
    // The direction points away from the emitter, and a positive gravity makes gravityTerm
    // negative, so the product pulls inwards. The mask works along the emitter's own axes: {1, 0,
    // 1} removes the pull along its y axis, however it is turned.
    const Vec3 outwards = normalize(position - system.position);
    if (!system.maskedGravity)
        return outwards;
    const Vec3 local = transformNormal(outwards, system.inverseOrientation);
    const Vec3 mask = system.definition.gravityMask;
    return transformNormal({local.x * mask.x, local.y * mask.y, local.z * mask.z}, system.orientation);
}
