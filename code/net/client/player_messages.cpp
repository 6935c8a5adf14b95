// What the server says about the players' characters, above all the local one.

#include "net/messages/player_messages.h"
#include "characters/player.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/text_lookup.h"
#include "core/input/command_id.h"
#include "models/anim_id.h"
#include "net/client/handlers.h"
#include "net/client/requests.h"
#include "net/client/state.h"
#include "net/server/seats.h"
#include "weapons/ammo_pools.h"
#include "weapons/weapon_slots.h"
#include "world/behaviour_tables.h"
#include "world/camera.h"
#include "world/contacts.h"
#include "world/game_link.h"
#include "world/game_sound.h"
#include "world/item_ids.h"
#include "world/object_ops.h"
#include "world/play_state.h"
#include "world/unit_state.h"
#include "world/weapon_list.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kUnderwaterUnit = 64; // Pumps.
constexpr int kRifleCategory = 3;
constexpr std::size_t kMaxWaypointName = 15;
constexpr Flags<RenderToggle> kTogglesClearedAtSpawn{0x3Eu};

bool flagsAreCarried()
{
    return net_Session.gameType == GameType::CaptureTheFlag || net_Session.gameType == GameType::Flagball;
}

// Compares with what the player held before overwriting it, so that a flag is selected only on the
// step from nothing to something. Finding the same object again, or another in its place, just
// stores the pointer, and an index that finds nothing counts as a drop.
void takeCarriedObject(WorldObject& player, int index)
{
    WorldObject* carried = client_FindObject(index);
    const bool pickedUp = carried && !player.carriedObject;
    player.carriedObject = carried;
    if (pickedUp && flagsAreCarried())
        player_SelectNearestFlag();
}

void onStatus(const to_client::Status& message)
{
    WorldObject* player = player_State.object;
    if (!player)
        return;
    // Merged first, because the Dead test below reads these flags and decides what the countdown
    // means.
    player->flags = client_WithLowByte(player->flags, message.flags);

    LocalStatus& status = client_State.status;
    const bool dead = player->has(ObjectFlag::Dead);
    // One countdown in the message serves two clocks. With 5 in it, a dead player gets a
    // respawnWait of 5 and a startCountdown of 0, a living one the reverse, so neither clock goes
    // stale. deadValue, in contrast, keeps its last value while the player lives.
    status.respawnWait = dead ? message.countdown : 0;
    status.startCountdown = dead ? 0 : message.countdown;
    if (dead)
        status.deadValue = message.deadValue;
    status.underwaterPumps = message.underwater * kUnderwaterUnit;
    status.health = player->health = std::int16_t(message.health);
    status.condition = player->secondCondition = std::int16_t(message.condition);

    takeCarriedObject(*player, message.carried);
    // Any negative count means no limit, while 0 is a real end of time. Multiplying before
    // dividing leaves the integer rounding to the last step.
    if (net_Session.isNetworkClient())
        gameloop_State.timeLeft = message.secondsLeft < 0 ? kNoTimeLimit : message.secondsLeft * kPumpsPerMinute / 60;
}

// Name number 7 looks up STRWPNAME007. Indices without a marker are skipped, and the objectives
// are added in the order of the message.
void listRouteObjectives(const to_client::PlacePlayer& message)
{
    for (const auto& [index, nameNumber] : message.objectives) {
        WorldObject* marker = obj_Store.markers.at(index);
        if (!marker)
            continue;
        const std::string_view name = text_GetMission("WPNames", str_Format("STRWPNAME%03i", nameNumber));
        marker->name = name.substr(0, kMaxWaypointName);
        player_AddObjective(*marker);
    }
}

// The test is a plain function pointer, so a lambda passed in cannot capture anything.
void listObjectives(const ObjectArray& array, bool (*qualifies)(const ItemDef& item))
{
    for (WorldObject& object : array)
        if (object.item && qualifies(*object.item))
            player_AddObjective(object);
}

bool isAmong(std::span<const int> ids, int id)
{
    return std::ranges::find(ids, id) != ids.end();
}

// Teams count from 1 and the table from 0: team 2 looks for kItemTeamBases[1]. A team outside the
// range, 0 included, lists nothing. Entries are appended, so ownTeamFlagCount must be zeroed
// beforehand; bases beyond kMaxOwnTeamFlags are left out.
void listOwnBases(int team)
{
    if (team < 1 || team > kMaxTeams)
        return;
    LocalPlayer& player = player_State;
    for (WorldObject& object : obj_Store.items)
        if (obj_ItemId(object) == kItemTeamBases[team - 1] && player.ownTeamFlagCount < kMaxOwnTeamFlags)
            player.ownTeamFlags[player.ownTeamFlagCount++] = &object;
}

// Decorations and items are each walked twice so that the kinds are added in a fixed order:
// objectives, flags, bases, markers, armories. Merging the loops would change that order.
void listWorldObjectives(int team)
{
    listObjectives(obj_Store.decorations, [](const ItemDef& item) { return item.has(ItemAttribute::Objective); });
    listObjectives(obj_Store.items, [](const ItemDef& item) { return item_IsFlag(item.id); });
    listObjectives(obj_Store.items, [](const ItemDef& item) { return isAmong(kItemTeamBases, item.id); });
    listObjectives(obj_Store.markers, [](const ItemDef& item) { return isAmong(kItemObjectiveMarkers, item.id); });
    listObjectives(obj_Store.decorations, [](const ItemDef& item) { return item.has(ItemAttribute::Armory); });
    listOwnBases(team);
}

void runInitHook(WorldObject& object)
{
    if (object.item && object.item->initHook)
        object.item->initHook(object);
}

void onPlacePlayer(const to_client::PlacePlayer& message)
{
    if (net_Session.isNetworkClient())
        client_State.spawnPoint = message.pose.position;
    // Reset even when there is no player object yet, so this has to stay ahead of the null check.
    client_State.awaitingSpawn = false;
    client_State.clockCheck.reset();
    WorldObject* player = player_State.object;
    if (!player)
        return;

    player->pose = message.pose;
    player->flags.clear(ObjectFlag::Inactive);
    runInitHook(*player);
    player_State.ammoPools = message.ammoPools;
    if (player_State.slots)
        weapon_RefillAllClips(*player_State.slots, *player);
    obj_UpdateIndoorState(*player);

    // The functions below only add to the lists. Without the reset a second placement would pile
    // its entries on those of the first.
    player_State.objectiveCount = 0;
    player_State.ownTeamFlagCount = 0;
    if (net_Session.gameType == GameType::Cooperative)
        listRouteObjectives(message);
    else
        listWorldObjectives(player->team);
}

// Each step builds on the one before: the default list names the weapons, the emptied slots are
// loaded from it, the ammunition pools are summed from the slots, and then the clips are refilled.
// The category is selected last, when the slots are filled.
void rearmLocalPlayer(WorldObject& owner, WeaponSlotTable& slots)
{
    WeaponList& list = player_State.loadout;
    profile_SetWeaponList(list, kDefaultWeaponList);
    wpnslots_Clear(slots, &owner);
    wpnslots_loadall(slots, &owner, list);
    wpnslots_SumAmmoByClass(slots, player_State.ammoPools);
    weapon_RefillAllClips(slots, owner);
    player_SelectWeaponInCategory(kRifleCategory);
}

// A host arms the seat that owns the character and leaves a character without a seat as it is. On
// other machines only the local player is rearmed, and only if it has a slot table.
void rearm(WorldObject& character)
{
    if (net_Session.hosting) {
        if (PlayerSlot* seat = server_FindPlayerByObject(character)) {
            server_SetDefaultWeapons(*seat);
            server_IssueWeapons(*seat);
            server_LoadClips(*seat);
        }
    } else if (player_IsLocal(&character) && player_State.slots) {
        rearmLocalPlayer(character, *player_State.slots);
    }
}

// The character must have an item, which onRespawn checks beforehand. The init hook runs last, so
// it finds the pose, flags, mount and health already reset.
void revive(WorldObject& character, const PosAngles& pose)
{
    character.pose = pose;
    character.velocity = {};
    character.turnRates = {};
    item_GiveModelsAndCondition(character, *character.item);
    item_GiveHooks(character, *character.item);
    character.flags.clear({ObjectFlag::Dead, ObjectFlag::Husk, ObjectFlag::AwaitsRespawn});
    character.mountedObject = nullptr;
    obj_InitHealth(character);
    runInitHook(character);
}

void respawnLocalPlayer(WorldObject& player, const to_client::Respawn& message)
{
    client_State.awaitingSpawn = false;
    player_State.crouched = player_State.prone = false;
    client_SendMessage(to_server::Respawned{});
    if (!net_Session.isNetworkClient())
        return;

    // The reason serves as an animation number when it is in range, from 0 to kAnimIdCount - 1.
    // Anything else, such as -1, gives AnimId::Reset.
    const bool namesAnimation = message.reason >= 0 && message.reason < kAnimIdCount;
    obj_ClearAsTarget(player, namesAnimation ? AnimId(message.reason) : AnimId::Reset);
    gameloop_State.flags.clear(GameFlag::ClearedAtSpawn);
    gameloop_State.renderToggles.clear(kTogglesClearedAtSpawn);
    player.flags.clear(ObjectFlag::Indoors);
    revive(player, message.pose);
    // Has to follow revive, which moves the player to the new pose.
    obj_UpdateIndoorState(player);
    cam_Reset();
}

void onRespawn(const to_client::Respawn& message)
{
    WorldObject* character = client_FindObject(message.object);
    if (!character || !character->item)
        return;
    // This step and the next apply to a living character as well. The Dead test after them keeps a
    // repeated message from rearming or moving a character that revive has already brought back.
    character->supportObject = nullptr;
    gamelink_Game().clearDialogue();
    if (!character->has(ObjectFlag::Dead))
        return;

    rearm(*character);
    if (player_IsLocal(character))
        respawnLocalPlayer(*character, message);
    else
        revive(*character, message.pose);
}

void onStance(const to_client::Stance& message)
{
    WorldObject* character = client_FindObject(message.object);
    // Three commands are accepted as stances. Stand leaves both values false and so clears both
    // input bits, and crouched and prone are never set together.
    const auto command = CommandId(message.command);
    const bool crouched = command == CommandId::Crouch;
    const bool prone = command == CommandId::Prone;
    if (!character || (!crouched && !prone && command != CommandId::Stand))
        return;
    character->input.set(InputBit::Crouched, crouched);
    character->input.set(InputBit::Prone, prone);
    if (player_IsLocal(character)) {
        player_State.crouched = crouched;
        player_State.prone = prone;
    }
}

void onReload(const to_client::Reload& message)
{
    WorldObject* object = obj_AtIndex(message.object);
    if (player_IsLocal(object) && (message.slot < kWeaponSlots || message.slot == kOwnWeaponSlot))
        weapon_ReloadSlot(*object, message.slot);
}

void onWeaponPickedUp(const to_client::WeaponPickedUp& message)
{
    WorldObject* character = client_FindObject(message.character);
    const WorldObject* weapon = client_FindObject(message.weaponObject);
    if (character && weapon)
        player_PickupWeapon(*character, *weapon);
}

void onDropWeapon(const to_client::DropWeapon& message)
{
    WorldObject* object = client_FindObject(message.value);
    if (object && object->flags.hasAll({ObjectFlag::PlayerControlled, ObjectFlag::Dead}))
        player_DropWeapon(*object);
}

void onDropAnswer(const to_client::DropAnswer& answer)
{
    PendingDrop& pending = client_State.pendingDrop;
    // Token 0 means that no answer is awaited. A newer drop overwrites the pending one: after
    // drops with tokens 7 and 9, the answer to 7 is ignored and the answer to 9 selects its
    // category. Clearing the record then turns away a second answer with 9.
    if (answer.token == 0 || answer.token != pending.token || answer.category < 0 ||
        answer.category >= kWeaponCategories)
        return;
    player_SelectWeaponInCategory(answer.category);
    pending = {};
}

void onMedicKitUsed(const to_client::MedicKitUsed&)
{
    WorldObject* player = player_State.object;
    if (!player)
        return;
    sound_PlayAtObject(snd_GlobalSets["MEDIC_KIT_USE"], player->pose.position, player);
    player_State.steppedTarget = kMaxScreenEffect;
    player->soldier.usedMedicKit = true;
}

void onFireMissionsLeft(const to_client::FireMissionsLeft& message)
{
    client_State.fireMissionsLeft = message.value;
}

void onTeamOrder(const to_client::TeamOrder& order)
{
    if (WorldObject* object = obj_AtIndex(order.object); object && object->unit)
        object->unit->orderText = order.text;
}

void onWaypoint(const to_client::Waypoint& waypoint)
{
    if (WorldObject* sender = obj_Store.characters.at(waypoint.sender))
        player_ReceiveWaypoint(waypoint.position.x, waypoint.position.y, waypoint.name, sender);
}

// "GOTO" and a point in whole units.
void onTextCommand(const to_client::TextCommand& command)
{
    char word[8];
    char x[16], y[16], z[16];
    // Each width is one less than its buffer, which leaves room for the terminating zero. All four
    // fields must be there: "goto 100 -20 5" moves the player, "GOTO 100 -20" is ignored.
    if (std::sscanf(command.text.c_str(), "%7s %15s %15s %15s", word, x, y, z) != 4 || !str_EqualNoCase(word, "GOTO"))
        return;
    const auto coordinate = [](const char* text) { return fixed_FromUnits(std::int16_t(str_ToInt(text))); };
    if (player_State.object)
        player_State.object->pose.position = {coordinate(x), coordinate(y), coordinate(z)};
}

constexpr NetHandlerRow<> kRows[] = {
    net_Handler<onStatus>,       net_Handler<onPlacePlayer>,      net_Handler<onRespawn>,    net_Handler<onStance>,
    net_Handler<onReload>,       net_Handler<onWeaponPickedUp>,   net_Handler<onDropWeapon>, net_Handler<onDropAnswer>,
    net_Handler<onMedicKitUsed>, net_Handler<onFireMissionsLeft>, net_Handler<onTeamOrder>,  net_Handler<onWaypoint>,
    net_Handler<onTextCommand>,
};

} // namespace

// The table lasts as long as the program, so what is returned stays valid.
ClientHandlers client_PlayerHandlers()
{
    return kRows;
}
