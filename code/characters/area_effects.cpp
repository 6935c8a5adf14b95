/*
 * Works out what a player's surroundings do to health, stamina, music and reverb, and applies it.
 * Each call starts from the mission's values in a fresh Surroundings, then lets power-ups, the
 * building and the areas change them in that order. Only then are the rates applied and the sound
 * told, so a later source can override an earlier one. An area may also ask for a change of
 * mission.
 */
#include "characters/area_effects.h"

#include "audio/audio.h"
#include "audio/music.h"
#include "audio/reverb.h"
#include "characters/player.h"
#include "characters/soldier_body.h"
#include "core/files/file.h"
#include "weapons/ammo_pools.h"
#include "world/game_settings.h"
#include "world/mission_header.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/session.h"

#include <string>

namespace {

constexpr int kHealthPowerClass = 13;
constexpr int kStaminaPowerClass = 14;
constexpr int kPowerUpRate = 10;

// The music script's variables.
constexpr int kBuildingMusic = 2;
constexpr int kFirstAreaMusic = 3;
constexpr int kSecondAreaMusic = 4;

struct Surroundings {
    int healthRate = mission_Header.healthRate;
    int staminaRate = mission_Header.staminaRate;
    int reverb = mission_Header.reverb;
    int buildingMusic = 0;
    int firstAreaMusic = 0;
    int secondAreaMusic = 0;
};

void usePowerUps(WorldObject& player, Surroundings& here)
{
    // Each pool that is not empty loses one unit per call and adds 10 to its rate. Any class after
    // stamina would be used up without changing a rate.
    for (int ammoClass = kHealthPowerClass; ammoClass < kAmmoClasses; ++ammoClass) {
        if (weapon_GetPlayerAmmoPool(ammoClass, player) <= 0)
            continue;
        weapon_TakePlayerAmmo(1, ammoClass, player);
        if (ammoClass == kHealthPowerClass)
            here.healthRate += kPowerUpRate;
        else if (ammoClass == kStaminaPowerClass)
            here.staminaRate += kPowerUpRate;
    }
}

void noteBuilding(const WorldObject& player, Surroundings& here)
{
    const ZoneRef room = player.indoorRefs.front();
    const WorldObject* building = obj_BuildingOf(room);
    if (!building || !building->item)
        return;
    // A building with reverb 0 has none of its own and leaves the mission's in place.
    if (building->item->reverb != 0)
        here.reverb = building->item->reverb;
    here.buildingMusic = building->item->music;
}

void switchMission(std::string_view name)
{
    const std::string fileName = std::string(name) + ".bms";
    // A refused name changes nothing, and the mission goes on.
    if (!file_IsSafeName(fileName))
        return;
    game_Settings.missionFile = fileName;
    gameloop_State.missionIsLoose = file_LooseExists(fileName);
    // Nothing is loaded here; the request is only recorded in the loop's state.
    gameloop_State.missionEnd = MissionEnd::SwitchMission;
}

bool contains(const MissionArea& area, const FixedVec3& p)
{
    // The bounds are strict: a point on a face is outside, and a box without thickness holds
    // nothing.
    return p.x > area.min.x && p.x < area.max.x && p.y > area.min.y && p.y < area.max.y && p.z > area.min.z &&
           p.z < area.max.z;
}

void noteArea(const MissionArea& area, Surroundings& here)
{
    // An area replaces the value instead of adding to it: a rate of 10 from a power-up becomes -5
    // in an area of -5. Where areas of one kind overlap, the last in the list wins. The cast gives
    // rates a sign, so 0xFFFB is -5.
    switch (area.kind) {
    case AreaKind::HealthRate: here.healthRate = std::int16_t(area.value); break;
    case AreaKind::StaminaRate: here.staminaRate = std::int16_t(area.value); break;
    case AreaKind::NextMission: switchMission(area.missionName); break;
    case AreaKind::Reverb: here.reverb = area.value; break;
    case AreaKind::Music3: here.firstAreaMusic = area.value; break;
    case AreaKind::Music4: here.secondAreaMusic = area.value; break;
    case AreaKind::None: break;
    }
}

void applyRate(std::int16_t& condition, int rate, int maximum)
{
    // The limit is tested before the change, not after. At a maximum of 100, 95 with a rate of 10
    // becomes 105 and then stays; 3 with a rate of -5 becomes -2.
    if (rate > 0 ? condition < maximum : condition > 0)
        condition = std::int16_t(condition + rate);
}

void changeHealth(WorldObject& player, int rate)
{
    applyRate(player.health, rate, player.item->hp);
    // The Dead test keeps a death from being chosen twice.
    if (player.health >= 1 || player.has(ObjectFlag::Dead))
        return;
    body_ChoosePlainDeath(player);
    if (&player == player_State.object)
        player_ShakeView();
}

void tellTheSound(const Surroundings& here)
{
    // Zeros are sent as well, which clears the music of a place the player has left.
    music_SetVariable(kBuildingMusic, here.buildingMusic);
    music_SetVariable(kFirstAreaMusic, here.firstAreaMusic);
    music_SetVariable(kSecondAreaMusic, here.secondAreaMusic);
    if (here.reverb >= 0 && here.reverb < kReverbPresets)
        audio_SetReverbPreset(here.reverb);
    player_State.location = here.buildingMusic != 0 ? here.buildingMusic : here.firstAreaMusic;
}

} // namespace

void org_ApplyAreaEffects(WorldObject& player)
{
    if (!player.item)
        return;
    Surroundings here;
    usePowerUps(player, here);
    noteBuilding(player, here);
    for (const MissionArea& area : mission_Areas()) {
        if (contains(area, player.pose.position))
            noteArea(area, here);
    }

    // Health is changed by the host alone, while stamina is stepped on every machine that runs
    // this.
    if (net_Session.hosting)
        changeHealth(player, here.healthRate);
    applyRate(player.secondCondition, here.staminaRate, player.item->mana);
    if (&player == player_State.object)
        tellTheSound(here);
}
