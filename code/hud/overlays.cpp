/*
 * Draws the notices and boxes that lie over the game, choosing them anew on each call of
 * overlay_Draw from the command switches, the session and the game state. Later panels cover
 * earlier ones, so the order of the calls there matters. The timed message, the caption and the
 * briefing's place are kept in one shared record, which the setters change and the drawing
 * functions read, and in part update. overlay_LevelInit has to run for a new mission, or the text
 * and page starts of the last one would carry over.
 */
#include "hud/overlays.h"

#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/file.h"
#include "hud/overlay_style.h"
#include "mission/commands/command_executor.h"
#include "mission/commands/key_help.h"
#include "mission/save/saved_game.h"
#include "net/client/requests.h"
#include "net/client/scores.h"
#include "net/round_results.h"
#include "net/server/seats.h"
#include "world/game_settings.h"
#include "world/geometry.h"
#include "world/item_ids.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/play_state.h"

#include <optional>

namespace {

// Measured in steps of the game loop's frame counter.
constexpr std::uint32_t kMessagePumps = 310;
constexpr int kBriefingPages = 10;
constexpr int kToleratedLagSeconds = 2;

struct OverlayState {
    FixedText<1032> message;
    // Empty while no message is up. The text itself stays behind when the time runs out, so this
    // field decides whether it shows.
    std::optional<std::uint32_t> messageStart;
    FixedText<1032> caption;
    // Any value but 0 makes drawMissionLost wipe the caption.
    int captionMode = 0;
    FixedText<64> missionName;
    int briefingPage = 0;
    std::array<int, kBriefingPages> pageStarts{}; // Lines; 0 until the page before has been drawn.
};

OverlayState overlay;

// A mission's file is named like "c01m02".
std::string_view missionDisplayName(std::string_view fileName)
{
    // Both numbers need the full six characters, and substr throws when it starts past the end.
    // From "c01m02" come 1 and 2, which give the key STR_VC01M02.
    if (fileName.size() < 6)
        return {};
    return text_GetMission("Mission Names", str_Format("STR_VC%02iM%02i", str_ToInt(fileName.substr(1, 2)),
                                                       str_ToInt(fileName.substr(4, 2))));
}

// From 0 at the rim of a hill to 100 at its centre.
std::optional<int> hillCloseness(const FixedVec3& position)
{
    // Stays empty outside every hill, which differs from 0, the value right on a rim. Where hills
    // overlap, the highest value counts.
    std::optional<int> best;
    for (const WorldObject& marker : obj_Store.markers) {
        // A radius of 0 would be a division by zero below.
        if (obj_ItemId(marker) != kItemHillMarker || marker.radius == 0)
            continue;
        const FixedVec3 offset = marker.pose.position - position;
        // Height is left out, so a player far above or below the marker is still in the hill.
        const Fixed distance = geo_Length({offset.x, offset.y, 0});
        // With radius 40 and distance 10 the result is 75. The product is taken in 64 bits, since
        // a 16.16 difference of 328 units times 100 no longer fits in 32.
        if (distance <= marker.radius)
            best = std::max(best.value_or(0), int(std::int64_t(marker.radius - distance) * 100 / marker.radius));
    }
    return best;
}

void drawHillGauge(const Screen2D& screen, const WorldObject& player)
{
    if (net_Session.gameType != GameType::TeamKingOfTheHill && net_Session.gameType != GameType::KingOfTheHill)
        return;
    if (const auto closeness = hillCloseness(player.pose.position)) {
        ui_DrawStdBox(screen, 622, 660, 922, 740, false);
        overlay_DrawTextAligned(772, 690, str_Format("%s %i%%", overlay_Text("STROVER53"), *closeness), kUiLine,
                                Hud2dAlign::Center);
    }
}

void drawLagWarning()
{
    if (!net_Session.isNetworkClient() || gameloop_State.gameOver)
        return;
    // The warning begins at three seconds, as two are still tolerated.
    if (const int seconds = client_GetLagSeconds(); seconds > kToleratedLagSeconds)
        overlay_DrawTextAligned(1000, 70, str_Format("%s (%i)", overlay_Text("STROVER54"), seconds), kUiWhite,
                                Hud2dAlign::Right);
}

void drawStartCountdown(const Screen2D& screen)
{
    // 0 means that no countdown is running. 75 seconds are shown as 1:15.
    const int seconds = client_GetStartCountdown();
    if (seconds == 0)
        return;
    ui_DrawStdBox(screen, 262, 15, 762, 95, false);
    overlay_DrawCentred(gameloop_Fonts.medium, 28,
                        str_Format("%s %i:%02i", overlay_Text("STROVER59"), seconds / 60, seconds % 60), kUiLine);
    overlay_DrawCentred(gameloop_Fonts.medium, 55, overlay_Text("STROVER63"), kUiLine);
}

void drawRespawnNotice(const WorldObject& player)
{
    if (!player.has(ObjectFlag::Dead) || gameloop_State.gameOver)
        return;
    // A count of 0 draws nothing, not even its label.
    const auto drawCount = [](int y, std::string_view key, int count) {
        if (count != 0)
            overlay_DrawCentred(gameloop_Fonts.small, y, str_Format("%s %i", text_Get("Misc", key), count),
                                ui_HudColor);
    };
    drawCount(45, "STRMISC12", client_GetRespawnTimer());
    // Either the flag or a count of 0 brings up the fixed line at the top; otherwise the count is
    // drawn below the timer.
    if (player.has(ObjectFlag::AwaitsRespawn) || client_GetRespawnInfo() == 0)
        overlay_DrawCentred(gameloop_Fonts.small, 20, text_Get("Misc", "STRMISC40"), ui_HudColor);
    else
        drawCount(70, "STRMISC39", client_GetRespawnInfo());
}

void drawBriefing(const Screen2D& screen)
{
    ui_DrawStdBox(screen, 170, 128, 854, 640, false);
    GhwRect area{221, 176, 803, 592};
    hud2d_ToScreen(screen, area.x1, area.y1);
    hud2d_ToScreen(screen, area.x2, area.y2);
    const int page = overlay.briefingPage;
    // Drawing a page is also how the start of the next one is found, since that depends on how the
    // text wraps in this area.
    const int nextStart =
        text_DrawWrapped(text_GetMissionInfo("info", "briefing"), gameloop_Fonts.small, area.x1, area.y1, area.x2,
                         area.y2, TextWrapMode::Left, kUiWhite, overlay.pageStarts[page]);
    if (nextStart != 0 && page + 1 < kBriefingPages)
        overlay.pageStarts[page + 1] = nextStart;
}

int messageBoxBottom()
{
    // The text starts at 72, and 24 units are left below it, as many as between the box's top and
    // the text.
    return 96 + overlay_TextHeight(gameloop_Fonts.medium, overlay.message);
}

void drawMessage(const Screen2D& screen)
{
    if (!overlay.messageStart)
        return;
    // The box is still drawn on the frame that ends the message and is gone on the next. Started
    // at count 1000, it is last drawn at 1311 if every count is drawn.
    if (gameloop_State.frameCounter - *overlay.messageStart > kMessagePumps)
        overlay.messageStart.reset();
    ui_DrawStdBox(screen, 128, 48, 896, messageBoxBottom(), false);
    overlay_DrawCentred(gameloop_Fonts.medium, 72, overlay.message, kUiWhite);
}

bool anySlotIsSaved()
{
    // Looks just for the files; their headers are not read.
    for (int slot = 1; slot <= kSlotsPerMission; ++slot)
        if (file_Exists(save_SlotFileName(slot)))
            return true;
    return false;
}

// The caption pushes everything below it down. With a caption 40 high the drop is 56: the next
// lines move to 124 and 164, and the box ends at 232. Without one the drop is 0.
void drawMissionLost(const Screen2D& screen)
{
    const FontHandle& font = gameloop_Fonts.medium;
    if (overlay.captionMode != 0)
        overlay.caption.clear();
    const int drop = overlay.caption.empty() ? 0 : overlay_TextHeight(font, overlay.caption) + 16;

    ui_DrawStdBox(screen, 128, 48, 896, drop + 176, false);
    overlay_DrawCentred(font, 68, overlay.caption, kUiGreen);
    overlay_DrawCentred(font, drop + 68, overlay_Text("STROVER2"), kUiGreen);
    overlay_DrawCentred(font, drop + 108, overlay_Text("STROVER3"), kUiGreen);
    // The lines below concern saved games and are for single player.
    if (net_Session.multiplayer)
        return;
    // The smaller lines keep clear of the leave line above them and of the box's lower edge.
    overlay_DrawCentred(gameloop_Fonts.small, drop + 142, overlay_Text("STROVER4"), kUiGreen);
    if (anySlotIsSaved())
        overlay_DrawCentred(gameloop_Fonts.small, drop + 159, overlay_Text("STROVER_LOAD"), kUiGreen);
}

// Multiplayer rounds other than cooperative ones get the results. Otherwise the lost panel comes
// up unless the player's team has won, and having no player object counts as a loss. After a win
// nothing is drawn here.
void drawRoundEnd(const Screen2D& screen, const WorldObject* player)
{
    const LooseFirstScope looseFirst;
    if (net_Session.multiplayer && net_Session.gameType != GameType::Cooperative)
        overlay_DrawEndGame();
    else if (!player || client_Results.winningTeam != player->team)
        drawMissionLost(screen);
}

void drawConnectionLost(const Screen2D& screen)
{
    // Once the game is over there is nothing left to wait for, so a lost connection leaves the
    // mission instead of showing the box. This makes a drawing call issue a command.
    if (gameloop_State.gameOver) {
        cmd_Execute({CommandId::ExitMission});
        return;
    }
    ui_DrawStdBox(screen, 310, 200, 714, 300, false);
    overlay_DrawCentred(gameloop_Fonts.medium, 240, overlay_Text("STROVER6"), kUiRed);
}

void drawPause(const Screen2D& screen)
{
    ui_DrawStdBox(screen, 310, 320, 714, 448, false);
    overlay_DrawCentred(gameloop_Fonts.large, 364, overlay_Text("STROVER7"), kUiGreen);
}

// The player may be null. The hill gauge and the respawn notice need the object and are left out
// then, while the others are still drawn.
void drawNotices(const Screen2D& screen, const WorldObject* player)
{
    if (player)
        drawHillGauge(screen, *player);
    drawLagWarning();
    drawStartCountdown(screen);
    if (player)
        drawRespawnNotice(*player);
    client_DrawScoreOverlay(screen);
}

} // namespace

void overlay_LevelInit()
{
    // Must come before the mission name is set, since it replaces the whole record.
    overlay = {};
    if (net_Session.gameType == GameType::Cooperative)
        overlay.missionName = missionDisplayName(game_Settings.missionFile);
    CommandSwitches& switches = cmd_Switches;
    // The panels are opened by these switches, so one left on would lie over the start of the new
    // mission.
    switches.saveMenu = switches.loadMenu = switches.messageLog = switches.audioMacros = switches.help = false;
    switches.objectives = ObjectivesDisplay::Off;
}

void overlay_Free() {}

void overlay_Draw(const Screen2D& screen)
{
    const CommandSwitches& switches = cmd_Switches;
    drawNotices(screen, player_State.object);
    if (switches.objectives == ObjectivesDisplay::Conditions)
        overlay_DrawConditions(1000, 240);
    else if (switches.objectives == ObjectivesDisplay::Briefing)
        drawBriefing(screen);
    help_DrawFrame();
    drawMessage(screen);
    if (switches.quitPrompt)
        overlay_DrawQuitConfirm(screen);
    // The load panel that a lost mission offers lies where its panel does, and replaces it while it is open.
    if (gameloop_State.gameOver && !switches.loadMenu)
        drawRoundEnd(screen, player_State.object);
    if (switches.messageLog)
        overlay_DrawMessageLog(screen);
    if (switches.audioMacros)
        overlay_DrawAudioMacros(screen);
    // If both menus are switched on, the save panel is the one shown.
    if (switches.saveMenu || switches.loadMenu)
        overlay_DrawSaveSlots(screen, switches.saveMenu ? SlotPanel::Save : SlotPanel::Load);
    if (server_State.sessionEnded)
        drawConnectionLost(screen);
    if (gameloop_State.paused)
        drawPause(screen);
    // Comes last so that a name being typed lies on top of the slot panel.
    overlay_DrawPrompt(screen);
}

// Replaces a message that is still up and starts its time again.
void overlay_SetMessage(std::string_view text)
{
    overlay.message = text;
    overlay.messageStart = gameloop_State.frameCounter;
}

std::optional<int> overlay_MessageBoxBottom()
{
    // Measured on each call from the current text, with the same function that drawMessage uses
    // for its box.
    return overlay.messageStart ? std::optional(messageBoxBottom()) : std::nullopt;
}

void overlay_SetCaption(std::string_view text, int mode)
{
    overlay.caption = text;
    overlay.captionMode = mode;
}

void overlay_StepBriefingPage(int step)
{
    // Just the sign of the step counts; a larger one still moves a single page.
    int& page = overlay.briefingPage;
    if (step == 0) {
        // The starts are found again as the pages are drawn, so going forward has to wait for
        // that.
        overlay.pageStarts = {};
        page = 0;
    } else if (step < 0) {
        page = std::max(page - 1, 0);
    } else if (page + 1 < kBriefingPages && overlay.pageStarts[page + 1] != 0) {
        // Reached only when the next page's start is known, that is, after this page has been
        // drawn and had text left over.
        ++page;
    }
}

int overlay_GetMessageWidth(int index)
{
    constexpr int kEdges[] = {0, 12, kOverlayMiddle, 0};
    // As unsigned, a negative index becomes a huge one, so a single comparison catches both ends.
    // Any index outside the table gives 0.
    GhwPoint edge{unsigned(index) < std::size(kEdges) ? kEdges[index] : 0, 0};
    hud2d_ToScreen(hud2d_Screen, edge.x, edge.y);
    return edge.x;
}

void overlay_DrawTextAligned(int x, int y, std::string_view text, std::uint32_t colour, Hud2dAlign align)
{
    hud2d_DrawText(hud2d_Screen, x, y, text, gameloop_Fonts.small, colour, align);
}
