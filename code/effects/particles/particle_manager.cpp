/*
 * Runs the game's particle effects through one shared manager in ptcl_State. ptcl_Init creates it,
 * registers the system types, loads the definitions from loose files and an archive, and prepares
 * them; ptcl_Tick then moves the instances on by a fixed step. Most of the entry points for the
 * game do nothing while there is no manager and otherwise pass the work on. An instance ends when
 * its last system is gone or when the effects are removed, and a hook may take it over.
 */
#include "effects/particles/particle_manager.h"

#include "core/base/error_log.h"
#include "core/base/maths.h"
#include "core/base/strings.h"
#include "core/files/archive.h"
#include "core/files/scramble.h"
#include "core/settings/switches.h"
#include "effects/particles/ptl_file.h"
#include "effects/particles/special_systems.h"
#include "effects/weather.h"
#include "render/environment/env_transitions.h"
#include "world/game_sound.h"
#include "world/play_state.h"
#include "world/render_link.h"
#include "world/stock_effects.h"
#include "world/world_object.h"

#include <bit>

ParticleState ptcl_State;

namespace {

constexpr std::uint32_t kWrapPoolSize = 1 << 20;
constexpr std::uint32_t kWrapPoolFirstSerial = 23145;
constexpr std::uint32_t kParticlePoolSize = 2 << 20;
constexpr std::uint32_t kParticlePoolFirstSerial = 2340;
constexpr int kFirstHandleCapacity = 200;
constexpr float kSecondsPerPump = kPumpMilliseconds / 1000.0f;

constexpr ParticleFlags baseSystemFlags()
{
    using enum ParticleFlag;
    ParticleFlags flags = kAllParticleFlags;
    flags.clear({TopAlign, YawAndPitch, Haze, GlobalWind, FocalWind, FocalWindForceAging, CollideBounce, CollideSlide,
                 CollideKill, PositionRelative, ControlledAlignment});
    return flags;
}
// The eleven cleared flags add up to 0x48FF08, which taken from 0x7FFFFFF leaves this.
static_assert(baseSystemFlags().bits == 0x7B700F7);

// Fewer bits mean a more specialised type. The basic one has 16 flags and 2 moves, so it weighs
// 18.
int weightOf(const ParticleSystemType& type)
{
    return std::popcount(type.flags.bits) + std::popcount(type.moves.bits);
}

void loadLooseDefinitions(ParticleManager& manager)
{
    for (const platform::FolderEntry& entry : platform::listFolder("ptl", "*.ptl"))
        ptclmgr_LoadFile(manager, "ptl\\" + entry.name);
}

void loadArchivedDefinitions(ParticleManager& manager, std::uint32_t scrambleKey)
{
    const PffArchive* archive = file_GetArchiveSlot(0);
    if (!archive)
        return;
    for (const PffEntry& entry : archive->entries) {
        if (entry.stamp == 0 || !str_EndsWithNoCase(entry.name, ".ptl"))
            continue;
        const HeapBytes file = file_LoadFileEx(entry.name);
        std::span<std::byte> text = file.bytes();
        // The prefix is not part of the text, and the min turns a file shorter than it into an
        // empty one. Unscrambling works in place, on bytes that file owns, so file must outlive
        // text.
        if (scrambleKey != kPlainTextKey) {
            text = text.subspan(std::min(kScrambledPrefixSize, text.size()));
            data_Unscramble(text, scrambleKey);
        }
        ptclmgr_LoadMemory(manager, bytes_AsText(text), entry.name);
    }
}

// Smoke is lit by the sun and the ambient light of the ground. A channel that goes past full stays full: keeping only
// its low byte would turn a brighter day into darker smoke.
std::uint32_t daylightColor()
{
    constexpr std::uint32_t kGain = 320;
    const EnvState& environment = renderlink_Scene().environment();
    std::uint32_t color = 0xFF000000;
    for (const int shift : {16, 8, 0}) {
        // A sun of 100 and a ground of 60 give 160 * 320 / 255, which is 200. From a sum of 204
        // the channel is full.
        const std::uint32_t sum =
            (environment.sun.output >> shift & 0xFF) + (environment.ground.output >> shift & 0xFF);
        color |= std::min(sum * kGain / 255, 255u) << shift;
    }
    return color;
}

// False when the instance has no system left.
bool tickInstance(EffectInstance& instance, float seconds)
{
    instance.visible = ptcl_IsOwnerVisible(instance);
    for (auto next = instance.systems.begin(); next != instance.systems.end();) {
        // Steps on before the node may be removed, so that next stays valid.
        const auto node = next++;
        if (!(*node)->Tick(seconds))
            effect_RemoveSystemNode(instance, node);
    }
    return !instance.systems.empty();
}

void endInstance(ParticleManager& manager, PtclListNode<EffectInstance> node)
{
    // The instance leaves the list before the hook hears of it. An answer of 0 means that the
    // handler now owns it, so it is released and not deleted. Its systems are destroyed either
    // way.
    std::unique_ptr<EffectInstance> instance = ptcllist_Remove(manager.instances, node);
    const bool takenOver = ptclmgr_Send(manager, ParticleMessage::InstanceEnding, instance.get()) == 0;
    effect_DestroySystems(*instance);
    if (takenOver)
        instance.release(); // NOLINT(bugprone-unused-return-value): the handler has taken it over.
    else
        effect_Destroy(*instance);
}

} // namespace

ParticleManager::~ParticleManager()
{
    ptcllist_Clear(instances);
    ptclmgr_ReleaseGraphics(*this);
    // The pools go last, because a PtclArray has its memory in one and does not free it itself.
    mem_DestroyPool(particlePool);
    mem_DestroyPool(wrapPool);
}

void ptcl_Init(std::uint32_t scrambleKey)
{
    if (ptcl_State.manager)
        return;
    ptcl_State.manager = ptclmgr_Construct().release();
    if (!ptcl_State.manager)
        return errlog_Write("No memory for particles");
    // With particles switched off the manager exists but has no definitions.
    if (main_Switches.noParticles)
        return;

    ParticleManager& manager = *ptcl_State.manager;
    ptclarray_Create(manager.handles, manager.wrapPool, kFirstHandleCapacity);
    // The types come before the files, because a ParticleDef picks its type in its constructor.
    ptclsys_RegisterPhysics(manager);
    ptclsys_RegisterTopAlign(manager);
    ptclmgr_SetTextureDir(manager, "tga\\");
    loadLooseDefinitions(manager);
    loadArchivedDefinitions(manager, scrambleKey);
    std::ranges::transform(kStockEffectNames, ptcl_StockEffects.handles.begin(), ptcl_GetEffectIndex);
    ptcl_PrepareLevel();
}

void ptcl_PrepareLevel()
{
    if (!ptcl_State.manager)
        return;
    // The result is not used: an effect that stays unresolved gives no instance, and the others
    // still work.
    ptclmgr_ResolveAll(*ptcl_State.manager);
    ptclmgr_BuildPages(*ptcl_State.manager);
}

void ptcl_Tick()
{
    if (!ptcl_State.manager || gameloop_State.paused)
        return;
    ParticleManager& manager = *ptcl_State.manager;
    // Scaled from a distance per pump to one per second, to match the step given in seconds.
    manager.wind = math_FixedToD3DVector(weather_State.wind) * kPumpsPerSecond;
    manager.lightColor = daylightColor();
    ptclmgr_TickAll(manager, kSecondsPerPump);
}

void ptcl_RemoveAllEffects()
{
    if (ptcl_State.manager)
        ptclmgr_DestroyAll(*ptcl_State.manager);
}

void ptcl_ReleaseGraphics()
{
    if (ptcl_State.manager)
        ptclmgr_ReleaseGraphics(*ptcl_State.manager);
}

void ptcl_ReleaseDeviceObjects()
{
    if (ptcl_State.manager)
        ptclmgr_ReleaseDeviceObjects(*ptcl_State.manager);
}

void ptcl_RestoreDeviceObjects()
{
    if (ptcl_State.manager)
        ptclmgr_CreateDeviceObjects(*ptcl_State.manager);
}

void ptcl_ToggleDisplay()
{
    // ptcl_Tick does not look at this flag, so effects go on ageing while the display is off.
    ptcl_State.display = !ptcl_State.display;
}

void ptcl_SetViewScale(float scale)
{
    if (ptcl_State.manager)
        ptcl_State.manager->viewScale = scale;
}

std::unique_ptr<ParticleManager> ptclmgr_Construct()
{
    auto manager = std::make_unique<ParticleManager>();
    // When either pool fails, the manager is destroyed on the way out and the caller gets null.
    if (!mem_InitPool(manager->wrapPool, kWrapPoolFirstSerial, kWrapPoolSize, "particle wrap") ||
        !mem_InitPool(manager->particlePool, kParticlePoolFirstSerial, kParticlePoolSize, "particle pool"))
        return nullptr;
    ptclmgr_CreatePassArrays(*manager);
    ptclmgr_RegisterSystemType(*manager, {.construct = ptclmgr_NewBaseSystem,
                                          .flags = baseSystemFlags(),
                                          .moves = {ParticleMove::Normal, ParticleMove::Gravitate}});
    return manager;
}

void ptclmgr_SetTextureDir(ParticleManager& manager, std::string_view folder)
{
    manager.textureFolder = folder;
}

void ptclmgr_RegisterSystemType(ParticleManager& manager, const ParticleSystemType& type)
{
    ptcllist_Append(manager.systemTypes, std::make_unique<ParticleSystemType>(type));
}

const ParticleSystemType* ptclmgr_PickSystemType(const ParticleManager& manager, ParticleFlags flags,
                                                 ParticleMoves moves)
{
    const ParticleSystemType* best = nullptr;
    for (const auto& type : manager.systemTypes) {
        // A type must offer at least the flags and moves asked for. Of those the lightest wins,
        // and the earlier one on a tie. Without flags and with Normal motion, the basic type at 18
        // beats one of 20, but a definition with Haze cannot have the basic type. The weight is
        // compared first, so accepts is asked just about a type that would win.
        if (!type->flags.hasAll(flags) || !type->moves.hasAll(moves) || (best && weightOf(*type) >= weightOf(*best)))
            continue;
        if (!type->accepts || type->accepts(flags, moves, type->userValue))
            best = type.get();
    }
    return best;
}

std::unique_ptr<ParticleSystem> ptclmgr_NewSystem(ParticleManager& manager, ParticleDef& definition)
{
    const ParticleSystemType* type = definition.systemType;
    return type ? type->construct(manager, definition, type->userValue) : nullptr;
}

// The unnamed parameter is the type's userValue, which the basic system does not need.
std::unique_ptr<ParticleSystem> ptclmgr_NewBaseSystem(ParticleManager& manager, ParticleDef& definition, std::uint32_t)
{
    return ptclsys_Construct<ParticleSystem>(definition, manager);
}

int ptclmgr_Send(ParticleManager& manager, ParticleMessage message, const void* subject, int answerWithoutHook)
{
    return manager.hook ? manager.hook(manager, message, subject, manager.hookArgument) : answerWithoutHook;
}

void ptclmgr_Report(ParticleManager& manager, std::string_view format, std::initializer_list<FormatArgument> values)
{
    // Without a hook no text is formatted. The text is a temporary that ends with this call, so a
    // handler has to copy what it keeps.
    if (manager.hook)
        ptclmgr_Send(manager, ParticleMessage::Report, FixedText<512>(str_FormatList(format, values)).c_str());
}

int ptclmgr_CountInstances(const ParticleManager& manager)
{
    return ptcllist_Count(manager.instances);
}

EffectInstance* ptclmgr_GetInstance(const ParticleManager& manager, int index)
{
    return ptcllist_GetAt(manager.instances, index);
}

void ptclmgr_TickAll(ParticleManager& manager, float seconds)
{
    for (auto next = manager.instances.begin(); next != manager.instances.end();) {
        const auto node = next++;
        if (!tickInstance(**node, seconds))
            endInstance(manager, node);
    }
}

void ptclmgr_DestroyAll(ParticleManager& manager)
{
    // The first node is fetched afresh each time, so no iterator is held while the hook runs.
    while (!manager.instances.empty())
        endInstance(manager, manager.instances.begin());
}

SoundSet* ptcl_FindSoundSet(std::string_view name)
{
    return sound_FindSet(name);
}

SoundSet* ptcl_PlayCollideSound(std::string_view name, SoundSet* set, platform::Vec3 position)
{
    if (!set)
        set = ptcl_FindSoundSet(name);
    if (set)
        sound_PlayAtVolume(set, math_D3DToFixedVector(position), kFullVolume);
    // The caller can keep the set and pass it in next time, which saves the search by name.
    return set;
}
