#pragma once

// Navigation nodes (".ain"). The layout is drawn above the reader, in characters/nav_nodes.cpp.

#include "characters/nav_nodes.h"

namespace sample {

// A link names its node by that node's number.
Bytes writeNavNodes(std::span<const NavNode* const> nodes);

} // namespace sample
