#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/reverb.h"
#include "audio/sound_file.h"
#include "sample/formats/music.h"
#include "sample/formats/sound_block.h"
#include "sample/formats/sound_library.h"
#include "sample/formats/wave.h"
#include "tests/fuzz/harness.h"
#include "tests/support/bytes.h"

#include <array>

namespace {

// The sample data's sounds are too large to be mutated with any effect, so the seeds are miniatures.
const sample::Sound kBlip = sample::tone(0.002, sample::Wave::Saw, 900);

std::vector<Bytes> soundSeeds()
{
    const std::vector<std::int16_t> blip = toPcm(kBlip);
    return {sample::writeWave(blip, kMixerRate),
            sample::writeStereoWave(blip, blip, kMixerRate, sample::WaveEncoding::Pcm8),
            sample::writeSoundBlock(blip, kMixerRate, sample::BlockEncoding::Aud1Signed16, 1),
            bytesOf("SAMP") + hex("02000000 00000010 00000000 81 7F"),
            bytesOf("RIFF....WAVEfmt ") + hex("10000000 1100 0100 22560000 00000000 0002 0400") + bytesOf("fact") +
                hex("04000000 03000000") + bytesOf("data") + hex("05000000 6400 0000 97")};
}

std::vector<Bytes> librarySeeds()
{
    sample::SoundLibraryWriter library;
    library.addSet("one", {kBlip, kBlip}, {.nearDistance = 5});
    library.addLayer({kBlip}, {.flags = {LayerFlag::OwnView, LayerFlag::RandomThenSequential}});
    return {library.write(), library.writeSeparately().library};
}

std::vector<Bytes> bankSeeds()
{
    return {sample::writeMusicBank({{kBlip, kBlip}, {kBlip, kBlip}}),
            sample::writeMusicBank({{kBlip, kBlip}}, sample::MusicEncoding::Unsigned8)};
}

void playMusic(std::string_view bank, std::string_view script)
{
    audio_Init();
    music_Open(bank, script, "zqlmusic");
    std::array<std::int16_t, 256> out;
    for (int pass = 0; pass < 16; ++pass) {
        music_Update();
        audiomgr_Mix(out);
    }
    music_Close();
}

} // namespace

FUZZ_TARGET(sound_file, soundSeeds)
{
    soundfile_Decode(input);
}

// A damaged sound inside a library ends the program by design, so the sets are played without their sounds.
FUZZ_TARGET(sound_library, librarySeeds)
{
    if (std::optional<SoundLibrary> library = sndtrig_Parse(input, "absent.qnf")) {
        // Naming some other file that exists would end the game with its "Unknown Sound File" box.
        for (LibrarySound& sound : library->sounds)
            sound.fileName = "absent.wav";
        for (const SoundSet& set : library->sets)
            sndtrig_PlaySet(&set, {.volume = kFullVolume, .distance = kFixedOne}, *library);
    }
}

FUZZ_TARGET(music_bank, bankSeeds)
{
    playMusic(fuzzFile("input.sbf", input), "mpdemo.BIN");
}

FUZZ_TARGET(music_script, "mpd*.BIN")
{
    static const Bytes bank = bankSeeds().front();
    playMusic(fuzzFile("blips.sbf", bank), fuzzFile("input.bin", input));
}

FUZZ_TARGET(reverb_presets, "reverb.def")
{
    ReverbPresets presets;
    reverb_Parse(bytes_AsText(input), presets);
}
