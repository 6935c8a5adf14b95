#pragma once

#include "core/base/bytes.h"

#include <string>

namespace sample {

struct DialogueLine {
    std::string sound; // In the library of the same name, and the key of its subtitle.
    int pauseTenths = 0;
    std::string secondName; // Its last number after a '_' picks the subtitle that the sound's name does not find.
};

struct Dialogue {
    std::string name;
    std::vector<DialogueLine> lines;
};

// A dialogue file (".dbf").
Bytes writeDialogues(const std::vector<Dialogue>& dialogues);

} // namespace sample
