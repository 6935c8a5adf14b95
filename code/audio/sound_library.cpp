/*
 * Loads sound libraries, keeps their sounds in memory on demand and plays their sets. Playing a
 * set filters its layers by the play mask, chooses a member of each, works out pitch and levels,
 * loads what is missing and then starts the voices together. The mask and the random state are
 * shared by all libraries, while sequence positions live in the layers. A block belongs to its
 * LibrarySound, which several members may point to, so loading and unloading go through
 * sndtrig_LoadSound and sndtrig_UnloadSound.
 */
#include "audio/sound_library.h"

#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/base/memory.h"
#include "core/base/strings.h"
#include "core/files/file.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

constexpr Flags<LayerFlag> kViewFlags{LayerFlag::OwnView, LayerFlag::OtherView};
constexpr std::uint32_t kRandomSeed = 0x2B0749C1; // Only at start-up: each mission goes on with the sequence.

struct PlayState {
    Flags<LayerFlag> mask = kViewFlags;
    std::uint32_t random = kRandomSeed;
} playState;

// 0 .. limit - 1
std::uint32_t draw(std::uint64_t limit)
{
    std::uint32_t& x = playState.random;
    x = std::rotl(std::rotl(x, 11) + x, 3);
    return std::uint32_t((x & 0xFF) * limit >> 8);
}

bool isPresent(const LibrarySound& sound)
{
    return !sound.embedded || sound.size != 0;
}

// The block is named after the library, so that the heap's listing shows whose sounds it holds.
AudBlock* loadEmbedded(const LibrarySound& sound)
{
    Bytes image(sound.size);
    // A short read counts as a failure, since the rest of the image would be zeros.
    if (file_RawLoadBlockEx(sound.fileName, image, sound.offset) != std::int64_t(sound.size))
        return nullptr;
    return audio_ConvertSound(image, sound.fileName);
}

void preloadSounds(SoundLibrary& library)
{
    for (const SoundSet& set : library.sets) {
        for (const SoundLayer& layer : set.layers) {
            for (const SoundMember& member : layer.members) {
                if (layer.flags.has(LayerFlag::Preload) && member.sound)
                    sndtrig_LoadSound(*member.sound, library);
            }
        }
    }
}

// The class flag matters only for sets that match it. Empty layers are turned away here, because
// chooseMember would otherwise take a remainder by zero.
bool isHeard(const SoundSet& set, const SoundLayer& layer)
{
    const bool sameClass = layer.flags.has(LayerFlag::Class) == playState.mask.has(LayerFlag::Class);
    return !layer.members.empty() && layer.flags.has(playState.mask & kViewFlags) && (sameClass || !set.matchesClass);
}

// Returns the position before the step and wraps at the end: with three members 0, 1, 2, 0.
std::size_t advanceCursor(const SoundLayer& layer)
{
    return std::exchange(layer.cursor, (layer.cursor + 1) % layer.members.size());
}

// Sequential wins over RandomThenSequential, and a layer with neither draws every time. A random
// run plays a drawn member first, then follows the cursor until that reaches the drawn place. With
// four members, the cursor at 0 and 2 drawn, the plays are 2, 0, 1; the next play draws again.
std::size_t chooseMember(const SoundLayer& layer)
{
    if (layer.flags.has(LayerFlag::Sequential))
        return advanceCursor(layer);
    if (!layer.flags.has(LayerFlag::RandomThenSequential))
        return draw(layer.members.size());
    if (!layer.runStart) {
        layer.runStart = draw(layer.members.size());
        return *layer.runStart;
    }
    const std::size_t chosen = advanceCursor(layer);
    if (layer.cursor == layer.runStart)
        layer.runStart.reset();
    return chosen;
}

std::int64_t drawPitch(const PitchRange& range)
{
    // The sum is unsigned and wraps, so a negative base comes out right after the cast. The result
    // is widened to 64 bits for the product in voicePitch.
    return std::int32_t(range.base + draw(range.variation));
}

// Multiplies 16.16 factors: a set at 1.5 and a member at 0.5 give 0x18000 * 0x8000 >> 16 = 0xC000,
// or 0.75. The set's variation is drawn anew for each layer, so layers of one play can differ.
std::uint32_t voicePitch(const SoundSet& set, const SoundMember& member, std::uint32_t callerPitch)
{
    const std::int64_t setPitch = drawPitch(set.pitch);
    const std::int64_t memberPitch = drawPitch(member.pitch);
    const auto own = std::uint32_t(setPitch * memberPitch >> 16);
    return std::uint32_t(std::uint64_t(own) * (callerPitch != 0 ? callerPitch : kNormalPitch) >> 16);
}

SoundLevels voiceLevels(const SoundLayer& layer, const SoundMember& member, const SoundPlayParams& params)
{
    // A layer without falloff takes the caller's volume as it is, with no reverb, and ignores the
    // member's volume and cap.
    if (layer.farDistance == 0)
        return {params.volume, 0};

    // The added one lets a caller's 255 pass the member's volume unchanged; 127 halves it.
    int volume = (params.volume + 1) * member.volume >> 8;
    if (layer.nearDistance != 0 && fixed_ToUnits(params.distance) < layer.nearDistance) {
        const Fixed near = fixed_FromUnits(layer.nearDistance);
        // Within the near distance the sound fades as the distance shrinks, down to silence at 0.
        // Halfway in, about a quarter of the volume is left, to which the far falloff is then
        // applied.
        volume = sndtrig_Attenuate(near - params.distance, near, volume, member.levelCap).volume;
    }
    return sndtrig_Attenuate(params.distance, fixed_FromUnits(layer.farDistance), volume, member.levelCap);
}

} // namespace

bool sndtrig_LoadLibrary(std::string_view fileName, SoundLibrary& library)
{
    return sndtrig_LoadFile(fileName, library, kNoOwnerTag);
}

bool sndtrig_LoadFile(std::string_view fileName, SoundLibrary& library, std::uint32_t ownerTag)
{
    // Neither the name nor the tag is compared, so a library must be freed before another file can
    // go into it.
    if (library.loaded)
        return true;
    library = {};
    std::optional<SoundLibrary> parsed;
    if (const HeapBytes file = file_LoadFileEx(fileName))
        parsed = sndtrig_Parse(file.bytes(), fileName);
    if (!parsed) {
        errlog_Write(str_Format("sndtrig_LoadFile(): '%s' is missing or damaged", fileName));
        return false;
    }
    library = std::move(*parsed);
    // Set before the preload, which stamps each block with it.
    library.ownerTag = ownerTag;
    library.loaded = true;
    // A sound that fails to preload does not fail the library; its block stays null and the next
    // use tries again.
    preloadSounds(library);
    return true;
}

void sndtrig_FreeLibrary(SoundLibrary& library)
{
    // Sets go first, while the sounds their members point to still exist. The loop after it
    // catches sounds that no set uses.
    sndtrig_FreeSets(library);
    for (LibrarySound& sound : library.sounds)
        sndtrig_UnloadSound(sound);
    library = {};
}

// The sound records stay, so lookups by name still work, and so does `loaded`: loading the file
// again will not bring the sets back.
void sndtrig_FreeSets(SoundLibrary& library)
{
    for (const SoundSet& set : library.sets) {
        for (const SoundLayer& layer : set.layers) {
            for (const SoundMember& member : layer.members) {
                if (member.sound)
                    sndtrig_UnloadSound(*member.sound);
            }
        }
    }
    library.sets.clear();
}

LibrarySound* sndtrig_FindSound(std::string_view name, SoundLibrary& library)
{
    for (LibrarySound& sound : library.sounds) {
        // The first match decides: if it is an embedded sound of size 0 the answer is null, even
        // when a later one has the same name.
        if (str_EqualNoCase(sound.name, name))
            return isPresent(sound) ? &sound : nullptr;
    }
    return nullptr;
}

SoundSet* sndtrig_FindSet(std::string_view name, SoundLibrary& library)
{
    for (SoundSet& set : library.sets) {
        if (str_EqualNoCase(set.name, name))
            return &set;
    }
    return nullptr;
}

AudBlock* sndtrig_GetSoundData(std::string_view name, SoundLibrary& library)
{
    LibrarySound* sound = sndtrig_FindSound(name, library);
    return sound ? sndtrig_LoadSound(*sound, library) : nullptr;
}

AudBlock* sndtrig_LoadSound(LibrarySound& sound, const SoundLibrary& library)
{
    if (sound.block || !isPresent(sound))
        return sound.block;
    sound.block = sound.embedded ? loadEmbedded(sound) : audio_LoadSoundFile(sound.fileName);
    if (sound.block)
        mem_SetOwnerTag(sound.block, library.ownerTag);
    return sound.block;
}

void sndtrig_UnloadSound(LibrarySound& sound)
{
    // Clearing the pointer first keeps a sound shared by several members from being freed twice.
    audio_FreeSound(std::exchange(sound.block, nullptr));
}

int sndtrig_GetSoundChannel(std::string_view name, SoundLibrary& library)
{
    const LibrarySound* sound = sndtrig_FindSound(name, library);
    return sound ? sound->level : -1;
}

// A null set plays nothing, which is what sndtrig_PlaySetByName relies on for unknown names. The
// set is const, yet its layers' cursors move.
int sndtrig_PlaySet(const SoundSet* set, const SoundPlayParams& params, const SoundLibrary& library)
{
    if (!set)
        return 0;

    // Loading can take a while, so the voices start together once all are ready.
    struct Voice {
        const AudBlock* block;
        Pan pan;
        SoundLevels levels;
        std::uint32_t pitch;
    } voices[kMostSetLayers];
    int count = 0;

    for (const SoundLayer& layer : set->layers) {
        if (!isHeard(*set, layer))
            continue;
        // The choice comes before the test for a sound, so a member without one still uses up its
        // turn.
        const SoundMember& member = layer.members[chooseMember(layer)];
        if (!member.sound)
            continue;
        voices[count++] = {sndtrig_LoadSound(*member.sound, library),
                           layer.flags.has(LayerFlag::Panned) ? params.pan : Pan::Ahead,
                           voiceLevels(layer, member, params), voicePitch(*set, member, params.pitch)};
    }
    for (const Voice& voice : std::span(voices, count))
        audio_PlayAuto(voice.block, voice.pan, voice.levels.volume, voice.levels.send, voice.pitch);
    return count;
}

int sndtrig_PlaySetByName(std::string_view name, const SoundPlayParams& params, SoundLibrary& library)
{
    return sndtrig_PlaySet(sndtrig_FindSet(name, library), params, library);
}

Flags<LayerFlag> sndtrig_SetPlayMask(Flags<LayerFlag> mask)
{
    return std::exchange(playState.mask, mask);
}

SoundLevels sndtrig_Attenuate(Fixed distance, Fixed range, int volume, int cap)
{
    // Refusing ranges of 0 or less also keeps the division below from dividing by zero.
    if (distance >= range || range <= 0)
        return {};
    // The ratio lies in 0 .. 0xFFFF, so the XOR is 0xFFFF minus it: half the range gives 0x7FFF.
    // Negative distances count as 0.
    const std::int64_t nearness = fixed_Div(std::max(distance, 0), range) ^ 0xFFFF;
    // At half the range, volume 100 gives 32767 * 32767 * 100 >> 32 = 24.
    const int level = std::min(int(nearness * nearness * volume >> 32), cap);
    if (level == 0)
        return {};
    // The shift is 15, not 16, so the send stays at about the cap up to half the range and only
    // then falls. With no volume there is no send either.
    return {level, std::min(int(nearness * cap >> 15), cap)};
}
