#pragma once

// The systems for definitions that ask more than flight under gravity: wind and rotor wash, orbits, particles that
// travel with their emitter, quads that lie in the world, and quads that point where they are going. Particles whose
// definitions ask to collide look for a surface on every step; the world offers them none, so they fly on.

#include "effects/particles/particle_system.h"

#include <optional>

struct PhysicsParticleSystem;

// Where a particle's step strikes a surface, the surface's normal and what it is made of (0 to 19).
struct ParticleHit {
    platform::Vec3 point;
    platform::Vec3 normal;
    int surface = 0;
};

// The first surface on the way from one point to the next, passing through the effect's own object. Particles meet
// nothing in this world, so there is never one.
std::optional<ParticleHit> physsys_FindHit(const PhysicsParticleSystem& system, platform::Vec3 from, platform::Vec3 to);

// A particle that strikes a surface in this step dies, bounces or slides, as its definition's collide flags say. A
// bounce plays the definition's sound for the surface at the point of the hit.
void physsys_Collide(PhysicsParticleSystem& system, int index, const ParticleHit& hit, float seconds);

void physsys_Start(PhysicsParticleSystem& system, const EffectStartRecord& start, EffectInstance& instance);
int physsys_ParticleSize(const PhysicsParticleSystem& system);
void physsys_Update(PhysicsParticleSystem& system, float seconds);
bool physsys_EmitParticle(PhysicsParticleSystem& system, const ParticleBirth& birth);
void physsys_Render(PhysicsParticleSystem& system, int pass, std::span<const std::uint16_t> indices);
void topalign_Render(PhysicsParticleSystem& system, int pass, std::span<const std::uint16_t> indices);

struct PhysicsParticleSystem : ParticleSystem {
    using ParticleSystem::ParticleSystem;

    void Start(const EffectStartRecord& start, EffectInstance& owner) override { physsys_Start(*this, start, owner); }
    int ParticleSize() const override { return physsys_ParticleSize(*this); }
    void Update(float seconds) override { physsys_Update(*this, seconds); }
    bool EmitParticle(const ParticleBirth& birth) override { return physsys_EmitParticle(*this, birth); }
    void Render(int pass, std::span<const std::uint16_t> indices) override { physsys_Render(*this, pass, indices); }

    platform::Mat4 orbitFrame; // Its up axis is the orbital axis.
};

struct TopAlignParticleSystem final : PhysicsParticleSystem {
    using PhysicsParticleSystem::PhysicsParticleSystem;

    void Render(int pass, std::span<const std::uint16_t> indices) override { topalign_Render(*this, pass, indices); }
};

void ptclsys_RegisterPhysics(ParticleManager& manager);
void ptclsys_RegisterTopAlign(ParticleManager& manager);
