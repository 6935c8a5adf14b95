#pragma once

#include <cstddef>

// How many bytes of [start, start + bytes) sit in pages of this process's own. A page that was only read maps the
// system's shared page of zeros and does not count.
std::size_t ownedBytes(const void* start, std::size_t bytes);
