/*
 * Supplies the action words of the mission script: a table that ties each name to a parameter
 * count and a function. The compiler looks names up here and fills in pointers to the argument
 * cells; a function reads them through a[0], a[1] and a[2], and may write back through them. Most
 * functions return kDone or kFailed, while the arithmetic words return the variable's new value.
 * Words that need a place or a speaker take it from the markers, the player or the nearest
 * character in wac_Store.
 */
#include "app/shell.h"
#include "core/base/errors.h"
#include "core/base/format.h"
#include "core/input/message_lines.h"
#include "effects/effect.h"
#include "graphics/viewport.h"
#include "mission/script/script_sound.h"
#include "mission/script/store.h"
#include "mission/triggers.h"
#include "render/environment/env_transitions.h"
#include "weapons/weapon_slots.h"
#include "world/doors.h"
#include "world/env_settings.h"
#include "world/game_sound.h"
#include "world/item_ids.h"
#include "world/local_player.h"
#include "world/object_ops.h"
#include "world/object_search.h"
#include "world/session.h"

namespace {

using Args = const WordArguments&;

// Success is 0 and failure 1, the reverse of what a condition word gives.
constexpr ScriptCell kDone = 0;
constexpr ScriptCell kFailed = 1;

// A quake of 5 sets 30 ticks.
constexpr int kQuakeTicksPerUnit = 6;
// Lies 0x40 short of a full quarter turn down, so rounds start a little off the vertical.
constexpr Angle kStraightDown = -kQuarterTurn + 0x40;

// Rain comes from a patch above the player: so many units across, and so many up.
constexpr int kRoundRainSpread = 25;
constexpr int kRoundRainHeight = 35;
constexpr int kEffectRainSpread = 6;
constexpr int kEffectRainHeight = 8;

// Hands the parameters to an operation of the game.
template <void (*Operation)(int)>
ScriptCell with(Args a)
{
    // The operation returns nothing, so the script gets kDone whatever came of it.
    Operation(a[0]);
    return kDone;
}

template <void (*Operation)(int, int)>
ScriptCell with(Args a)
{
    Operation(a[0], a[1]);
    return kDone;
}

// Rounds, effects and sounds.

WorldObject* targetMarker(int number)
{
    // With several teleport markers of one number, the first found counts. The callers treat null
    // as no such marker.
    return obj_FindFirst({&obj_Store.markers}, [&](const WorldObject& marker) {
        return obj_ItemId(marker) == kItemTeleportMarker && marker.marker.number == number;
    });
}

// Somewhere to either side in x, and ahead in y, within that many units.
FixedVec3 pointAbove(const WorldObject& player, int spread, int height)
{
    // One draw serves both axes: its upper half, read as signed, gives x and its lower half,
    // unsigned, gives y. With a spread of 6, x can run from -196608 to 196602 and y from 0 to
    // 393210 in fixed-point steps.
    const std::uint32_t draw = wac_Random();
    return player.pose.position +
           FixedVec3{std::int16_t(draw >> 16) * spread, std::uint16_t(draw) * spread, fixed_FromUnits(height)};
}

ScriptCell ammoFromTarget(Args a)
{
    WorldObject* marker = targetMarker(a[1]);
    if (!marker || a[0] == 0)
        return kFailed;
    weapon_AILaunchRound({marker->pose.position, marker->pose.heading, marker->pose.pitch}, *marker, a[0]);
    return kDone;
}

ScriptCell effectAtTarget(Args a)
{
    const WorldObject* marker = targetMarker(a[1]);
    if (!marker || a[0] == 0)
        return kFailed;
    // Heading and pitch become a direction of length one: the cosine of the pitch is the level
    // part, which the heading splits into x and y. At pitch 0 all of it is level; a quarter turn
    // up leaves only z.
    const SinCos heading = math_SinCosFast(marker->pose.heading);
    const SinCos pitch = math_SinCosFast(marker->pose.pitch);
    const Fixed level = math_MulRotation(kFixedOne, pitch.cos);
    ptcl_SpawnEffect({.effect = a[0],
                      .parent = player_State.object,
                      .position = marker->pose.position,
                      .velocity = {math_MulRotation(level, heading.cos), math_MulRotation(level, heading.sin),
                                   math_MulRotation(kFixedOne, pitch.sin)}});
    return kDone;
}

ScriptCell ammoRain(Args a)
{
    WorldObject* player = player_State.object;
    if (!player || a[0] == 0)
        return kFailed;
    weapon_AILaunchRound({pointAbove(*player, kRoundRainSpread, kRoundRainHeight), 0, kStraightDown}, *player, a[0]);
    return kDone;
}

ScriptCell effectRain(Args a)
{
    WorldObject* player = player_State.object;
    if (!player || a[0] == 0)
        return kFailed;
    ptcl_SpawnEffect({.effect = a[0],
                      .parent = player,
                      .position = pointAbove(*player, kEffectRainSpread, kEffectRainHeight),
                      .velocity = {0, 0, -kFixedHalf}});
    return kDone;
}

ScriptCell soundAtTarget(Args a)
{
    const SoundSet* set = wac_SoundSet(a[0]);
    const WorldObject* marker = targetMarker(a[1]);
    if (!set || !marker)
        return kFailed;
    sound_PlayAtObject(set, marker->pose.position, marker);
    return kDone;
}

ScriptCell distantSound(Args a)
{
    // Without hostPlays the word is silent yet still counts as done. The script gives the units
    // before the pan, and the call takes them the other way round.
    if (net_Session.hostPlays)
        sound_PlayDistant(wac_SoundSet(a[0]), Pan(a[2]), fixed_FromUnits(a[1]));
    return kDone;
}

// The result tells a script whether a character is near, even when the player is the one who speaks.
ScriptCell waveFrom(const WorldObject* source, Args a)
{
    // kFailed here means that nothing was started. The kFailed at the end comes after the sound
    // has been started.
    const std::string* fileName = wac_Text(a[0]);
    if (!source || !fileName)
        return kFailed;
    wac_StartSound(*fileName, *source, a[1]);
    return wac_Store.nearest ? kDone : kFailed;
}

ScriptCell animateNearest(Args a)
{
    if (!wac_Store.nearest)
        return kFailed;
    wac_Store.near.move = a[0];
    return kDone;
}

// Texts.

void showReport(std::string_view text, std::uint32_t)
{
    if (main_MessageBox(text, "Script Report", platform::BoxButtons::OkCancel) == platform::BoxAnswer::Cancel)
        sys_Exit();
}

template <void (*Show)(std::string_view, std::uint32_t)>
ScriptCell say(Args a)
{
    // The second cell is null for a word with one parameter, so report and report# share this
    // code: "Kills" with 3 shows as "Kills 3". An unknown text shows nothing and still counts as
    // done.
    if (const std::string* text = wac_Text(a[0]))
        Show(a.cells[1] ? str_Format("%s %i", *text, a[1]) : *text, kDefaultMessageColour);
    return kDone;
}

template <HookReason Command>
ScriptCell commandDoors(Args a)
{
    door_CommandGroup(obj_Store.decorations, a[0], Command);
    return kDone;
}

// The environment. It eases toward what is set here.

ScriptCell assign(std::int32_t& setting, std::int32_t value)
{
    setting = value;
    return kDone;
}

template <EnvChannel EnvState::*Channel>
ScriptCell setColour(Args a)
{
    (env_State.*Channel).target = env_PackColour(a[0], a[1], a[2]);
    return kDone;
}

template <EnvScalar EnvState::*Scalar, int Unit>
ScriptCell setScalar(Args a)
{
    // Unit turns the script's whole number into the setting's own scale.
    return assign((env_State.*Scalar).target, a[0] * Unit);
}

ScriptCell setLightningColour(Args a)
{
    env_Settings.lightningColour = env_PackColour(a[0], a[1], a[2]);
    return kDone;
}

ScriptCell setFogKind(Args a)
{
    // The renderer gets the new kind at once, with the view distance as it stands now and not the
    // target it is easing toward.
    gsys_SetFog(0.5f, fixed_ToFloat(env_State.viewDistance.current), SceneFog(a[0]));
    return assign(env_Settings.fogKind, a[0]);
}

// The count tells the compiler how many of the following tokens to take as parameters, so it must
// cover each cell that the function reads unchecked. set, add, sub, inc and dec write into the
// first parameter's cell, so that one is meant to be a variable. sub gives 0 where the second is
// larger, as in 3 less 5, and dec leaves 0 as it is.
constexpr ScriptWord kActions[] = {
    {"SSNtoWP", 2, with<obj_AssignRouteById>},
    {"GtoWP", 2, with<obj_AssignGroupRoute>},
    {"kill", 1, with<obj_KillGroup>},
    {"remove", 1, with<obj_RemoveGroup>},
    {"killSSN", 1, with<obj_KillById>},
    {"removeSSN", 1, with<obj_RemoveById>},
    {"teleport", 2, with<obj_TeleportGroupToMarker>},
    {"teleSSN", 2, with<obj_TeleportToMarker>},
    {"targetfx", 1, with<trig_SpawnMarkerEffects>},
    {"ammo2tgt", 2, ammoFromTarget},
    {"fx2tgt", 2, effectAtTarget},
    {"ammorain", 1, ammoRain},
    {"fxrain", 1, effectRain},
    {"sound2tgt", 2, soundAtTarget},
    {"flash", 0, [](Args) { return assign(env_State.nearFlashTicks, kNearFlashTicks); }},
    {"farflash", 0, [](Args) { return assign(env_State.farFlashTicks, kFarFlashTicks); }},
    {"quake", 1, [](Args a) { return assign(env_State.quakeTicks, a[0] * kQuakeTicksPerUnit); }},
    {"set", 2, [](Args a) { return a[0] = a[1]; }},
    {"add", 2, [](Args a) { return a[0] += a[1]; }},
    {"sub", 2, [](Args a) { return a[0] = a[0] >= a[1] ? a[0] - a[1] : 0; }},
    {"inc", 1, [](Args a) { return ++a[0]; }},
    {"dec", 1, [](Args a) { return a[0] -= a[0] != 0; }},
    {"sound", 3, distantSound},
    {"nearwave", 2, [](Args a) { return waveFrom(wac_Store.nearest, a); }},
    {"mewave", 2, [](Args a) { return waveFrom(player_State.object, a); }},
    {"nearanim", 1, animateNearest},
    {"report", 1, say<showReport>},
    {"report#", 2, say<showReport>},
    {"text", 1, say<msg_AddChatLine>},
    {"text#", 2, say<msg_AddChatLine>},
    {"consol", 1, say<msg_AddLine>},
    {"consol#", 2, say<msg_AddLine>},
    {"opendoors", 1, commandDoors<HookReason::DoorOpen>},
    {"closedoors", 1, commandDoors<HookReason::DoorClose>},
    {"sun", 3, setColour<&EnvState::sun>},
    {"sky", 3, setColour<&EnvState::sky>},
    {"ground", 3, setColour<&EnvState::ground>},
    {"floor", 3, setColour<&EnvState::floor>},
    {"ceiling", 3, setColour<&EnvState::ceiling>},
    {"lightning", 3, setLightningColour},
    {"cloud", 3, setColour<&EnvState::cloud>},
    {"fogcolor", 3, setColour<&EnvState::fog>},
    {"fog", 3, setColour<&EnvState::fog>},
    {"fov", 1, setScalar<&EnvState::fieldOfView, kFixedOne>},
    {"skyspeed", 1, setScalar<&EnvState::skySpeed, kSkySpeedUnit>},
    {"skyheight", 1, setScalar<&EnvState::skyHeight, kFixedOne>},
    {"fogtype", 1, setFogKind},
    {"fogdist", 1, setScalar<&EnvState::viewDistance, kFixedOne>},
    {"gain", 3, setColour<&EnvState::gain>},
};

} // namespace

std::span<const ScriptWord> wac_Actions()
{
    return kActions;
}
