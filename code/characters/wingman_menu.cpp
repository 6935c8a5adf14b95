/*
 * Shows a numbered list of orders and turns the chosen one into a queued command with a spoken
 * answer. Texts and position are loaded first into one shared menu state, which opening, key
 * handling and drawing then use. Opening also switches the keys to menu mode, and a choice, Escape
 * or an explicit close switches them back to play.
 */
#include "characters/wingman_menu.h"

#include "core/base/format.h"
#include "core/files/def_reader.h"
#include "core/files/text_lookup.h"
#include "core/input/command_queue.h"
#include "graphics/game_font_set.h"
#include "graphics/hud2d.h"
#include "graphics/ui_boxes.h"
#include "graphics/ui_palette.h"
#include "world/game_sound.h"
#include "world/local_player.h"
#include "world/session.h"
#include "world/world_object.h"

#include <algorithm>

namespace {

// The row's place ties three things together: row i shows text "wm_line" i + 1 and answers to
// command MenuOption1 + i. A new or moved row needs its text and command to match.
constexpr struct {
    GlobalSetName answer;
    CommandId order;
} kLines[] = {
    {"WING_PATROL", CommandId::WingmanGuard},     {"WING_RTB", CommandId::WingmanReturn},
    {"WING_ROGER", CommandId::WingmanCover},      {"WING_ROGER", CommandId::WingmanDefend},
    {"WING_FOLLOWEVD", CommandId::WingmanEvade},  {"WING_MYTARGET", CommandId::WingmanAttack},
    {"WING_FOLLOWENG", CommandId::WingmanEngage},
};
constexpr int kLineCount = std::size(kLines);

// On the virtual screen.
constexpr int kMargin = 20;
constexpr int kTitleOffset = 28;
constexpr int kLineGap = 4;

struct {
    bool open = false;
    int centreX = 0;
    int top = 0;
    std::string name;
    std::string title;
    std::array<std::string, kLineCount> lines;
    std::string bottom;
} menu;

void close()
{
    menu.open = false;
    cmd_Input.keyMode = KeyMode::Play;
}

// The font gives the size in screen units, so it is converted back to the virtual screen on which
// the menu is laid out.
TextSize measure(std::string_view text)
{
    TextSize size = text_GetSize(text, gameloop_Fonts.small);
    hud2d_FromScreen(hud2d_Screen, size.width, size.height);
    return size;
}

// Lines are measured without their numbers, so the caller adds the label's width.
int widestText()
{
    int width = std::max(measure(menu.title).width, measure(menu.bottom).width);
    for (const std::string& line : menu.lines)
        width = std::max(width, measure(line).width);
    return width;
}

void write(int x, int y, std::string_view text, Hud2dAlign align)
{
    hud2d_DrawText(hud2d_Screen, x, y, text, gameloop_Fonts.small, ui_HudColor, align);
}

} // namespace

int wingman_LoadDefs()
{
    menu.open = false;
    menu.name = text_Get("hud", "wm_name");
    menu.title = text_Get("hud", "wm_title");
    for (int line = 0; line < kLineCount; ++line)
        menu.lines[line] = text_Get("hud", str_Format("wm_line%i", line + 1));
    menu.bottom = text_Get("hud", "wm_bottom");
    return def_ReadFile("wingpos.def", wingman_ParsePosition, kDefinitionKey);
}

int wingman_ParsePosition(const DefTokens* tokens, int)
{
    // Lines with another keyword, and a call without tokens, change nothing.
    if (tokens && tokens->is(0, "WINGMANMENU")) {
        menu.centreX = math_FloatToInt(tokens->asFloat(1));
        menu.top = math_FloatToInt(tokens->asFloat(2));
    }
    return 0;
}

bool wingman_OpenMenu(const WorldObject& object)
{
    if (&object != player_State.object)
        return false;
    if (menu.open)
        return true;
    cmd_Input.keyMode = KeyMode::Menu;
    menu.open = true;
    sound_PlayAtVolume(snd_GlobalSets["FARP_SELECT"], object.pose.position, kFullVolume);
    return false;
}

void wingman_CloseMenu(const WorldObject& object)
{
    if (&object == player_State.object && menu.open)
        close();
}

bool wingman_HandleKey(const Command& command)
{
    const int line = int(command.id) - int(CommandId::MenuOption1);
    const bool chosen = line >= 0 && line < kLineCount;
    if (!net_Session.hostPlays || !menu.open || !(chosen || command.id == CommandId::Escape))
        return false;
    if (chosen) {
        // Only the voice needs the player's object for its position; the order is queued without
        // it too.
        if (player_State.object)
            sound_PlayVoiceAt(snd_GlobalSets[kLines[line].answer], player_State.object->pose.position);
        cmd_QueueSecondary({kLines[line].order});
    }
    close();
    return true;
}

bool wingman_DrawMenu()
{
    if (!menu.open)
        return false;
    // One label width is used for every number, so that the texts line up in a column.
    const TextSize label = measure("W) ");
    const int pitch = label.height + kLineGap;
    const int width = widestText() + label.width + 2 * kMargin;
    // With texts 12 high the pitch is 16 and the height 12 + 9 * 16 + 40 = 196. The title is then
    // written at 28, the last line at 140 and the bottom text at 156.
    const int height = measure(menu.title).height + (kLineCount + 2) * pitch + 2 * kMargin;
    const int left = menu.centreX - width / 2;
    ui_DrawStdBox(hud2d_Screen, left, menu.top, left + width, menu.top + height, true);

    int y = menu.top + kTitleOffset;
    write(menu.centreX, y, menu.title, Hud2dAlign::Center);
    for (int line = 0; line < kLineCount; ++line) {
        y += pitch;
        write(left + kMargin, y, str_Format("%i) ", line + 1), Hud2dAlign::Left);
        write(left + kMargin + label.width, y, menu.lines[line], Hud2dAlign::Left);
    }
    write(menu.centreX, y + pitch, menu.bottom, Hud2dAlign::Center);
    return true;
}
