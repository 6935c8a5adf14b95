/*
 * Plays sound sets with a volume and pan worked out from the listener's pose, the walls and the
 * volume settings. Positional calls end in playPositional, which drops what is out of range; far
 * sounds from sound_PlayAt first wait in pending until sound_UpdateDelayed finds them due. Pending
 * also holds the local player's queued voice lines, and both loading and freeing the banks empty
 * it. Distance is measured from audio_Listener, but walls are judged from the rooms of
 * player_State.object.
 */
#include "world/game_sound.h"

#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/file.h"
#include "core/input/message_lines.h"
#include "world/game_link.h"
#include "world/game_settings.h"
#include "world/local_player.h"
#include "world/mission_header.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/sound_emitters.h"
#include "world/world_object.h"

#include <algorithm>
#include <cmath>

SoundListener audio_Listener;
SoundVolumes audio_Volumes;
MissionSounds sound_Mission;

namespace {

constexpr Fixed kSpeedOfSound = fixed_FromUnits(330);
constexpr int kNearestDelayedUnits = 30;
constexpr int kDelayDivisor = 4;           // The true travel time feels too long.
constexpr Fixed kFastestListener = 105703; // Anything faster is a cut of the camera.

constexpr std::uint32_t kPumpsBeforeFreshLine = 3 * kPumpsPerSecond;
constexpr std::uint32_t kPumpsBetweenLines = 2 * kPumpsPerSecond;
constexpr std::size_t kMostWaitingLines = 8;
constexpr std::size_t kMostDelayedSounds = 128; // More far sounds on their way than this are dropped.

// How many quarters of a sound get through.
enum class Occlusion { Apart = 2, SameBuilding = 3, None = 4 };

// The rooms are copied when the sound is made, so the record needs no pointer to a source that may
// be gone by the time it arrives.
struct DelayedSound {
    const SoundSet* set = nullptr; // Null in a free record.
    FixedVec3 position;
    int pumpsLeft = 0;
    IndoorRefs zones{};
};

struct VoiceQueue {
    std::array<const SoundSet*, kMostWaitingLines> lines{};
    std::size_t count = 0;
    std::uint32_t lastLinePump = 0;
};

struct PendingSounds {
    std::array<DelayedSound, kMostDelayedSounds> delayed;
    VoiceQueue voice;
} pending;

IndoorRefs zonesOf(const WorldObject* object)
{
    return object ? object->indoorRefs : IndoorRefs{};
}

// An empty first zone counts as outdoors. With both sides indoors, one shared room is enough for
// None, whatever the other pairs give.
Occlusion occlusionOf(const IndoorRefs& source)
{
    const IndoorRefs listener = zonesOf(player_State.object);
    if (!listener.front() || !source.front())
        return listener.front() || source.front() ? Occlusion::Apart : Occlusion::None;

    Occlusion occlusion = Occlusion::Apart;
    for (const ZoneRef& here : listener) {
        for (const ZoneRef& there : source) {
            // An unused zone word is 0 and names no room, so two of them never put the sides together.
            if (!here || !there)
                continue;
            if (here == there)
                return Occlusion::None;
            if (here.building() == there.building())
                occlusion = Occlusion::SameBuilding;
        }
    }
    return occlusion;
}

int occlude(int volume, const IndoorRefs& source)
{
    // Multiplying comes first, since 2 / 4 alone would be 0: 255 * 2 / 4 gives 127 for Apart, and
    // 255 * 3 / 4 gives 191 for SameBuilding.
    return volume * int(occlusionOf(source)) / int(Occlusion::None);
}

std::optional<Fixed> audibleDistance(const SoundSet* set, const FixedVec3& position)
{
    if (!set || !net_Session.hostPlays)
        return std::nullopt;
    const Fixed distance = math_ApproxDistPoints(position, audio_Listener.pose.position);
    return distance >= 0 && fixed_ToUnits(distance) <= set->range ? std::optional(distance) : std::nullopt;
}

void playPositional(const SoundSet* set, const FixedVec3& position, int volume)
{
    if (const std::optional<Fixed> distance = audibleDistance(set, position))
        sndtrig_PlaySet(set, {kNormalPitch, sound_BearingPan(position), volume, *distance}, sound_Mission.first);
}

void delay(const SoundSet* set, const FixedVec3& position, const WorldObject* source, int units)
{
    const auto free = std::ranges::find(pending.delayed, nullptr, &DelayedSound::set);
    // Sound truly takes two seconds over 660 units; the divisor cuts that to about half a second.
    const int pumps = units * kPumpsPerSecond / fixed_ToUnits(sound_Mission.speedOfSound) / kDelayDivisor;
    if (free != pending.delayed.end())
        *free = {set, position, std::max(pumps, 1), zonesOf(source)};
}

void speak(const WorldObject& speaker, const SoundSet* line)
{
    sound_PlayVoiceAt(line, speaker.pose.position);
    // Marks the start of the line, not its end, and is set even when the line was out of earshot.
    pending.voice.lastLinePump = gameloop_State.pumpCounter;
}

void loadDialogue()
{
    const std::string_view named = mission_Header.soundLibraryName;
    // A mission that names no sound library uses its own file name with the extension "dbf".
    const std::string fileName = str_WithExtension(named.empty() ? game_Settings.missionFile.view() : named, "dbf");
    if (!file_Exists(fileName))
        return;
    gamelink_Game().loadDialogue(fileName);
    gamelink_Game().setDialogueRate(kPumpsPerSecond);
    gamelink_Game().setDialoguePlayer(audio_DialogStartFn);
    gamelink_Game().setDialogueText(audio_DialogTextFn);
}

} // namespace

void sound_LoadMissionBanks(std::string_view firstLibrary, std::string_view secondLibrary)
{
    sound_Mission.speedOfSound = kSpeedOfSound;
    sound_ResetLoopClock();
    sndtrig_LoadLibrary(firstLibrary, sound_Mission.first);
    if (file_Exists(secondLibrary))
        sndtrig_LoadLibrary(secondLibrary, sound_Mission.second);
    loadDialogue();
    sound_ResolveGlobalSets(sound_Mission.first);
    pending = {};
}

void sound_FreeMissionBanks()
{
    gamelink_Game().clearDialogue();
    sound_StopAll();
    sound_StopEmitters();
    gamelink_Game().serviceDialogue();
    gamelink_Game().freeDialogue();
    // The libraries go only after sounds, emitters and dialogue have stopped. The global sets and
    // pending are emptied next, so that they keep no pointers to freed sets.
    sndtrig_FreeLibrary(sound_Mission.first);
    sndtrig_FreeLibrary(sound_Mission.second);
    snd_GlobalSets = {};
    pending = {};
}

SoundSet* sound_FindSet(std::string_view name)
{
    return sndtrig_FindSet(name, sound_Mission.first);
}

Fixed sound_GetSetRange(const SoundSet* set)
{
    return set ? fixed_FromUnits(set->range) : 0;
}

void sound_SetListener(const PosAngles& pose)
{
    const int pumps = int(gameloop_State.pumpCounter);
    // The counter is the divisor below, so the old listener stays in place until it is above zero.
    if (pumps <= 0)
        return;
    const FixedVec3 moved = audio_Listener.pose.position - pose.position;
    const FixedVec3 velocity{moved.x / pumps, moved.y / pumps, moved.z / pumps};
    audio_Listener = {pose, fixed_Abs(velocity.x) > kFastestListener ? FixedVec3{} : velocity};
}

Pan sound_BearingPan(const FixedVec3& position)
{
    constexpr std::uint32_t kLastPan = 255;
    const FixedVec3 offset = position - audio_Listener.pose.position;
    // This close, the bearing would swing wildly with small steps, so the pan is fixed.
    if (fixed_Abs(offset.x) < kFixedOne && fixed_Abs(offset.y) < kFixedOne)
        return Pan(kLastPan);
    const Angle bearing = math_Atan2(offset.y, offset.x);
    // The top byte of the angle counts 256ths of a turn. Straight ahead gives 255 - 0 = 255, and a
    // heading a quarter turn past the bearing gives 255 - 64 = 191.
    return Pan(kLastPan - (std::uint32_t(audio_Listener.pose.heading - bearing) >> 24));
}

void sound_PlayAt(const SoundSet* set, const FixedVec3& position, const WorldObject* source)
{
    const std::optional<Fixed> distance = audibleDistance(set, position);
    if (!distance)
        return;
    const int units = fixed_ToUnits(*distance);
    // A speed of 0 would divide by zero in delay, so such sounds play at once. A delayed sound is
    // tested for range again on arrival, from where the listener is then.
    if (units >= kNearestDelayedUnits && sound_Mission.speedOfSound != 0)
        delay(set, position, source, units);
    else
        sound_PlayOccluded(set, position, source, kFullVolume);
}

void sound_PlayAtObject(const SoundSet* set, const FixedVec3& position, const WorldObject* source)
{
    sound_PlayOccluded(set, position, source, kFullVolume);
}

void sound_PlayOccluded(const SoundSet* set, const FixedVec3& position, const WorldObject* source, int volume)
{
    sound_PlayAtVolume(set, position, occlude(volume, zonesOf(source)));
}

void sound_PlayAtPos(const SoundSet* set, const FixedVec3& position)
{
    sound_PlayAtVolume(set, position, kFullVolume);
}

void sound_PlayAtVolume(const SoundSet* set, const FixedVec3& position, int volume)
{
    // With effects at 255 and a volume of 127, 255 * 127 >> 8 gives 126.
    playPositional(set, position, audio_Volumes.effects * volume >> 8);
}

void sound_PlayVoiceAt(const SoundSet* set, const FixedVec3& position)
{
    playPositional(set, position, audio_Volumes.dialogue);
}

void sound_Play2D(const SoundSet* set)
{
    // The check belongs here because sound_PlayDistant has none and would play on a dedicated host
    // too.
    if (net_Session.hostPlays)
        sound_PlayDistant(set, Pan::Ahead, 0);
}

void sound_PlayDistant(const SoundSet* set, Pan pan, Fixed distance)
{
    sndtrig_PlaySet(set, {kNormalPitch, pan, audio_Volumes.effects, distance}, sound_Mission.first);
}

void sound_UpdateDelayed()
{
    for (DelayedSound& sound : pending.delayed) {
        if (sound.set && --sound.pumpsLeft <= 0) {
            // The source's rooms are those stored at the start, but the player's rooms are the
            // present ones, so walking indoors meanwhile muffles the sound.
            sound_PlayAtVolume(sound.set, sound.position, occlude(kFullVolume, sound.zones));
            sound = {};
        }
    }
}

int sound_OcclusionVolume(const WorldObject* source)
{
    return occlude(kFullVolume, zonesOf(source));
}

// Waiting lines move only on calls with a null set, one line a call, so somebody must keep making
// them. A new line never overtakes a waiting one, and one that finds the queue full is dropped.
void sound_QueueVoice(const WorldObject& speaker, const SoundSet* set)
{
    if (!net_Session.hostPlays || &speaker != player_State.object)
        return;
    VoiceQueue& queue = pending.voice;
    const std::uint32_t quietPumps = gameloop_State.pumpCounter - queue.lastLinePump;

    if (!set) {
        if (queue.count > 0 && quietPumps > kPumpsBetweenLines) {
            speak(speaker, queue.lines.front());
            std::shift_left(queue.lines.begin(), queue.lines.end(), 1);
            --queue.count;
        }
    } else if (queue.count == 0 && quietPumps > kPumpsBeforeFreshLine) {
        speak(speaker, set);
    } else if (queue.count < queue.lines.size()) {
        // A line that comes one second after the last waits here until more than two seconds have
        // passed since that one began.
        queue.lines[queue.count++] = set;
    }
}

void sound_ClearVoiceQueue(const WorldObject& speaker)
{
    if (&speaker == player_State.object)
        pending.voice = {};
}

bool sound_PlayDialogue(int number)
{
    // Number 7 asks for "dlg007"; 0 stands for no line.
    return number != 0 && gamelink_Game().queueDialogue(str_Format("dlg%03i", number));
}

bool audio_DialogStartFn(DialogPlay& play)
{
    if (audio_Volumes.dialogue == 0)
        return false;
    play.pan = Pan::Ahead;
    play.pitch = kNormalPitch;
    // A level of 128 with dialogue at 255 gives 128 * 255 >> 8 = 127.
    play.volume = (play.level > 0 ? play.level : kFullVolume) * audio_Volumes.dialogue >> 8;
    return true;
}

void audio_DialogTextFn(std::string_view text)
{
    constexpr std::uint32_t kWhite = 0xFFFFFFFF;
    if (!text.empty())
        msg_AddChatLine(text, kWhite);
}

void sound_MapRange(Fixed& result, Fixed x, Fixed x0, Fixed x1, Fixed y0, Fixed y1)
{
    if (x0 >= x1)
        return;
    // Doubles keep the differences from overflowing. Mapping 15 from 10..20 onto 100..50 gives
    // along = 0.5 and a result of 75, so the output range may also run downwards.
    const double along = (double(std::clamp(x, x0, x1)) - x0) / (double(x1) - x0);
    result = math_FloatToInt(y0 + along * (double(y1) - y0));
}
