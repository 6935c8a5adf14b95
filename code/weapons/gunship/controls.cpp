/*
 * Turns the local pilot's commands into the frame's control axes, command bits and requests, and
 * looks after the choice of weapon. heli_HandleInput offers a command to the cheats, the view and
 * the targeting in turn, and what is left goes to steering, collective and systems if it is a
 * flight command. Results gather in cmd_Input, while the trim and the weapon slots stay in
 * heli_Pilot. Choosing a weapon updates the gunship first and then the slot that the attack
 * command fires.
 */
#include "weapons/gunship/controls.h"

#include "characters/wingman_menu.h"
#include "core/files/text_lookup.h"
#include "core/input/message_lines.h"
#include "weapons/gunship/flight_model.h"
#include "weapons/gunship/gunship.h"
#include "weapons/ordnance.h"
#include "weapons/weapon_def.h"
#include "weapons/weapon_slots.h"
#include "world/game_link.h"
#include "world/game_sound.h"
#include "world/line_of_sight.h"
#include "world/local_player.h"
#include "world/net_link.h"
#include "world/play_state.h"
#include "world/player_options.h"
#include "world/world_object.h"

#include <algorithm>

PilotState heli_Pilot;

namespace {

using Id = CommandId;

constexpr int kHudDetailLevels = 4;
constexpr int kGrantedFireMissions = 8;
constexpr int kTrimStep = 128;
constexpr int kFullAxis = 1023;

// In the order of their keys, which is also the order of the cycle.
constexpr HeliWeapon kSelectable[] = {HeliWeapon::Cannon,   HeliWeapon::Hydra,     HeliWeapon::Stinger,
                                      HeliWeapon::Hellfire, HeliWeapon::Artillery, HeliWeapon::Wingman};

// The bits by which the mission's triggers learn what the pilot has done.
enum Deed {
    kChoseAltitude = 10, // Three of them.
    kClimbed = 13,
    kRaisedCollective = 14,
    kLoweredCollective = 15,
    kChoseWeapon = 16, // Six of them.
    kOpenedWingmanMenu = 22,
    kLockedTarget = 29,
};

// Takes a bit number, not a mask: kClimbed, 13, sets 0x2000. Bits are only added here, so several
// deeds can be reported together.
void latch(int deed)
{
    cmd_Input.actions.bits |= 1u << deed;
}

// Only for the single-bit commands. The collective command is a number in the low four bits and
// goes through commandCollective.
void give(PilotCommand command)
{
    cmd_Input.controls.commandWord |= std::uint32_t(command);
}

void request(PilotRequest what)
{
    cmd_Input.controls.requestWord |= std::uint32_t(what);
}

void commandCollective(CollectiveCommand command, int deed)
{
    std::uint32_t& word = cmd_Input.controls.commandWord;
    // The old number is cleared first, since mixing two would make a third: Up, 12, combined with
    // Down, 11, gives 15, which is HighAltitude. The last command given wins.
    word = (word & ~kCollectiveCommandMask) | std::uint32_t(command);
    latch(deed);
}

// The same request serves the pilot's engine toggle, so it is raised only while the engine is off.
void startEngineIfOff(const WorldObject& heli)
{
    if (!heli.gunship.heliFlags.has(HeliFlag::EngineRunning))
        request(PilotRequest::Engine);
}

// The bit tells that the axis was set, as 0 is a position like the others.
void setCollectiveAxis(int value)
{
    give(PilotCommand::CollectiveAxis);
    cmd_Input.controls.collective = std::int16_t(value);
}

void stepTrim(int step)
{
    // Added as int and clamped before narrowing. From 0, seven steps give 896, and the eighth
    // stops at 1023 instead of 1024.
    heli_Pilot.collectiveTrim = std::int16_t(std::clamp(heli_Pilot.collectiveTrim + step, -kFullAxis, kFullAxis));
    setCollectiveAxis(heli_Pilot.collectiveTrim);
}

void bringTurretIntoLimits(WorldObject& heli)
{
    const auto limited = [](std::int16_t look, Angle most, Angle least) {
        // The look angles are the upper halves of full angles, so they are widened for the clamp
        // and cut back afterwards. Without a weapon the turret points straight ahead.
        Angle angle = look << 16;
        weapon_ClampValue(angle, most, least);
        return std::int16_t(angle >> 16);
    };
    GunshipState& gunship = heli.gunship;
    const WeaponDef* weapon = weapon_GetByIndex(heli.currentWeapon);
    gunship.gunYaw = weapon ? limited(gunship.lookYaw, weapon->maxYaw, weapon->minYaw) : 0;
    gunship.gunPitch = weapon ? limited(gunship.lookPitch, weapon->maxPitch, weapon->minPitch) : 0;
}

void select(WorldObject& heli, HeliWeapon kind)
{
    const int index = heli_WeaponIndex(kind);
    // The category keeps what was asked for, while the weapon falls back to the cannon if that
    // kind has no index. The current weapon must be set before the calls below, which read it.
    heli.weaponCategory = std::int16_t(kind);
    heli.currentWeapon = index != 0 ? index : heli_WeaponIndex(HeliWeapon::Cannon);
    if (heli_IsLocal(heli))
        heli_BindMainSlot(heli);
    // While a target is locked, the turret is left as it is.
    if (!heli_LockedTarget(heli))
        bringTurretIntoLimits(heli);
}

void selectByKey(Id key)
{
    // Relies on the weapon keys having consecutive ids. Weapon3 gives place 2, so it selects
    // number 3, the Stinger, and latches bit 18.
    const int place = int(key) - int(Id::Weapon1);
    heli_SelectWeapon(place + 1);
    latch(kChoseWeapon + place);
}

void attack(const WorldObject& heli)
{
    if (heli_SelectedWeapon(heli) != HeliWeapon::Wingman) {
        // With the wingman selected, the attack key sends him an order instead of firing, and does
        // nothing if he is not available.
        weapon_TryRepeatFire(heli_Pilot.mainSlot);
    } else if (wingman_IsAvailable()) {
        cmd_QueueSecondary({Id::WingmanAttack});
        sound_PlayVoiceAt(snd_GlobalSets["WING_MYTARGET"], heli.pose.position);
    }
}

bool handleCheat(WorldObject& heli, const Command& command)
{
    switch (command.id) {
    case Id::RefillAmmunition:
        heli_SetPresetLoadout(heli, command.value);
        // Applied after the preset, so that the server's weapons have the last word.
        loadout_ApplyServerWeapons(heli);
        break;
    case Id::UnlimitedAmmunition:
        gameloop_State.flags.toggle(GameFlag::UnlimitedStores);
        if (gameloop_State.flags.has(GameFlag::UnlimitedStores))
            msg_AddLine(text_Get("Misc", "STRMISC26"));
        break;
    case Id::RefillHealth: heli.health = kCheatHealth; break;
    case Id::IgnorePlayer: gameloop_State.flags.toggle(GameFlag::PlayerIgnored); break;
    case Id::GrantFireMissions: netlink_Server().setFireMissionCount(kGrantedFireMissions); break;
    case Id::ReloadFlightConstants: heli_LoadControlConfig(); break;
    default: return false;
    }
    return true;
}

bool handleView(const Command& command)
{
    HeliControls& controls = cmd_Input.controls;
    switch (command.id) {
    case Id::GunView: profile_Options.viewFlags.toggle(PlayerViewFlag::Cockpit); break;
    case Id::HudDetail:
        // Wraps round: with four levels, 3 is followed by 0.
        profile_Options.hudDetail = (profile_Options.hudDetail + 1) % kHudDetailLevels;
        gamelink_Game().setHudDetail(profile_Options.hudDetail);
        break;
    case Id::LookPitch: controls.lookPitch = std::int16_t(command.value); break;
    case Id::LookPitchReversed: controls.lookPitch = std::int16_t(-command.value); break;
    case Id::LookTurn: controls.lookTurn = std::int16_t(-command.value); break;
    case Id::FreeLook: give(PilotCommand::FreeLook); break;
    default: return false;
    }
    return true;
}

bool handleTargeting(WorldObject& heli, const Command& command)
{
    int& mode = player_State.targetingMode;
    switch (command.id) {
    case Id::LockTarget:
        heli_UpdateTargetLock(heli);
        latch(kLockedTarget);
        break;
    case Id::ClearTargetLock: heli_ClearTargetLock(heli); break;
    case Id::ToggleLockMode:
        // Whatever other mode was set, the toggle goes to NearestLock first.
        mode = int(mode == int(SensorRanking::NearestLock) ? SensorRanking::NearestToAxis : SensorRanking::NearestLock);
        break;
    case Id::ToggleTargetOption: profile_Options.targetFriendlies ^= true; break;
    case Id::Weapon1:
    case Id::Weapon2:
    case Id::Weapon3:
    case Id::Weapon4:
    case Id::Weapon5: selectByKey(command.id); break;
    case Id::Weapon6:
        if (wingman_IsAvailable())
            selectByKey(command.id);
        return false;
    case Id::WingmanMenu:
        if (wingman_IsAvailable()) {
            wingman_OpenMenu(heli);
            latch(kOpenedWingmanMenu);
        }
        break;
    case Id::CycleWeapon: heli_CycleWeapon(heli, command.reverse ? -1 : 1); break;
    default: return false;
    }
    return true;
}

bool isFlightCommand(Id id)
{
    // Depends on the order of the ids: a new flight command must lie between ToggleGear and
    // JettisonWings or be named here, or it will never reach the steering.
    return id == Id::Attack || id == Id::Jump || (id >= Id::ToggleGear && id <= Id::JettisonWings);
}

void steer(const Command& command)
{
    HeliControls& controls = cmd_Input.controls;
    switch (command.id) {
    case Id::PitchUp: controls.pitch = std::int16_t(command.amount); break;
    case Id::PitchDown: controls.pitch = std::int16_t(-command.amount); break;
    case Id::StrafeLeft: controls.roll = std::int16_t(-command.amount); break;
    case Id::StrafeRight: controls.roll = std::int16_t(command.amount); break;
    case Id::RudderLeft: controls.rudder = std::int16_t(command.amount); break;
    case Id::RudderRight: controls.rudder = std::int16_t(-command.amount); break;
    case Id::PitchAxis:
        // A pitch key that came earlier in the frame keeps its value against the axis. The other
        // two axes overwrite what is there.
        if (controls.pitch == 0)
            controls.pitch = std::int16_t(command.value);
        break;
    case Id::RudderAxis: controls.rudder = std::int16_t(-command.value); break;
    case Id::StrafeAxis: controls.roll = std::int16_t(command.value); break;
    default: break;
    }
}

void workCollective(const WorldObject& heli, const Command& command)
{
    switch (command.id) {
    case Id::Jump:
        give(PilotCommand::Climb);
        latch(kClimbed);
        break;
    case Id::AltitudePreset1:
    case Id::AltitudePreset2:
    case Id::AltitudePreset3: {
        // The presets and their commands run in the same order: AltitudePreset2 gives 1, so the
        // command is 13 + 1, MediumAltitude, and the deed is bit 11.
        const int preset = int(command.id) - int(Id::AltitudePreset1);
        commandCollective(CollectiveCommand(int(CollectiveCommand::LowAltitude) + preset), kChoseAltitude + preset);
        startEngineIfOff(heli);
        break;
    }
    case Id::CollectiveDown: commandCollective(CollectiveCommand::Down, kLoweredCollective); break;
    case Id::CollectiveUp:
        commandCollective(CollectiveCommand::Up, kRaisedCollective);
        startEngineIfOff(heli);
        break;
    case Id::CollectiveAxis:
        setCollectiveAxis(command.value);
        // A real axis takes over from the trim, so the next trim step starts again from the
        // centre.
        heli_Pilot.collectiveTrim = 0;
        break;
    case Id::TrimDown: // A negative axis raises the collective.
        stepTrim(-kTrimStep);
        startEngineIfOff(heli);
        break;
    case Id::TrimUp: stepTrim(kTrimStep); break;
    default: break;
    }
}

// Where the gunship is decides what is allowed: gear moves only in the air, the engine toggles
// only on the ground, and the bay doors need air or lowered gear. A command that does not qualify
// is dropped.
void workSystems(const WorldObject& heli, Id id)
{
    const bool onGround = heli.gunship.heliFlags.has(HeliFlag::OnGround);
    if (id == Id::Attack)
        attack(heli);
    else if (id == Id::Flares)
        weapon_TryRepeatFire(heli_Pilot.flareSlot);
    else if (id == Id::ToggleGear && !onGround)
        request(PilotRequest::Gear);
    else if (id == Id::ToggleEngine && onGround)
        request(PilotRequest::Engine);
    else if (id == Id::BayDoors && (!onGround || heli.gunship.heliFlags.has(HeliFlag::GearDown)))
        request(PilotRequest::BayDoors);
    else if (id == Id::JettisonWings)
        request(PilotRequest::Jettison);
}

} // namespace

bool heli_HandleInput(const Command& command)
{
    if (!player_State.object)
        return false;
    WorldObject& heli = *player_State.object;
    if (handleCheat(heli, command) || handleView(command) || handleTargeting(heli, command))
        return true;
    if (!isFlightCommand(command.id))
        return false;
    // During the start countdown, flight commands are swallowed without effect. The engine toggle
    // still works, and the rudder axis is reported as not handled. Cheats, view and targeting were
    // dealt with above and are not held back.
    if (netlink_Client().startCountdown() != 0 && command.id != Id::ToggleEngine)
        return command.id != Id::RudderAxis;
    // Each of these three acts on ids of its own and ignores the rest, so one command takes effect
    // in one of them.
    steer(command);
    workCollective(heli, command);
    workSystems(heli, command.id);
    return true;
}

void heli_CycleWeapon(WorldObject& heli, int direction)
{
    if (direction == 0)
        return;
    constexpr int kCount = std::size(kSelectable);
    // Going back is done by adding 5 of 6, which keeps the place from turning negative. From the
    // cannon, place 0, it leads to 5, the wingman, and if he is not available on to 4, artillery.
    const int step = direction > 0 ? 1 : kCount - 1;
    // A weapon that is not in the list is found at the end, 6, which the remainder turns into
    // place 0.
    int place = int(std::ranges::find(kSelectable, heli_SelectedWeapon(heli)) - kSelectable) % kCount;
    do
        place = (place + step) % kCount;
    while (kSelectable[place] == HeliWeapon::Wingman && !wingman_IsAvailable());
    select(heli, kSelectable[place]);
}

// A number outside the list selects the first weapon. Whether the wingman is available is not
// checked here, so callers have to do that.
void heli_SelectWeapon(int number)
{
    if (player_State.object)
        select(*player_State.object, kSelectable[number >= 1 && number <= std::ssize(kSelectable) ? number - 1 : 0]);
}

// There is one main slot, so this is only for the local gunship. Without a weapon, the gunship's
// slot pointer is null and must be checked before use.
void heli_BindMainSlot(WorldObject& heli)
{
    WeaponDef* weapon = weapon_GetByIndex(heli.currentWeapon);
    wpnslots_Init(heli_Pilot.mainSlot, weapon, &heli);
    heli.weaponSlot = weapon ? &heli_Pilot.mainSlot : nullptr;
}
