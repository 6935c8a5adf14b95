// The overlay screens that list things or take an answer.

#include "hud/overlays.h"

#include "core/base/format.h"
#include "core/input/message_lines.h"
#include "hud/overlay_style.h"
#include "mission/commands/prompt.h"
#include "mission/save/saved_game.h"
#include "net/client/requests.h"
#include "world/event_bits.h"
#include "world/mission_header.h"
#include "world/player_options.h"
#include "world/session.h"
#include "world/world_object.h"

#include <algorithm>
#include <vector>

namespace {

// Sets both the height of the log's box and the number of entries taken from the front of each
// list, so the chat and message lists must each hold at least this many.
constexpr int kLoggedLines = 16;

// In pixels, not virtual units: 12 for a screen 640 wide, 24 for one 1280 wide. The division drops
// the fraction, so 1024 gives 19.
int messageLineHeight()
{
    return hud2d_Screen.width * 12 / 640;
}

std::string promptTextWithCursor()
{
    // Bits 4 and 5 of the frame count. The cursor is hidden while both are clear, so out of 64
    // frames it is away for 16 and shown for 48.
    constexpr std::uint32_t kCursorPhases = 0x30;
    return str_Format("%s%s", prompt_GetText(), client_GetFramesInPlay() & kCursorPhases ? "_" : "");
}

// In virtual units, for slots counted from 1: 120, 150 and 180. The slot list and the name prompt
// both place their text with it, which keeps a typed name beside its number.
int slotLineY(int slot)
{
    return 90 + 30 * slot;
}

std::string slotLine(int slot)
{
    // A header that can't be read counts as an empty slot, whether the file is absent or the read
    // fails for another reason.
    SaveHeader header;
    if (!save_ReadHeader(save_SlotFileName(slot), header))
        return str_Format(overlay_Text("STROVER_SLOTEMPTY"), slot);
    // The play time is kept in pumps. 3725 seconds, for example, are shown as 1 hour, 2 minutes
    // and 5 seconds.
    const int seconds = int(header.playTime / kPumpsPerSecond);
    return str_Format(overlay_Text("STROVER_SLOTINFO"), slot, header.label, seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
}

// The text is a view, so the string it points to must outlive the list. A default one serves as
// the blank line between groups.
struct ConditionLine {
    std::string_view text;
    std::uint32_t colour = 0;
};

// The conditions that win a mission, or those that lose it.
struct ConditionList {
    // An id of 0 ends the list before the end of the array.
    std::span<const std::uint8_t> textIds;
    // Bit i belongs to textIds[i]. With eight bits, a condition past the eighth counts as
    // secondary.
    std::uint8_t primaryMask;
    // Shifted by one against the primary mask: textIds[i] has bit i + 1, and bit 0 is not looked
    // at.
    std::uint32_t metMask;
    std::uint32_t metColour;
    std::string_view section;
    std::string_view keyFormat;
};

// Appends one group: its header, then the conditions whose primary bit equals the argument. The
// header is added even when no condition follows it.
void addConditionGroup(std::vector<ConditionLine>& lines, std::string_view header, const ConditionList& list,
                       bool primary)
{
    constexpr std::uint32_t kHeaderColour = 0xFFE0E0B0;
    constexpr std::uint32_t kOpenColour = 0xFFE0FFFF;
    if (!lines.empty())
        lines.emplace_back();
    lines.push_back({overlay_Text(header), kHeaderColour});
    for (int i = 0; i < std::ssize(list.textIds) && list.textIds[i] != 0; ++i) {
        // With a primary mask of binary 101, entries 0 and 2 go to the primary group and entry 1
        // to the secondary one. A met mask of binary 1000 then colours entry 2 as met.
        if (bool(list.primaryMask >> i & 1) == primary)
            lines.push_back({text_GetMission(list.section, str_Format(list.keyFormat, list.textIds[i])),
                             list.metMask >> (i + 1) & 1 ? list.metColour : kOpenColour});
    }
}

// Each call reads the win and lose masks anew, so the colours follow the state of the mission. The
// four headers and the three blank lines between them are there even when the mission has no
// conditions.
std::vector<ConditionLine> conditionLines()
{
    std::uint32_t won = 0;
    std::uint32_t lost = 0;
    trig_GetWinLoseMasks(won, lost);
    const MissionHeader& mission = mission_Header;
    const ConditionList wins{mission.winConditions, mission.primaryWinMask, won,
                             kUiGreenShade,         "WinConditions",        "STRWINCOND%03i"};
    const ConditionList losses{mission.loseConditions, mission.primaryLoseMask, lost, kUiRed,
                               "LoseConditions",       "STRLOSECOND%03i"};
    std::vector<ConditionLine> lines;
    addConditionGroup(lines, "STROVER_WINCONDP", wins, true);
    addConditionGroup(lines, "STROVER_WINCONDS", wins, false);
    addConditionGroup(lines, "STROVER_LOSECONDP", losses, true);
    addConditionGroup(lines, "STROVER_LOSECONDS", losses, false);
    return lines;
}

} // namespace

void overlay_DrawTitledBox(const Screen2D& screen, int x1, int y1, int x2, int y2, std::string_view title)
{
    ui_DrawStdBox(screen, x1, y1, x2, y2, true);
    overlay_DrawTextAligned(x1 + 32, y1 + 6, title, kUiWhite, Hud2dAlign::Left);
}

// Walks the span backwards: its last entry lands at y and its first at the bottom. Both the place
// and the step are in pixels.
void overlay_DrawNewestLines(std::span<const MessageLine> lines, int x, int y)
{
    for (auto line = lines.rbegin(); line != lines.rend(); ++line, y += messageLineHeight())
        text_DrawLeft(gameloop_Fonts.small, x, y, line->text, line->colour);
}

void overlay_DrawConditions(int x, int y)
{
    constexpr int kLineStep = 20;
    if (net_Session.gameType != GameType::Cooperative)
        return;
    const std::vector<ConditionLine> lines = conditionLines();
    TextSize widest;
    for (const ConditionLine& line : lines)
        widest.width = std::max(widest.width, text_GetWidth(line.text, gameloop_Fonts.small));
    // The widths were measured in pixels, while the box and the lines are placed in virtual units.
    // Without this step the box would fit the text at just one screen size.
    hud2d_FromScreen(hud2d_Screen, widest.width, widest.height);

    // The box reaches one step past the last line. Ten lines from y = 240 start at 240 to 420, and
    // the box ends at 460.
    ui_DrawStdBox(hud2d_Screen, x - widest.width - 24, y - 16, x + 12, y + kLineStep * int(lines.size() + 1), false);
    for (const auto& [text, colour] : lines) {
        overlay_DrawTextAligned(x, y, text, colour, Hud2dAlign::Right);
        y += kLineStep;
    }
}

void overlay_DrawSaveSlots(const Screen2D& screen, SlotPanel panel)
{
    overlay_DrawTitledBox(screen, 128, 60, 896, 260,
                          overlay_Text(panel == SlotPanel::Save ? "STROVER_SLOTTITLE_SAVE" : "STROVER_SLOTTITLE_LOAD"));
    for (int slot = 1; slot <= kSlotsPerMission; ++slot) {
        // The slot being named shows just its number here; overlay_DrawPrompt adds the typed name
        // to the right of it.
        const bool beingNamed = prompt_GetMode() == PromptMode::SaveName && prompt_GetSaveSlot() == slot;
        overlay_DrawTextAligned(200, slotLineY(slot), beingNamed ? str_Format("%d - ", slot) : slotLine(slot),
                                beingNamed ? kUiWhite : kUiLine, Hud2dAlign::Left);
    }
}

void overlay_DrawAudioMacros(const Screen2D& screen)
{
    const bool female = profile_Options.female;
    overlay_DrawTitledBox(screen, 128, 180, 896, 580,
                          text_GetDefault("Overlays", "STROVR_AUDIOMACROS", "!Audio Macros"));
    for (int macro = 1; macro <= kRadioMacros; ++macro) {
        const char* text = text_Get(female ? "Female Audio Macros" : "Male Audio Macros",
                                    str_Format(female ? "STRFAM_%02i" : "STRMAM_%02i", macro));
        // The number is cut to one digit, so a tenth macro is listed as 0.
        overlay_DrawTextAligned(200, 210 + 30 * macro, str_Format("%i - %s", macro % 10, text), kUiLine,
                                Hud2dAlign::Left);
    }
}

void overlay_DrawPrompt(const Screen2D& screen)
{
    if (prompt_GetMode() == PromptMode::SaveName) {
        // The name is typed in larger letters than the slot's number, and sits on the same line as it.
        GhwPoint place{230, slotLineY(prompt_GetSaveSlot())};
        // text_DrawLeft is given pixels, so the place is converted before the rise, a difference
        // of letter heights, is taken off. Capitals 14 and 10 high lift the name by 4.
        hud2d_ToScreen(screen, place.x, place.y);
        const int rise = text_GetCharHeight('B', gameloop_Fonts.medium) - text_GetCharHeight('B', gameloop_Fonts.small);
        text_DrawLeft(gameloop_Fonts.medium, place.x, place.y - rise, promptTextWithCursor(), kUiWhite);
    } else if (prompt_GetMode() != PromptMode::None)
        overlay_DrawTextEntry(screen, 50, kVirtualScreenHeight - 160);
}

void overlay_DrawQuitConfirm(const Screen2D& screen)
{
    const std::string_view key = !net_Session.multiplayer ? "STROVER5"
                                 : net_Session.hosting    ? "STROVER_QUITSERVER"
                                                          : "STROVER_QUITCLIENT";
    ui_DrawStdBox(screen, 280, 340, 744, 428, false);
    overlay_DrawCentred(gameloop_Fonts.large, 364, overlay_Text(key), kUiGreen);
}

void overlay_DrawTextEntry(const Screen2D& screen, int x, int y)
{
    const char* title = prompt_GetTitle();
    // The title may be null, and a string_view must not be built from a null pointer. The box
    // keeps the same margin x on both sides.
    overlay_DrawTitledBox(screen, x, y, kVirtualScreenWidth - x, y + 64, title ? title : "");
    overlay_DrawTextAligned(x + 32, y + 24, promptTextWithCursor(), kUiLine, Hud2dAlign::Left);
}

void overlay_DrawMessageLog(const Screen2D& screen)
{
    // Vertical lengths are scaled by the width too, as messageLineHeight does, so that the margins
    // grow in step with the lines.
    const auto scaled = [&screen](int length) { return screen.width * length / kVirtualScreenWidth; };
    const int top = scaled(120);
    // The height is summed in pixels because the line height is a whole number of them, then
    // converted for the box. At a width of 1280 the sixteen lines take 384 pixels.
    GhwRect box{0, top, 0, top + kLoggedLines * messageLineHeight()};
    hud2d_FromScreen(screen, box.x1, box.y1);
    hud2d_FromScreen(screen, box.x2, box.y2);
    overlay_DrawTitledBox(screen, 8, box.y1 - 32, 1016, box.y2 + 32, overlay_Text("STROVER43"));

    const int firstRow = top + scaled(10);
    overlay_DrawNewestLines(std::span(msg_Lists.chatDisplay).first(kLoggedLines), scaled(32) + 2, firstRow);
    overlay_DrawNewestLines(std::span(msg_Lists.messageDisplay).first(kLoggedLines), screen.width / 2 + 2, firstRow);
}

void overlay_DrawLines(const Screen2D&, int x, int y)
{
    constexpr int kLines = 4;
    for (int row = 0; row < kLines; ++row) {
        // Entry 3 goes to the top row and entry 0 to the bottom one, at y + 8, 32, 56 and 80. The
        // history must hold at least four entries.
        const MessageLine& line = msg_Lists.messageHistory[kLines - 1 - row];
        overlay_DrawTextAligned(x, y + 8 + 24 * row, line.text, line.colour, Hud2dAlign::Left);
    }
}
