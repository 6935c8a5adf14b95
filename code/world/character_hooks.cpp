/*
 * Sets characters up when they enter the world. obj_SpawnFromRecord claims a free character slot
 * for a seat, fills it from the item of the character's class, and runs that item's init hook
 * before it gives the character its animation and hooks. objtype_OrgInit and objtype_PlyrInit set
 * the starting state of a soldier and of a player: where he began, his first animation, his
 * weapons and his health. The local player also gets his view state reset and, on a network
 * client, reports his state.
 */
#include "world/character_hooks.h"

#include "core/files/scramble.h"
#include "models/animmap.h"
#include "net/client/requests.h"
#include "net/server/seats.h"
#include "world/behaviour_tables.h"
#include "world/character_animation.h"
#include "world/game_sound.h"
#include "world/local_player.h"
#include "world/net_link.h"
#include "world/objdata.h"
#include "world/object_net_state.h"
#include "world/object_store.h"
#include "world/render_link.h"
#include "world/session.h"
#include "world/sim_link.h"
#include "world/unit_state.h"

#include <algorithm>

namespace {

constexpr ObjectFlags kWaitingPlayer{ObjectFlag::PlayerControlled, ObjectFlag::Inactive};
constexpr int kPlayersGroup = 1;
constexpr int kRifleCategory = 3;
constexpr int kTimerPerLife = 64;

// A sitting unit whose animation map lacks Guard falls through to the choice between walking and
// idling.
AnimId firstAnimation(const WorldObject& soldier)
{
    const UnitState* unit = soldier.unit;
    if (unit && unit->flags.has(UnitFlag::Sitting) && animmap_HasAnim(soldier.animPlayer, AnimId::Guard))
        return AnimId::Guard;
    return unit && unit->route.mode != RouteMode::None ? AnimId::WalkForward : AnimId::Idle;
}

// Soldiers placed together would otherwise breathe and march in step.
void runAnimationAhead(WorldObject& soldier)
{
    const int id = soldier.id;
    // The low four bits of the id pick one of 16 head starts, 32 steps apart, from 10 to 490. The
    // lowest bit weighs most, so neighbouring ids end up far apart: id 6 gives 10 + 32 + 128 =
    // 170, and id 7 gives 256 more, 426.
    const int steps = 10 + 8 * (id & 12) + 64 * (id & 2) + 256 * (id & 1);
    for (int i = 0; i < steps; ++i)
        animmap_UpdateCharacter(*soldier.animPlayer, soldier);
}

SoldierWeapons weaponsOf(const ItemDef& item, const ModelObject* model)
{
    return {.closeAttackAmmo = simlink_Sim().findAmmo(item.closeAttackAmmo),
            .easyRocketAmmo = simlink_Sim().findAmmo(item.easyRocketAmmo),
            .advancedRocketAmmo = simlink_Sim().findAmmo(item.advancedRocketAmmo),
            .markerAmmo = simlink_Sim().findAmmo(item.markerAmmo),
            .closeAttackPoint = obj_FindPointNumber(model, item.closeAttackPoint),
            .rocketPoint = obj_FindPointNumber(model, item.rocketPoint),
            .markerPoint = obj_FindPointNumber(model, item.markerPoint)};
}

void prepareLocalPlayer(WorldObject& player)
{
    player_State.viewShake = 0;
    player_State.redFlash = 0;
    // A handle of 0 means no shadow yet. The check keeps a player who is set up again from getting
    // a second one.
    if (player.shadowCaster == 0 && renderlink_Scene().shadowsEnabled())
        player.shadowCaster = renderlink_Scene().addShadowCaster(player, ShadowKind::Projected);
    if (player.weaponSlot)
        player.weaponSlot->timer = 0;
}

void reportOwnState(WorldObject& player)
{
    std::array<std::byte, 64> buffer;
    const ByteSpan record = objdata_PackClientState(player, buffer);
    if (!record.empty())
        client_SendMessage(to_server::ObjectState{record}, net_RepeatedFor());
}

} // namespace

WorldObject* obj_SpawnFromRecord(PlayerSlot& seat, int appearance, int characterClass)
{
    const int index = item_FindById(simlink_Sim().characterItemId(simlink_Sim().gunshipClass(characterClass), 0));
    const auto slot = std::ranges::find_if_not(obj_Store.characters.slots, &WorldObject::inUse);
    // Both checks come before anything is written, so a failed spawn leaves the seat and the store
    // as they were.
    if (index == 0 || slot == obj_Store.characters.slots.end())
        return nullptr;
    ItemDef& item = *item_Get(index);
    WorldObject& player = *slot;
    obj_Store.characters.include(obj_Store.characters.indexOf(player));

    // Wipes what an earlier character left in the slot, so fields not set below start at their
    // defaults.
    player = {};
    player.itemIndex = index;
    // Seat and character refer to each other: the character by an index narrowed to a signed byte,
    // the seat by pointer.
    player.seat = std::int8_t(seat.index);
    player.team = std::uint8_t(seat.team);
    player.flags = kWaitingPlayer;
    player.inList = true;
    seat.object = &player;
    dcb_EnableItemType(index);
    item_GiveModelsAndCondition(player, item);
    netlink_Server().chooseSpawn(seat);

    if (item.initHook)
        item.initHook(player);
    obj_CreateAIMember(player);
    obj_InitModelPoints(player);
    obj_AttachAnimation(player);

    player.appearance = appearance;
    player.group = kPlayersGroup;
    // Set a second time, so the character leaves here waiting whatever the calls since the first
    // time did to his flags.
    player.flags = kWaitingPlayer;
    player.kindValue = characterClass;
    item_GiveHooks(player, item);
    obj_InitHealth(player);
    player.secondCondition = item.mana;
    return &player;
}

void obj_AttachAnimation(WorldObject& character)
{
    if (!character.item || character.item->animationMap.empty())
        return;
    animmap_Load(character.item->animationMap, kDefinitionKey);
    animmap_SetBoneControllers(character.model);
    animmap_AttachCharacter(character);
}

void objtype_OrgInit(WorldObject& object)
{
    SoldierState& soldier = object.soldier;
    // With the wanted heading equal to the present one, the soldier has no turn to make at the
    // start.
    object.desiredHeading = object.pose.heading;
    soldier.spawnPosition = object.pose.position;
    soldier.spawnHeading = object.pose.heading;
    soldier.wantedHeight = object.pose.position.z;
    // A whole division: a timer of 200 gives 3 lives, and one below 64 gives none.
    if (object.unit)
        soldier.lives = object.unit->timers[0] / kTimerPerLife;

    soldier.animation = firstAnimation(object);
    if (object.animPlayer)
        runAnimationAhead(object);
    if (object.item) {
        soldier.reloadCounter = object.item->kind.get(KindWord::ClipSize);
        soldier.weapons = weaponsOf(*object.item, object.model);
    }
}

void objtype_PlyrInit(WorldObject& player)
{
    // Health comes first, or a player who has none yet would be set up as a corpse.
    obj_InitHealth(player);
    player.secondCondition = player.item ? player.item->mana : 0;
    obj_InitModelPoints(player);

    const bool local = &player == player_State.object;
    if (local)
        prepareLocalPlayer(player);
    player.weaponCategory = kRifleCategory;
    // A weapon that is not found would give a negative index, which becomes 0 here.
    player.currentWeapon = std::max(simlink_Sim().findWeapon("WPN_CAR15"), 0);
    // Reported after the weapon is set, because a player's state record includes it.
    if (local && net_Session.isNetworkClient())
        reportOwnState(player);
    sound_ClearVoiceQueue(player);
}

// Returns the soldier's own pose, and hands the target out through the two optional pointers. The
// target may come back null, in which case targetPose is left alone. Without a unit neither is
// written. The mode is ignored.
const PosAngles* objtype_OrgQueryTarget(WorldObject& soldier, int, PosAngles* targetPose, WorldObject** target)
{
    if (soldier.unit) {
        if (targetPose && soldier.unit->target)
            *targetPose = soldier.unit->target->pose;
        if (target)
            *target = soldier.unit->target;
    }
    return &soldier.pose;
}

SoldierMode obj_GetStateWord(const WorldObject& character)
{
    return character.soldier.mode;
}
