// Setting the local player up, and the upkeep of each pump.

#include "characters/player.h"

#include "core/base/error_log.h"
#include "weapons/actions.h"
#include "weapons/gunship/gunship.h"
#include "weapons/weapon_slots.h"
#include "world/game_sound.h"
#include "world/mission_header.h"
#include "world/net_link.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/player_options.h"
#include "world/session.h"

#include <algorithm>

namespace {

constexpr Fixed kStartEyeHeight = fixed_FromFloat(0.7);
constexpr Fixed kStartMapScale = fixed_FromUnits(2);
constexpr int kPrimaryCategory = 3;
constexpr int kRecoilReturn = 128;
constexpr int kHitFlash = 120;
constexpr int kHitShake = 10;
constexpr int kValueStep = 10;

// How far each screen effect fades in a pump.
constexpr int kShakeFade = 2;
constexpr int kWhiteFlashFade = 4;
constexpr int kRedFlashFade = 2;
constexpr int kBlueFlashFade = 2;

// A client's own slots, and where a host's wait between two missions.
WeaponSlotTable localSlots;
WeaponSlot* carriedCurrentSlot = nullptr;

// Moves value toward target by at most step and never past it, from either side: 5 toward 0 with a
// step of 2 goes 3, 1, 0. The step must not be negative, since the clamp needs its lower bound
// first.
void approach(int& value, int target, int step)
{
    value += std::clamp(target - value, -step, step);
}

WorldObject* findOwnCharacter()
{
    for (WorldObject& character : obj_Store.characters.slots) {
        if (character.has(ObjectFlag::PlayerControlled) && character.networkPlayerId == netlink_Client().localId())
            return &character;
    }
    return nullptr;
}

WeaponSlotTable& chooseSlotTable(const WorldObject& player)
{
    // Only a host looks for a seat's table. A host that finds none for this player falls back on
    // localSlots, just as a client does.
    if (WeaponSlotTable* seats = net_Session.hosting ? netlink_Server().playerWeaponSlots(player) : nullptr)
        return *seats;
    errlog_Write("player_initPlayer: not using net weapon slots");
    return localSlots;
}

void armFromLoadout(WorldObject& player)
{
    wpnslots_Clear(*player_State.slots, &player);
    wpnslots_loadall(*player_State.slots, &player, player_State.loadout);
    // Takes effect at once, and falls back on the first weapon in the table when the category is
    // empty. The request on the next line therefore starts from a weapon in hand, if the table
    // holds one.
    player_SelectWeaponInCategory(kPrimaryCategory);
    player_SelectCategory(kPrimaryCategory);
    player_State.targetingMode = profile_Options.targetingMode;
    errlog_Write("player_initplayer: loading all weapons for dev");
}

void takeCarriedWeapons(WorldObject& player)
{
    // Here the source and the destination are the same table, so there is nothing to copy.
    if (player_State.slots == &localSlots)
        return;
    *player_State.slots = localSlots;
    player.weaponSlot = carriedCurrentSlot;
    // The copied slots still name the last mission's character and effect, so both are replaced in
    // each slot.
    for (WeaponSlot& slot : *player_State.slots) {
        slot.owner = &player;
        slot.effect = nullptr; // It ended with its mission.
    }
}

} // namespace

bool player_initPlayer()
{
    // Wipes everything kept from an earlier mission, objectives and effects included, so it has to
    // come before any other setup. localSlots and carriedCurrentSlot stand outside this state and
    // survive it.
    LocalPlayer& state = player_State = {};
    state.eyeHeight = kStartEyeHeight;
    state.mapScale = kStartMapScale;
    state.lockWarning = sound_FindSet("LPLOCKONME");
    state.nightVision = mission_Header.flags.has(MissionFlag::Dark);

    state.watched = state.object = findOwnCharacter();
    if (!state.object)
        return false;
    WorldObject& player = *state.object;
    player.name = profile_Options.name.view();
    player.kindValue = net_Session.characterClass;
    player.appearance = profile_Options.appearance;
    state.loadout = profile_Options.weapons;

    // Both ways of arming below work on this table, and armFromLoadout also reads the loadout, so
    // the two must be set by now.
    state.slots = &chooseSlotTable(player);
    if (gameloop_State.keepWeapons)
        takeCarriedWeapons(player);
    else
        armFromLoadout(player);

    // It was made before anybody knew whose it is.
    if (heli_IsGunship(player))
        heli_Init(player);
    return true;
}

void player_SaveWeaponSlots()
{
    if (!player_State.object || !player_State.slots || player_State.slots == &localSlots)
        return;
    localSlots = *player_State.slots;
    carriedCurrentSlot = player_State.object->weaponSlot;
}

void player_Frame()
{
    LocalPlayer& state = player_State;
    // player_AdvanceObjective uses the player's object without a check when it tests for arrival,
    // so this test has to come first.
    if (!state.object || !net_Session.hostPlays)
        return;
    // From zero, one hit's shake of 10 is gone after 5 pumps. Its red flash of 120 takes 60,
    // unless the cap cut it shorter.
    approach(state.viewShake, 0, kShakeFade);
    approach(state.whiteFlash, 0, kWhiteFlashFade);
    approach(state.redFlash, 0, kRedFlashFade);
    approach(state.blueFlash, 0, kBlueFlashFade);
    for (Fixed* offset : {&state.recoil.x, &state.recoil.y, &state.recoil.z})
        approach(*offset, 0, kRecoilReturn);

    player_AdvanceObjective();
    action_UpdateCtrlRegs();
    weapon_TickCurrentAction(state.object->weaponSlot);
}

void player_StepTowardTarget()
{
    approach(player_State.steppedValue, player_State.steppedTarget, kValueStep);
}

bool player_IsLocal(const WorldObject* object)
{
    return object && object == player_State.object;
}

void player_ShakeView()
{
    // Hits in quick succession add up, and the cap keeps the sum in range.
    player_State.redFlash = std::min(player_State.redFlash + kHitFlash, kMaxScreenEffect);
    player_State.viewShake = std::min(player_State.viewShake + kHitShake, kMaxScreenEffect);
}

void player_CycleTeammateView()
{
    constexpr int kWatchableSlots = kMaxCharacters + kMaxItems;
    LocalPlayer& state = player_State;
    if (!state.object)
        return;
    // The search goes on from whoever is watched now, or from index 0 if that object is gone.
    const int start = state.watched && state.watched->inUse() ? obj_IndexOf(state.watched) : 0;
    state.watched = nullptr;
    // The last offset leads back to the start itself, so a lone candidate stays in view. When
    // nobody suits, watched is left null.
    for (int offset = 1; offset <= kWatchableSlots && !state.watched; ++offset) {
        WorldObject* candidate = obj_AtIndex((start + offset) % kWatchableSlots);
        if (candidate->inUse() && candidate->team == state.object->team && !candidate->has(ObjectFlag::Inactive) &&
            obj_HasAttribute(*candidate, ItemAttribute::Watchable))
            state.watched = candidate;
    }
}
