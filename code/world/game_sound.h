#pragma once

// Puts a mission's sound sets into the world: heard from the listener's place, muffled by walls and delayed by
// distance. A null set plays nothing, and a dedicated server plays only the distant sounds.

#include "audio/audio.h"
#include "audio/global_sets.h"
#include "audio/sound_library.h"
#include "core/base/fixed_matrix.h"

struct WorldObject;

struct SoundListener {
    PosAngles pose;
    FixedVec3 velocity;
};
extern SoundListener audio_Listener;

// 0..255, taken from the settings when a game opens.
struct SoundVolumes {
    int effects = kFullVolume;
    int dialogue = kFullVolume;
};
extern SoundVolumes audio_Volumes;

struct MissionSounds {
    SoundLibrary first;
    SoundLibrary second;    // Optional; only the mission script looks here.
    Fixed speedOfSound = 0; // Units a second.
};
extern MissionSounds sound_Mission;

// Also loads the mission's dialogue.
void sound_LoadMissionBanks(std::string_view firstLibrary, std::string_view secondLibrary);
void sound_FreeMissionBanks();

// A set of the mission's first library, or null.
SoundSet* sound_FindSet(std::string_view name);

Fixed sound_GetSetRange(const SoundSet* set);

void sound_SetListener(const PosAngles& pose);

// The direction of a point as the listener hears it.
Pan sound_BearingPan(const FixedVec3& position);

// With travel time and occlusion. The source may be null, which counts as outdoors.
void sound_PlayAt(const SoundSet* set, const FixedVec3& position, const WorldObject* source);

// At once, with occlusion.
void sound_PlayAtObject(const SoundSet* set, const FixedVec3& position, const WorldObject* source);
void sound_PlayOccluded(const SoundSet* set, const FixedVec3& position, const WorldObject* source, int volume);

// At once, whatever lies between.
void sound_PlayAtPos(const SoundSet* set, const FixedVec3& position);
void sound_PlayAtVolume(const SoundSet* set, const FixedVec3& position, int volume);
void sound_PlayVoiceAt(const SoundSet* set, const FixedVec3& position);

void sound_Play2D(const SoundSet* set);
void sound_PlayDistant(const SoundSet* set, Pan pan, Fixed distance);

// Every pump: plays the far sounds that have now arrived.
void sound_UpdateDelayed();

// How much of an object's sound reaches the player through the walls: 255, 191 or 127.
int sound_OcclusionVolume(const WorldObject* source);

// The player's own voice lines, spoken one after another. A null set only lets the next waiting line play.
void sound_QueueVoice(const WorldObject& speaker, const SoundSet* set);
void sound_ClearVoiceQueue(const WorldObject& speaker);

// The dialogue line about to be spoken. The start callback decides how it sounds.
struct DialogPlay {
    int level = 0; // The sound's own; 0 means full volume.
    Pan pan = Pan::Ahead;
    int volume = 0;
    std::uint32_t pitch = kNormalPitch;
};

// False drops the line.
using DialogStartFn = bool (*)(DialogPlay& play);
using DialogTextFn = void (*)(std::string_view text);

// False when the line was not queued.
bool sound_PlayDialogue(int number);
bool audio_DialogStartFn(DialogPlay& play);
void audio_DialogTextFn(std::string_view text);

// Maps x from x0..x1 onto y0..y1, holding at both ends. Leaves the result alone unless x0 < x1.
void sound_MapRange(Fixed& result, Fixed x, Fixed x0, Fixed x1, Fixed y0, Fixed y1);
