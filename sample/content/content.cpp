#include "sample/content/content.h"

namespace sample {

void addContent([[maybe_unused]] DataSet& data)
{
    // One line for each area; their order does not matter.
}

} // namespace sample
