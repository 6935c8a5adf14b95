/*
 * Builds the text of the settings page, and draws it beside the mission's briefing. The settings
 * become one string when the tab is entered, and that string serves until cmap_BuildSettingsText
 * runs again. The briefing is looked up and its placeholders are filled in anew for each drawing.
 * The scroll positions live in cmap_State, so they outlast the scrollbars, which the next drawing
 * makes again after they were removed.
 */
#include "hud/command_map/briefing_tab.h"

#include "core/base/format.h"
#include "core/base/strings.h"
#include "hud/command_map/command_map.h"
#include "hud/command_map/widgets.h"
#include "net/client/roster.h"
#include "world/game_settings.h"
#include "world/mission_header.h"
#include "world/play_state.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxBriefingLength = 2047;
constexpr int kNamedClasses = 5;
constexpr int kTeammateClass = 5;
constexpr int kVisibleLines = 18;

// By game type. The others have no page.
constexpr std::string_view kTitleKeys[] = {"CMAP_SS_DM",    "CMAP_SS_TDM",  "CMAP_SS_COOP",
                                           "CMAP_SS_TKOTH", "CMAP_SS_KOTH", "CMAP_SS_SANDD",
                                           "CMAP_SS_AANDD", "CMAP_SS_CTF",  "CMAP_SS_FBALL"};

std::string settingsText;

struct SettingLine {
    std::string_view key;
    std::string value;
    bool shown = true;
};

std::string number(int value)
{
    return str_Format("%ld", value);
}

std::string yesOrNo(bool yes)
{
    return cmap_Word(yes ? "!Yes" : "!No");
}

// The unsigned cast turns a negative rule into a huge number, so that one test catches both ends.
// Such a rule gets no word.
std::string replayWord(ReplayRule rule)
{
    constexpr const char* kWords[] = {"!None", "!Infinite", "!Cycle"};
    return unsigned(rule) < std::size(kWords) ? cmap_Word(kWords[int(rule)]) : "";
}

// A title with .BMS or .bms anywhere in it passes for a file name, and the mission's own name
// takes its place.
std::string gameName()
{
    const std::string_view title = game_Settings.displayTitle;
    const bool isFileName = title.find(".BMS") != title.npos || title.find(".bms") != title.npos;
    return std::string(isFileName ? mission_Header.name.view() : title);
}

// Roster entry 0 stands for the host, and a dash fills in when there is none.
std::string hostName()
{
    const RosterEntry* host = roster_Get(0);
    return host ? host->name.c_str() : "-";
}

std::string settingsPage(GameType type)
{
    // For types beyond the table the page is just the heading from cmap_BuildSettingsText.
    if (unsigned(type) >= std::size(kTitleKeys))
        return {};
    if (type == GameType::Cooperative && !net_Session.multiplayer)
        return "\rn/a\r";

    const GameSettings& game = game_Settings;
    const bool contest = type != GameType::Cooperative;
    const bool hill = type == GameType::TeamKingOfTheHill || type == GameType::KingOfTheHill;
    const bool teams = !game_IsFreeForAll(type);
    const auto has = [&game](GameAttribute attribute) { return game.attributes.has(attribute); };
    // Values are worked out for hidden rows too; `shown` merely keeps a row off the page. Some
    // rows answer the opposite of their flag: with TeamProtection set, CMAP_SS_FFIRE gets "!No".
    const SettingLine lines[] = {
        {"CMAP_SS_GAME", gameName()},
        {"CMAP_SS_HOST", hostName()},
        {"CMAP_SS_TIMELIMIT", number(game.timeLimit), contest},
        {"CMAP_SS_KOTHTIME", number(game.hillLimit), hill},
        {"CMAP_SS_MAXPLRS", number(game.maxPlayers), contest},
        {"CMAP_SS_REPLAY", replayWord(game.replay)},
        {"CMAP_SS_MAXLIVES", number(game.teamLives), contest && type != GameType::Deathmatch},
        {"CMAP_SS_MAXKILLS", number(game.scoreLimit), contest && !hill},
        {"CMAP_SS_TIMEOUT", number(game.respawnDelay)},
        {"CMAP_SS_STARTDELAY", number(game.startDelay)},
        {"CMAP_SS_DSTRYBLD", yesOrNo(!game.destroyBuildings), contest},
        {"CMAP_SS_DEATHMSG", yesOrNo(!game.deathMessages), contest},
        {"CMAP_SS_TRACERS", yesOrNo(has(GameAttribute::NoTracers))},
        {"CMAP_SS_IFF", yesOrNo(!has(GameAttribute::FriendOrFoe)), teams},
        {"CMAP_SS_CHOOSETEAMS", yesOrNo(!has(GameAttribute::TeamChoice)), teams && contest},
        {"CMAP_SS_BREAKX", yesOrNo(has(GameAttribute::NoFriendlyWarning)), teams},
        {"CMAP_SS_EXTERNALVIEW", yesOrNo(has(GameAttribute::FirstPersonOnly))},
        {"CMAP_SS_FFIRE", yesOrNo(!has(GameAttribute::TeamProtection)), teams},
        {"CMAP_SS_FTAGS", yesOrNo(has(GameAttribute::NoFriendlyTags)), teams},
    };
    std::string page = str_Format(" %s\r", cmap_Text(kTitleKeys[int(type)]));
    for (const auto& [key, value, shown] : lines)
        if (shown)
            page += str_Format(" %s %s\r", cmap_Text(key), value);
    return page;
}

// A class of 3 looks up "CHAR03". An unknown word counts as class 0, and like any class outside 1
// to 5 it gives an empty text, so that the placeholder vanishes.
std::string_view placeholderText(std::string_view name)
{
    const int characterClass = str_EqualNoCase(name, "PLAYER")     ? net_Session.characterClass
                               : str_EqualNoCase(name, "TEAMMATE") ? kTeammateClass
                                                                   : 0;
    if (characterClass < 1 || characterClass > kNamedClasses)
        return {};
    return text_Get("Characters", str_Format("CHAR%02d", characterClass));
}

// The game's texts may have one for a mission that came with the game. Otherwise the mission's own serves.
std::string_view briefing()
{
    // The key is the first six characters of the file name, or the whole of a shorter one.
    const std::string_view stock = text_Get("MBBRIEF", game_Settings.missionFile.view().substr(0, 6));
    return stock.empty() || gameloop_State.missionIsLoose ? text_GetMissionInfo("info", "briefing") : stock;
}

void drawArea(const Screen2D& screen, CmapScrollbar& bar, std::string_view text, const GhwRect& area, LineBreaks breaks)
{
    // The lines are counted by drawing them, so the bar can get its length and layout only after
    // the text was drawn at the current position.
    bar.total = cmap_DrawWrappedText(screen, text, area, *bar.position, breaks) + 1;
    cmap_LayoutScrollbar(bar);
}

} // namespace

void cmap_BuildSettingsText()
{
    settingsText = str_Format("%s\r", cmap_Text("CMAP_SETTINGS")) + settingsPage(net_Session.gameType);
    // With the old bars gone, the next cmap_DrawSettingsTab adds its own pair.
    cmap_RemoveScrollbars();
}

std::string_view cmap_SettingsText()
{
    return settingsText;
}

void cmap_DrawSettingsTab(const Screen2D& screen)
{
    if (cmap_Scrollbars().empty()) {
        // Holds until drawArea has counted the lines, later in the same call.
        constexpr int kUntilCounted = 1000;
        cmap_AddScrollbar(screen, {608, 216}, 704, cmap_State.scroll.briefing, kUntilCounted, kVisibleLines);
        cmap_AddScrollbar(screen, {944, 216}, 704, cmap_State.scroll.settings, kUntilCounted, kVisibleLines);
    }
    // The order of adding decides which bar is which: the briefing's first, then the settings'.
    const std::span<CmapScrollbar> bars = cmap_Scrollbars();
    drawArea(screen, bars[0], cmap_ExpandBriefing(briefing()), {64, 216, 608, 704}, LineBreaks::AtBlanks);
    drawArea(screen, bars[1], settingsText, {704, 216, 960, 704}, LineBreaks::Anywhere);
}

std::string cmap_ExpandBriefing(std::string_view text)
{
    std::string expanded;
    // Replacements go straight into the result and are not searched for braces again. An opening
    // brace without a partner ends the search and is itself dropped: "a {b" becomes "a b".
    for (std::size_t open = text.find('{'); open != text.npos; open = text.find('{')) {
        expanded += text.substr(0, open);
        text.remove_prefix(open + 1);
        const std::size_t close = text.find('}');
        if (close == text.npos)
            break;
        expanded += placeholderText(text.substr(0, close));
        text.remove_prefix(close + 1);
    }
    expanded += text;
    // The limit is for the text with the names filled in.
    return expanded.substr(0, kMaxBriefingLength);
}
