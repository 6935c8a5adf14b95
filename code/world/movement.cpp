/*
 * Moves characters against their neighbours, finds what holds objects up, and answers questions of
 * sight and clearance. A character's step first resolves contacts, which can move it and set its
 * climbing and indoor flags, and then feels for support with the new position and flags; that
 * order matters. Support is found by lowering a column of small probes, which vehicles do at four
 * places to get their height and tilt. Each search for support overwrites the object's support
 * object, so the last search decides it.
 */
#include "world/movement.h"

#include "models/model_cache.h"
#include "world/carrying.h"
#include "world/game_link.h"
#include "world/geometry.h"
#include "world/line_of_sight.h"
#include "world/local_player.h"
#include "world/model_points.h"
#include "world/object_store.h"
#include "world/session.h"
#include "world/sim_link.h"
#include "world/terrain/terrain_query.h"
#include "world/unit_state.h"

namespace {

constexpr Fixed kLeastProbeRadius = kFixedOne / 16;
constexpr Fixed kLeastBodySpan = fixed_FromFloat(0.75);
constexpr Fixed kFootProbeStep = kFixedOne / 16;
constexpr int kMaxColumnProbes = 33;

constexpr Fixed kPersonalSpace = kFixedOne;
constexpr Fixed kPersonalHeight = fixed_FromFloat(1.125);

// A character that touches several kinds of hazard at once takes the sum, at most 57 in a contact
// test.
constexpr struct {
    ContactBit bit;
    int damage;
} kHazards[] = {{ContactBit::LightDamage, 1}, {ContactBit::MediumDamage, 6}, {ContactBit::HeavyDamage, 50}};

bool passesThroughWalls(const WorldObject& object)
{
    return object.unit && object.unit->flags.has(UnitFlag::Sitting);
}

// One sphere at the hips and one at the chest. A body lying flat gets a wider hip sphere.
std::array<Probe, 2> bodyProbes(const FixedVec3& feet, Fixed hipHeight, Fixed headHeight)
{
    // With hips at 1 and head at 1.75, half is 0.375: the hip sphere has radius 0.5, and the chest
    // sphere at 1.375 just reaches the head. Lying with hips at 0.25 and head at 0.375, the hip
    // radius of 0.125 is below the least of 0.625, so it becomes 0.625 and the chest sphere
    // shrinks to the least probe.
    Fixed half = (headHeight - hipHeight) / 2;
    Fixed hipRadius = hipHeight / 2;
    if (const Fixed least = std::max(kLeastBodySpan - 2 * half, kLeastProbeRadius); hipRadius < least) {
        hipRadius = least;
        half -= kLeastProbeRadius;
    }
    return {{{geo_Raised(feet, hipHeight), hipRadius},
             {geo_Raised(feet, hipHeight + half), std::max(half, kLeastProbeRadius)}}};
}

// A ceiling ends a jump, but never presses anybody into the floor.
FixedVec3 withoutCeiling(WorldObject& character, FixedVec3 push)
{
    // The push is subtracted from the position, so a positive z presses downwards. Zero or
    // negative z is a floor or a wall and passes unchanged.
    const Fixed depth = push.z;
    if (depth <= 0)
        return push;
    const Fixed sideX = fixed_Abs(push.x);
    const Fixed sideY = fixed_Abs(push.y);
    // A rising or barely falling jumper loses his climb at once under a mainly vertical push, and
    // only half a gravity step when the push is mostly sideways.
    if (character.has(ObjectFlag::Airborne) && character.velocity.z > -kGravity) {
        if (depth > sideX && depth > sideY)
            character.velocity.z = -kGravity;
        else
            character.velocity.z -= kGravity / 2;
    }
    // A mainly vertical push is dropped altogether; otherwise just its sideways part is kept.
    return sideX + sideY < depth ? FixedVec3{} : FixedVec3{push.x, push.y, 0};
}

// True when the character was pushed.
bool meetNeighbour(WorldObject& character, WorldObject& neighbour, const FixedVec3& push)
{
    // Items to pick up and items with a touch callback are not obstacles: they react to the touch,
    // and the character walks on through.
    if (obj_HasAttribute(neighbour, ItemAttribute::PowerUp)) {
        if (character.has(ObjectFlag::PlayerControlled))
            simlink_Sim().touchPowerUp(character, neighbour);
        return false;
    }
    if (obj_HasAttribute(neighbour, ItemAttribute::TouchCallback)) {
        obj_HandleItemContact(character, neighbour);
        return false;
    }
    character.pose.position -= withoutCeiling(character, push);
    // This tests the contact's own push, so a ceiling that moved nobody still counts as a push.
    return push != FixedVec3{};
}

void feelVolumes(WorldObject& character, WorldObject& neighbour, Flags<ContactBit> bits)
{
    // Only the host takes health away. Health above zero may drop below it here, and after that no
    // more is taken.
    for (const auto& hazard : kHazards)
        if (bits.has(hazard.bit) && net_Session.hosting && character.health > 0)
            character.health = std::int16_t(character.health - hazard.damage);
    if (bits.has(ContactBit::Climbable) &&
        (character.has(ObjectFlag::PlayerControlled) || obj_HasAttribute(character, ItemAttribute::PFoil))) {
        character.flags.set(ObjectFlag::Climbing);
        character.flags.clear(ObjectFlag::Airborne);
    }
    if (bits.has(ContactBit::Marked))
        character.flags.set(ObjectFlag::InArmory);
    if (bits.has(ContactBit::DoorTrigger))
        obj_RunHook(neighbour, HookReason::DoorToggle);
}

bool collideWithNeighbours(WorldObject& character, Fixed hipHeight, Fixed headHeight)
{
    IndoorState rooms;
    bool pushed = false;
    for (WorldObject* neighbour : character.neighbours) {
        // What the character is mounted on would otherwise push him off.
        if (neighbour == character.mountedObject || neighbour->has(ObjectFlag::Inactive))
            continue;
        // The probes are rebuilt for each neighbour because the one before may have moved the
        // character.
        const auto probes = bodyProbes(character.pose.position, hipHeight, headHeight);
        if (const std::optional<Contacts> contacts = obj_TestContacts(probes, *neighbour, rooms)) {
            pushed |= meetNeighbour(character, *neighbour, contacts->push);
            feelVolumes(character, *neighbour, contacts->bits);
        }
    }
    // The room state gathers over all the neighbours and is stored once. The search for support
    // reads the Indoors flag afterwards, so this has to come first.
    character.indoorRefs = rooms.refs;
    character.flags.set(ObjectFlag::Indoors, rooms.indoors());
    return pushed;
}

void stepAsideForOthers(WorldObject& character, Fixed hipHeight)
{
    FixedVec3& position = character.pose.position;
    for (const WorldObject& other : obj_Store.characters) {
        if (!other.inUse() || other.has({ObjectFlag::Dead, ObjectFlag::Inactive}) || &other == &character ||
            &other == player_State.object)
            continue;
        const FixedVec3 gap = other.pose.position - geo_Raised(position, hipHeight);
        // A cheap box test comes before the distance. The height gap runs from this character's
        // hips to the other's feet.
        if (!geo_WithinCube({gap.x, gap.y, 0}, {}, kPersonalSpace) || fixed_Abs(gap.z) >= kPersonalHeight)
            continue;
        const Fixed distance = math_ApproxDist(fixed_Abs(gap.x), fixed_Abs(gap.y), 0);
        // The character gives up half of the overlap: at a distance of 0.5 it moves 0.25 away and
        // leaves the rest to the other.
        if (distance <= kPersonalSpace)
            position -= geo_Along(math_Atan2(gap.y, gap.x), (kPersonalSpace - distance) / 2);
    }
}

bool canSupport(const WorldObject& neighbour, Supports supports)
{
    return neighbour.item && !neighbour.item->has(ItemAttribute::PowerUp) &&
           (supports == Supports::All || neighbour.item->has(ItemAttribute::Landable));
}

} // namespace

Fixed obj_MoveAndCollide(WorldObject& character, Fixed hipHeight, Fixed headHeight)
{
    // Both flags last for one step: contact with the volume sets them again below.
    character.flags.clear({ObjectFlag::Climbing, ObjectFlag::InArmory});
    if (!passesThroughWalls(character)) {
        const bool pushed = collideWithNeighbours(character, hipHeight, headHeight);
        // Giving way after a push could put the character back into the wall he was just moved out
        // of.
        if (!pushed && !character.has(ObjectFlag::Dead))
            stepAsideForOthers(character, hipHeight);
    }

    Fixed& height = character.pose.position.z;
    const Fixed support = obj_GetSupportHeight(character, 0, 0, hipHeight, kFootProbeStep, Supports::All);
    // Off a ladder the height is only reported, and the caller has to act on it. A climber is
    // lifted out of the ground, has no support object and counts as standing.
    if (!character.has(ObjectFlag::Climbing))
        return height - support;
    character.supportObject = nullptr;
    height = std::max(height, support);
    return 0;
}

Fixed obj_GetSupportHeight(WorldObject& object, Fixed dx, Fixed dy, Fixed top, Fixed step, Supports supports)
{
    object.supportObject = nullptr;
    FixedVec3 point = object.pose.position + FixedVec3{dx, dy, top};
    // Indoors the terrain is ignored and the floor starts at 0, so that a room below the ground
    // can hold a character.
    Fixed height = object.has(ObjectFlag::Indoors) ? 0 : terrain_GetHeight(point.x, point.y);
    if (object.neighbours.empty())
        return height;

    std::array<Probe, kMaxColumnProbes> column;
    // The column ends with the first probe below the ground, or when it is full. With steps of
    // 1/16 its 33 probes reach 2 units below the top; with steps of 1 they reach 32. At least one
    // probe is made even if the top is underground.
    std::size_t count = 0;
    do {
        column[count++] = {point, step};
        point.z -= step;
    } while (count < column.size() && column[count - 1].centre.z >= height);

    for (WorldObject* neighbour : object.neighbours) {
        if (!canSupport(*neighbour, supports))
            continue;
        const std::optional<FixedVec3> surface = obj_FindContactPath(std::span(column).first(count), *neighbour);
        // Equality counts, so a neighbour level with the ground becomes the support, and of
        // equally high neighbours the last one wins.
        if (surface && surface->z >= height) {
            height = surface->z;
            object.supportObject = neighbour;
        }
    }
    return height;
}

GroundPose obj_GetGroundPose(WorldObject& object, Supports supports)
{
    constexpr Fixed kHalfLength = fixed_FromFloat(5.5);
    constexpr Fixed kMostRise = fixed_FromUnits(10);
    constexpr Fixed kMostTilt = fixed_FromFloat(2.5);
    constexpr Fixed kClearanceShare = fixed_FromFloat(0.9375);

    const auto heightAt = [&](Fixed dx, Fixed dy) {
        return obj_GetSupportHeight(object, dx, dy, kFixedOne, kFixedOne, supports);
    };
    const FixedVec3 ahead = geo_Along(object.pose.heading, kHalfLength);
    const Fixed front = heightAt(ahead.x, ahead.y);
    const Fixed back = heightAt(-ahead.x, -ahead.y);
    // The forward offset turned by a quarter and cut to a quarter gives points 1.375 to each side.
    const Fixed left = heightAt(-ahead.y / 4, ahead.x / 4);
    const Fixed right = heightAt(ahead.y / 4, -ahead.x / 4);
    const Fixed lowest = object.model ? object.model->lowestHeight() : 0;
    // The 2 rounds the average. A full turn is 2^32, so the shifts make a rise of 1 unit 5.625
    // degrees of pitch or 22.5 degrees of roll, close to the true slopes over 11 and 2.75 units.
    // The clamps hold both at 56.25 degrees and keep the shifts from overflowing.
    return {.height = (front + back + left + right + 2) / 4 - fixed_Mul(lowest, kClearanceShare),
            .pitch = std::clamp(front - back, -kMostRise, kMostRise) << 10,
            .roll = std::clamp(left - right, -kMostTilt, kMostTilt) << 12};
}

WorldObject* obj_ScanForward(WorldObject& object, Fixed range)
{
    constexpr Fixed kMostAllRoundSight = fixed_FromUnits(80);
    constexpr Angle kForwardHalfAngle = 0x31C71C40; // 70 degrees.
    if (object.unit && object.unit->flags.has(UnitFlag::Blind))
        return nullptr;

    // Ahead, an enemy shows as far as its radar signature; nearby, it shows on every side.
    SensorRecord eyes{
        .pose = object.pose,
        .owner = &object,
        .flags = {SensorFlag::Radar, SensorFlag::Visual, SensorFlag::Characters, SensorFlag::Items,
                  SensorFlag::Decorations, SensorFlag::HeedHostileToAll},
        .ranking = SensorRanking::Soldier,
        .radarRange = range,
        .visualRange = std::min(range / 2, kMostAllRoundSight),
        .radarHalfAngle = kForwardHalfAngle,
        .team = object.team,
    };
    WorldObject* seen = sensor_Scan(eyes);
    if (seen) {
        obj_MarkSeen(object, *seen);
        obj_MarkTargeted(object, *seen);
    }
    return seen;
}

bool los_SegmentClearForObject(WorldObject& object, const FixedVec3& start, const FixedVec3& end)
{
    // Without a horizontal distance there is no bearing to offset from, so a purely vertical way
    // counts as blocked.
    if (start.x == end.x && start.y == end.y)
        return false;
    // Three parallel lines must be clear: one a quarter of the radius to each side, and the middle
    // one last.
    const FixedVec3 side = geo_Along(geo_Bearing(start, end) + kQuarterTurn, object.radius / 4);
    for (const FixedVec3& shift : {side, -side, FixedVec3{}})
        if (!los_SegmentClearNearby(object, nullptr, start + shift, end + shift))
            return false;
    return true;
}

FixedVec3 obj_GetNamedPointWorld(WorldObject& object, std::string_view name)
{
    gamelink_Game().selectLightSlot(object);
    // The item's hook runs for this object before the animated node transform is worked out below;
    // keep that order.
    if (object.item && object.item->setControlRegisters)
        object.item->setControlRegisters(object);
    const ModelUserPoint* point = object.model ? model_FindPoint(*object.model, name) : nullptr;
    if (!point)
        return object.pose.position;
    return model_GetNodeTransform(obj_UpdateMatrix(object), nullptr, object, *point, *object.model).position;
}
