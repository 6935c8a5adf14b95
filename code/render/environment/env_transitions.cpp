/*
 * Moves colours, distances, light flicker, quakes and lightning on by one step a tick.
 * env_StartLevel sets the targets from the level, env_Settle jumps to them, and env_Tick then
 * eases the current values after whatever targets are set. Colours pass through a chain: exposure
 * scales the gain, and the gain scales the lights. env_ApplyFog hands the results to the renderer.
 * All of it works on env_State, where other code starts an effect by setting its targets and tick
 * counts.
 */
#include "render/environment/env_transitions.h"

#include "graphics/viewport.h"
#include "models/dynamic_lights.h"
#include "models/material_setup.h"
#include "render/scene.h"
#include "world/env_settings.h"
#include "world/game_sound.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/session.h"

#include <algorithm>
#include <bit>
#include <span>

EnvState env_State;

namespace {

constexpr std::uint32_t kLevelSeed = 0x12333333;
constexpr int kSettlingTicks = kEnvRingSize - 1;
// A step covers 1/32 of the gap that is left.
constexpr int kEaseShift = 5;
constexpr Fixed kShortestView = fixed_FromUnits(2);
constexpr float kFogStart = 0.5f;
constexpr int kBlackDimming = 0x8000;
constexpr int kFullShake = 255;
constexpr int kByteShifts[] = {0, 8, 16, 24};

// The channels that are lit through the gain.
constexpr EnvChannel EnvState::*kLightChannels[] = {&EnvState::sun,  &EnvState::sky,     &EnvState::ground,
                                                    &EnvState::fog,  &EnvState::ceiling, &EnvState::cloud,
                                                    &EnvState::floor};

struct FlashStep {
    int ticksLeft;
    int intensity;
};

struct Lightning {
    std::span<const FlashStep> steps;
    Fixed thunderDistance;
    Pan thunderPan;
};

// Each step holds until the next one is reached, counted in ticks still to go. The near flash
// lasts until the thunder at 0; the far one is dark from 20 on, which leaves 20 ticks of silence
// before its thunder.
constexpr FlashStep kNearSteps[] = {{10, 200}, {6, 255}, {4, 200}, {2, 255}, {0, 0}};
constexpr FlashStep kFarSteps[] = {{31, 200}, {28, 150}, {26, 200}, {24, 150}, {23, 100}, {22, 50}, {20, 0}};
constexpr Lightning kNearLightning{kNearSteps, fixed_FromUnits(1), Pan::Ahead};
constexpr Lightning kFarLightning{kFarSteps, fixed_FromUnits(10), Pan(100)};

int byteOf(std::uint32_t colour, int shift)
{
    return int(colour >> shift & 0xFF);
}

// 0..4095
int drawRandom()
{
    // The state lives in env_State and is reset by env_StartLevel, so a level starts with the same
    // sequence each time.
    std::uint32_t& seed = env_State.flickerSeed;
    seed = std::rotl(seed, 9);
    if (seed & 0x80000000)
        seed += 0x1ABB09;
    return int(seed & 0xFFF);
}

// The flicker is smoothed noise, and the swing a damped spring that the flicker keeps pushing.
void advanceRings(int random)
{
    constexpr int kSpringRest = 0x8000;
    constexpr int kFull = 0xFFFF;
    EnvState& env = env_State;
    env_LendLights();
    env.ringIndex = (env.ringIndex + 1) % kEnvRingSize;

    // Moves 1/16 of the way towards the squared random number. From 0, a draw of 4095 gives 65503
    // >> 4 = 4093, and the ring gets 65535 - 8186 = 57349.
    env.flickerLevel = ((random * random >> 8) + 15 * env.flickerLevel) >> 4;
    env.flickerRing[env.ringIndex] = std::max(0, kFull - 2 * env.flickerLevel);

    env.swingPosition += env.flickerLevel + env.swingVelocity;
    // The pull is 1/16 of the distance from rest, and 63/64 of the speed survives each tick, which
    // keeps the swing from building up without end.
    env.swingVelocity = (((kSpringRest - env.swingPosition) >> 4) + env.swingVelocity) * 63 >> 6;
    env.swingLevel = std::clamp((31 * env.swingLevel + env.swingPosition) >> 5, 0, kFull);
    env.swingRing[env.ringIndex] = env.swingLevel;
}

// Each character in use gets its own push: x moves by 0 to 511 and y by -4096 to 4064, in 65536ths
// of a unit. The first uses the tick's number, and a new one is drawn after each, so a quake also
// shifts the random sequence for later ticks.
void runQuake(int random)
{
    if (env_State.quakeTicks == 0)
        return;
    for (WorldObject& character : obj_Store.characters) {
        if (!character.inUse())
            continue;
        character.pose.position.x += random >> 3;
        character.pose.position.y += std::int8_t(random) * 32;
        character.previous.heading += random >> 1;
        player_State.viewShake = kFullShake;
        random = drawRandom();
    }
    --env_State.quakeTicks;
}

// The shift sets the share: a byte of 200 at intensity 200 gives 156 with a shift of 8, 78 with 9
// and 39 with 10. Even 255 at 255 yields 254, so no byte spills into the next.
std::uint32_t lightningShare(int intensity, int shift)
{
    std::uint32_t flash = 0;
    for (int byte : kByteShifts)
        flash |= std::uint32_t(byteOf(env_Settings.lightningColour, byte) * intensity >> shift) << byte;
    return flash;
}

void runLightning(std::int32_t& ticks, const Lightning& lightning)
{
    if (ticks == 0)
        return;
    // The count drops before it is compared, so it must start above a step's number for that step
    // to show; the near flash needs at least 11.
    --ticks;
    for (const auto& [ticksLeft, intensity] : lightning.steps) {
        if (ticks != ticksLeft)
            continue;
        env_State.sky.flash = lightningShare(intensity, 8);
        env_State.fog.flash = lightningShare(intensity, 9);
        env_State.ground.flash = lightningShare(intensity, 10);
        env_State.sun.flash = 0;
    }
    if (ticks == 0 && !net_Session.isDedicated())
        sound_PlayDistant(snd_GlobalSets["THUNDER"], lightning.thunderPan, lightning.thunderDistance);
}

// The shift rounds down, so the rounding decides where easing stops. With 16 it rests up to 15
// below or 16 above the target; with 31 a rising value arrives exactly, and a falling one stops up
// to 31 above.
void ease(EnvScalar& value, int rounding)
{
    value.current += (value.target - value.current + rounding) >> kEaseShift;
}

void easeScalars()
{
    constexpr int kToNearest = 16;
    constexpr int kUpwards = 31;
    EnvScalar& view = env_State.viewDistance;
    // The limits are written back to the target itself, and the lower one wins if they conflict.
    view.target = std::max(std::min(view.target, env_Settings.maxFogDistance), kShortestView);
    ease(view, kToNearest);
    ease(env_State.fieldOfView, kToNearest);
    ease(env_State.skyHeight, kToNearest);
    ease(env_State.skySpeed, kUpwards);
}

// Each byte is eased with six more bits, kept in the top of the matching fraction byte, so that a
// slow fade does not stall. From 100 to 110 the value is 6400 and the gap 640; the step is 20 + 1,
// giving 6421: still 100, with 21 carried over. The extra 1 keeps small upward gaps moving, while
// downward ones already round away from zero.
void easeColour(EnvChannel& channel)
{
    constexpr int kFractionBits = 6;
    if (channel.current == channel.target) {
        channel.fraction = 0;
        return;
    }
    std::uint32_t current = 0;
    std::uint32_t fraction = 0;
    for (int byte : kByteShifts) {
        int value = (byteOf(channel.current, byte) << kFractionBits) + (byteOf(channel.fraction, byte) >> 2);
        const int gap = (byteOf(channel.target, byte) << kFractionBits) - value;
        value += (gap >> kEaseShift) + (gap > 0 ? 1 : 0);
        current |= std::uint32_t(value >> kFractionBits) << byte;
        fraction |= std::uint32_t(value << 2 & 0xFF) << byte;
    }
    channel.current = current;
    channel.fraction = fraction;
}

void advanceChannel(EnvChannel& channel, std::uint32_t gain)
{
    easeColour(channel);
    // Without dimming this is 2048, and a gain byte of 64 then leaves a colour as it is: 100 * 64
    // >> 1 = 3200, times 2048 >> 16 = 100. A dimming of 0x4000 halves the result, and 0x8000 makes
    // it black.
    const int light = std::max(0, kBlackDimming - env_State.dimming) >> 4;
    channel.output = 0;
    for (int byte : kByteShifts) {
        const int lit = std::min(255, byteOf(channel.current, byte) + byteOf(channel.flash, byte));
        channel.output |= std::uint32_t(std::min(255, (lit * byteOf(gain, byte) >> 1) * light >> 16)) << byte;
    }
}

// Rebuilding the whole channel also drops a leftover flash or fraction. The output is the bare
// target until the next tick applies the gain.
void jumpToTarget(EnvChannel& channel)
{
    channel = {.target = channel.target, .output = channel.target, .current = channel.target};
}

} // namespace

// Sets only targets and counters; the current values stay where they were until env_Settle jumps
// or env_Tick eases them.
void env_StartLevel()
{
    EnvState& env = env_State;
    const EnvSettings& level = env_Settings;
    env.exposure.target = level.exposureColour;
    env.gain.target = level.gainColour;
    env.sun.target = level.sunColour;
    env.sky.target = level.skyColour;
    env.ground.target = level.groundColour;
    env.ceiling.target = level.ceilingColour;
    env.floor.target = level.floorColour;
    env.cloud.target = level.cloudColour;
    env.fog.target = level.fogColour;

    env.fieldOfView.target = level.fieldOfView;
    env.skySpeed.target = level.skySpeed;
    env.viewDistance.target = level.fogDistance;
    env.skyHeight.target = level.skyHeight;

    env.quakeTicks = 0;
    env.nearFlashTicks = 0;
    env.farFlashTicks = 0;
    env.dimming = 0;
    env.dimmingRate = 0;
    env.flickerSeed = kLevelSeed;
}

void env_Settle()
{
    EnvState& env = env_State;
    jumpToTarget(env.exposure);
    jumpToTarget(env.gain);
    for (EnvChannel EnvState::*channel : kLightChannels)
        jumpToTarget(env.*channel);
    for (EnvScalar* value : {&env.skyHeight, &env.fieldOfView, &env.skySpeed, &env.viewDistance})
        value->current = value->target;
    // Zero differs from any real distance or height, so the next env_ApplyFog sends both.
    env.appliedViewDistance = 0;
    env.appliedSkyHeight = 0;
    // The ticks write fresh values to all but one entry of the rings, and bring gain and exposure
    // into the outputs.
    for (int tick = 0; tick < kSettlingTicks; ++tick)
        env_Tick();
}

void env_Tick()
{
    EnvState& env = env_State;
    const int random = drawRandom();
    advanceRings(random);
    env.dimming = std::max(0, env.dimming - env.dimmingRate);
    runQuake(random);
    runLightning(env.nearFlashTicks, kNearLightning);
    runLightning(env.farFlashTicks, kFarLightning);
    easeScalars();

    // The order matters: the gain needs this tick's exposure output, and the lights need this
    // tick's gain output. The dimming enters at each of the three stages.
    advanceChannel(env.exposure, kUnitGain);
    advanceChannel(env.gain, env.exposure.output);
    for (EnvChannel EnvState::*channel : kLightChannels)
        advanceChannel(env.*channel, env.gain.output);

    env.skyScroll += std::uint32_t(env.skySpeed.current);
    model_SetFadeColor(env.gain.output);
}

// Distance and sky height are sent only when they change, the fog colour at every call.
void env_ApplyFog()
{
    EnvState& env = env_State;
    if (env.viewDistance.current != env.appliedViewDistance) {
        env.appliedViewDistance = env.viewDistance.current;
        gsys_SetFog(kFogStart, fixed_ToFloat(env.viewDistance.current), SceneFog(env_Settings.fogKind));
    }
    if (env.skyHeight.current != env.appliedSkyHeight) {
        env.appliedSkyHeight = env.skyHeight.current;
        scene_SetSkyHeight(env.skyHeight.current);
    }
    gsys_SetFogColor(env.fog.output);
}

// The ring index is lent by address, so it can be followed as the ticks move it on.
void env_LendLights()
{
    dynlight_SetEnvironment({env_State.flickerRing, &env_State.ringIndex, &env_Settings.terrainColourReciprocal});
}
