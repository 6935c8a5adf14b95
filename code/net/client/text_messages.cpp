/*
 * Turns the server's reports of play, chat and players coming or going into message lines and
 * sounds. Flag events choose their text by team, while the other events are looked up by code in
 * kEvents; both then go through showCanned, which fills in the characters' names. Chat takes its
 * own path: sound codes are played and cut out first, and the channel then decides the colour.
 * Text expansion, sound codes and player notices are also open to callers outside the message
 * table.
 */
#include "net/client/text_messages.h"

#include "characters/player.h"
#include "core/base/format.h"
#include "core/base/text_macros.h"
#include "core/files/text_lookup.h"
#include "core/input/message_lines.h"
#include "graphics/ui_palette.h"
#include "net/client/handlers.h"
#include "net/messages/player_messages.h"
#include "world/game_settings.h"
#include "world/game_sound.h"

#include <algorithm>
#include <charconv>

namespace {

using to_client::EventCode;

constexpr std::uint32_t kGrey = 0xFFAFAFAF;
constexpr std::uint32_t kPureRed = 0xFFFF0000;
constexpr std::uint32_t kSeaBlue = 0xFF008CEE;
constexpr std::uint32_t kOtherChannelColour = 0xFF;

// Whom a line concerns, if it can concern the local player.
enum class Subject { Nobody, A, AOrB };

// For those whom a line does not concern.
enum class Others { Always, IfVerbose };

// Describes one range of event codes and who sees its line. The rows must stay in rising order
// without overlaps, because showTabledEvent stops at the first row whose lastCode is not below the
// code.
struct EventRow {
    int firstCode;
    int lastCode;
    int text;
    // With it, code 14 in the row 13 to 15 with text 9 shows text 10. Without it, the codes of a
    // row share one text.
    bool textPerCode; // The codes take consecutive texts.
    Subject subject = Subject::Nobody;
    Others others = Others::Always;
    std::uint32_t otherColour = kUiWhite;
    // Used when the line concerns the local player. Rows that name only one colour leave this
    // white, so own lines stand out from the grey ones.
    std::uint32_t ownColour = kUiWhite;
};

// The three codes of the flags are missing: their texts go by team.
constexpr EventRow kEvents[] = {
    {1, 3, 1, true, Subject::A, Others::IfVerbose, kGrey},
    {4, 6, 4, true, Subject::AOrB, Others::IfVerbose, kGrey},
    {7, 9, 7, false},
    {10, 12, 8, false, Subject::AOrB, Others::IfVerbose, kGrey},
    {13, 15, 9, true, Subject::AOrB, Others::IfVerbose, kGrey},
    {16, 18, 12, false},
    {22, 22, 19, false, Subject::A, Others::Always, kGrey},
    {23, 23, 21, false, Subject::A, Others::Always, kGrey},
    {24, 24, 22, false, Subject::AOrB, Others::Always, kGrey},
    {25, 26, 28, true, Subject::A, Others::Always, kGrey},
    {27, 28, 33, true},
    {29, 30, 31, true},
    {31, 31, 35, false},
    {32, 34, 36, true, Subject::AOrB, Others::IfVerbose, kUiYellow, kUiYellow},
    {35, 37, 39, true},
    {38, 39, 42, true, Subject::Nobody, Others::Always, kSeaBlue},
    {40, 40, 44, false, Subject::Nobody, Others::Always, kPureRed},
};

// By team number; 0 is no text.
constexpr int kDeliveredTexts[] = {0, 14, 13, 25, 26};
// Only teams 1 and 2 have texts here; for the others, showCanned gets 0 and shows nothing.
constexpr int kTakenTexts[] = {0, 16, 15, 0, 0};
constexpr int kReturnedTexts[] = {0, 18, 17, 0, 0};
constexpr int kBallTakenText = 27;
constexpr std::uint32_t kBallColours[] = {kUiWhite, 0xFF00AFFF, kPureRed, kUiYellow, 0xFFFF027F};

constexpr const char* kJoinedKeys[] = {"", "STRCLI12", "STRCLI13", "STRCLI14", "STRCLI15"};

// Either character may be null when it isn't found, so test a and b before reading them.
struct Event {
    EventCode code;
    const WorldObject* a;
    const WorldObject* b;
    FixedVec3 position;

    // Gives 0 for a missing character or a team beyond kMaxTeams, so the result can index the
    // tables by team.
    int team() const { return a && a->team <= kMaxTeams ? a->team : 0; }
};

void showLine(std::string_view line, std::uint32_t colour)
{
    // Keeps an empty text from adding a blank line.
    if (!line.empty())
        msg_AddLine(line, colour);
}

// Builds the key from the number with two digits, so 7 becomes STRCND07. The number 0 means that
// there is no text.
void showCanned(int text, const Event& event, std::uint32_t colour = kDefaultMessageColour)
{
    if (text != 0)
        showLine(client_ExpandCannedText(text_Get("Canned Msg", str_Format("STRCND%02i", text)), event.a, event.b),
                 colour);
}

void showTabledEvent(const Event& event)
{
    const int code = int(event.code);
    const auto row = std::ranges::find_if(kEvents, [code](const EventRow& row) { return code <= row.lastCode; });
    // A code in a gap, such as 20, finds the row that starts at 22 and is turned away here by
    // firstCode.
    if (row == std::end(kEvents) || code < row->firstCode)
        return;
    // The second character counts only for AOrB. A line that is not the player's own is shown if
    // the row says Always or the verbose setting is on: code 5 appears in white to either
    // character, and in grey to others only with verbose.
    const bool own = (row->subject != Subject::Nobody && player_IsLocal(event.a)) ||
                     (row->subject == Subject::AOrB && player_IsLocal(event.b));
    if (own || row->others == Others::Always || game_Settings.verbose)
        showCanned(row->text + (row->textPerCode ? code - row->firstCode : 0), event,
                   own ? row->ownColour : row->otherColour);
}

// The local player's own action sounds without a position, and those of others come from the place
// of the event. With no local player or no acting character, sides can't be compared and nothing
// plays.
void playFlagSound(const Event& event, GlobalSetName own, GlobalSetName teammate, GlobalSetName opponent)
{
    const WorldObject* player = player_State.object;
    if (player_IsLocal(event.a))
        sound_Play2D(snd_GlobalSets[own]);
    else if (player && event.a)
        sound_PlayAtPos(snd_GlobalSets[event.a->team == player->team ? teammate : opponent], event.position);
}

void onGameEvent(const to_client::GameEvent& message)
{
    if (!net_Session.multiplayer)
        return;
    // The message gives only a flat position, so the height is set to 0.
    const Event event{message.code,
                      client_FindObject(message.characterA),
                      client_FindObject(message.characterB),
                      {message.x, message.y, 0}};
    switch (event.code) {
    case EventCode::FlagDelivered:
        showCanned(kDeliveredTexts[event.team()], event);
        playFlagSound(event, "FLAG_DO_P", "FLAG_DO_T", "FLAG_DO_O");
        if (player_IsLocal(event.a))
            player_NearestObjective();
        break;
    case EventCode::FlagTaken:
        // Flagball has a single text for all teams and tells them apart by colour; the other games
        // have a text for each team.
        if (net_Session.gameType == GameType::Flagball)
            showCanned(kBallTakenText, event, kBallColours[event.team()]);
        else
            showCanned(kTakenTexts[event.team()], event);
        playFlagSound(event, "FLAG_PU_P", "FLAG_PU_T", "FLAG_PU_O");
        break;
    case EventCode::FlagReturned:
        showCanned(kReturnedTexts[event.team()], event);
        playFlagSound(event, "FLAG_PU_P", "FLAG_PU_T", "FLAG_PU_O");
        break;
    default: showTabledEvent(event); break;
    }
}

void onChat(const to_client::Chat& message)
{
    // A copy is needed because the sound codes are cut out of it, and that has to happen before
    // the text is shown.
    std::string text = message.text.c_str();
    client_PlayChatSoundCode(text);
    switch (message.channel) {
    case ChatChannel::Server:
    case ChatChannel::Notice: msg_AddLine(text); break;
    case ChatChannel::All:
    case ChatChannel::ToRed:
    case ChatChannel::ToBlue: msg_AddChatLine(text, kUiLightBlue); break;
    case ChatChannel::Team: msg_AddChatLine(text, kUiGreen); break;
    case ChatChannel::Yellow: msg_AddChatLine(text, kUiYellow); break;
    default: msg_AddLine(text, kOtherChannelColour); break;
    }
}

// Departure is handled first, as its text doesn't depend on the team. In games without teams all
// arrivals share one text, and the range test protects kJoinedKeys from a team number out of
// bounds.
std::string_view noticeKey(const to_client::PlayerNotice& notice)
{
    if (notice.kind == to_client::PlayerNotice::Kind::Left)
        return "STRCLI16";
    if (notice.kind != to_client::PlayerNotice::Kind::Joined)
        return {};
    if (net_Session.gameType == GameType::Deathmatch || net_Session.gameType == GameType::KingOfTheHill)
        return "STRCLI11";
    return notice.team >= 0 && notice.team <= kMaxTeams ? kJoinedKeys[notice.team] : "";
}

void onPlayerNotice(const to_client::PlayerNotice& notice)
{
    client_ShowPlayerNotice(notice);
}

void onFireMissionAnswer(const to_client::FireMissionAnswer& answer)
{
    msg_AddChatLine(text_Get("Fire Missions", answer.value ? "REQUESTOK" : "REQUESTDENIED"), kUiRed);
}

// Both characters must be hex digits: "0f" gives 15, but "1g" gives nothing, because reading stops
// after the first. The length is tested first so that two characters are there to read.
std::optional<int> twoHexDigits(std::string_view text)
{
    unsigned value = 0;
    if (text.size() < 2 || std::from_chars(text.data(), text.data() + 2, value, 16).ptr != text.data() + 2)
        return std::nullopt;
    return int(value);
}

constexpr NetHandlerRow<> kRows[] = {
    net_Handler<onGameEvent>,
    net_Handler<onChat>,
    net_Handler<onPlayerNotice>,
    net_Handler<onFireMissionAnswer>,
};

} // namespace

void client_ShowPlayerNotice(const to_client::PlayerNotice& notice)
{
    // The player's name is cleaned before it goes into the line.
    showLine(text_ExpandMacros(text_Get("Client", noticeKey(notice)), net_CleanName(notice.name)), kGrey);
}

// A null character is named by a stock text. The bare object name is used here, without the tag
// that roster_DisplayName adds.
std::string client_ExpandCannedText(std::string_view text, const WorldObject* a, const WorldObject* b)
{
    const auto nameOf = [](const WorldObject* object) {
        return object ? object->name.c_str() : text_Get("Client", "STRCLI01");
    };
    return text_ExpandMacros(text, nameOf(a), nameOf(b));
}

// Edits the text in place and returns true if at least one bell character was followed by a valid
// code, even a code that plays nothing.
bool client_PlayChatSoundCode(std::string& text)
{
    bool found = false;
    // The search resumes at the same position, because erasing moves the following text there.
    // Each pass removes at least the bell, so the loop ends, and bells in a row are all found.
    for (std::size_t bell = 0; (bell = text.find('\a', bell)) != text.npos;) {
        const std::optional<int> code = twoHexDigits(std::string_view(text).substr(bell + 1));
        // A bell followed by 02 loses all three characters and plays the promotion sound; a bell
        // without two hex digits is removed alone.
        text.erase(bell, code ? 3 : 1);
        // An empty code equals no number, so a bare bell is silent.
        if (code == 0)
            sound_Play2D(snd_GlobalSets["PU_STATMESSAGE"]);
        else if (code == 1 || code == 2)
            sound_Play2D(snd_GlobalSets["PROMOTION"]);
        found |= code.has_value();
    }
    return found;
}

ClientHandlers client_TextHandlers()
{
    return kRows;
}
