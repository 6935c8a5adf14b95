#pragma once

// Names that arrive from a peer.

#include "core/base/fixed_text.h"

// Names are written into files, so quotes, comment signs and control characters become underscores.
template <std::size_t N>
FixedText<N> net_CleanName(const FixedText<N>& name)
{
    FixedText<N> clean;
    for (const char& c : name.view())
        clean.append(
            c == '"' || c == ';' || c == '\x7F' || static_cast<unsigned char>(c) < ' ' ? "_" : std::string_view(&c, 1));
    return clean;
}
