/*
 * Keeps the looping sounds of objects as emitters and plays the loudest of them on the few loop
 * channels. Requests only write emitters; sound_UpdateLoops then ages them, works out what the
 * listener hears, picks the loudest, steers or stops the voices already playing and starts the
 * missing ones. Object, key and layer tie an emitter to its voice from one update to the next.
 * sound_InitLoops has to run before, because a volume scale of 0 leaves every loop silent.
 */
#include "world/sound_emitters.h"

#include "core/base/memory.h"
#include "world/contacts.h"
#include "world/game_sound.h"
#include "world/object_store.h"
#include "world/session.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kMostEmitters = 320;
constexpr std::size_t kMostCandidates = 64;
constexpr std::size_t kLoopVoices = kFirstAutoChannel - kFirstLoopChannel;
constexpr int kClassLoopLinger = 10;
constexpr Fixed kCentredRange = fixed_FromUnits(4);

// One layer of one loop of one object.
struct LoopIdentity {
    WorldObject* object = nullptr;
    int key = 0;
    std::size_t layer = 0;

    bool operator==(const LoopIdentity&) const = default;
};

struct Emitter {
    LoopIdentity identity; // Free without an object.
    const SoundSet* set = nullptr;
    FixedVec3 position;
    FixedVec3 velocity;
    Fixed pitch = 0;
    int volume = 0;
    // Pumps for which the loop outlasts its latest request.
    int linger = 0;
    // Set by a request and cleared by the next update, which then takes nothing off the linger.
    bool refreshed = false;
};

struct Candidate {
    const Emitter* emitter = nullptr;
    const AudBlock* block = nullptr;
    SoundLevels levels;
    bool sounding = false;
};

struct LoopVoice {
    LoopIdentity identity;
    SoundHandle handle = kNoSound;
};

struct Loops {
    std::array<Emitter, kMostEmitters> emitters;
    std::array<LoopVoice, kLoopVoices> voices;
    int volumeScale = 0;
    std::uint32_t lastUpdate = 0;
} loops;

Emitter* emitterFor(const LoopIdentity& identity)
{
    Emitter* free = nullptr;
    for (Emitter& emitter : loops.emitters) {
        if (emitter.identity == identity)
            return &emitter;
        // The search goes on after a free slot is found, because the same loop may sit further
        // along and would otherwise be entered twice. With no match and no free slot the result is
        // null.
        if (!free && !emitter.identity.object)
            free = &emitter;
    }
    return free;
}

// False when the emitter has run out.
bool age(Emitter& emitter, int elapsedPumps)
{
    const WorldObject& owner = *emitter.identity.object;
    if (!owner.inUse() || owner.has(ObjectFlag::Inactive) || (!emitter.refreshed && emitter.linger == 0))
        return false;
    // With a linger of 10 and one pump per update, the update after a request costs nothing, the
    // next ten count down to 0, and the one after those ends the emitter.
    if (!emitter.refreshed)
        emitter.linger = std::max(0, emitter.linger - elapsedPumps);
    emitter.refreshed = false;
    return true;
}

const AudBlock* loopSound(const SoundLayer& layer)
{
    // Only the first member of a layer is ever looped. An empty layer gives null, and its emitter
    // then lives on in silence.
    LibrarySound* sound = layer.members.empty() ? nullptr : layer.members.front().sound;
    if (sound && !sound->block && sndtrig_LoadSound(*sound, sound_Mission.first))
        mem_SetName(sound->block, "loop");
    return sound ? sound->block : nullptr;
}

// Distances here are whole units. Inside the near distance the sound fades in.
SoundLevels falloff(const SoundLayer& layer, int distance, int volume)
{
    const SoundMember& member = layer.members.front();
    const auto attenuate = [&](int along, int span) {
        return sndtrig_Attenuate(along, span, member.volume * volume >> 8, member.levelCap * volume >> 8);
    };
    // With a near distance of 10 and a far one of 50, a listener at 4 is 6 of 10 along the inner
    // slope, and one at 30 is 20 of 40 along the outer.
    if (distance < layer.nearDistance)
        return attenuate(layer.nearDistance - distance, layer.nearDistance);
    const int span = layer.farDistance - layer.nearDistance;
    return attenuate(distance - layer.nearDistance, span < 0 ? distance : span);
}

SoundLevels heardLevels(const Emitter& emitter, const SoundLayer& layer)
{
    const FixedVec3 offset = emitter.position - audio_Listener.pose.position;
    const Fixed far = fixed_FromUnits(layer.farDistance);
    // An offset beyond the range on a single axis settles the matter before the distance is worked
    // out.
    if (fixed_Abs(offset.x) > far || fixed_Abs(offset.y) > far || fixed_Abs(offset.z) > far)
        return {};
    const Fixed distance = math_ApproxDistPoints(emitter.position, audio_Listener.pose.position);
    if (distance > far)
        return {};

    obj_UpdateIndoorState(*emitter.identity.object);
    // The occlusion volume is a fixed-point fraction, and adding half rounds to the nearest: 255
    // at 0.5 gives 128 instead of 127.
    const int volume = (emitter.volume * sound_OcclusionVolume(emitter.identity.object) + kFixedHalf) >> kFixedShift;
    SoundLevels levels = falloff(layer, fixed_ToUnits(distance), volume);
    levels.volume = levels.volume * loops.volumeScale >> 8;
    return levels;
}

std::span<Candidate> collectCandidates(std::span<Candidate> room, int elapsedPumps)
{
    std::size_t count = 0;
    for (Emitter& emitter : loops.emitters) {
        if (!emitter.identity.object)
            continue;
        if (!age(emitter, elapsedPumps)) {
            // This frees the slot. The voice stops in the same update, when steerVoices finds no
            // candidate with its identity.
            emitter = {};
            continue;
        }
        const SoundLayer& layer = emitter.set->layers[emitter.identity.layer];
        const AudBlock* block = loopSound(layer);
        const SoundLevels levels = block ? heardLevels(emitter, layer) : SoundLevels{};
        // The loop does not end when the room is full, because the remaining emitters must still
        // age; audible ones that no longer fit are left out of this update.
        if (levels.volume != 0 && count < room.size())
            room[count++] = {&emitter, block, levels};
    }
    return room.first(count);
}

// Among equals the earlier emitter wins.
std::span<Candidate> keepLoudest(std::span<Candidate> candidates)
{
    if (candidates.size() <= kLoopVoices)
        return candidates;
    // Comparing addresses on a tie keeps the choice the same from update to update, so equally
    // loud loops do not take turns on the voices.
    std::ranges::partial_sort(candidates, candidates.begin() + kLoopVoices, [](const Candidate& a, const Candidate& b) {
        return a.levels.volume != b.levels.volume ? a.levels.volume > b.levels.volume : a.emitter < b.emitter;
    });
    return candidates.first(kLoopVoices);
}

struct Playback {
    Pan pan;
    int volume;
    int send;
    std::uint32_t pitch;
};

Playback playbackOf(const Candidate& candidate)
{
    const Emitter& emitter = *candidate.emitter;
    const FixedVec3& listener = audio_Listener.pose.position;
    const FixedVec3 offset = emitter.position - listener;
    // Height is not asked, so a source straight overhead is centred too. This near, a small step
    // would swing the bearing widely.
    const bool close = fixed_Abs(offset.x) < kCentredRange && fixed_Abs(offset.y) < kCentredRange;
    return {close ? Pan::Ahead : sound_BearingPan(emitter.position),
            candidate.levels.volume * audio_Volumes.effects >> 8, candidate.levels.send * audio_Volumes.effects >> 8,
            std::uint32_t(sound_ApplyDoppler(emitter.pitch, listener, audio_Listener.velocity, emitter.position,
                                             emitter.velocity))};
}

// Has to run before startVoices: it frees the voices of loops that were not chosen, and marks
// those already sounding so that they are not started a second time.
void steerVoices(std::span<Candidate> chosen)
{
    for (LoopVoice& voice : loops.voices) {
        if (voice.handle == kNoSound)
            continue;
        const auto match =
            std::ranges::find_if(chosen, [&](const Candidate& c) { return c.emitter->identity == voice.identity; });
        if (match == chosen.end()) {
            audio_StopSound(voice.handle);
            voice = {};
            continue;
        }
        const auto [pan, volume, send, pitch] = playbackOf(*match);
        audio_SetSound(voice.handle, pan, volume, send, pitch);
        match->sounding = true;
    }
}

void startVoices(std::span<const Candidate> chosen)
{
    for (const Candidate& candidate : chosen) {
        const auto voice = std::ranges::find(loops.voices, kNoSound, &LoopVoice::handle);
        if (candidate.sounding || voice == loops.voices.end())
            continue;
        // Each voice has its own fixed channel, so its place in the array decides the channel. If
        // the play call yields kNoSound, the voice still counts as free and the loop is tried
        // again at the next update.
        const int channel = kFirstLoopChannel + int(voice - loops.voices.begin());
        const auto [pan, volume, send, pitch] = playbackOf(candidate);
        *voice = {candidate.emitter->identity,
                  audio_PlayOnChannelEx(candidate.block, pan, volume, send, pitch, channel)};
    }
}

double length(const FixedVec3& v)
{
    return std::hypot(double(v.x), double(v.y), double(v.z));
}

} // namespace

void sound_StartEmitter(const SoundEmitterRequest& request)
{
    // A dedicated server has no listener of its own and so never gets any emitters.
    if (!net_Session.hostPlays || !request.set || !request.object)
        return;
    const int volume = request.volume & kFullEmitterVolume;
    // Silence or zero pitch is a request to stop: all layers under this object and key are
    // cleared, and their voices end at the next update.
    if (volume == 0 || request.pitch == 0) {
        for (Emitter& emitter : loops.emitters) {
            if (emitter.identity.object == request.object && emitter.identity.key == request.key)
                emitter = {};
        }
        return;
    }
    for (std::size_t layer = 0; layer < request.set->layers.size(); ++layer) {
        const LoopIdentity identity{request.object, request.key, layer};
        // A repeated request overwrites its emitter, which is how a moving object carries its
        // sound along. When the table is full, the layer is dropped without notice.
        if (Emitter* emitter = emitterFor(identity))
            *emitter = {identity,      request.set, request.position, request.velocity,
                        request.pitch, volume,      request.linger,   true};
    }
}

void sound_StartObjectSound(WorldObject& object, const SoundSet* set, const FixedVec3& position, int key, int linger,
                            Fixed pitch, int volume, const FixedVec3& velocity)
{
    sound_StartEmitter({&object, set, position, velocity, key, linger, pitch, volume});
}

// Has to be called again and again while the loop lasts, since one call carries it only 10 pumps
// further. When the loop is not active, all of the object's emitters go, not just the one with
// this key.
void sound_StartClassLoop(WorldObject& object, int key, Fixed pitch)
{
    const SoundSet* set = object.item ? object.item->loopSounds.front().set : nullptr;
    if (set && object.classLoopActive())
        sound_StartObjectSound(object, set, object.pose.position, key, kClassLoopLinger, pitch, kFullEmitterVolume);
    else
        sound_DropObjectSounds(object);
}

void sound_DropObjectSounds(const WorldObject& object)
{
    for (Emitter& emitter : loops.emitters) {
        if (emitter.identity.object == &object)
            emitter = {};
    }
}

void sound_InitLoops()
{
    loops.volumeScale = kFullVolume;
}

void sound_ResetLoopClock()
{
    loops.lastUpdate = 0;
}

void sound_UpdateLoops(std::uint32_t pumpCounter)
{
    // Taking the difference as signed copes with a counter that was set back: from 500 to 20 gives
    // -480, which becomes 0, so nothing ages. A counter that wraps past its maximum still gives
    // the right difference.
    const int elapsedPumps = std::max(0, int(pumpCounter - loops.lastUpdate));
    loops.lastUpdate = pumpCounter;

    std::array<Candidate, kMostCandidates> room;
    const std::span<Candidate> chosen = keepLoudest(collectCandidates(room, elapsedPumps));
    steerVoices(chosen);
    startVoices(chosen);
}

void sound_StopAll()
{
    audio_StopAll();
    // The emitters stay, so loops that are still wanted start afresh at the next update.
    // Forgetting the voices keeps steerVoices from adjusting handles that were just stopped.
    loops.voices = {};
}

void sound_StopEmitters()
{
    for (const LoopVoice& voice : loops.voices)
        audio_StopSound(voice.handle);
    loops.voices = {};
    // With the emitters gone as well, nothing sounds again until it is requested.
    loops.emitters = {};
}

Fixed sound_ApplyDoppler(Fixed pitch, const FixedVec3& listener, const FixedVec3& listenerVelocity,
                         const FixedVec3& source, const FixedVec3& sourceVelocity)
{
    const FixedVec3 apart = listener - source;
    // The distance lost within one pump: positive when the two approach, negative when they part.
    const double closing = length(apart) - length(apart + listenerVelocity - sourceVelocity);
    const double soundPerPump = double(sound_Mission.speedOfSound) / kPumpsPerSecond;
    if (closing == 0)
        return pitch;
    // If sound covers 20 in a pump, closing by 5 multiplies the pitch by 1.25, closing by 10 or
    // more doubles it, and parting by 10 or more halves it. The two limits also catch a speed of
    // sound of 0 before the division below.
    if (closing >= soundPerPump / 2)
        return pitch * 2;
    if (closing <= -soundPerPump / 2)
        return pitch / 2;
    return math_FloatToInt(pitch * (soundPerPump + closing) / soundPerPump);
}
