#pragma once

// The gate's datagrams, and the text of its replies.

#include "core/base/bytes.h"
#include "platform/socket.h"

#include <string>

// Its own inverse. An empty key changes nothing.
Bytes gate_Scramble(ByteSpan payload, std::string_view key);

Bytes gate_Seal(ByteSpan payload);

// Nothing unless the check holds.
std::optional<Bytes> gate_Unseal(ByteSpan datagram);

// The value of the first line "VAR name value".
std::optional<std::string> gate_GetVar(std::string_view reply, std::string_view name);

// 'c', $FF, 0xFF, FFh, 017, 17o, %101, 101b, 12 or 12d.
std::optional<std::uint32_t> gate_ParseNumber(std::string_view text);

// 0 unless the text is four numbers with dots between them.
platform::Ipv4 gate_ParseAddress(std::string_view text);
