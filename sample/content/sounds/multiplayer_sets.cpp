// The sets that the server names in its messages.

#include "core/base/format.h"
#include "sample/content/sounds/mission_library.h"
#include "sample/content/voices.h"

namespace sample {

void addMultiplayerSets(SoundLibraryWriter& library)
{
    constexpr SetStyle kShout{.range = 150, .peak = 0.4};
    constexpr std::string_view kMacros[] = {"affirmative", "negative",  "follow me", "cover me",      "enemy spotted",
                                            "take cover",  "need help", "all clear", "hold position", "nice shot"};
    // A shout: each syllable as loud as the next.
    for (int macro = 0; macro < std::ssize(kMacros); ++macro)
        library.addSet(str_Format("RADIO_MACRO_%02i", macro + 1),
                       spoken(kMacros[macro], voices::kTeammate).levelled(0.1, 6), kShout);

    library.addSet("WATER_BREATH", noise(0.7, 61).bandPass(900, 2, 1500).faded(0.15, 0.35),
                   {.range = 40, .peak = 0.35});
    library.addSet("ARTY_INCOMING", tone(1.7, Wave::Sine, 1900, 600).faded(0.8, 0.05), {.range = 600, .peak = 0.5});
}

} // namespace sample
