/*
 * Lays out the messages that take a client from its join answer through the game's settings and
 * mission data into play, along with the host's checks and the notices that end a session. As in
 * the other message headers, the calls in fields set the wire order. JoinAnswer is the one whose
 * length depends on its contents. Messages with a single value, or none, are aliases of shared
 * templates that differ by their type number.
 */
#pragma once

// What the server tells a client about the connection, the game's set-up and its checks.

#include "net/messages/common.h"
#include "world/game_settings.h"
#include "world/mission_header.h"

// The order of the numbers matters: JoinAnswer sends nothing more for a result below Accepted, so
// a new refusal has to be numbered below 1.
enum class JoinResult : int {
    Pending = 0,
    Accepted = 1,
    OlderVersion = -2,
    NewerVersion = -5,
    Incompatible = -6,
    WrongSquadPassword = -7,
    Banned = -8,
    GameClosed = -9,
};

namespace to_client {

struct JoinAnswer {
    static constexpr auto kType = ToClient::JoinAnswer;
    static constexpr int kNoNotice = -1;
    JoinResult result = JoinResult::Pending;
    IdentityValues identity;
    int notice = kNoNotice;
    Difficulty difficulty = Difficulty::Normal;
    int seat = 0;
    int rosterSize = 0;

    void fields(auto& io)
    {
        io.i32(result);
        // Pending is 0 and the refusals are negative, so both stop after the four bytes of the
        // result. Identity, seat and the others then keep their defaults and mean nothing.
        if (result < JoinResult::Accepted)
            return;
        identity.fields(io);
        io.i32(notice).i8(difficulty).u8(seat).u8(rosterSize);
    }
};

struct MissionName {
    static constexpr auto kType = ToClient::MissionName;
    FixedText<32> title;
    FixedText<36> missionFile;

    void fields(auto& io) { io.text(title).text(missionFile); }
};

// Only the settings named in the layout travel.
struct Settings {
    static constexpr auto kType = ToClient::GameSettings;
    GameSettings game;
    // Not a part of GameSettings, yet it travels among its values, between replay and teamLives.
    GameType gameType = GameType::Deathmatch;

    void fields(auto& io)
    {
        io.text(game.displayTitle).text(game.missionFile);
        io.i32(game.timeLimit).i32(game.hillLimit).i32(game.maxPlayers).i32(game.replay).i32(gameType);
        io.i32(game.teamLives).i32(game.scoreLimit).i32(game.respawnDelay).i32(game.startDelay);
        io.i32(game.destroyBuildings).i32(game.deathMessages).u32(game.attributes);

        // Has to be a reference, because an io that reads must store into game.allowed itself and
        // not into a copy.
        GunshipPermissions& allowed = game.allowed;
        io.u8(allowed.cannon).u8(allowed.hydra).u8(allowed.stinger).u8(allowed.hellfire).u8(allowed.efams);
        io.u8(allowed.artillery).u8(allowed.autotargeting).i8(game.difficulty);
    }
};

struct CommandWord {
    static constexpr auto kType = ToClient::CommandWord;
    int command = 0;
    // Nine bytes go each time, however short the word, whereas the client's CommandWord fills the
    // rest of its message.
    std::array<std::uint8_t, 9> maskedWord{};

    void fields(auto& io) { io.u8(command).template each<std::uint8_t>(maskedWord); }
};

struct Header {
    static constexpr auto kType = ToClient::MissionHeader;
    ByteSpan bytes;

    // The constant fixes the length, so the message has no length field, and both ends must agree
    // on kMissionHeaderSize.
    void fields(auto& io) { io.bytes(bytes, kMissionHeaderSize); }
};

using GameAttributes = ValueMessage<ToClient::GameAttributes, Flags<GameAttribute>, std::uint32_t>;
using MissionInfoComplete = EmptyMessage<ToClient::MissionInfoComplete>;
using TileData = OpaqueMessage<ToClient::TileData>;

// Both carry the server's tick count.
using ObjectTransferBegun = ValueMessage<ToClient::ObjectTransferBegun, std::uint32_t>;
using ObjectTransferComplete = ValueMessage<ToClient::ObjectTransferComplete, std::uint32_t>;

struct PlayerEntered {
    static constexpr auto kType = ToClient::PlayerEntered;
    std::uint32_t tick = 0;
    int seat = 0;

    void fields(auto& io) { io.u32(tick).i8(seat); }
};

using Echo = EchoMessage<ToClient::Echo>;
using Delay = ValueMessage<ToClient::Delay, int>;
using NextMission = EmptyMessage<ToClient::NextMission>;
using Kicked = ValueMessage<ToClient::Kicked, int, std::uint8_t>;

// A class attribute to switch off, and the packed switches of them all.
using DisableAttribute = ValueMessage<ToClient::DisableAttribute, int, std::uint8_t>;
using AttributeOptions = ValueMessage<ToClient::AttributeOptions, std::uint16_t>;

using TimeStampRequest = ValueMessage<ToClient::TimeStampRequest, std::uint32_t>;
using CharacterCheck = ValueMessage<ToClient::CharacterCheck, std::uint32_t>;

// The parameter sets only kType, which makes the weapon and ammo checks distinct types with one
// layout.
template <auto Type>
struct DefinitionCheck {
    static constexpr auto kType = Type;
    // The largest value of a u8, which leaves 0 to 254 for single entries. The same byte read as
    // an i8 is -1, the value WeaponChecksum uses for the whole table.
    static constexpr int kWholeTable = 255;
    int index = 0;
    std::uint16_t challenge = 0;

    void fields(auto& io) { io.u8(index).u16(challenge); }
};
using WeaponCheck = DefinitionCheck<ToClient::WeaponCheck>;
using AmmoCheck = DefinitionCheck<ToClient::AmmoCheck>;

// A client understands these, though this server sends none of them.
using Nothing = OpaqueMessage<ToClient::Nothing>;
using StartTime = ValueMessage<ToClient::StartTime, int, std::uint16_t>;
using ServerClosed = EmptyMessage<ToClient::ServerClosed>;
using ServerClosing = ValueMessage<ToClient::ServerClosing, std::uint32_t>;
using RepeatJoinRequest = EmptyMessage<ToClient::RepeatJoinRequest>;
using TextCommand = TextMessage<ToClient::TextCommand, ChatText>;
using KeptRecords = OpaqueMessage<ToClient::KeptRecords>;

} // namespace to_client
