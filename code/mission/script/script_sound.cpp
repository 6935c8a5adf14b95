/*
 * Plays one sound at a time from a world object and keeps its pan and loudness in line with where
 * the player stands and faces. The shared record holds the handle, the loaded block and the
 * source; the handle alone decides whether a sound counts as playing. The source is kept by
 * pointer, so the object has to stay in place until wac_StopSound clears the record.
 */
#include "mission/script/script_sound.h"

#include "mission/script/runtime.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/local_player.h"
#include "world/world_object.h"

namespace {

struct ScriptSound {
    SoundHandle handle = kNoSound;
    AudBlock* block = nullptr;
    const WorldObject* source = nullptr;
    Fixed range = 0;
} sound;

struct Placement {
    Pan pan = Pan::Ahead;
    SoundLevels levels;
};

// The bearing less the heading is cut to its top eight bits, so 0x40000000 becomes 64 and the pan
// runs from 0 to 255.
Placement placement()
{
    const WorldObject* player = player_State.object;
    if (!player)
        return {};
    const FixedVec3& here = player->pose.position;
    const FixedVec3& there = sound.source->pose.position;
    // A sound that the player makes himself has no bearing, and is heard on both sides whichever way he faces.
    const Pan pan = here.x == there.x && here.y == there.y
                        ? Pan::Ahead
                        : Pan(std::uint32_t(geo_Bearing(here, there) - player->pose.heading) >> 24);
    return {pan, sndtrig_Attenuate(math_ApproxDistPoints(here, there), sound.range, audio_Volumes.effects,
                                   audio_Volumes.effects)};
}

} // namespace

void wac_StartSound(std::string_view fileName, const WorldObject& source, int range)
{
    wac_StopSound();
    // Filled in before placement is called, which reads the source and the range from here.
    sound = {kNoSound, audio_LoadSoundFile(fileName), &source, fixed_FromUnits(range)};
    const auto [pan, levels] = placement();
    sound.handle = audio_PlayOnChannel(kScriptChannel, sound.block, pan, levels.volume, levels.send, kNormalPitch);
}

void wac_StopSound()
{
    audio_FreeSound(sound.block);
    sound = {};
}

bool wac_IsSoundPlaying()
{
    return sound.handle != kNoSound;
}

const WorldObject* wac_Speaker()
{
    return wac_IsSoundPlaying() ? sound.source : nullptr;
}

void wac_UpdateSound()
{
    if (!wac_IsSoundPlaying())
        return;
    const auto [pan, levels] = placement();
    if (sound.source->has(ObjectFlag::Dead) ||
        !audio_SetSound(sound.handle, pan, levels.volume, levels.send, kNormalPitch))
        wac_StopSound();
}
