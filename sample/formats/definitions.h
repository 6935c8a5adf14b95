#pragma once

// The stored forms of definition files.

#include "core/files/cfg_file.h"

#include <cstdint>
#include <string>

namespace sample {

std::string withCrLf(std::string_view text);

// The text, whose lines end in LF, as def_ReadFile reads it with that key.
Bytes writeDefinitions(std::string_view text, std::uint32_t key);

// The "CBIN" form of a sectioned file.
Bytes writeCompiledSections(const CfgFile& file);

} // namespace sample
