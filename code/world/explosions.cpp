/*
 * Turns explosions into effects, noise, flying fragments and damage boxes, and also picks death
 * animations and tests tripwires. The bursts share helpers for noise and fragments, and hand the
 * fragments and any blast to the simulation. Damage boxes wait in three lists inside one shared
 * object, and readers get at them through damage_Boxes. The first two lists last until they are
 * cleared, while timed boxes also run out as they are ticked. Boxes are added only while the
 * session is hosting.
 */
#include "world/explosions.h"

#include "core/base/random.h"
#include "models/anim_id.h"
#include "world/destruction.h"
#include "world/effects_link.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/node_matrices.h"
#include "world/segment_collision.h"
#include "world/session.h"
#include "world/sim_link.h"
#include "world/stock_effects.h"

namespace {

constexpr int kMaxFragments = 8;
// This is a bit set in the random number, so it acts as a floor: an air burst's fragments have a
// speed of at least 256 * 20 = 5120.
constexpr int kLeastFragmentSpeed = 256; // A fragment is at least this fast, times the blast's factor.
// An air burst throws half its fragments at a pitch within half a turn and half at any pitch; a ground burst throws
// them all within a quarter turn, faster; a claymore's are the fastest.
constexpr int kAirBurstLowShift = 1;
constexpr int kAirBurstHighShift = 0;
constexpr int kAirBurstSpeed = 20;
constexpr int kGroundBurstShift = 2;
constexpr int kGroundBurstSpeed = 30;
constexpr int kClaymoreSpeed = 60;
// Half the side of the noise box, which is therefore 400 units across.
constexpr Fixed kExplosionNoiseReach = fixed_FromUnits(200);
constexpr Fixed kClaymoreHeight = fixed_FromFloat(0.2);
constexpr int kClaymoreHeadings[] = {-30, -12, 6, 24};
constexpr int kClaymorePitches[] = {-2, 3, 8, 13};

constexpr int kMaxBoxes = 255;
constexpr int kLingeringLife = 31;

// The ranges of animations meet without gaps: 15 rows of 4 bullet deaths take 168 to 227, and the
// 4 grenade deaths take 228 to 231. A new row would run into the grenade deaths.
constexpr int kFirstBulletDeath = 168;
constexpr int kFirstGrenadeDeath = 228;
constexpr int kFireDeath = 232;
constexpr int kSpikesDeath = 233;
constexpr int kDrowningDeath = 234;
constexpr int kDeathDirections = 4; // Each row of bullet deaths has one for each side that the hit came from.
constexpr int kPartMaskBits = 32;

// The row of bullet deaths for each node of a person's model.
constexpr int kDeathRowOfPart[] = {0, 1,  1,  1, 1, 3, 4, 9, 10, 5, 6, 11, 12, 2, 2, 8,
                                   7, 13, 14, 7, 7, 7, 8, 8, 8,  7, 7, 8,  8,  1, 1, 1};

constexpr Fixed kTripwireHeight = fixed_FromFloat(0.3);
constexpr int kTripwireUnits = 15;
// Measured to either side of the mine's heading. With a full turn of 2^32 this is 25/256 of a
// turn, about 35 degrees.
constexpr std::uint32_t kTripwireHalfAngle = 25u << 24;
constexpr Fixed kLeastTrippingSpeed = fixed_FromFloat(0.2);

struct BoxList {
    std::array<DamageBox, kMaxBoxes> boxes;
    int count = 0;

    void add(const DamageBox& box)
    {
        // A full list drops new boxes without telling the caller.
        if (net_Session.hosting && count < kMaxBoxes)
            boxes[count++] = box;
    }
};

struct DamageState {
    LastHit lastHit;
    std::array<BoxList, 3> lists;

    BoxList& operator[](DamageList list) { return lists[int(list)]; }
} damage;

DamageBox boxAround(const FixedVec3& centre, Fixed halfSize, int value, std::uint32_t kind, WorldObject* source)
{
    const FixedVec3 reach{halfSize, halfSize, halfSize};
    return {kind, value, centre - reach, centre + reach, source};
}

void makeNoise(const WorldObject* owner, const FixedVec3& position)
{
    // Without an owner, the sound is that of ammo index 0.
    sound_PlayAt(simlink_Sim().dirtImpactSound(owner ? owner->round.ammoIndex : 0), position, owner);
    damage_AddVolume(position, kExplosionNoiseReach);
}

void throwFragment(WorldObject* owner, const FixedVec3& position, Angle heading, Angle pitch, int speedFactor)
{
    simlink_Sim().spawnFragment({position, heading, pitch, 0}, owner,
                                (math_RandB() | kLeastFragmentSpeed) * speedFactor);
}

// The pitch is a random share of a full turn, shifted down.
void scatterFragments(WorldObject* owner, const PosAngles& point, int count, int pitchShift, int speedFactor)
{
    for (int i = 0; i < count; ++i) {
        const Angle heading = point.heading + (math_RandB() << 16);
        const Angle pitch = math_RandB() << (16 - pitchShift);
        throwFragment(owner, point.position, heading, pitch, speedFactor);
    }
}

// The passer must be active, near the wire, within the angle that the mine faces, and in clear
// line from it. The line test comes last, so it runs only for those that pass the others.
bool tripsWire(const WorldObject& mine, const WorldObject& passer, Fixed aimHeight)
{
    const FixedVec3 wire = geo_Raised(mine.pose.position, kTripwireHeight);
    const FixedVec3& position = passer.pose.position;
    return !passer.has(ObjectFlag::Inactive) &&
           fixed_ToUnits(math_ApproxDistPoints(wire, position)) <= kTripwireUnits &&
           geo_AngleSize(geo_Bearing(wire, position) - mine.pose.heading) < kTripwireHalfAngle &&
           collide_IsClear(collide_SegmentObject(mine, wire, passer, geo_Raised(position, aimHeight)));
}

} // namespace

LastHit& dmg_GetLastHit()
{
    return damage.lastHit;
}

void explosion_AtPoint(WorldObject* owner, const PosAngles& point, int fragments)
{
    obj_ShowEffect("Effect_AirExp", point.position);
    simlink_Sim().queueBlast(KillZone::M406He, point.position, owner);
    makeNoise(owner, point.position);
    // In multiplayer the burst ends here, with its blast queued but no fragments thrown.
    if (net_Session.multiplayer)
        return;
    // The division rounds down, so 5 fragments become 2 and 2, and a request above 8 becomes 4 and
    // 4.
    const int half = std::min(fragments, kMaxFragments) / 2;
    scatterFragments(owner, point, half, kAirBurstLowShift, kAirBurstSpeed);
    scatterFragments(owner, point, half, kAirBurstHighShift, kAirBurstSpeed);
}

// Queues no blast, unlike the other two bursts, and throws its fragments in multiplayer too.
void explosion_Spawn(WorldObject* owner, const PosAngles& point, int fragments)
{
    obj_ShowEffect("Effect_DirtExp", point.position);
    makeNoise(owner, point.position);
    scatterFragments(owner, point, std::min(fragments, kMaxFragments), kGroundBurstShift, kGroundBurstSpeed);
}

void explosion_Claymore(WorldObject* owner, const PosAngles& point)
{
    simlink_Sim().queueBlast(KillZone::M406He, point.position, owner);
    makeNoise(owner, point.position);
    obj_ShowEffect("Effect_Claymore", point.position);
    obj_ShowEffect("Effect_GroundExp", point.position);
    // Throws a fixed fan of 4 * 4 = 16 fragments around the point's heading; only their speeds are
    // random. The limit of kMaxFragments does not apply here.
    for (int heading : kClaymoreHeadings)
        for (int pitch : kClaymorePitches)
            throwFragment(owner, geo_Raised(point.position, kClaymoreHeight),
                          point.heading + angle_FromDegrees(heading), angle_FromDegrees(pitch), kClaymoreSpeed);
}

void damage_AddVolume(const FixedVec3& centre, Fixed halfSize, int value, std::uint32_t kind, DamageList list,
                      WorldObject* source)
{
    // A lingering kind goes to the timed list whichever list the caller named, since only that
    // list counts lives down.
    if ((kind & kLingeringDamage) || list == DamageList::Timed)
        damage_AddTimedBox(centre, halfSize, value, kind, source, kLingeringLife);
    else
        damage[list].add(boxAround(centre, halfSize, value, kind, source));
}

void damage_AddTimedBox(const FixedVec3& centre, Fixed halfSize, int value, std::uint32_t kind, WorldObject* source,
                        int life)
{
    DamageBox box = boxAround(centre, halfSize, value, kind, source);
    // A life of 31 lasts until the 31st tick; a life of 1 ends at the next one.
    box.life = life;
    damage[DamageList::Timed].add(box);
}

std::span<const DamageBox> damage_Boxes(DamageList list)
{
    // This is a view of the list, not a copy. Use it before the list is next cleared or ticked, as
    // a tick can move boxes about.
    return std::span(damage[list].boxes).first(damage[list].count);
}

void damage_ClearVolumes()
{
    damage[DamageList::First].count = 0;
}

void damage_ClearVolumes2()
{
    damage[DamageList::Second].count = 0;
}

void damage_ClearTimedBoxes()
{
    damage[DamageList::Timed].count = 0;
}

void damage_TickTimedBoxes()
{
    BoxList& timed = damage[DamageList::Timed];
    // Going from the end lets the last box fill the gap of an expired one: it has already been
    // ticked, so none is missed or ticked twice. The order of the boxes is not kept.
    for (int i = timed.count - 1; i >= 0; --i)
        if (--timed.boxes[i].life <= 0)
            timed.boxes[i] = timed.boxes[--timed.count];
}

void obj_PlayBreakSound(WorldObject& object, int part, const FixedVec3& point)
{
    // Part 0 makes no sound, and parts from 32 up have no bit in the mask. Call this before the
    // part's bit is set in lostParts, or it stays silent.
    const bool whole = part > 0 && part < kPartMaskBits && !(object.lostParts >> part & 1);
    if (whole && object.item && object.model && !obj_GetNodeMatrices(*object.model, object).empty())
        sound_PlayAt(snd_GlobalSets["GLASS_SMASH"], point, &object);
}

void obj_RemoveMarks(WorldObject& object)
{
    fxlink_Effects().removeScars(object);
}

AnimId obj_PickDeathAnim(int hitPart, int direction, DeathKind kind)
{
    switch (kind) {
    case DeathKind::Bullet: {
        // A hit on node 5 uses row 3, so direction 2 gives 168 + 4 * 3 + 2 = 182. A node outside
        // the table uses row 0. The direction must be 0 to 3, as a larger one would land in the
        // next row.
        const int row = hitPart >= 0 && hitPart < std::ssize(kDeathRowOfPart) ? kDeathRowOfPart[hitPart] : 0;
        return AnimId(kFirstBulletDeath + kDeathDirections * row + direction);
    }
    case DeathKind::Grenade: return AnimId(kFirstGrenadeDeath + direction);
    case DeathKind::Fire: return AnimId(kFireDeath);
    case DeathKind::Spikes: return AnimId(kSpikesDeath);
    case DeathKind::Drowning: return AnimId(kDrowningDeath);
    default: return AnimId(kFirstBulletDeath);
    }
}

// Characters are tried first, with the line drawn to their own position; vehicles must be moving
// fast enough, and the line goes one unit above theirs. The first to trip the wire ends the
// search.
bool obj_Cly2Detect(WorldObject& mine)
{
    for (const WorldObject& character : obj_Store.characters)
        if (character.inUse() && tripsWire(mine, character, 0))
            return true;
    for (WorldObject& item : obj_Store.items) {
        // The search also tidies the store, deleting items in use that have no definition, so a
        // call can change the world even when it gives false.
        if (item.inUse() && !item.item)
            obj_Delete(&item);
        else if (obj_Category(item) == ItemCategory::Vehicle && item.speed >= kLeastTrippingSpeed &&
                 tripsWire(mine, item, kFixedOne))
            return true;
    }
    return false;
}
