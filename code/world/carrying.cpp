/*
 * Moves flags and goal objects between the ground, a character's hands and the bases.
 * obj_HandleItemContact sorts a touch by item id, and from there the object is picked up, sent
 * home or delivered. A carried object is linked through carriedObject and marked Inactive;
 * obj_DropCarried undoes both and tosses it. Picking up does not check for free hands, so callers
 * must do that first.
 */
#include "world/carrying.h"

#include "world/explosions.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/item_ids.h"
#include "world/movement.h"
#include "world/net_link.h"
#include "world/session.h"
#include "world/terrain/terrain_query.h"
#include "world/unit_state.h"

#include <utility>

namespace {

constexpr Fixed kTossSpeed = kFixedOne / 64;
constexpr Fixed kTossReach = kFixedHalf;
constexpr Fixed kTossHeight = kFixedOne / 4;
constexpr std::int8_t kTossBounces = 16;

void takeIfFree(WorldObject& character, WorldObject& flag)
{
    if (!character.carriedObject && character.holdWord == 0)
        obj_PickUpCarried(character, flag);
}

// A character takes the other side's flag and sends its own home. A flag that is already home
// makes the reset return false, so nothing is broadcast; otherwise the position sent is the spawn
// point.
void touchTeamFlag(WorldObject& character, WorldObject& flag, int flagTeam)
{
    if (character.team != flagTeam)
        takeIfFree(character, flag);
    else if (obj_ResetToSpawnPoint(flag))
        netlink_Server().flagReturned(character, flag.pose.position);
}

// The neutral flag fits either base, and a team flag only the opposing one: base 1 takes flag 2
// but not flag 1.
bool baseTakes(int baseTeam, int flagId)
{
    return flagId == kItemNeutralFlag || (baseTeam == 1 && flagId == kItemTeam2Flag) ||
           (baseTeam == 2 && flagId == kItemTeam1Flag);
}

// In flagmatch, where everybody is a team of one, the first team's base serves all.
void touchBase(WorldObject& character, int baseTeam)
{
    WorldObject* flag = character.carriedObject;
    const bool ownBase = character.team == baseTeam || (baseTeam == 1 && net_Session.gameType == GameType::Flagmatch);
    if (!flag || !ownBase)
        return;
    if (flag->item) {
        if (!baseTakes(baseTeam, flag->item->id))
            return;
        // Reported while the character still holds the flag; the hands are emptied just after.
        netlink_Server().itemDelivered(character, *flag);
    }
    character.carriedObject = nullptr;
}

} // namespace

void obj_PickUpCarried(WorldObject& character, WorldObject& object)
{
    if (!object.item)
        return;
    character.carriedObject = &object;
    object.flags.set({ObjectFlag::Inactive, ObjectFlag::StateChanged, ObjectFlag::Relocated});
    if (item_IsFlag(object.item->id)) {
        obj_RemoveMarks(object);
        // A dropped flag was left with the ballistic think and no sub-step think, so the item's
        // own functions are put back here.
        object.think = object.item->think;
        object.subStepThink = object.item->subStepThink;
        if (net_Session.hosting)
            netlink_Server().flagTaken(character, object);
    }
    sound_PlayAt(snd_GlobalSets["SPGOAL_PU"], character.pose.position, &character);
}

void obj_DropCarried(WorldObject& character)
{
    // The hands are emptied first, so they end up free even if the object is no longer in use.
    WorldObject* object = std::exchange(character.carriedObject, nullptr);
    if (!object || !object->inUse())
        return;
    const PosAngles& carrier = character.pose;
    const bool indoors = character.has(ObjectFlag::Indoors);
    object->flags.clear(ObjectFlag::Inactive);
    object->flags.set(ObjectFlag::StateChanged);
    object->flags.set(ObjectFlag::Indoors, indoors);

    FixedVec3 position = carrier.position + geo_Along(carrier.heading, kTossReach);
    // A dead carrier's object starts from the ground outdoors; indoors it keeps the carrier's
    // height, as the terrain is not the floor there.
    if (character.has(ObjectFlag::Dead) && !indoors)
        position.z = terrain_GetHeight(position.x, position.y);
    object->pose.position = geo_Raised(position, kTossHeight);
    object->pose.heading = carrier.heading + kQuarterTurn;
    obj_RefreshStaticMatrix(*object);

    const SinCos pitch = math_SinCos(carrier.pitch);
    // The toss follows the carrier's pitch: level, all the speed goes forward; at 30 degrees up,
    // half of it, 1/128 unit, goes into z.
    object->velocity = geo_Along(carrier.heading, math_MulRotation(kTossSpeed, pitch.cos));
    object->velocity.z = math_MulRotation(kTossSpeed, pitch.sin);
    object->bounceCount = kTossBounces;
    object->think = obj_ThinkBallistic;
    object->subStepThink = nullptr;
    if (object->item)
        sound_PlayAt(object->item->interruptSound.set, carrier.position, &character);
}

bool obj_ResetToSpawnPoint(WorldObject& object)
{
    // An object without a unit has no stored spawn point and cannot be reset.
    const UnitState* unit = object.unit;
    if (!unit || (object.pose.position == unit->spawnPosition && object.pose.heading == unit->spawnHeading))
        return false;
    object.pose.position = unit->spawnPosition;
    object.pose.heading = unit->spawnHeading;
    object.velocity = {}; // A flag that was just tossed would fly on from there.
    object.bounceCount = 0;
    obj_RefreshStaticMatrix(object);
    // The Indoors flag still describes the place it was moved from, so it is worked out again
    // after the move.
    obj_UpdateIndoorState(object);
    object.flags.set({ObjectFlag::StateChanged, ObjectFlag::Relocated});
    return true;
}

void obj_HandleItemContact(WorldObject& character, WorldObject& item)
{
    if (!net_Session.hosting || character.has(ObjectFlag::Dead) || !character.has(ObjectFlag::PlayerControlled) ||
        inputBits_Pace(character.input) == Pace::Standing)
        return;

    const int id = obj_ItemId(item);
    if (id == kItemTeam1Flag || id == kItemTeam2Flag)
        touchTeamFlag(character, item, id == kItemTeam1Flag ? 1 : 2);
    else if (id == kItemNeutralFlag)
        takeIfFree(character, item);
    else if (id == kItemPortableGoal && !character.carriedObject)
        obj_PickUpCarried(character, item);
    else if (const int* base = std::ranges::find(kItemTeamBases, id); base != std::end(kItemTeamBases))
        touchBase(character, int(base - kItemTeamBases) + 1);
}
