/*
 * Works out what one blast does to one object: whether it is hurt and how much, which parts break,
 * how a person dies and who is credited. The public handlers share one signature and get the
 * distance and radius from their caller. Most of them pass the damage to hurtCharacter or
 * hurtObject, which both go through hurt to take health and run the object's hook. A person's
 * death animation has to be chosen before that, because the hook runs at once.
 */
#include "weapons/blast_damage.h"

#include "characters/player.h"
#include "core/base/random.h"
#include "models/model_object.h"
#include "weapons/ammodef.h"
#include "weapons/round_impacts.h"
#include "world/destruction.h"
#include "world/explosions.h"
#include "world/game_settings.h"
#include "world/geometry.h"
#include "world/net_link.h"
#include "world/node_matrices.h"
#include "world/segment_collision.h"
#include "world/unit_state.h"

namespace {

constexpr int kSatchelDamage = 6144;
constexpr int kBlastDamage = 1536;
constexpr int kLeastBlastDamage = 192;
constexpr int kKnifeDamage = 1536;
constexpr int kBiteDamage = 16;

constexpr int kHipPart = 1;
constexpr int kChestPart = 2;
constexpr Fixed kNearestBurning = fixed_FromUnits(4);
constexpr Fixed kFarthestBurning = fixed_FromUnits(8);
constexpr int kBurningChance = 0x3FFF;
constexpr Fixed kBreakingNoiseRange = fixed_FromUnits(20);

// What a blast does to objects other than people: most at its centre, less by one for every step of distance.
struct ObjectDamage {
    int most;
    // A shift of 6 loses 1024 points a unit, a shift of 8 loses 256. The damage therefore runs out
    // at 8 units for the rocket, 32 for the heavy kind and 8 for the rest.
    int stepShift; // A step is 1 << stepShift in 16.16.
};
constexpr ObjectDamage kRocketObjectDamage{0x2000, 6};
constexpr ObjectDamage kHeavyObjectDamage{0x8000, 6};
constexpr ObjectDamage kObjectDamage{0x800, 8};

// Looks towards a point half a unit above the blast, from the object's position and from half a
// unit higher. Both lines must be blocked; one clear line means no cover.
bool isCovered(const WorldObject& object, const BlastEntry& blast)
{
    const FixedVec3 end = geo_Raised(blast.pose.position, kFixedHalf);
    const auto clearFrom = [&](Fixed height) {
        return collide_IsClear(collide_SegmentModel(object, geo_Raised(object.pose.position, height), nullptr, end));
    };
    return !clearFrom(0) && !clearFrom(kFixedHalf);
}

bool mayBeDamaged(const WorldObject& object, const BlastEntry& blast)
{
    // In multiplayer, buildings are spared unless the settings allow their destruction.
    const bool sparedBuilding =
        net_Session.multiplayer && obj_Category(object) == ItemCategory::Building && !game_Settings.destroyBuildings;
    return !net_Session.isNetworkClient() && !sparedBuilding && !rounds_IsOwnObjective(object, blast);
}

int quarterOf(const BlastEntry& blast, const WorldObject& character)
{
    const Angle bearing = geo_Bearing(character.pose.position, blast.pose.position) - character.pose.heading;
    // Adding just under an eighth of a turn centres quarter 0 on straight ahead; the top two bits
    // are then the quarter. A blast exactly 45 degrees to the positive side is still quarter 0,
    // while one at -45 degrees gives quarter 3.
    return int(std::uint32_t(bearing + (kQuarterTurn / 2 - 1)) >> 30);
}

AnimId pickDeath(const WorldObject& character, const BlastEntry& blast, Fixed distance)
{
    // Burning is possible only from 4 up to, but not including, 8 units. Behind cover the distance
    // arrives doubled, so a person 3 units away is judged as at 6 and may burn.
    const bool burns = distance >= kNearestBurning && distance < kFarthestBurning && math_RandB() <= kBurningChance;
    return obj_PickDeathAnim(kHipPart, quarterOf(blast, character), burns ? DeathKind::Fire : DeathKind::Grenade);
}

// What an aircraft's death looks like depends on the ammunition that struck it last.
void noteAmmunition(WorldObject& object, const BlastEntry& blast, int damage)
{
    // A blow that does no damage leaves the earlier ammunition on record.
    if (object.unit && blast.ammunition && damage > 0)
        object.unit->lastHitAmmo = ammodef_IndexOf(*blast.ammunition);
}

// True when this killed it.
bool hurt(WorldObject& object, const BlastEntry& blast, int damage)
{
    // Read before the damage, so that striking something already dead is not counted as another
    // kill.
    const bool wasAlive = object.health > 0;
    // Set before the hook runs, and also when the object survives.
    object.killer = blast.owner;
    noteAmmunition(object, blast, damage);
    rounds_TakeHealth(object, damage);
    // Settled before the hook, so whatever the hook does to health cannot change the answer.
    const bool killed = wasAlive && object.health <= 0;
    obj_RunHook(object, HookReason::Blast);
    return killed;
}

bool hurtCharacter(WorldObject& character, const BlastEntry& blast, int damage)
{
    // Callers must have stored soldier.deathAnimation already; this flag goes up before the hook
    // can look at it.
    character.flags.set(ObjectFlag::DeathAnimChosen);
    const bool killed = hurt(character, blast, damage);
    if (&character == player_State.object)
        player_ShakeView();
    return killed;
}

void hurtObject(WorldObject& object, const BlastEntry& blast, int damage)
{
    // An object with a holdWord takes no damage, yet the killer is still recorded and its hook
    // still runs.
    if (!object.has(kDestroyed) && hurt(object, blast, object.holdWord == 0 ? damage : 0))
        netlink_Server().creditKill(blast.owner, object);
}

void breakParts(WorldObject& object, const BlastEntry& blast, Fixed radius)
{
    const std::vector<CollisionNode>& parts = object.model->collision.nodes;
    for (int part = 0; part < std::ssize(parts); ++part) {
        if (!parts[part].flags.has(CollisionNodeFlag::Breakable))
            continue;
        const std::span<const FixedMatrix> matrices = obj_GetNodeMatrices(*object.model, object);
        // Skips a part that has no matrix or is already hidden, so it does not break and sound
        // again.
        if (part >= std::ssize(matrices) || nodeMatrix_IsHidden(matrices[part]))
            continue;
        // The box is in the part's own space, so its centre is moved into the world before it is
        // compared with the blast.
        const FixedVec3 centre = math_TransformPoint(matrices[part], parts[part].box.centre());
        if (geo_WithinCube(centre, blast.pose.position, radius)) {
            obj_PlayBreakSound(object, part, centre);
            damage_AddVolume(centre, kBreakingNoiseRange);
            rounds_MarkPartLost(object, part);
        }
    }
}

void blastCharacter(WorldObject& character, const BlastEntry& blast, Fixed distance, Fixed radius)
{
    if (character.has(ObjectFlag::Dead))
        return;
    if (isCovered(character, blast)) {
        if (blast.kind == KillZone::M406He)
            return;
        // Cover counts as double distance: with a radius of 10, a person 6 units away is treated
        // as at 12 and is unhurt.
        distance *= 2;
    }
    // Stored even if the distance then proves too great for any damage.
    character.soldier.deathAnimation = pickDeath(character, blast, distance);
    if (distance >= radius || character.has(kDestroyed))
        return;
    const int most = blast.kind == KillZone::Satchel ? kSatchelDamage : kBlastDamage;
    // Falls evenly from the most at the centre, but never below 192 inside the radius. With a
    // radius of 10 and the usual 1536, 4 units away gives 921, and 9 units gives 153, raised to
    // 192. The product needs 64 bits: a satchel's would overflow 32 from about 5.4 units.
    const int damage = std::max(int(std::int64_t(radius - distance) * most / radius), kLeastBlastDamage);
    if (hurtCharacter(character, blast, damage))
        netlink_Server().creditKill(blast.owner, character);
}

ObjectDamage objectDamageOf(KillZone kind)
{
    switch (kind) {
    case KillZone::Lawr: return kRocketObjectDamage;
    case KillZone::Satchel:
    case KillZone::OrganicBlast:
    case KillZone::ItemBlast:
    case KillZone::DecorationBlast: return kHeavyObjectDamage;
    default: return kObjectDamage;
    }
}

int damageToObjects(KillZone kind, Fixed distance)
{
    const ObjectDamage damage = objectDamageOf(kind);
    // Goes below zero far out, so the caller has to clamp it. The heavy kind at 10 units gives
    // 32768 - 10240 = 22528.
    return damage.most - (distance >> damage.stepShift);
}

int fadedDamage(const AmmoDef& ammunition, Fixed distance)
{
    const Fixed fadeLength = ammunition.blastMaxRadius - ammunition.blastMinRadius;
    // Equal radii mean no fading, and this return also prevents a division by zero.
    if (distance <= ammunition.blastMinRadius || fadeLength == 0)
        return ammunition.blastDamage;
    // With radii of 2 and 10 and a damage of 100, a distance of 6 is halfway and gives 50. Past
    // the outer radius this would turn negative, so callers must rule that out first.
    return fixed_Mul(ammunition.blastDamage, kFixedOne - fixed_Div(distance - ammunition.blastMinRadius, fadeLength));
}

} // namespace

bool rounds_IsOwnObjective(const WorldObject& object, const BlastEntry& blast)
{
    // A blast without an owner belongs to no team, so it spares no objective.
    return blast.owner && blast.owner->team == object.team && obj_HasAttribute(object, ItemAttribute::Objective);
}

void rounds_BlastRadius(WorldObject& object, const BlastEntry& blast, Fixed distance, Fixed radius)
{
    if (!object.model || (&object == player_State.object && blast.kind == KillZone::RadiusBlast))
        return;
    // On a network client a person goes on to the code below, where mayBeDamaged stops any harm.
    if (obj_Category(object) == ItemCategory::Person && !net_Session.isNetworkClient())
        return blastCharacter(object, blast, distance, radius);

    // Comes before the damage test, so parts still break on a network client and on a spared
    // building.
    breakParts(object, blast, radius);
    if (!mayBeDamaged(object, blast))
        return;
    // Even at 0 the object is passed on, so its hook learns of the blast.
    const int damage = std::max(damageToObjects(blast.kind, distance), 0);
    if (!isCovered(object, blast))
        hurtObject(object, blast, damage);
    else if (blast.kind != KillZone::M406He)
        hurtObject(object, blast, damage / 2);
}

void rounds_BlastFalloff(WorldObject& object, const BlastEntry& blast, Fixed distance, Fixed radius)
{
    // Damage ends at the ammunition's own outer radius; the radius argument serves only for
    // breaking parts. Cover is not considered.
    if (!blast.ammunition || !object.item || !object.model || object.has(ObjectFlag::Dead) ||
        !mayBeDamaged(object, blast) || distance > blast.ammunition->blastMaxRadius)
        return;
    const int damage = rounds_DamageThrough(object.item->blastArmor, fadedDamage(*blast.ammunition, distance), object);
    if (obj_Category(object) != ItemCategory::Person) {
        breakParts(object, blast, radius);
        hurtObject(object, blast, damage);
        return;
    }

    // This may draw a random number even when no damage follows, so moving it below the test would
    // shift later draws.
    const AnimId death = pickDeath(object, blast, distance);
    if (damage <= 0 || object.has(kDestroyed))
        return;
    object.soldier.deathAnimation = death;
    if (hurtCharacter(object, blast, damage)) {
        netlink_Server().playerKilled(object);
        netlink_Server().creditKill(blast.owner, object);
    }
}

void rounds_BlastKnife(WorldObject& object, const BlastEntry& blast, Fixed, Fixed)
{
    if (&object == blast.owner || object.has(kDestroyed))
        return;
    // Does its own work without hurt, because it runs the Knifed hook in place of the Blast one.
    // The animation and flags are set first for that hook to find.
    noteAmmunition(object, blast, kKnifeDamage);
    rounds_TakeHealth(object, kKnifeDamage);
    object.killer = blast.owner;
    object.soldier.deathAnimation = obj_PickDeathAnim(kChestPart, quarterOf(blast, object), DeathKind::Bullet);
    object.flags.set({ObjectFlag::Knifed, ObjectFlag::DeathAnimChosen});
    obj_RunHook(object, HookReason::Knifed);
}

void rounds_BlastBite(WorldObject& object, const BlastEntry& blast, Fixed, Fixed)
{
    if (&object == blast.owner || object.has(kDestroyed) || net_Session.isNetworkClient())
        return;
    object.soldier.deathAnimation = obj_PickDeathAnim(kHipPart, quarterOf(blast, object), DeathKind::Bullet);
    // The result is not used, so a fatal bite is not credited from here.
    hurtCharacter(object, blast, kBiteDamage);
}

// Has the common signature, so it can be used wherever a BlastHandler is expected.
void rounds_BlastMedic(WorldObject&, const BlastEntry&, Fixed, Fixed) {}
