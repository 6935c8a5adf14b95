#pragma once

// The library's datagrams, little-endian: "PLLX", u8 version, u8 kind, u64 token, then by kind
//
//     Query       the game's id, padded so that a reply is no larger than what provoked it
//     Reply       session id, name, u8 password required, u32 players, u32 most players, four user words
//     Join        session id, u64 nonce, password
//     JoinAnswer  u64 nonce, u8 result, u32 player id; the token is the one to use from then on
//     Introduce   name, description
//     Data        the data
//
// Texts, the description and the data follow a u16 length.

#include "platform/pellix/pellix.h"

namespace pellix {

struct Datagram {
    enum class Kind : std::uint8_t { Query, Reply, Join, JoinAnswer, Introduce, Welcome, Data, KeepAlive, Leave };

    Kind kind = Kind::KeepAlive;
    std::uint64_t token = 0;
    Guid id{};
    Session session;
    std::uint64_t nonce = 0;
    std::string password;
    JoinResult result = JoinResult::Failed;
    PlayerId playerId = 0;
    Player player;
    std::vector<std::byte> data;
};

std::vector<std::byte> encode(Datagram datagram);
std::optional<Datagram> decode(std::span<const std::byte> bytes);

} // namespace pellix
