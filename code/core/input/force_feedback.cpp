/*
 * Turns the events and levels in ffb_State into joystick effects, and publishes them in a shared
 * memory block. When the frame has advanced, ffb_Update plays the events that have just begun,
 * publishes the state and only then counts the events down, so both outputs see an event at its
 * starting value. The switch given to ffb_SetSwitch governs the joystick effects alone; publishing
 * and fading go on without it.
 */
#include "core/input/force_feedback.h"

#include "core/base/byte_writer.h"
#include "core/base/fixed_matrix.h"
#include "core/settings/program.h"
#include "platform/shared_block.h"

#include <algorithm>
#include <optional>

FfbState ffb_State;

namespace {

// What publish writes: a u32, seven words, ten bytes and a u16, so 4 + 28 + 10 + 2 = 44. The two
// must change together.
constexpr std::size_t kSharedBlockSize = 44;
constexpr std::uint32_t kFramesBetweenVibrationChanges = 14;

constexpr int kShortJolt = 100000;
constexpr int kLongJolt = 200000;

struct FixedJolt {
    std::uint8_t FfbState::*event;
    Angle direction;
    int strength;
    int duration;
};

constexpr FixedJolt kFixedJolts[] = {
    {&FfbState::jettison, 0x7FFFFF80, 600, kShortJolt},   {&FfbState::gearStopped, 0, 800, kShortJolt},
    {&FfbState::bayDoorsStopped, 0, 800, kShortJolt},     {&FfbState::flare, 0, 200, kShortJolt},
    {&FfbState::firePulse1, 0x55555500, 2000, kLongJolt}, {&FfbState::firePulse2, Angle(0xAAAAAB00), 2000, kLongJolt},
};

struct Feedback {
    std::optional<platform::SharedBlock> block;
    std::uint32_t lastFrame = 0;
    std::uint32_t lastVibrationFrame = 0;
};

Feedback feedback;

bool (*switchQuery)() = nullptr;

bool isSwitchedOn()
{
    return switchQuery && switchQuery();
}

void jolt(Angle direction, int strength, int duration, bool withRumble)
{
    const SinCos turn = math_SinCos(direction);
    // Keeps the strength within 32767 either way, so 40000 becomes 32767. The sine then goes to x
    // and the cosine to y, so direction 0 pushes along y alone.
    const Fixed force = fixed_FromUnits(std::clamp<int>(strength, INT16_MIN + 1, INT16_MAX));
    joy_PlayJolt(math_MulRotation(force, turn.sin), math_MulRotation(force, turn.cos), duration, withRumble);
}

void playFreshEvents()
{
    if (ffb_State.hit == kFfbEventStart)
        jolt(ffb_State.hitDirection, ffb_State.hitStrength, kShortJolt, true);
    for (const FixedJolt& row : kFixedJolts) {
        if (ffb_State.*row.event == kFfbEventStart)
            jolt(row.direction, row.strength, row.duration, false);
    }
}

// The block: u32 0, the seven words and the ten bytes of FfbState in their order, u16 0.
void publish()
{
    if (!feedback.block)
        return;
    const FfbState& state = ffb_State;
    ByteWriter out(feedback.block->bytes());
    out.u32(0);
    for (std::int32_t word :
         {state.roll, state.pitch, state.yaw, state.hitStrength, state.hitDirection, state.rotorWash, state.rotorLevel})
        out.i32(word);
    for (std::uint8_t byte :
         {state.hit, state.jettison, state.flare, state.firePulse1, state.firePulse2, state.gunFiring,
          state.bayDoorsMoving, state.bayDoorsStopped, state.gearMoving, state.gearStopped})
        out.u8(byte);
    out.u16(0);
}

void fadeEvents(std::uint32_t frames)
{
    // Stops at 0: an event at 3 becomes 0 after 5 frames, where plain subtraction in a byte would
    // wrap to 254.
    const auto fade = [frames](std::uint8_t& event) { event -= std::min<std::uint32_t>(event, frames); };
    fade(ffb_State.hit);
    for (const FixedJolt& row : kFixedJolts)
        fade(ffb_State.*row.event);
}

int vibrationLevel()
{
    constexpr int kGun = 5000;
    constexpr int kBayDoors = 1000;
    constexpr int kGear = 2000;
    constexpr int kRotor = 2000;
    // With the gun firing, the gear moving and the rotor at half level, this gives 5000 + 2000 +
    // 1000 = 8000.
    return (ffb_State.gunFiring ? kGun : 0) + (ffb_State.bayDoorsMoving ? kBayDoors : 0) +
           (ffb_State.gearMoving ? kGear : 0) + fixed_Mul(ffb_State.rotorLevel, kRotor);
}

void updateVibration(std::uint32_t frame)
{
    feedback.lastVibrationFrame = std::min(feedback.lastVibrationFrame, frame);
    // After a change at frame 100, frame 114 is still too early and 115 is the next chance. A
    // frame number that has gone back starts the wait again.
    if (frame - feedback.lastVibrationFrame <= kFramesBetweenVibrationChanges)
        return;
    feedback.lastVibrationFrame = frame;
    joy_SetVibration(vibrationLevel());
}

} // namespace

void ffb_SetSwitch(bool (*query)())
{
    switchQuery = query;
}

void ffb_Init()
{
    ffb_InitNamed(kProductTitle);
}

void ffb_InitNamed(std::string_view blockName)
{
    feedback.block.emplace(blockName, kSharedBlockSize);
    feedback.lastFrame = 0;
    feedback.lastVibrationFrame = 0;
    // Comes after the block is opened, so that the block starts out with the cleared state.
    ffb_Clear();
}

void ffb_Clear()
{
    ffb_State = {};
    publish();
    joy_StopAllEffects();
}

void ffb_Close()
{
    feedback.block.reset();
}

void ffb_Update(std::uint32_t frame)
{
    // A new mission counts its frames from 0 again.
    const std::uint32_t elapsed = frame - std::min(feedback.lastFrame, frame);
    // Stored before the early return: when the count falls from 9000 to 5, this call does nothing
    // more, but frame 6 then counts as one frame elapsed.
    feedback.lastFrame = frame;
    if (elapsed == 0)
        return;
    if (isSwitchedOn())
        playFreshEvents();
    publish();
    fadeEvents(elapsed);
    if (isSwitchedOn())
        updateVibration(frame);
}
