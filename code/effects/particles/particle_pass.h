#pragma once

// Draws the particles of a view from back to front. Whole systems are ordered first, and only those that overlap in
// depth and on the screen have their particles sorted together. All quads go through one ring of vertices.

#include "effects/particles/particle_system.h"
#include "platform/gpu/resources.h"

#include <optional>

struct ParticlePage;

constexpr int kParticleRingCapacity = 10000;

struct VisibleSystem {
    ParticleSystem* system = nullptr;
    bool drawn = false;
    ParticleSphere sphere;

    // The sphere's box in the view: screen x, screen y, and a depth that grows towards the camera.
    std::array<float, 3> centre{};
    std::array<float, 3> extent{};
};

struct ParticleEntry {
    float depth = 0;
    std::uint16_t member = 0; // Which system of the group.
    std::uint16_t index = 0;  // Which particle of that system.
};

struct ParticleVertex {
    platform::Vec3 position;
    std::uint32_t diffuse = 0;
    std::uint32_t specular = 0;
    float u = 0, v = 0;
};

// Room in the ring for so many quads.
struct QuadReservation {
    // Writes the next quad's indices, and returns its four corners to be filled.
    ParticleVertex* takeQuad();

    ParticleVertex* vertices = nullptr;
    std::uint16_t* indices = nullptr;
    int firstQuad = 0;
    int count = 0;
};

struct ParticlePass {
    PtclArray<VisibleSystem> visible;
    PtclArray<VisibleSystem*> order;
    PtclArray<ParticleEntry> entries;
    PtclArray<std::uint16_t> indices;
    int number = 0;
    platform::Mat4 camera; // Camera to world.

    std::unique_ptr<gpu::VertexBuffer> vertexBuffer;
    std::unique_ptr<gpu::IndexBuffer> indexBuffer;
    std::optional<const ParticlePage*> currentPage; // Null for the plain material; empty before any is set.
    int expected = 0;                               // Particles in this view.
    int ringPosition = 0;                           // Of the open batch, in quads.
    int batchSize = 0;
    bool append = false;
    std::span<ParticleVertex> lockedVertices; // From the ring position on; empty while no batch is open.
    std::span<std::uint16_t> lockedIndices;
    int particlesDrawn = 0;
    int drawCalls = 0;

    std::uint32_t savedLighting = 0;
    std::uint32_t savedFogColor = 0;
};

// With the device's present camera and the view volume.
void ptcl_Render();
bool ptcl_IsSphereVisible(const ParticleSphere& sphere);

void ptclmgr_CreatePassArrays(ParticleManager& manager);
void ptclmgr_CreateDeviceObjects(ParticleManager& manager);
void ptclmgr_ReleaseDeviceObjects(ParticleManager& manager);

void ptclmgr_BeginRender(ParticleManager& manager);
void ptclmgr_RenderView(ParticleManager& manager, const platform::Mat4& camera);
void ptclmgr_EndRender(ParticleManager& manager);

// For at most the ring's capacity. The count is 0 when the buffers cannot be locked.
QuadReservation ptclmgr_LockParticles(ParticleManager& manager, int count);

// Draws the open batch; `wrap` starts the ring afresh.
void ptclmgr_FlushParticles(ParticleManager& manager, bool wrap = false);

// Draws the open batch, less the quads that were reserved but not written, and sets the device up for another page.
void ptclmgr_SetGraphicState(ParticleManager& manager, const ParticlePage* page, int unwritten);
