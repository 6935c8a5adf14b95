/*
 * Services the local player's gunship at arming pads: it measures the way to them, repairs, and
 * opens and shuts the menu in which stations are loaded. farp_Service records the load and the
 * permissions as it opens the menu, the farp_Change functions then alter stations, and
 * farp_CloseMenu starts the engine, confirms the stores and calls farp_Leave. What must last
 * between these calls is kept in farp_Menu and loadout_Memory. farp_Arrive repairs without a menu.
 */
#include "weapons/gunship/farp.h"

#include "core/input/command_queue.h"
#include "models/model_object.h"
#include "weapons/gunship/farp_menu.h"
#include "weapons/gunship/gunship.h"
#include "weapons/gunship/net_state.h"
#include "world/game_sound.h"
#include "world/net_link.h"
#include "world/object_store.h"

#include <cmath>

FarpMenu farp_Menu;

namespace {

constexpr int kFarpItemId = 4356;
constexpr Fixed kFarpReach = fixed_FromFloat(87.5);

struct NearestFarp {
    WorldObject* pad = nullptr;
    std::int64_t distance = INT32_MAX; // Level, and rounded to whole units.
};

NearestFarp findNearest(const FixedVec3& position, const WorldObject* skipped)
{
    NearestFarp nearest;
    for (WorldObject& pad : obj_Store.decorations) {
        if (obj_ItemId(pad) != kFarpItemId || &pad == skipped)
            continue;
        const std::int64_t dx = std::abs(std::int64_t(pad.pose.position.x) - position.x);
        const std::int64_t dy = std::abs(std::int64_t(pad.pose.position.y) - position.y);
        // A pad farther off along one axis alone cannot win, so it is dropped before the square
        // root.
        if (dx > nearest.distance || dy > nearest.distance)
            continue;
        // Turns a fixed-point length into squared whole units: 3 units are 196608, then 768, and
        // 768 * 768 >> 16 is 9. With 4 units on the other axis the sum is 25 and the distance 5 <<
        // 16.
        const auto squaredUnits = [](std::int64_t way) { return (way >> 8) * (way >> 8) >> 16; };
        const std::int64_t distance = std::llround(std::sqrt(double(squaredUnits(dx) + squaredUnits(dy)))) << 16;
        // On a tie after rounding the later pad wins. The starting limit turns down pads that
        // round to 32768 units or more, so the result fits in a Fixed.
        if (distance <= nearest.distance)
            nearest = {&pad, distance};
    }
    return nearest;
}

void repair(WorldObject& heli)
{
    if (loadout_ReceivedPermissions.cannon)
        heli_SetHardpoint(heli, HeliWeapon::Cannon);
    heli_RepairAtFarp(heli);
    heli_SendToHost(heli, HeliPart::Condition);
}

bool changeStores(WorldObject& heli, HeliWeapon kind, StoreChange change)
{
    if (!loadout_Allows(loadout_ReceivedPermissions, kind))
        return false;
    int station = change == StoreChange::Add ? heli_FindFreeStation(heli) : heli_FindStationOfKind(heli, kind);
    if (station == kNoStation)
        return false;
    if (change == StoreChange::Add)
        return heli_SetHardpoint(heli, kind, station);
    // Remove stops after one station, while Clear goes on until none of the kind is left: of three
    // Hydra stations they leave two and none.
    do
        heli_ClearStation(heli, station);
    while (change == StoreChange::Clear && (station = heli_FindStationOfKind(heli, kind)) != kNoStation);
    return true;
}

} // namespace

void farp_LoadModel()
{
    if (const int index = item_FindById(kFarpItemId); index != 0)
        dcb_EnableItemType(index);
    if (!net_Session.multiplayer)
        loadout_Memory.remembered = false;
}

bool farp_IsFarpObject(const WorldObject& object)
{
    return obj_ItemId(object) == kFarpItemId && !(net_Session.multiplayer && &object == farp_Menu.inUse);
}

Fixed farp_DistanceToNearest(const WorldObject& heli)
{
    const auto [pad, distance] = findNearest(heli.pose.position, farp_Menu.inUse);
    if (!pad || !heli_IsLocal(heli))
        return INT32_MAX;
    // The reach is 87.5 units plus the pad's radius. With a radius of 12.5 it is 100, so a gunship
    // 50 units away gets 0.5, or 32768.
    return fixed_Div(Fixed(distance), std::max(pad->model ? pad->model->radius + kFarpReach : 0, kFarpReach));
}

WorldObject* farp_FindNearest(const FixedVec3& position)
{
    return findNearest(position, nullptr).pad;
}

void farp_Arrive(WorldObject& heli)
{
    if (!heli_IsLocal(heli))
        return;
    sound_QueueVoice(heli, snd_GlobalSets["FARP_DONE"]);
    repair(heli);
    heli_ValidateLoadout(heli);
    heli_ConfirmStores(heli);
}

void farp_Leave(WorldObject& heli)
{
    // The search skips no pad, so the one closed before can be chosen again. In cooperative games
    // inUse is left as it was.
    if (net_Session.multiplayer && heli_IsLocal(heli) && netlink_Client().startCountdown() == 0 &&
        net_Session.gameType != GameType::Cooperative)
        farp_Menu.inUse = farp_FindNearest(heli.pose.position);
}

void farp_ServiceIfNear(WorldObject& heli)
{
    if (farp_DistanceToNearest(heli) <= kOnFarpRatio)
        farp_Service(heli);
}

bool farp_Service(WorldObject& heli)
{
    if (!heli_IsLocal(heli))
        return false;
    if (farp_Menu.open)
        return true;
    farp_Menu.open = true;
    farp_Menu.selected = FarpItem::Keep;
    farp_Menu.permissions = loadout_Permissions();
    cmd_Input.keyMode = KeyMode::Menu;
    sound_QueueVoice(heli, snd_GlobalSets["FARP_START"]);

    repair(heli);
    // Recorded before validation and the server's weapons can alter the load, because
    // FarpItem::Keep puts back what is stored here.
    heli_GetLoadout(heli, loadout_Memory);
    heli_ValidateLoadout(heli);
    if (net_Session.multiplayer)
        loadout_ApplyServerWeapons(heli);
    return false;
}

void farp_DismissMenu()
{
    farp_Menu.open = false;
    cmd_Input.keyMode = KeyMode::Play;
}

void farp_CloseMenu(WorldObject& heli)
{
    if (!heli_IsLocal(heli))
        return;
    // Death opens the closed pad again but leaves the menu to farp_HandleInput, which dismisses it
    // at the next command.
    if (heli.has(ObjectFlag::Dead)) {
        farp_Menu.inUse = nullptr;
    } else if (farp_Menu.open) {
        farp_DismissMenu();
        heli_StartEngine(heli);
        sound_QueueVoice(heli, snd_GlobalSets["FARP_DONE"]);
        heli_ConfirmStores(heli);
        farp_Leave(heli);
    }
}

bool farp_IsServicingPlayer()
{
    return farp_Menu.open;
}

bool farp_ChangeHydra(WorldObject& heli, StoreChange change)
{
    return changeStores(heli, HeliWeapon::Hydra, change);
}

bool farp_ChangeStinger(WorldObject& heli, StoreChange change)
{
    return changeStores(heli, HeliWeapon::Stinger, change);
}

bool farp_ChangeHellfire(WorldObject& heli, StoreChange change)
{
    return changeStores(heli, HeliWeapon::Hellfire, change);
}
