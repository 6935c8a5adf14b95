// What the server says about the connection, the game's set-up and its checks.

#include "characters/char_attr.h"
#include "core/base/format.h"
#include "core/base/text_macros.h"
#include "core/files/text_lookup.h"
#include "core/input/command_queue.h"
#include "models/model_cache.h"
#include "net/client/handlers.h"
#include "net/client/requests.h"
#include "net/client/roster.h"
#include "net/client/state.h"
#include "net/identity.h"
#include "net/server/seats.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "weapons/ammodef.h"
#include "weapons/gunship/stations.h"
#include "weapons/weapon_def.h"
#include "world/local_player.h"
#include "world/play_state.h"
#include "world/world_object.h"

#include <algorithm>

namespace {

// Classes are numbered from 1, so onDisableAttribute runs from 1 to 5.
constexpr int kPlayerClasses = 5;
// A start time of 16 units is stored as 80 sixteenths, which is 5 seconds.
constexpr int kSixteenthsPerStartUnit = 5;

// An enum read from a message can hold a number that no enumerator has, so the range is tested
// before the value is used.
bool isKnown(Difficulty difficulty)
{
    return difficulty >= Difficulty::Easy && difficulty <= Difficulty::Hard;
}

// Names from the server become file names. One that could lead into another folder ends the join.
bool acceptFileNames(std::initializer_list<std::string_view> names)
{
    for (std::string_view name : names)
        if (name.find_first_of("/\\:") != name.npos || name.find("..") != name.npos)
            client_State.missionRefused = true;
    // The refusal sticks: after one bad name, later calls return false even for good names, until
    // the client's state is reset.
    return !client_State.missionRefused;
}

// An accepted answer with a seat, roster size or difficulty out of range is dropped before
// anything is stored, so joinAnswer keeps its earlier value. A refusal is recorded, but nothing
// else in it is used.
void client_HandleJoinAnswer(const to_client::JoinAnswer& answer)
{
    const bool accepted = answer.result >= JoinResult::Accepted;
    // A seat is an index and must be below kMaxSeats, while the roster size is a count and may
    // equal it.
    if (accepted && (answer.seat >= kMaxSeats || answer.rosterSize > kMaxSeats || !isKnown(answer.difficulty)))
        return;
    client_State.joinAnswer = answer.result;
    if (!accepted)
        return;

    clientid_WriteRegistry(answer.identity.registry);
    clientid_WriteKeyFile();
    if (answer.notice != to_client::JoinAnswer::kNoNotice)
        platform::messageBox(text_ExpandMacros(text_Get("Client", "STRCLI02"), str_Format("%i", answer.notice)),
                             text_Get("Client", "STRCLI03"));
    game_Settings.difficulty = answer.difficulty;
    client_State.ownSeat = answer.seat;
    client_State.rosterSize = answer.rosterSize;
    // A repeated answer must not create the roster again once it exists.
    if (client_Roster.size == 0)
        roster_Create(answer.rosterSize);
}

void onRepeatJoinRequest(const to_client::RepeatJoinRequest&)
{
    // Sends the stored request again as it stands, so joinRequest has to stay filled in while
    // joining.
    client_SendMessage(client_State.joinRequest);
}

void onMissionName(const to_client::MissionName& message)
{
    // Hosting is tested first, so a host neither takes the name nor has its join refused because
    // of it.
    if (net_Session.hosting || !acceptFileNames({message.missionFile}))
        return;
    client_State.gameTitle = net_CleanName(message.title);
    game_Settings.missionFile = message.missionFile;
}

// Everything is checked before the first setting is written, so a rejected message leaves the
// settings untouched. The file name is tested last: a bad game type, player count or difficulty
// merely drops the message, while a bad name also refuses the mission.
void onSettings(const to_client::Settings& message)
{
    const GameSettings& given = message.game;
    if (message.gameType < GameType::Deathmatch || message.gameType > GameType::Flagmatch || given.maxPlayers < 0 ||
        !isKnown(given.difficulty) || !acceptFileNames({given.missionFile}))
        return;

    GameSettings& game = game_Settings;
    net_Session.gameType = message.gameType;
    game.displayTitle = given.displayTitle;
    game.missionFile = given.missionFile;
    game.timeLimit = given.timeLimit;
    game.hillLimit = given.hillLimit;
    // A negative count has already been rejected above; one that is too large is cut down to the
    // seats there are.
    game.maxPlayers = std::min(given.maxPlayers, kMaxSeats);
    game.replay = given.replay;
    game.teamLives = given.teamLives;
    game.scoreLimit = given.scoreLimit;
    game.respawnDelay = given.respawnDelay;
    game.startDelay = given.startDelay;
    game.destroyBuildings = given.destroyBuildings;
    game.deathMessages = given.deathMessages;
    game.attributes = given.attributes;
    // One assignment fills both copies of the permissions, so they agree after each accepted
    // message.
    game.allowed = loadout_ReceivedPermissions = given.allowed;
    game.difficulty = given.difficulty;
}

// A header that can't be parsed refuses the mission, and so does a bad file name inside it.
// mission_Header is replaced only after both tests, so it never holds a rejected header from here.
void onHeader(const to_client::Header& message)
{
    const std::optional<MissionHeader> header = mission_ParseHeader(message.bytes);
    if (!header) {
        client_State.missionRefused = true;
        return;
    }
    if (!acceptFileNames({header->terrainName, header->environmentName, header->tileStripName, header->soundLibraryName,
                          header->loadoutName}))
        return;
    mission_Header = *header;
    gpm_SetVariant(header->modelVariant);
}

void onCommandWord(const to_client::CommandWord& message)
{
    const CommandWordRow given{message.command, message.maskedWord};
    // The first byte is the length, which leaves room for 8 characters in the 9 bytes. A length of
    // 8 passes and 9 is dropped.
    if (net_Session.hosting || given.length() >= given.maskedWord.size())
        return;
    auto& rows = client_State.commandWords;
    // A word for a command already in the table replaces the old one. Otherwise it takes the first
    // row of length 0, which counts as free, and if there is none the word is dropped.
    auto row = std::ranges::find(rows, given.command, &CommandWordRow::command);
    if (row == rows.end())
        row = std::ranges::find(rows, 0u, &CommandWordRow::length);
    if (row != rows.end())
        *row = given;
}

void onGameAttributes(const to_client::GameAttributes& message)
{
    // A host's own settings are the ones in force, so it doesn't take them back from a message.
    if (!net_Session.hosting)
        game_Settings.attributes = message.value;
}

void onMissionInfoComplete(const to_client::MissionInfoComplete&)
{
    client_State.missionInfoComplete = true;
}

void onTransferBegun(const to_client::ObjectTransferBegun& message)
{
    client_State.transferBegunTick = message.value;
}

void onTransferComplete(const to_client::ObjectTransferComplete& message)
{
    client_State.transferEndedTick = message.value;
}

void onEcho(const to_client::Echo& echo)
{
    // The stamp goes back unchanged, and only when an answer is asked for.
    if (echo.answerWanted)
        client_SendMessage(to_server::Echo{echo.stamp, false}, kSendOnce);
}

void onDelay(const to_client::Delay& message)
{
    // The value is kept in server_State, which a host's own server uses, so a host must not
    // overwrite it from here.
    if (!net_Session.hosting)
        server_State.delay = message.value;
}

void onStartTime(const to_client::StartTime& message)
{
    if (net_Session.hosting)
        client_State.startTime = message.value * kSixteenthsPerStartUnit;
}

void onKeptRecords(const to_client::KeptRecords& message)
{
    // Replaces the earlier records instead of adding to them.
    client_State.keptRecords.assign(message.bytes.begin(), message.bytes.end());
}

// Takes part in the table so that this message has a handler, though there is nothing to do.
void onNothing(const to_client::Nothing&) {}

void onNextMission(const to_client::NextMission&)
{
    if (!net_Session.hosting)
        gameloop_State.missionEnd = MissionEnd::NextMission;
}

// One body serves the three messages that end the game for a client, whatever they contain. The
// exit is queued as a command instead of being carried out inside the handler.
template <typename Dismissal>
void leaveGame(const Dismissal&)
{
    if (!net_Session.hosting)
        cmd_Queue({CommandId::ExitMission});
}

void onDisableAttribute(const to_client::DisableAttribute& message)
{
    const auto attribute = CharAttribute(message.value);
    // Rejects numbers beyond the last attribute before they reach the attribute functions.
    if (attribute > CharAttribute::LastPreferredWeapon)
        return;
    // The value is set to 0 for each player class as well as being disabled, so no class keeps an
    // old amount.
    for (int characterClass = 1; characterClass <= kPlayerClasses; ++characterClass)
        charattr_SetAttr(characterClass, attribute, 0);
    charattr_SetAttrEnabled(attribute, false);
}

void onAttributeOptions(const to_client::AttributeOptions& message)
{
    charattr_UnpackFlags(message.value);
}

void onTimeStampRequest(const to_client::TimeStampRequest& request)
{
    // Pairs the server's value with this machine's tick count, read at the moment of answering.
    client_SendMessage(to_server::TimeStamp{request.value, platform::tickCount()});
}

void onCharacterCheck(const to_client::CharacterCheck& check)
{
    // Before there is a character, the class chosen for the session is used, so the check can
    // still be answered.
    const int characterClass = player_State.object ? player_State.object->kindValue : net_Session.characterClass;
    client_SendMessage(to_server::CharacterChecksum{charattr_Checksum(characterClass, check.value)});
}

void onWeaponCheck(const to_client::WeaponCheck& check)
{
    if (!net_Session.isNetworkClient())
        return;
    // The special index kWholeTable asks for the version of the whole table; other indices ask for
    // the sum of a single weapon.
    const std::uint32_t sum =
        check.index == check.kWholeTable ? weapon_GetTableVersion() : weapon_ComputeCRC(check.index);
    // The sum is mixed with the challenge by exclusive or, so the same table gives different
    // answers to different challenges: 0x1234 with 0x00FF gives 0x12CB. Applying the challenge
    // again restores the sum.
    client_SendMessage(to_server::WeaponChecksum{check.index, sum ^ check.challenge});
}

// An index without an ammo definition gets no answer. Unlike the weapon answer, this one also
// returns the challenge.
void onAmmoCheck(const to_client::AmmoCheck& check)
{
    if (net_Session.isNetworkClient() && ammodef_Get(check.index))
        client_SendMessage(
            to_server::AmmoChecksum{check.index, ammodef_ComputeCRC(check.index) ^ check.challenge, check.challenge});
}

// A new handler in this file takes effect only once it is listed here, as this table is all that
// client_SessionHandlers gives out.
constexpr NetHandlerRow<> kRows[] = {
    net_Handler<client_HandleJoinAnswer>,
    net_Handler<onRepeatJoinRequest>,
    net_Handler<onMissionName>,
    net_Handler<onSettings>,
    net_Handler<onHeader>,
    net_Handler<onCommandWord>,
    net_Handler<onGameAttributes>,
    net_Handler<onMissionInfoComplete>,
    net_Handler<onTransferBegun>,
    net_Handler<onTransferComplete>,
    net_Handler<onEcho>,
    net_Handler<onDelay>,
    net_Handler<onStartTime>,
    net_Handler<onKeptRecords>,
    net_Handler<onNothing>,
    net_Handler<onNextMission>,
    net_Handler<leaveGame<to_client::Kicked>>,
    net_Handler<leaveGame<to_client::ServerClosed>>,
    net_Handler<leaveGame<to_client::ServerClosing>>,
    net_Handler<onDisableAttribute>,
    net_Handler<onAttributeOptions>,
    net_Handler<onTimeStampRequest>,
    net_Handler<onCharacterCheck>,
    net_Handler<onWeaponCheck>,
    net_Handler<onAmmoCheck>,
};

} // namespace

ClientHandlers client_SessionHandlers()
{
    return kRows;
}
