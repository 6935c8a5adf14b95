#pragma once

#include "core/base/bytes.h"

#include <string>

namespace sample {

struct ArchiveEntry {
    std::string name;
    Bytes bytes;
    bool scrambled = false; // Only for a file that the game loads whole.
};

Bytes writeArchive(const std::vector<ArchiveEntry>& entries);

} // namespace sample
