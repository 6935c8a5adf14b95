#include "world/object_references.h"

#include "world/attach.h"
#include "world/game_link.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/sim_link.h"

#include <algorithm>
#include <span>

namespace {

void dropReference(auto*& reference, const WorldObject& doomed)
{
    if (reference == &doomed)
        reference = nullptr;
}

// A gunner gets his own weapon back, as when he lets go of the gun himself.
void leaveMount(WorldObject& rider, WorldObject& mount)
{
    if (attach_KindOf(mount) == AttachKind::Gun)
        simlink_Sim().detachFromGun(rider, mount);
    else
        obj_DetachCarried(rider, mount);
    rider.mountedObject = nullptr;
    rider.seatPoint = 0;
}

void letGoOf(WorldObject& holder, WorldObject& doomed)
{
    if (holder.carriedObject == &doomed) {
        holder.carriedObject = nullptr;
        holder.flags.clear(ObjectFlag::CarriesFlag);
    }
    if (holder.mountedObject == &doomed)
        leaveMount(holder, doomed);
    dropReference(holder.user, doomed);
    dropReference(holder.supportObject, doomed);

    SoldierState& soldier = holder.soldier;
    dropReference(soldier.attachObject, doomed);
    dropReference(soldier.crosshairObject, doomed);
    dropReference(soldier.lastEnemy, doomed);
    for (WorldObject*& link : holder.vehicle.trainLinks)
        dropReference(link, doomed);
    dropReference(holder.lift.rider, doomed);
    dropReference(holder.building.cranePartner, doomed);
    dropReference(holder.gunship.sightObject, doomed);
}

// The lock stays, so that the missile drops it on its next pump as it drops a target that has died, and looks for
// another one at once.
void unguide(WorldObject& round, const WorldObject& doomed)
{
    dropReference(round.round.guidance.target, doomed);
}

void forgetForLocalPlayer(const WorldObject& doomed)
{
    LocalPlayer& player = player_State;
    dropReference(player.watched, doomed);
    std::ranges::replace(std::span(player.objectives).first(player.objectiveCount), &doomed, nullptr);
    std::ranges::replace(player.ownTeamFlags, &doomed, nullptr);
    if (gamelink_Game().selectedMapObject() == &doomed)
        gamelink_Game().selectMapObject(nullptr); // Its buttons go with it.
}

} // namespace

void obj_DropReferencesTo(WorldObject& doomed)
{
    for (const ObjectArray* array : {&obj_Store.characters, &obj_Store.items, &obj_Store.decorations})
        for (WorldObject& holder : *array)
            if (&holder != &doomed)
                letGoOf(holder, doomed);
    for (WorldObject& round : simlink_Sim().roundTable())
        unguide(round, doomed);
    forgetForLocalPlayer(doomed);
}
