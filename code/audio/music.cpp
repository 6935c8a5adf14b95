/*
 * Streams the tracks of a music bank into the mixer and lets a script decide what follows.
 * music_Open() loads the bank and script and starts playing; each music_Update() then either tops
 * up the queue from the current track or, once its bytes are used up, runs one slice of the
 * script. The script answers through music_PlayTrack(), which only sets the position and the
 * counts, so reading begins with the next update. Everything shared between these steps is held in
 * `music`.
 */
#include "audio/music.h"

#include "audio/audio.h"
#include "audio/mixer/music_feed.h"
#include "audio/music_script.h"
#include "core/base/byte_reader.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "platform/files.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kTrackEntrySize = 32;
constexpr std::uint32_t kMostTracks = 500;
constexpr std::uint32_t kEightBitFormat = 1;
constexpr std::size_t kLargestRead = 4352;
constexpr int kMostQueuedReads = 7;
constexpr Fixed kLoudest = fixed_FromUnits(kFullVolume);

struct MusicTrack {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::uint32_t bytesPerRead = 0;
    std::uint32_t sampleCount = 0;
};

struct MusicBank {
    platform::File file;
    bool eightBit = false;
    std::vector<MusicTrack> tracks;
};

struct MusicStream {
    std::optional<MusicBank> bank;
    bool playing = false;
    int track = -1;

    // The counts fall by whole reads and may go below zero at the end of a track, so they are
    // signed.
    std::int64_t position = 0;
    std::int64_t bytesLeft = 0;
    std::int64_t samplesLeft = 0;
    std::uint32_t bytesPerRead = 0;

    // After each read trackVolume moves by fadeStep towards targetVolume. masterVolume scales the
    // result and takes no part in the fade.
    Fixed masterVolume = kLoudest;
    Fixed trackVolume = kLoudest;
    Fixed targetVolume = kLoudest;
    Fixed fadeStep = 0;
} music;

Fixed clampedVolume(int volume)
{
    return fixed_FromUnits(std::clamp(volume, 0, kFullVolume));
}

// A short read shrinks the result and a failed one empties it, so a reader over these bytes runs
// out instead of seeing filler.
Bytes readAt(const platform::File& file, std::int64_t offset, std::size_t size)
{
    Bytes bytes(size);
    bytes.resize(std::size_t(std::max<std::int64_t>(file.readAt(offset, bytes), 0)));
    return bytes;
}

// Header: "SBF0", u32 spare, u32 format (1 for 8-bit, else ADPCM), u32 spare, u32 offset of the tracks, u32 their
// count. Track: 16 spare bytes, u32 offset, u32 size, u32 bytes a read, u32 samples a channel.
bool readTrackTable(MusicBank& bank)
{
    const Bytes headerBytes = readAt(bank.file, 0, kHeaderSize);
    ByteReader header(headerBytes);
    const bool isBank = header.matches("SBF0");
    header.skip(4);
    bank.eightBit = header.u32() == kEightBitFormat;
    header.skip(4);
    const std::uint32_t tableOffset = header.u32();
    const std::uint32_t count = header.u32();
    // The limit on the count also bounds the table read below to 500 * 32 = 16000 bytes.
    if (!isBank || !header.ok() || count > kMostTracks)
        return false;

    const Bytes tableBytes = readAt(bank.file, tableOffset, count * kTrackEntrySize);
    ByteReader table(tableBytes);
    bank.tracks.resize(count);
    for (MusicTrack& track : bank.tracks) {
        table.skip(16);
        // Braces evaluate from left to right, which keeps the four reads in file order.
        track = {table.u32(), table.u32(), table.u32(), table.u32()};
        // A bad entry is blanked and the bank still opens. The checks protect later steps: a zero
        // read size would divide by zero in music_SelectTrack(), and one above kLargestRead would
        // not fit the buffer in streamOneRead(). The sum is taken in 64 bits so that it cannot
        // wrap.
        if (track.bytesPerRead == 0 || track.bytesPerRead > kLargestRead ||
            std::int64_t(track.offset) + track.size > bank.file.size())
            track = {};
    }
    return table.ok();
}

// An 8-bit read: u32 size of the samples, u8 gain shift left, u8 right, two spare bytes, unsigned stereo samples.
void queueEightBit(ByteSpan read)
{
    ByteReader in(read);
    const std::uint32_t size = in.u32();
    const std::uint8_t leftShift = in.u8();
    const std::uint8_t rightShift = in.u8();
    in.skip(2);
    audiomgr_QueueMusic8(in.bytes(size), leftShift, rightShift);
}

// False when the read failed; the next step tries again.
bool streamOneRead()
{
    std::array<std::byte, kLargestRead> buffer;
    const std::int64_t size = music.bank->file.readAt(music.position, std::span(buffer).first(music.bytesPerRead));
    if (size <= 0)
        return false;

    const ByteSpan read(buffer.data(), std::size_t(size));
    // Set before the read is queued. Volumes of 64 and 100 multiply to 6400, and the shift leaves
    // 25.
    audio_SetMusicVolume(fixed_ToUnits(music.masterVolume) * fixed_ToUnits(music.trackVolume) >> 8);
    if (music.bank->eightBit)
        queueEightBit(read);
    else
        audiomgr_QueueMusic16(int(std::clamp<std::int64_t>(music.samplesLeft, 0, kMusicSamplesPerRead)), read);

    // Moves on by the nominal size even after a short read, so bytesLeft is sure to run out and
    // end the loop in music_Stream().
    music.position += music.bytesPerRead;
    music.bytesLeft -= music.bytesPerRead;
    music.samplesLeft -= kMusicSamplesPerRead;
    music.trackVolume = std::clamp(music.trackVolume + music.fadeStep, 0, kLoudest);
    return true;
}

void music_Stream()
{
    if (!music.playing)
        return;
    if (music.bytesLeft > 0) {
        // The queue is topped up whole, so that one slow frame, such as the first of a mission, cannot outlast it.
        while (music.bytesLeft > 0 && audiomgr_MusicQueueDepth() < kMostQueuedReads && streamOneRead()) {
        }
    } else if (!script_RunSlice()) {
        errlog_Write("music_Stream(): the music script faulted");
        music_Stop();
    }
}

} // namespace

bool music_Open(std::string_view bankName, std::string_view scriptName, std::string_view moduleName)
{
    // script_Start() looks for the module in the script that music_OpenBankFile() loads, so the
    // order matters. If it fails, the bank stays open but does not play.
    if (!music_OpenBankFile(bankName, scriptName) || !script_Start(moduleName))
        return false;
    // Keeps the bank and resets the rest: full volumes, no fade, track -1. With bytesLeft at 0,
    // the first update goes straight to the script.
    music = {.bank = std::move(music.bank), .playing = true};
    audiomgr_StopMusic();
    return true;
}

bool music_OpenBankFile(std::string_view bankName, std::string_view scriptName)
{
    // Closing first means that a failed open leaves no bank behind.
    music_Close();
    if (!audio_IsOn())
        return false;

    MusicBank bank{platform::File::openForReading(bankName)};
    if (!bank.file || !readTrackTable(bank)) {
        errlog_Write(str_Format("music_OpenBankFile(): '%s' is missing or damaged", bankName));
        return false;
    }
    // Has to come before script_Load(), which looks up the script's imports in this table.
    script_RegisterBuiltins(script_MusicBuiltins());
    if (!script_Load(scriptName))
        return false;
    music.bank = std::move(bank);
    return true;
}

void music_Update()
{
    music_Stream();
}

bool music_Stop()
{
    if (!music.playing)
        return false;
    music.playing = false;
    audiomgr_StopMusic();
    script_Stop();
    return true;
}

void music_Close()
{
    music_Stop();
    script_Free();
    music.bank.reset();
}

void music_SelectTrack(std::uint32_t track)
{
    if (!music.bank || music.bank->tracks.empty())
        return;
    // An unknown number plays track 0, while music_CurrentTrack() still reports the number asked
    // for.
    const MusicTrack& entry = music.bank->tracks[track < music.bank->tracks.size() ? track : 0];
    music.position = entry.offset;
    music.bytesPerRead = entry.bytesPerRead;
    music.bytesLeft = entry.size;
    music.samplesLeft = entry.sampleCount;
    // Spreads the fade over the track's reads: 43520 bytes at 4352 a read give 10 steps. A track
    // shorter than one read counts as one. The count is signed because a fade downwards divides a
    // negative difference. An empty track leaves the old step alone.
    if (entry.size > 0) {
        const std::int64_t reads = std::max(1u, entry.size / entry.bytesPerRead);
        music.fadeStep = Fixed((music.targetVolume - music.trackVolume) / reads);
    }
}

void music_PlayTrack(std::uint32_t track)
{
    music_SelectTrack(track);
    music.track = int(track);
}

int music_CurrentTrack()
{
    return music.track;
}

void music_SetVolume(int volume)
{
    music.masterVolume = clampedVolume(volume);
}

void music_SetTrackVolume(int volume)
{
    // With both equal, the next track selected gets a fade step of zero.
    music.trackVolume = music.targetVolume = clampedVolume(volume);
}

void music_SetTargetVolume(int volume)
{
    // Nothing changes until music_SelectTrack() turns the difference into a step.
    music.targetVolume = clampedVolume(volume);
}

void music_SetVariable(int index, std::int32_t value)
{
    if (music.playing)
        script_SetGlobal(index, value);
}

std::optional<std::int32_t> music_GetVariable(int index)
{
    const std::optional<std::uint32_t> address = music.playing ? script_GlobalAddress(index) : std::nullopt;
    return address ? std::optional(script_ReadWord(*address)) : std::nullopt;
}
