/*
 * Looks up the global sound sets by name; kGlobalSetNames and the sets share indices.
 */
#include "audio/global_sets.h"

#include "audio/sound_library.h"

GlobalSoundSets snd_GlobalSets;

void sound_ResolveGlobalSets(SoundLibrary& library)
{
    for (std::size_t i = 0; i < snd_GlobalSets.sets.size(); ++i)
        snd_GlobalSets.sets[i] = sndtrig_FindSet(kGlobalSetNames[i], library);
}
