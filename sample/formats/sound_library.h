#pragma once

// Sound libraries (".qnf") that hold their sounds inside them.

#include "audio/sound_library.h"
#include "sample/formats/wave.h"
#include "sample/kit/synth.h"

namespace sample {

struct SetStyle {
    int range = 100;           // Units; the sound has faded to nothing there, and to half at a sixth of it.
    double peak = 0.7;         // Every variant is brought to this level.
    double pitchVariation = 0; // 0.1 spreads the plays over a tenth.
    Flags<LayerFlag> flags = {LayerFlag::Panned, LayerFlag::OwnView, LayerFlag::OtherView, LayerFlag::Preload};
    int nearDistance = 0;
    WaveEncoding encoding = WaveEncoding::Pcm16;
};

class SoundLibraryWriter {
public:
    // A set of one layer that plays one of up to eight variants.
    void addSet(std::string_view name, const std::vector<Sound>& variants, const SetStyle& style = {});
    void addSet(std::string_view name, const Sound& sound, const SetStyle& style = {});

    // A further layer of the set added last.
    void addLayer(const std::vector<Sound>& variants, const SetStyle& style);

    // A sound in no set, such as a line of dialogue.
    void addSound(std::string_view name, const Sound& sound, WaveEncoding encoding = WaveEncoding::Pcm16);

    Bytes write() const;

private:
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

    std::vector<StoredSound> sounds;
    std::vector<Set> sets;
};

} // namespace sample
