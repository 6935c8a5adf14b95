/*
 * Turns the configuration and the prepared player info into a live session, either by publishing
 * one as host or by entering one that the provider has found. On both ways profile_BuildPlayerInfo
 * has to run before createLocalPlayer, which packs what it left in profile_Options and
 * game_Settings into the join block. net_Session must already hold the network mode, and for a
 * host the game type too. A host learns of a failure from its HostResult, while a guest's failure
 * is reported through pregame_Fail.
 */
#include "frontend/multiplayer_session.h"

#include "core/base/byte_writer.h"
#include "core/settings/config.h"
#include "core/settings/program.h"
#include "frontend/player_info.h"
#include "frontend/pre_game.h"
#include "net/client/client.h"
#include "net/gate_query.h"
#include "net/provider.h"
#include "net/server/seats.h"
#include "platform/clock.h"
#include "world/game_settings.h"

namespace {

// The places of a session's user words.
constexpr int kGameTypeWord = 0;
// publishSession lists the words in this order, the game type first and the flags fourth, and a
// guest reads them back by these places. Both sides have to change together.
constexpr int kFlagsWord = 3;

// Tested as one set in askForMissingPassword, because a guest has a single squad password whatever
// the team's color.
constexpr Flags<SessionFlag> kTeamPasswords{SessionFlag::RedPassword, SessionFlag::BluePassword,
                                            SessionFlag::YellowPassword, SessionFlag::VioletPassword};

constexpr std::size_t kJoinPasswordSize = 12;
// Shares a byte with the appearance, which therefore has to stay below 0x80. Appearance 5 with
// this bit goes out as 0x85.
constexpr std::uint8_t kFemaleBit = 0x80;

// Pumps from one packet to the next.
int updateRateOf(NetworkMode mode)
{
    switch (mode) {
    case NetworkMode::OnlineService:
    case NetworkMode::Internet:
    case NetworkMode::Modem: return 12;
    case NetworkMode::LocalNetwork:
    case NetworkMode::Ipx: return 6;
    case NetworkMode::SerialLink: return 8;
    case NetworkMode::None: break;
    }
    // None and values outside the enumeration end up here, with a packet on every pump.
    return 1;
}

// Team passwords are announced for team deathmatch only. One that is still in the configuration
// when a cooperative game is hosted raises no flag.
Flags<SessionFlag> hostedSessionFlags(const Config& config)
{
    const auto mode = NetworkMode(config.mpService);
    const bool teamDeathmatch = net_Session.gameType == GameType::TeamDeathmatch;
    const bool teamChoice = Flags<GameAttribute>(std::uint32_t(config.mpAttrib)).has(GameAttribute::TeamChoice);

    Flags<SessionFlag> flags;
    flags.set(SessionFlag::OnlineService, mode == NetworkMode::OnlineService);
    flags.set(SessionFlag::LocalNetwork, mode == NetworkMode::LocalNetwork);
    flags.set(SessionFlag::Internet, mode == NetworkMode::Internet);
    flags.set(SessionFlag::TeamChoice, teamChoice && (teamDeathmatch || net_Session.gameType == GameType::Cooperative));
    flags.set(SessionFlag::GamePassword, !config.gamePassword.empty());
    flags.set(SessionFlag::RedPassword, teamDeathmatch && !config.redPassword.empty());
    flags.set(SessionFlag::BluePassword, teamDeathmatch && !config.bluePassword.empty());
    flags.set(SessionFlag::YellowPassword, teamDeathmatch && !config.yellowPassword.empty());
    flags.set(SessionFlag::VioletPassword, teamDeathmatch && !config.violetPassword.empty());
    return flags;
}

// The host reads it as JoinData.
Bytes joinBlock()
{
    // The order and widths are a fixed layout. After the 12 bytes of the password come the
    // appearance at offset 12, the team at 13, four zero bytes from 14 and the character class at
    // 18.
    ByteWriter out;
    out.chars(game_Settings.squadPassword);
    out.padTo(kJoinPasswordSize);
    out.u8(std::uint8_t(profile_Options.appearance | (profile_Options.female ? kFemaleBit : 0)));
    out.u8(std::uint8_t(game_Settings.requestedTeam));
    out.zeros(4);
    out.u16(std::uint16_t(net_Session.characterClass));
    out.padTo(kJoinBlockSize);
    return out.take();
}

// The view takes its end from the stored length, not from a terminator, and is valid only as long
// as the cookies are.
std::string_view textOf(const LobbyCookies& cookies)
{
    return {reinterpret_cast<const char*>(cookies.data.data()), std::size_t(cookies.length)};
}

// Closes the session itself when the player can't be made, so callers only have to report the
// failure.
bool createLocalPlayer(std::string_view name, Flags<SessionFlag> flags)
{
    net_SetSessionInfo(joinBlock(), flags.bits, textOf(profile_Options.privateCookies),
                       textOf(profile_Options.publicCookies));
    if (!net_CreatePlayer(name, net_Session.hosting, net_Provider.description)) {
        net_CloseSession();
        return false;
    }
    net_Session.updateRate = updateRateOf(net_Session.networkMode);
    return true;
}

// A missing name is filled into the configuration itself, which is why config is not const here. A
// dedicated host gets a place on top of the configured players, so 16 become 17. Modem and serial
// games are hosted with an empty password.
bool publishSession(Config& config, Flags<SessionFlag> flags)
{
    const NetworkMode mode = net_Session.networkMode;
    const bool directLink = mode == NetworkMode::Modem || mode == NetworkMode::SerialLink;
    const bool dedicated = config.dedicated != 0;
    if (config.gameName.empty())
        config.gameName = "Untitled";

    // A serial link may put up a box of its own.
    if (mode == NetworkMode::SerialLink)
        mouse_ShowCursorOnce();
    const bool hosted =
        net_HostSession(config.gameName, config.maxPlayers + dedicated, directLink ? "" : config.gamePassword.view(),
                        {std::uint32_t(net_Session.gameType), dedicated, kBuildNumber, flags.bits});
    if (mode == NetworkMode::SerialLink)
        mouse_HideCursor();
    return hosted;
}

// The constant result lets a caller report the error and leave in one statement.
bool failToJoin(std::string_view key)
{
    pregame_Fail(PreGameError::JoinFailed, key);
    return false;
}

// Asks for one password at a time, the game's first. With both missing, the first attempt sets
// needGamePassword, and the squad password has its turn once the game password is filled in. True
// means that the join has to stop.
bool askForMissingPassword()
{
    PreGameStatus& status = pregame_Status;
    if (status.sessionFlags.has(SessionFlag::GamePassword) && config_Values.gamePassword.empty())
        status.needGamePassword = true;
    else if (status.sessionFlags.has(kTeamPasswords) && config_Values.squadPassword.empty())
        status.needTeamPassword = true;
    else
        return false;
    pregame_Fail(PreGameError::PasswordMissing, "CVNEEDPW");
    return true;
}

bool enterSession(const NetSessionEntry& session)
{
    // Only Connecting leads to another round, after the sleep, and it lasts until the user
    // cancels. The other results return at once.
    for (;; platform::sleep(1)) {
        switch (net_JoinSession(session, config_Values.gamePassword)) {
        case NetJoinResult::Joined: return true;
        case NetJoinResult::Failed: return failToJoin("CVUNKNOWNJOIN");
        case NetJoinResult::Full: return failToJoin("CVSERVERFULL");
        case NetJoinResult::WrongPassword: pregame_Status.needGamePassword = false; return failToJoin("CVINCORRECTPW");
        case NetJoinResult::Connecting:
            if (pregame_PumpCancelled())
                return failToJoin("CVUNKNOWNJOIN");
        }
    }
}

} // namespace

bool mp_OpenConnection()
{
    const Config& config = config_Values;
    return net_SetupMode(net_Session.networkMode, config.phoneNumber, {config.comPort, config.baudRate},
                         config.internetAddress);
}

HostResult mp_HostSession()
{
    // The online service is told of the game as the connection opens, so the settings have to be in place by then.
    profile_BuildPlayerInfo();
    Config& config = config_Values;
    if (!mp_OpenConnection())
        return HostResult::NoConnection;
    if (NetworkMode(config.mpService) == NetworkMode::OnlineService && !qjgate_QueryPostServer())
        return HostResult::NoGate;
    const Flags<SessionFlag> flags = hostedSessionFlags(config);
    if (!publishSession(config, flags))
        return HostResult::NoSession;

    // Copied again because publishSession may have just replaced an empty name, after
    // profile_BuildPlayerInfo had taken it over.
    game_Settings.gameName = config.gameName;
    server_Init();
    const std::string_view name = config.dedicated ? "Host" : profile_Current().name.view();
    if (!createLocalPlayer(name, flags))
        return HostResult::NoPlayer;
    server_ClearCachePlayerWeapons(name, profile_Options.appearance, profile_Options.female,
                                   net_Session.characterClass);
    return HostResult::Hosted;
}

void mp_SetJoinSessionIndex(int index)
{
    pregame_Status.joinIndex = index;
}

bool mp_JoinSession()
{
    PreGameStatus& status = pregame_Status;
    // The index is stored unchecked, so it is held against the list as it is now, which may be
    // shorter than when the choice was made.
    if (status.joinIndex < 0 || status.joinIndex >= std::ssize(net_Provider.sessions))
        return failToJoin("CVUNABLETOCREATE");
    // A copy, so the entry stays the same through the rounds of enterSession even if the
    // provider's list changes.
    const NetSessionEntry session = net_Provider.sessions[std::size_t(status.joinIndex)];
    net_Session.gameType = mp_GameTypeOf(session);
    status.sessionFlags = Flags<SessionFlag>(session.userWords[kFlagsWord]);
    if (askForMissingPassword())
        return false;

    // Comes after the password check, so an attempt that only lacks a password leaves the client
    // as it was.
    client_Reset();
    if (!enterSession(session))
        return false;
    // Relies on the game type taken from the session above, since a cooperative game lowers the
    // player limit.
    profile_BuildPlayerInfo();
    if (!createLocalPlayer(profile_Options.name, status.sessionFlags))
        return failToJoin("CVUNABLETOCREATE");
    net_GetServerId();
    return true;
}

GameType mp_GameTypeOf(const pellix::Session& session)
{
    const std::uint32_t word = session.userWords[kGameTypeWord];
    // The word was set by another machine, so it is checked before the cast. Flagmatch has to
    // remain the highest known type for this bound to hold.
    return word <= std::uint32_t(GameType::Flagmatch) ? GameType(word) : GameType::Unknown;
}
