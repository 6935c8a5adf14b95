#include "sample/content/content.h"

namespace sample {

void addContent(DataSet& data)
{
    // One line for each area; their order does not matter.
    addBoxSkin(data);
    addGameFonts(data);
}

} // namespace sample
