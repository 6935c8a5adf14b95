#pragma once

// How a particle comes by its looks, its place and its speed.

#include "effects/particles/particle_system.h"

constexpr float kRadiansPerDegree = 3.14159265f / 180;

bool ptclsys_EmitParticle(ParticleSystem& system, const ParticleBirth& birth);

// A unit vector between `spreadSkip` and `spread` degrees off the axis. The first lies anywhere round the axis, the
// second one step of a burst further than the one before.
platform::Vec3 ptclsys_RandomEmitDirection(ParticleSystem& system, platform::Vec3 axis, float spread, float spreadSkip);
platform::Vec3 ptclsys_DistributedEmitDirection(ParticleSystem& system, platform::Vec3 axis, float spread,
                                                float spreadSkip);

// A rotation whose up axis is the given unit vector.
platform::Mat4 ptcl_FrameAround(platform::Vec3 axis);
platform::Mat4 ptcl_FrameAround(platform::Vec3 axis, platform::Vec3 reference);

// From 0 to 1.
float ptcl_RandomUnit();

// The value, moved by up to `adjust` either way.
float ptcl_Vary(float value, float adjust);

// The same for a speed of turning, which goes either way round unless the definition says otherwise.
float ptclsys_VarySpin(const ParticleSystem& system, float speed, float adjust);
