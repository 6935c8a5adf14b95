#pragma once

// The ammunition of "ammo.def": how each kind of round flies, what it does on impact, and what that looks and sounds
// like on each surface. The table lasts one mission. Its first definition supplies what the others leave out.

#include "core/base/fixed.h"
#include "core/base/fixed_text.h"
#include "core/base/flags.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class ImpactKind : std::uint8_t;
enum class KillZone;
enum class SurfaceType : std::uint8_t;
struct RoundTrace;
struct SoundSet;
struct WorldObject;

enum class AmmoFlag : std::uint32_t {
    IgnoreDamage = 0x1,
    Ignore = 0x2, // It lies still until its time is up.
    Muzzle1 = 0x4,
    Muzzle2 = 0x8,
    Shrapnel = 0x10, // It can hit whoever fired it.
    Silenced = 0x20,
    Water = 0x40,
    NoSmoke = 0x100,
    NoCollide = 0x200, // It passes through the ground.
    NoGravity = 0x400,
    HasItem = 0x800,
    InstantKillZone = 0x1000,
    OwnerImmune = 0x2000,
    DetonateNow = 0x4000, // Only ever set in flight.
    UseOwnMove = 0x8000,
    M406He = 0x20000,
    Lawr = 0x40000,
    FGrenade = 0x80000,
    TGrenade = 0x100000, // A timed grenade, which bounces.
    Shotgun = 0x200000,
    IgnoreVs = 0x400000,
};

// A row of an effects table. From Object on, these follow the surface types of the ground and of models.
enum class SurfaceClass {
    None = 0,
    Move = 1, // No impact, but the round's trail.
    Player = 2,
    Zip = 3, // A near miss.
    Object = 4,
    Dirt = 5,
    Water = 11,
    Flesh = 23,
};
constexpr int kSurfaceClassCount = 24;

constexpr SurfaceClass ammodef_ClassOf(SurfaceType surface)
{
    return SurfaceClass(int(SurfaceClass::Object) + int(surface));
}

struct AmmoEffectRow {
    int effect = 0;
    SoundSet* sound = nullptr;
};
using AmmoEffects = std::array<std::optional<AmmoEffectRow>, kSurfaceClassCount>;

struct AmmoLight {
    Fixed radius = 0; // 0 for none.
    std::uint32_t colour = 0;
};

// Times are in pumps. What starts as -1 has not been given.
struct AmmoDef {
    FixedText<16> name;
    Flags<AmmoFlag> flags;
    int roundItem = 0; // The item that shows and steers the round; 0 for none.

    // Flight.
    int velocity = -1; // Units a second.
    int maxAge = -1;
    int armAge = 0;
    Fixed error = 0; // Degrees.
    Fixed drag = kFixedOne;
    Fixed bulletMass = -1;
    int spreadCount = 0;

    // Damage.
    int penetration = 0;
    int impactDamage = 0;
    KillZone killZone{};
    std::uint16_t blastDamage = 0;
    Fixed blastMinRadius = 0;
    Fixed blastMaxRadius = 0;
    SoundSet* blastSound = nullptr;
    int secondaryEffect = 0;
    std::uint8_t secondaryAnim = 0;
    ImpactKind impactKind{}; // "kz_physics"

    // Guidance.
    Angle maxPitchRate = -1;
    Angle maxYawRate = -1;
    Angle boresightAngle = -1;
    Angle climbAngle = 0;
    int climbTime = 0;
    std::uint16_t heatRange = 0; // Whole units.
    std::uint16_t radarRange = 0;

    // Looks and sounds.
    SoundSet* aiLaunchSound = nullptr;
    int aiLaunchEffect = 0;
    int moveEffect = 0;
    AmmoEffects effects{};
    std::uint16_t scorchId = 0;
    std::uint16_t scarType = 0;
    AmmoLight moveLight;
    AmmoLight impactLight;
    int impactLightLife = 0;

    // The muzzle speed in units a pump.
    Fixed speed() const;
};

struct SurfaceHit {
    FixedVec3 position;
    WorldObject* object = nullptr;
    const RoundTrace* trace = nullptr; // With an object: which part and polygon of it.
};

// Problems go to the error log; a missing file leaves the table empty.
void ammodef_Load(std::string_view fileName);
void ammodef_Free();
void ammodef_EnableRoundModels();

int ammodef_Count();

// An index outside the table gives the first definition; null only when there is none.
const AmmoDef* ammodef_Get(int index);

// 0, which is also the first definition, when there is none of that name.
int ammodef_FindByName(std::string_view name);

// The index of a definition from this table; 0 for any other.
int ammodef_IndexOf(const AmmoDef& ammunition);

// Plays an impact: its sound, effect, scar and light.
void ammodef_GetSurfaceEffect(const AmmoDef& ammunition, SurfaceClass surface, const SurfaceHit& hit);
SoundSet* ammodef_GetDirtImpactSound(int index);

// What a host and its clients compare; 0 outside the table.
std::uint32_t ammodef_ComputeCRC(int index);
