/*
 * Sorts typed lines into statistics requests, server commands and queued game commands, and sends
 * chat. The four chat functions meet in sendChat, which trims the text, asks the flood guard and
 * stamps the time that chat_IsReady reads. The guard and that time share one record, which
 * chat_InitForMission resets.
 */
#include "mission/commands/console.h"

#include "core/base/format.h"
#include "core/files/def_reader.h"
#include "core/input/command_queue.h"
#include "core/input/command_table.h"
#include "core/input/message_lines.h"
#include "graphics/ui_palette.h"
#include "net/client/requests.h"
#include "platform/clock.h"
#include "world/player_options.h"
#include "world/session.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::string_view kStatisticsWord = "STAT";
// The command's name and its three numbers.
constexpr int kMaxConsoleWords = 4;

constexpr std::size_t kMaxChatLength = 59;
constexpr std::size_t kFloodHistorySize = 16;
constexpr std::uint32_t kRepeatMilliseconds = 1281;
constexpr std::uint32_t kSettleMilliseconds = 8;

struct SentLine {
    std::string text;
    std::uint32_t time;
};

struct ChatLog {
    std::vector<SentLine> recent; // Oldest first.
    std::uint32_t lastSent = 0;
};

ChatLog chat;

void requestStatistics(std::string_view subject)
{
    client_SendMessage(to_server::StatsRequest{subject});
}

void sendChat(ChatChannel channel, std::string_view text)
{
    if (text.empty())
        return;
    text = text.substr(0, kMaxChatLength);
    // A refused line is shown to the sender only and does not renew lastSent.
    if (!chat_AllowLine(text)) {
        msg_AddChatLine(text, channel == ChatChannel::Team ? kUiGreen : kUiLightBlue);
        return;
    }
    const std::string line = str_Format("%s: %s", profile_Options.name, text);
    client_SendMessage(to_server::Chat{channel, line.c_str()}, net_RepeatedFor());
    chat.lastSent = platform::tickCount();
}

} // namespace

void console_ExecuteLine(std::string_view line)
{
    // Only the start of the line is compared, and what follows is passed on as it stands: "stat 3"
    // asks for " 3".
    if (str_StartsWithNoCase(line, kStatisticsWord)) {
        requestStatistics(line.substr(kStatisticsWord.size()));
        return;
    }
    const DefTokens words = def_Tokenize(line);
    // The order decides who gets the line: the server's own commands, then the client's words, and
    // only then the command table.
    if (words.count == 0 || net_ConsoleServerCommand(line) || client_SendCommandWord(line))
        return;
    const CommandDef* row = cmd_FindByName(words[0]);
    // The command is queued and not run here, so its guards are tested when it falls due. A line
    // of five words or more queues nothing.
    if (row && words.count <= kMaxConsoleWords)
        cmd_Queue({row->id, words.asInt(1), words.asInt(2), words.asInt(3)});
}

void chat_SendAll(std::string_view text)
{
    sendChat(ChatChannel::All, text);
}

void chat_SendTeam(std::string_view text)
{
    sendChat(ChatChannel::Team, text);
}

void chat_SendRed(std::string_view text)
{
    if (net_Session.isDedicated())
        sendChat(ChatChannel::ToRed, text);
}

void chat_SendBlue(std::string_view text)
{
    if (net_Session.isDedicated())
        sendChat(ChatChannel::ToBlue, text);
}

bool chat_AllowLine(std::string_view text)
{
    // Cut as in sendChat, so that long lines compare equal to their stored form.
    text = text.substr(0, kMaxChatLength);
    const std::uint32_t now = platform::tickCount();
    if (const auto same = std::ranges::find(chat.recent, text, &SentLine::text); same != chat.recent.end()) {
        // A line allowed at 1000 is refused at 2280 and allowed again at 2281. A refusal keeps the
        // old time, so repeated tries do not lengthen the wait. The unsigned difference also holds
        // when the tick count wraps.
        if (now - same->time < kRepeatMilliseconds)
            return false;
        // Removed here and added again at the end, which keeps the list oldest first and free of
        // duplicates. Otherwise a full list gives up its oldest line, so it never exceeds 16.
        chat.recent.erase(same);
    } else if (chat.recent.size() == kFloodHistorySize) {
        chat.recent.erase(chat.recent.begin());
    }
    // Asking also records the line, so a second call with the same text straight afterwards is
    // refused.
    chat.recent.push_back({std::string(text), now});
    return true;
}

bool chat_IsReady()
{
    return platform::tickCount() - chat.lastSent > kSettleMilliseconds;
}

void chat_InitForMission()
{
    chat = {.lastSent = platform::tickCount()};
}
