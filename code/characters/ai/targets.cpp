/*
 * Picks the enemy that a vehicle should go after, and keeps every reference to a target
 * consistent. A Selection lives for one search: it walks the object lists in the order of the
 * profile's target classes, filters out what is no enemy, scores what radar or eye picks up, and
 * checks the line of sight last. The result only becomes the target when the caller hands it to
 * ai_SetTarget. That function keeps each object's count of pursuers, which feeds back into the
 * filter and the score of later searches.
 */
#include "characters/ai/targets.h"

#include "characters/ai/ai_block.h"
#include "characters/bearings.h"
#include "net/server/sending.h"
#include "world/line_of_sight.h"
#include "world/local_player.h"
#include "world/net_link.h"
#include "world/object_net_state.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/session.h"

namespace {

constexpr int kMostPursuers = 16;
constexpr int kReferenceDistance = 100;
constexpr int kFiringFactor = 6;

bool isAircraft(const WorldObject& object)
{
    return object.aiBlock && ai_GetProfileKind(*object.aiBlock) == AIProfileKind::Helicopter;
}

bool isOnTheSurface(const WorldObject& object)
{
    return !object.has(ObjectFlag::PlayerControlled) && !isAircraft(object);
}

// Items without a pilot pass here and, unless controlled by a player, in isOnTheSurface too, so
// they can be found under both Air and Ground.
bool mayFly(const WorldObject& item)
{
    return !item.aiBlock || isAircraft(item);
}

// Players count as aircraft, whether they sit in one or not.
bool isHuntedPlayer(const WorldObject& character)
{
    // The PlayerIgnored flag spares only the local player's own object; other players are still
    // hunted.
    return character.has(ObjectFlag::PlayerControlled) &&
           !(&character == player_State.object && gameloop_State.flags.has(GameFlag::PlayerIgnored));
}

Fixed crowdFactor(int pursuers)
{
    // Nobody in pursuit leaves the score whole, one pursuer leaves 1/2, two 3/4, three 7/8, and 16
    // or more leave nothing. The count includes the searching vehicle itself if it is already
    // after the candidate.
    return pursuers >= kMostPursuers ? 0 : pursuers > 0 ? kFixedOne - (kFixedOne >> pursuers) : kFixedOne;
}

class Selection {
public:
    Selection(AIBlock& pilot, const WorldObject* alsoFavoured)
        : vehicle(*pilot.object), profile(*pilot.profile), favourites{pilot.orderedTarget, alsoFavoured},
          hostileToAll(vehicle.unit && vehicle.unit->flags.has(UnitFlag::HostileToAll))
    {
    }

    WorldObject* make()
    {
        if (ai_State.targetingSuspended || (vehicle.team == 0 && !hostileToAll))
            return nullptr;
        // A class of priority 0 is skipped; the size of any other priority has no effect. The best
        // candidate is carried from class to class, so a later class can still win with a higher
        // score, and only a favourite ends the search early.
        for (TargetClass targets : profile.targetOrder)
            if (profile.priorities[int(targets)] != 0 && scanClass(targets))
                break;
        return best;
    }

private:
    // These are true when a favourite is found, which ends the search.
    bool scanClass(TargetClass targets)
    {
        switch (targets) {
        case TargetClass::Air: return scan(obj_Store.items, mayFly) || scan(obj_Store.characters, isHuntedPlayer);
        case TargetClass::Ground: return scan(obj_Store.items, isOnTheSurface);
        case TargetClass::Organics: return scan(obj_Store.characters, isOnTheSurface);
        default: return scan(obj_Store.decorations, isOnTheSurface);
        }
    }

    bool scan(const ObjectArray& objects, bool (*belongs)(const WorldObject&))
    {
        for (WorldObject& candidate : objects) {
            const std::optional<Fixed> score =
                isEnemy(candidate) && belongs(candidate) ? rate(candidate) : std::nullopt;
            if (!score)
                continue;
            const bool favoured = std::ranges::count(favourites, &candidate);
            // The line of sight is tested only for a candidate that would take the lead. A
            // favourite needs no higher score, but it must still be an enemy, be picked up and be
            // in sight. As the best score starts at 0, a candidate scored 0 is chosen only as a
            // favourite.
            if ((favoured || *score > bestScore) && los_ObjectToObject(vehicle, candidate)) {
                best = &candidate;
                bestScore = *score;
                if (favoured)
                    return true;
            }
        }
        return false;
    }

    bool isEnemy(const WorldObject& candidate) const
    {
        // Team 0 is nobody's enemy, except to a vehicle that is hostile to all.
        return candidate.inUse() && (hostileToAll || (candidate.team != 0 && candidate.team != vehicle.team)) &&
               &candidate != &vehicle && candidate.health > 0 &&
               !candidate.has({ObjectFlag::Dead, ObjectFlag::NotTarget, ObjectFlag::Inactive}) &&
               (candidate.targetedByCount <= kMostPursuers || profile.combatFlags.has(AITactic::NoCap));
    }

    // Nothing when neither the radar nor the eye picks it up.
    std::optional<Fixed> rate(const WorldObject& candidate) const
    {
        const FixedVec3& from = vehicle.pose.position;
        const int distance = fixed_ToUnits(math_ApproxDistPoints(from, candidate.pose.position));
        const int offAxis = geo_FoldedByte(geo_Bearing(from, candidate.pose.position) - vehicle.pose.heading);
        const auto coneThatShows = [&](Angle field, Fixed range, int signature) {
            const int width = geo_AngleByte(field) | 1;
            // The width is odd and so never 0, which leaves 0 free to mean that nothing shows. A
            // field of 64 steps gives a width of 65 and allows less than 33 steps off the axis.
            // The signature caps the range: with a range of 2000 and a signature of 300, the
            // candidate shows up to 300 units away.
            return offAxis < (width | 2) / 2 && distance <= std::min(fixed_ToUnits(range), signature) ? width : 0;
        };
        int cone = coneThatShows(profile.radarField, profile.radarDistance, candidate.radarSignature);
        if (cone == 0)
            cone = coneThatShows(profile.viewField, profile.viewDistance, candidate.heatSignature);
        if (cone == 0)
            return std::nullopt;

        // At 50 units this is 100 / 50 = 2. With a cone of 65 and 13 steps off the axis,
        // centredness is 52 / 65 = 0.8, so the score is 1.6, or 9.6 while firing, before the crowd
        // factor. Distances below 1 count as 1, which avoids a division by zero.
        const Fixed nearness = fixed_FromUnits(kReferenceDistance) / std::max(distance, 1);
        const Fixed centredness = fixed_FromUnits(cone - offAxis) / cone;
        const int noise = candidate.has(ObjectFlag::Firing) ? kFiringFactor : 1;
        return fixed_Mul(fixed_Mul(nearness, centredness) * noise, crowdFactor(candidate.targetedByCount));
    }

    // Must stay declared before hostileToAll, whose initializer reads it: members are initialized
    // in the order of declaration.
    WorldObject& vehicle;
    const AIProfile& profile;
    // Either may be null, and a null matches no candidate.
    const std::array<const WorldObject*, 2> favourites;
    const bool hostileToAll;
    WorldObject* best = nullptr;
    Fixed bestScore = 0;
};

void dropReference(WorldObject*& reference, const WorldObject& object)
{
    if (reference == &object)
        reference = nullptr;
}

void makeForget(WorldObject& other, const WorldObject& object)
{
    AIBlock* pilot = other.aiBlock;
    if (!pilot) {
        if (other.unit)
            dropReference(other.unit->target, object);
        return;
    }
    // Goes through ai_SetTarget, not dropReference, because the unit's copy, the pursuer count and
    // the clients must follow. The references below are not counted.
    if (pilot->target == &object)
        ai_SetTarget(other, nullptr);
    dropReference(pilot->orderedTarget, object);
    dropReference(pilot->attacker, object);
    if (pilot->wingmanOrder)
        dropReference(pilot->wingmanOrder->protectedObject, object);
}

} // namespace

WorldObject* ai_HeloSelectTarget(WorldObject& vehicle)
{
    if (!vehicle.aiBlock)
        return nullptr;
    const WingmanOrder* order = vehicle.aiBlock->wingmanOrder;
    return Selection(*vehicle.aiBlock, order && order->mode == WingmanMode::Protect ? order->protectedObject : nullptr)
        .make();
}

WorldObject* ai_GroundSelectTarget(WorldObject& vehicle)
{
    return vehicle.aiBlock ? Selection(*vehicle.aiBlock, nullptr).make() : nullptr;
}

void ai_SetTarget(WorldObject& vehicle, WorldObject* target)
{
    AIBlock* pilot = vehicle.aiBlock;
    // Returning early for an unchanged target keeps the pursuer from being counted twice and sends
    // nothing to the clients.
    if (!pilot || !vehicle.unit || pilot->target == target)
        return;
    if (pilot->target && pilot->target->targetedByCount > 0)
        --pilot->target->targetedByCount;
    pilot->target = vehicle.unit->target = target;
    if (target)
        ++target->targetedByCount;
    if (net_Session.isMultiplayerHost())
        netlink_Server().sendObjectState(kClientsInGame, vehicle, kTargetPart, net_RepeatedFor());
}

const PosAngles* ai_QueryTarget(WorldObject& vehicle, int, PosAngles* targetPose, WorldObject** target)
{
    WorldObject* current = vehicle.aiBlock ? vehicle.aiBlock->target : nullptr;
    // Without a target the caller's pose is left untouched, while the target pointer below is set
    // to null.
    if (current && targetPose)
        *targetPose = current->pose;
    if (target)
        *target = current;
    return current ? &current->pose : nullptr;
}

void ai_SetNoTarget(AIBlock& block, int value)
{
    // The current target stays; only the preference in later searches goes.
    if (value == 0)
        block.orderedTarget = nullptr;
}

void ai_ForgetObject(WorldObject& object)
{
    for (const ObjectArray* array : {&obj_Store.characters, &obj_Store.items})
        for (WorldObject& other : *array)
            makeForget(other, object);
    // Its own pursuit ends as well, so that its target's count does not keep a pursuer that is
    // gone.
    ai_SetTarget(object, nullptr);
    dropReference(ai_State.wingman, object);
}
