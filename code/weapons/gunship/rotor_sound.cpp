/*
 * Turns a gunship's rotor speed and load into the pitch and volume of its sound loops, and runs
 * the cannon's loop and its closing tail. The tone functions only calculate; play hands their
 * result to a sound emitter. The local player's gunship chooses between inside and outside loops
 * by camera and also fills the force feedback state, while others use outside loops only. The
 * cannon's countdown links the pumps: a muzzle flash winds it up, the loops look at it, and its
 * end sets off the tail.
 */
#include "weapons/gunship/rotor_sound.h"

#include "core/input/force_feedback.h"
#include "core/settings/config.h"
#include "weapons/gunship/flight_model.h"
#include "weapons/gunship/gunship.h"
#include "world/camera.h"
#include "world/game_sound.h"
#include "world/main_loop_flags.h"
#include "world/object_store.h"
#include "world/sound_emitters.h"

#include <algorithm>

namespace {

// The item's loop sounds, in order.
enum Loop { kRotor, kMediumInside, kCruiseInside, kMediumOutside, kCruiseOutside, kGunInside, kGunOutside };

constexpr int kLinger = 15;
constexpr std::uint8_t kGunSoundPumps = 10;
// The rotor's loaded sound grows with its load, in 256ths per point of load, and is silent below a least load.
constexpr int kVolumePerLoad = 167772;
// Taken off after scaling, so small loads are silent: load 3 gives 1966 - 2048, clamped to 0, and
// load 4 gives 2621 - 2048 = 573.
constexpr int kSilentVolume = 2048;

struct Tone {
    Fixed pitch = kFixedOne;
    int volume = kFullEmitterVolume;

    // The setting counts in 256ths, and the 128 rounds to nearest: volume 1001 at setting 128
    // gives 501.
    Tone at(int setting) const { return {pitch, (volume * setting + 128) >> 8}; }
};

Fixed mapped(Fixed x, Fixed x0, Fixed x1, Fixed y0, Fixed y1)
{
    Fixed result = 0;
    sound_MapRange(result, x, x0, x1, y0, y1);
    return result;
}

Tone rotorTone(const WorldObject& heli)
{
    const Fixed ratio = heli_RotorRatio(heli);
    const int volume =
        std::clamp(((heli.gunship.rotorLoad * kVolumePerLoad + 128) >> 8) - kSilentVolume, 0, kFullEmitterVolume);
    // The pitch is the speed ratio itself, and callers pass it on to the turbine tones as their
    // ratio. A stopped rotor is silent whatever load is still recorded.
    return {ratio, ratio == 0 ? 0 : volume};
}

Tone mediumTone(Fixed ratio)
{
    const FlightConstants& c = heli_Constants;
    // Pitch and volume follow separate ranges. The volume climbs to full at mediumFadeInEnd and
    // sinks again over the fade-out range, as the cruise loop takes over at higher ratios.
    return {mapped(ratio, c.mediumRiseStart, c.mediumRiseEnd, c.mediumLowPitch, c.mediumHighPitch),
            ratio <= c.mediumFadeInEnd
                ? mapped(ratio, c.mediumFadeInStart, c.mediumFadeInEnd, 0, kFullEmitterVolume)
                : mapped(ratio, c.mediumFadeOutStart, c.mediumFadeOutEnd, kFullEmitterVolume, 0)};
}

Tone cruiseTone(Fixed ratio)
{
    const FlightConstants& c = heli_Constants;
    return {mapped(ratio, c.cruiseFadeInStart, c.cruiseFadeInEnd, c.cruiseLowPitch, c.cruiseHighPitch),
            mapped(ratio, c.cruiseFadeInStart, c.cruiseFadeInEnd, 0, kFullEmitterVolume)};
}

void play(WorldObject& heli, Loop loop, Tone tone, const FixedVec3& velocity, int linger = kLinger)
{
    // The loop's number picks the item's sound set, so the enumerators must keep the order of
    // loopSounds. The item must exist, which heli_UpdateSounds checks.
    sound_StartEmitter(
        {&heli, heli.item->loopSounds[loop].set, heli.pose.position, velocity, loop, linger, tone.pitch, tone.volume});
}

void playLocal(WorldObject& heli)
{
    const bool inside = cam_State.mode == CameraMode::FirstPerson;
    const FixedVec3 velocity = inside ? FixedVec3{} : heli.velocity;
    const int setting = config_Values.rotorVolume;
    const Tone rotor = rotorTone(heli);
    if (heli.gunship.heliFlags.has(HeliFlag::EngineRunning)) {
        play(heli, inside ? kCruiseInside : kCruiseOutside, cruiseTone(rotor.pitch).at(setting), velocity);
        play(heli, inside ? kMediumInside : kMediumOutside, mediumTone(rotor.pitch).at(setting), velocity);
        play(heli, kRotor, rotor.at(setting), velocity);
    } else {
        play(heli, kRotor, rotor.at(setting), heli.velocity);
    }
    const bool firing = heli.gunship.gunSoundCountdown != 0;
    if (firing)
        play(heli, inside ? kGunInside : kGunOutside, {}, velocity);

    // Takes the volume before the player's setting is applied, so turning down the rotor sound
    // doesn't weaken what the stick feels.
    ffb_State.rotorLevel = rotor.volume;
    ffb_State.gunFiring = firing;
    ffb_State.pitch = heli.pose.pitch;
    ffb_State.roll = heli.pose.roll;
    ffb_State.yaw = heli.pose.heading;
}

void playRemote(WorldObject& heli)
{
    const bool running = heli.gunship.heliFlags.has(HeliFlag::EngineRunning);
    const Tone rotor = rotorTone(heli);
    if (running)
        play(heli, kMediumOutside, cruiseTone(rotor.pitch).at(config_Values.sfxLevel), heli.velocity);
    play(heli, kRotor, rotor.at(running ? config_Values.sfxLevel : config_Values.rotorVolume), heli.velocity);
    // The loop lingers only for what is left of the countdown, not for kLinger.
    if (heli.gunship.gunSoundCountdown != 0)
        play(heli, kGunOutside, {}, heli.velocity, heli.gunship.gunSoundCountdown);
}

} // namespace

void heli_UpdateSounds(WorldObject& heli)
{
    // A flash sets 10 and the same call counts down to 9, so without another flash the tenth call
    // reaches 0 and plays the tail. Each new flash starts the count again, which gives a burst a
    // single tail.
    std::uint8_t& gunCountdown = heli.gunship.gunSoundCountdown;
    if (heli.has(ObjectFlag::PrimaryFlash))
        gunCountdown = kGunSoundPumps;
    // Loops are started only in the last pump, but the countdown below runs in every call.
    if (state_Loop.lastPump && heli.item) {
        if (heli_IsLocal(heli))
            playLocal(heli);
        else if (!heli.has(ObjectFlag::Inactive))
            playRemote(heli);
    }
    if (gunCountdown != 0 && --gunCountdown == 0)
        sound_PlayAt(snd_GlobalSets["GS_20MMTAIL"], heli.pose.position, &heli);
}
