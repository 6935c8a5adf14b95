#pragma once

// Bytes laid out by hand.

#include "core/base/bytes.h"

#include <string_view>

// hex("01 00 FF"); blanks are ignored.
Bytes hex(std::string_view digits);

Bytes bytesOf(std::string_view text);
Bytes operator+(Bytes left, const Bytes& right);
