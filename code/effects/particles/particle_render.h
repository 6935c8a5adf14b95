#pragma once

// A system's share of the draw pass: reporting itself in view, listing its particles for the sort, and writing them as
// quads. The top of a picture lies at the lower edge of its quad.

#include "core/base/function_ref.h"
#include "effects/particles/particle_system.h"

struct QuadAxes {
    platform::Vec3 right;
    platform::Vec3 up;
    platform::Vec3 normal;
};

// Adds the system to the pass's visible ones when it has particles in view.
void ptclsys_IsVisible(ParticleSystem& system, int pass);

// One entry for each particle, or none when the array cannot grow.
void ptclsys_AppendRenderEntries(const ParticleSystem& system, PtclArray<ParticleEntry>& entries, int member);

// The quads face the camera.
void ptclsys_Render(ParticleSystem& system, int pass, std::span<const std::uint16_t> indices);
void ptclsys_RenderTurned(ParticleSystem& system, int pass, std::span<const std::uint16_t> indices,
                          FunctionRef<QuadAxes(int index)> axesOf);

// A frame's axes, turned about its third by so many degrees.
QuadAxes ptcl_RolledAxes(const platform::Mat4& frame, float roll);

// What the particle's curves make of it at its present age.
std::uint32_t ptcl_CurrentColor(const ParticleRecord& particle, std::uint32_t lightColor);
float ptcl_CurrentScale(const ParticleRecord& particle);
