#pragma once

// Sound libraries (".qnf") that hold their sounds inside them.

#include "audio/sound_library.h"
#include "sample/kit/synth.h"

namespace sample {

// How a sound is stored in the library. Stereo sounds are WAVE files of 16-bit samples.
enum class SoundForm { Wave16, Wave8, WaveAdpcm, Samp, Aud1Signed8, Aud1Signed16 };

struct SetStyle {
    int range = 100;           // Units; the sound has faded to nothing there, and to half at a sixth of it.
    double peak = 0.7;         // Every variant is brought to this level.
    double pitchVariation = 0; // 0.1 spreads the plays over a tenth.
    Flags<LayerFlag> flags = {LayerFlag::Panned, LayerFlag::OwnView, LayerFlag::OtherView, LayerFlag::Preload};
    int nearDistance = 0;
    SoundForm form = SoundForm::Wave16;
    // "SAMP" and "AUD1" only: the sound is stored this many times twice as loud, and the mixer brings it back down.
    std::uint8_t gainShift = 0;
};

// A library whose sounds are files of their own: each is named after its sound, with ".wav", ".smp" or ".aud" by its
// form, and has to be added to the game data beside the library.
struct SeparateSoundLibrary {
    struct SoundFile {
        std::string name;
        Bytes bytes;
    };
    Bytes library;
    std::vector<SoundFile> soundFiles;
};

class SoundLibraryWriter {
public:
    SoundLibraryWriter() = default;
    // The level that the dialogue player gives every sound of the library, 1..255; 0 plays them at full volume.
    explicit SoundLibraryWriter(std::uint8_t soundLevel) : soundLevel(soundLevel) {}

    // A set of one layer that plays one of up to eight variants.
    void addSet(std::string_view name, const std::vector<Sound>& variants, const SetStyle& style = {});
    void addSet(std::string_view name, const Sound& sound, const SetStyle& style = {});

    // A set of one sound whose two sides differ; the game plays its left side.
    void addStereoSet(std::string_view name, const StereoSound& sound, const SetStyle& style = {});

    // A further layer of the set added last.
    void addLayer(const std::vector<Sound>& variants, const SetStyle& style);

    // A sound in no set, such as a line of dialogue.
    void addSound(std::string_view name, const Sound& sound, SoundForm form = SoundForm::Wave16);

    // The library with its sounds inside it.
    Bytes write() const;
    SeparateSoundLibrary writeSeparately() const;

private:
    Bytes writeLibrary(bool separateFiles) const;

    struct StoredSound {
        std::string name;
        Bytes file;
    };
    struct Layer {
        SetStyle style;
        std::size_t firstSound;
        std::size_t soundCount;
    };
    struct Set {
        std::string name;
        std::vector<Layer> layers;
    };

    std::uint8_t soundLevel = 0;
    std::vector<StoredSound> sounds;
    std::vector<Set> sets;
};

} // namespace sample
