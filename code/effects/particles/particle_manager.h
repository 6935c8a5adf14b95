#pragma once

// The owner of all that particles need: definitions, pictures, live effects and the buffers they are drawn through.
// The first mission makes it, and it lasts until the program ends. Effects are started through effects/effect.h.

#include "core/base/format.h"
#include "effects/particles/effect_instance.h"
#include "effects/particles/graphics_cache.h"
#include "effects/particles/particle_pass.h"

struct ParticleSystemType {
    using Constructor = std::unique_ptr<ParticleSystem> (*)(ParticleManager&, ParticleDef&, std::uint32_t userValue);
    using Predicate = bool (*)(ParticleFlags, ParticleMoves, std::uint32_t userValue);

    Constructor construct = nullptr;
    Predicate accepts = nullptr; // Null accepts all.
    ParticleFlags flags;         // What the type can do.
    ParticleMoves moves;
    std::uint32_t userValue = 0;
};

// What a tool that watches the manager is told. The game installs no hook.
enum class ParticleMessage {
    InstanceMade = 0,
    InstanceEnding = 1, // An answer of 0 takes the instance over.
    SystemStarted = 2,
    SystemEnding = 3, // An answer of 0 takes the system over.
    DuplicateId = 4,  // With the id. Any answer but the two below adds the new definition too.
    Report = 5,       // With the text.
};
constexpr int kDropDuplicate = 2;
constexpr int kDropAllDuplicates = 3;

using ParticleHook = int (*)(ParticleManager& manager, ParticleMessage message, const void* subject, void* argument);

struct ParticleManager {
    ~ParticleManager();

    MemHeap wrapPool;     // For the growing arrays.
    MemHeap particlePool; // For the systems' particles.

    PtclList<ParticleSystemType> systemTypes;
    PtclList<EffectDef> effectDefs;
    PtclList<ParticleDef> particleDefs;
    PtclList<TableDef> tableDefs;
    PtclList<EffectInstance> instances;
    PtclList<ParticlePage> pages;
    PtclList<ParticleGraphic> graphics;
    PtclArray<EffectDef*> handles; // Handle 1 comes first.

    ParticlePass pass;
    ParticleHook hook = nullptr;
    void* hookArgument = nullptr;
    ParticlePath textureFolder;
    std::uint32_t lightColor = 0xFFFFFFFF;
    platform::Vec3 wind{1, 0, 0}; // Units a second.
    float viewScale = 1;
};

struct ParticleState {
    ParticleManager* manager = nullptr; // Until there is one, all of the operations below do nothing.
    bool display = true;
};
extern ParticleState ptcl_State;

// Only the first call reads the definitions: loose ones from the "ptl" folder, then those of the main archive.
void ptcl_Init(std::uint32_t scrambleKey);
void ptcl_PrepareLevel();
void ptcl_Tick();
void ptcl_RemoveAllEffects();
void ptcl_ReleaseGraphics();

// Around a loss of the device.
void ptcl_ReleaseDeviceObjects();
void ptcl_RestoreDeviceObjects();

void ptcl_ToggleDisplay();

// At 0.5 only every second particle is drawn.
void ptcl_SetViewScale(float scale);

// With the base system type registered. Null when there is no room for the pools.
std::unique_ptr<ParticleManager> ptclmgr_Construct();
void ptclmgr_SetTextureDir(ParticleManager& manager, std::string_view folder);

void ptclmgr_RegisterSystemType(ParticleManager& manager, const ParticleSystemType& type);

// The simplest type that can do all of it, or null.
const ParticleSystemType* ptclmgr_PickSystemType(const ParticleManager& manager, ParticleFlags flags,
                                                 ParticleMoves moves);

// A system of the definition's type; null when it has none.
std::unique_ptr<ParticleSystem> ptclmgr_NewSystem(ParticleManager& manager, ParticleDef& definition);
std::unique_ptr<ParticleSystem> ptclmgr_NewBaseSystem(ParticleManager& manager, ParticleDef& definition, std::uint32_t);

int ptclmgr_Send(ParticleManager& manager, ParticleMessage message, const void* subject, int answerWithoutHook = 1);
void ptclmgr_Report(ParticleManager& manager, std::string_view format, std::initializer_list<FormatArgument> values);

int ptclmgr_CountInstances(const ParticleManager& manager);
EffectInstance* ptclmgr_GetInstance(const ParticleManager& manager, int index);
void ptclmgr_TickAll(ParticleManager& manager, float seconds);
void ptclmgr_DestroyAll(ParticleManager& manager);

SoundSet* ptcl_FindSoundSet(std::string_view name);

// Plays the set, or without one the set of that name, and returns what it played.
SoundSet* ptcl_PlayCollideSound(std::string_view name, SoundSet* set, platform::Vec3 position);
