#include "sample/content/content.h"

namespace sample {

void addContent(DataSet& data)
{
    // One line for each area; their order does not matter.
    addMissionSounds(data);
    addMusic(data);
    addBoxSkin(data);
    addGameFonts(data);
}

} // namespace sample
