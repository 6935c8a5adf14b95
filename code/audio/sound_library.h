#pragma once

// Sound libraries (".qnf"): named sounds, and the named sets through which the game plays them. A set has up to eight
// layers; one play picks a member of each layer and starts it with its own pitch and falloff.

#include "audio/audio.h"
#include "core/base/fixed.h"
#include "core/base/flags.h"
#include "core/base/memory.h"

#include <optional>
#include <string>
#include <vector>

constexpr std::size_t kMostSetLayers = 8;

struct LibrarySound {
    std::string name;
    std::string fileName; // A file of its own, or the library when the sound is embedded.
    bool embedded = false;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::uint8_t level = 0;    // For dialogue; 0 means full volume.
    AudBlock* block = nullptr; // Owned. Null until the sound is first needed.
};

// A 16.16 pitch, to which a random share of the variation is added.
struct PitchRange {
    std::int32_t base = kNormalPitch;
    std::uint32_t variation = 0;
};

struct SoundMember {
    LibrarySound* sound = nullptr;
    PitchRange pitch;
    int volume = 0;
    int levelCap = 0;
};

enum class LayerFlag : std::uint32_t {
    Panned = 0x01,
    OwnView = 0x02,
    OtherView = 0x04,
    Sequential = 0x10,
    Class = 0x20,
    Preload = 0x40,
    RandomThenSequential = 0x80,
    RunStarted = 0x100, // The random start of the current run has been drawn; SoundLayer::runStart holds it.
};

struct SoundLayer {
    Flags<LayerFlag> flags;
    int farDistance = 0; // Whole units; 0 for none.
    int nearDistance = 0;
    std::vector<SoundMember> members;

    // Where the layer stands in its sequence. Playing a set moves these and nothing else.
    mutable std::size_t cursor = 0;
    mutable std::optional<std::size_t> runStart;
};

struct SoundSet {
    std::string name;
    PitchRange pitch;
    int range = 0; // Whole units.
    bool matchesClass = false;
    std::vector<SoundLayer> layers;
};

// Members point into `sounds`, so a library can be moved but not copied.
struct SoundLibrary {
    SoundLibrary() = default;
    SoundLibrary(SoundLibrary&&) = default;
    SoundLibrary& operator=(SoundLibrary&&) = default;

    bool loaded = false;
    std::uint32_t ownerTag = kNoOwnerTag;
    std::vector<LibrarySound> sounds;
    std::vector<SoundSet> sets;
};

struct SoundPlayParams {
    std::uint32_t pitch = kNormalPitch; // 0 also means the normal pitch.
    Pan pan = Pan::Ahead;
    int volume = 0;
    Fixed distance = 0;
};

struct SoundLevels {
    int volume = 0;
    int send = 0;
};

// The records alone, with no sound loaded.
std::optional<SoundLibrary> sndtrig_Parse(ByteSpan file, std::string_view fileName);

// True also when the library is loaded already.
bool sndtrig_LoadLibrary(std::string_view fileName, SoundLibrary& library);
bool sndtrig_LoadFile(std::string_view fileName, SoundLibrary& library, std::uint32_t ownerTag);
void sndtrig_FreeLibrary(SoundLibrary& library);
void sndtrig_FreeSets(SoundLibrary& library);

LibrarySound* sndtrig_FindSound(std::string_view name, SoundLibrary& library);
SoundSet* sndtrig_FindSet(std::string_view name, SoundLibrary& library);

// Loads the sound if need be; null when it cannot be had.
AudBlock* sndtrig_GetSoundData(std::string_view name, SoundLibrary& library);
AudBlock* sndtrig_LoadSound(LibrarySound& sound, const SoundLibrary& library);
void sndtrig_UnloadSound(LibrarySound& sound);

// The sound's level, or -1 when the library lacks it.
int sndtrig_GetSoundChannel(std::string_view name, SoundLibrary& library);

// Return the number of voices started.
int sndtrig_PlaySet(const SoundSet* set, const SoundPlayParams& params, const SoundLibrary& library);
int sndtrig_PlaySetByName(std::string_view name, const SoundPlayParams& params, SoundLibrary& library);

// Chooses the layers that play, by their view and class flags. Returns the previous mask.
Flags<LayerFlag> sndtrig_SetPlayMask(Flags<LayerFlag> mask);

// Both fall to nothing at the range: the volume as the square of the nearness, the reverb send in a straight line.
// Neither passes the cap.
SoundLevels sndtrig_Attenuate(Fixed distance, Fixed range, int volume, int cap);
