/*
 * Draws the tabs that list characters and the one that shows weapon choices. Each list tab goes
 * through drawList, which clears the Tab buttons, fills the shared tabs.rows, takes clicks and
 * draws the side panel; columns that depend on the rows have to be added after it. Mute and plan
 * buttons carry just a row number or a choice, which their handlers apply to the same shared
 * state. Plan, order and armoury buttons are not remade at each drawing but stay until their group
 * is removed. The weapons shown are a copy that cmap_TakeWeaponChoices makes beforehand.
 */
#include "hud/command_map/player_tabs.h"

#include "characters/orders.h"
#include "core/base/format.h"
#include "graphics/ui_palette.h"
#include "hud/command_map/command_map.h"
#include "hud/command_map/object_panel.h"
#include "hud/command_map/widgets.h"
#include "mission/game_fonts.h"
#include "net/client/requests.h"
#include "net/messages/to_server.h"
#include "weapons/weapon_def.h"
#include "world/local_player.h"
#include "world/session.h"
#include "world/unit_state.h"
#include "world/world_object.h"

namespace {

constexpr GhwPoint kListCorner{80, 240};
constexpr GhwSize kRowSize{256, 28};
constexpr int kHeadingY = 204;
constexpr int kScrolledRows = 16;
constexpr int kPlanRows = 13; // The others would lie under the buttons.
// Marks a button's choice as a position. The bit lies above the highest index, 4, so both fit in
// one int: 0x13 is position 3, while 3 is role 3.
constexpr int kPositionChoice = 0x10;

// Index 0 stands for no choice in both tables, which ownPlan() relies on.
constexpr const char* kRoles[] = {"-", "!Runner", "!Defender", "!Assault", "!Recon"};
constexpr const char* kPositions[] = {"-", "!Left", "!Right", "!Front", "!Back"};

constexpr std::string_view kWeaponSlotKeys[] = {"CMAP_WEAPON_PRIMARY", "CMAP_WEAPON_SECONDARY", "CMAP_WEAPON_SIDEARM",
                                                "CMAP_WEAPON_GRENADE", "CMAP_WEAPON_AUX1",      "CMAP_WEAPON_AUX2"};

struct PlayerTabs {
    CmapList rows;
    int role = 0;
    int position = 0;
    std::array<std::uint8_t, std::size(kWeaponSlotKeys)> weaponChoices{};
};

PlayerTabs tabs;

// Keeps extra columns level with the list, which is built from the same corner and row height: row
// 3 is at 240 + 3 * 28 = 324.
int rowY(int row)
{
    return kListCorner.y + row * kRowSize.height;
}

void drawRow(const CmapListRow& row, int number)
{
    const GhwRect& rect = row.rect;
    // Without the first test, empty rows would light up while nothing is selected, as both sides
    // would be null.
    const bool selected = row.object && row.object == cmap_State.selected;
    const std::uint32_t colour = selected ? kMapBright : kMapText;
    cmap_DrawShadowedText(rect.x1 - 5, rect.y1, str_Format("%ld", number), colour, Hud2dAlign::Right);
    cmap_DrawShadowedText(rect.x1, rect.y1, row.label, colour);
    if (selected) {
        text_DrawRight(gameloop_Fonts.small, rect.x1, rect.y1, "[", kUiRed);
        text_DrawLeft(gameloop_Fonts.small, rect.x2, rect.y1, "]", kUiRed);
    }
}

// A click on a name selects its owner. Returns how many of the shown rows hold somebody.
int drawList(const Screen2D& screen, int& scroll, int shownRows, int scrollbarBottom, CharacterFilter filter)
{
    cmap_RemoveButtons(ButtonGroup::Tab);
    // Made only when there is none, so it lasts from one drawing to the next.
    if (cmap_Scrollbars().empty())
        cmap_AddScrollbar(screen, {608, 216}, scrollbarBottom, scroll, 64, kScrolledRows);
    const int filled = cmap_BuildCharacterList(tabs.rows, screen, kListCorner, kRowSize, scroll, filter);

    cmap_DrawLabel(kListCorner.x, kHeadingY, cmap_Text("CMAP_HEADING_NAME"));
    for (int i = 0; i < shownRows; ++i) {
        const CmapListRow& row = tabs.rows[i];
        // Clicks are taken before the row is drawn, so the clicked row shows as selected at once.
        if (row.object && cmap_State.mouse.justPressed() && cmap_Contains(row.rect, cmap_State.mouse.position))
            cmap_SelectObject(row.object);
        drawRow(row, scroll + i + 1);
    }
    // Allows for two scroll bars: the list's own and the send list's.
    cmap_DrawSidePanel(screen, 2);
    // More rows may be filled than are shown: 16 filled with 13 shown give 13, so callers add
    // nothing below the last shown row.
    return std::min(filled, shownRows);
}

int drawPlayerList(const Screen2D& screen)
{
    const int filled = drawList(screen, cmap_State.scroll.players, kScrolledRows, 672, {.playersOnly = true});
    const auto add = [&screen](const char* label, int x) {
        cmap_AddButton(screen, {x, 700}, 0,
                       {.label = cmap_Word(label), .flags = {ButtonFlag::Label, ButtonFlag::Centred}});
    };
    if (net_Session.multiplayer)
        add("Talk", 528);
    add("!Mute All", 56);
    add("!Unmute All", 248);
    return filled;
}

void drawColumnHeading(int x, std::string_view upperKey, std::string_view lowerKey)
{
    cmap_DrawLabel(x, 196, cmap_Text(upperKey), Hud2dAlign::Center);
    cmap_DrawLabel(x, 212, cmap_Text(lowerKey), Hud2dAlign::Center);
}

// The row is looked up when the box is pressed, and by then it may be empty or hold somebody who
// is not a player.
void requestMute(int row, bool waypoints)
{
    if (const WorldObject* player = tabs.rows[row].object; player && player->has(ObjectFlag::PlayerControlled))
        client_RequestMute(player->seat, waypoints);
}

void addMuteBoxes(const Screen2D& screen, int row)
{
    constexpr int kBoxSize = 16;
    const WorldObject& player = *tabs.rows[row].object;
    const auto add = [&](int x, MapImage image, bool on, void (*press)(int)) {
        CmapButton* box = cmap_AddButton(screen, {x, rowY(row) - 2}, kBoxSize,
                                         {.press = press,
                                          .index = row,
                                          .value = on,
                                          .flags = {ButtonFlag::Image, ButtonFlag::NoFrame},
                                          .image = image});
        if (box)
            cmap_SetButtonSize(*box, 0, cmap_ToPixels(screen, GhwPoint{0, kBoxSize}).y);
    };
    // The tick means that waypoints are received, so its value is the reverse of muted; the cross
    // below shows muted as it is.
    add(316, MapImage::Tick, !client_IsWaypointMuted(player), [](int index) { requestMute(index, true); });
    add(441, MapImage::Cross, client_IsTextChatMuted(player), [](int index) { requestMute(index, false); });
}

// Players have a plan text, all others a standing order. An order outside the table, such as 7,
// counts as order 0.
std::string_view planOrOrder(const WorldObject& character)
{
    constexpr std::string_view kOrderKeys[] = {"S_NONE", "S_HPHF", "S_HPCM", "S_HP"};
    if (character.has(ObjectFlag::PlayerControlled))
        return cmap_PlanText(character);
    // NOLINTNEXTLINE(bugprone-signed-char-misuse): a negative order falls outside the table, as it should.
    const unsigned order = character.unit->standingOrder;
    const std::string_view text = text_Get("TeamOrders", kOrderKeys[order < std::size(kOrderKeys) ? order : 0]);
    return text.empty() ? cmap_Text("CMAP_PLANNONE") : text;
}

// Role 2 with position 3 gives both words with a comma between, role 2 alone just its word, and
// neither the text for no plan.
std::string ownPlan()
{
    const char* role = cmap_Word(kRoles[tabs.role]);
    const char* position = cmap_Word(kPositions[tabs.position]);
    if (tabs.role != 0 && tabs.position != 0)
        return str_Format("%s, %s", role, position);
    return tabs.role != 0 ? role : tabs.position != 0 ? position : cmap_Text("CMAP_PLANNONE");
}

// Changes one half of the plan, keeps the other and sends the whole. 0x13 sets position 3, 2 sets
// role 2, and 0x10 clears the position.
void choosePlan(int choice)
{
    (choice & kPositionChoice ? tabs.position : tabs.role) = choice & ~kPositionChoice;
    client_SendMessage(to_server::TeamOrder{OrderText(ownPlan())});
}

void addPlanButtons(const Screen2D& screen)
{
    constexpr int kLeftEdges[] = {56, 100, 236, 372, 508};
    const auto add = [&screen](GhwPoint corner, const char* word, int choice) {
        cmap_AddButton(screen, corner, 0,
                       {.label = cmap_Word(word), .press = choosePlan, .index = choice, .group = ButtonGroup::Orders});
    };
    for (int i = 0; i < std::ssize(kLeftEdges); ++i) {
        add({kLeftEdges[i], 664}, kRoles[i], i);
        add({kLeftEdges[i], 696}, kPositions[i], kPositionChoice | i);
    }
}

// Two columns by two rows: order 1 is at (344, 664) and order 2 at (56, 696). The index is passed
// on as the StandingOrder itself, so the keys must keep to its values.
void addOrderButtons(const Screen2D& screen)
{
    constexpr std::string_view kKeys[] = {"CMAP_BTN_NOORDER", "CMAP_BTN_HPHF", "CMAP_BTN_HPCM", "CMAP_BTN_HP"};
    for (int order = 0; order < std::ssize(kKeys); ++order)
        cmap_AddButton(screen, {order % 2 ? 344 : 56, order / 2 ? 696 : 664}, 280,
                       {.label = cmap_Text(kKeys[order]),
                        .press = [](int index) { orders_SetTeammateOrder(cmap_State.selected, StandingOrder(index)); },
                        .index = order,
                        .group = ButtonGroup::Orders});
}

// Row 2 starts at 372, with its arrows at 372 and 400 and its text between them at 390.
int weaponRowY(int row)
{
    return 212 + 80 * row;
}

void addArmouryButtons(const Screen2D& screen)
{
    for (int row = 0; row < std::ssize(kWeaponSlotKeys); ++row)
        for (const auto& [image, drop] : {std::pair{MapImage::Up, 0}, {MapImage::Down, 28}})
            cmap_AddButton(screen, {380, weaponRowY(row) + drop}, 0,
                           {.index = row, .group = ButtonGroup::Armoury, .flags = ButtonFlag::Image, .image = image});
    cmap_AddButton(screen, {336, 696}, 300,
                   {.label = cmap_Text("CMAP_BTN_REQUESTWEAP"),
                    .press = [](int) { client_RequestWeaponReloadMap(); },
                    .group = ButtonGroup::Armoury,
                    .flags = {ButtonFlag::Label, ButtonFlag::Centred}});
}

} // namespace

void cmap_DrawPlayersTab(const Screen2D& screen)
{
    drawPlayerList(screen);
    drawColumnHeading(322, "CMAP_COL_VIOCECHAT", "CMAP_COL_RECIPIENT");
    drawColumnHeading(432, "CMAP_COL_PLAYER", "CMAP_COL_MUTED");
    drawColumnHeading(542, "CMAP_COL_PLAYER", "CMAP_COL_LISTENING");
}

void cmap_DrawTeamTab(const Screen2D& screen)
{
    const int filled = drawPlayerList(screen);
    drawColumnHeading(332, "CMAP_RECEIVE", "CMAP_WAYPOINTS");
    drawColumnHeading(457, "CMAP_MUTE", "CMAP_TEXT_CHAT");
    for (int row = 0; row < filled; ++row)
        if (tabs.rows[row].object != player_State.object)
            addMuteBoxes(screen, row);
}

void cmap_DrawPlansTab(const Screen2D& screen)
{
    constexpr int kPlanX = 464;
    const int filled = drawList(screen, cmap_State.scroll.plans, kPlanRows, 616, {.ownTeamOnly = true});
    cmap_DrawLabel(258, kHeadingY, cmap_Text("CMAP_HEADING_WEAPON"));
    cmap_DrawLabel(kPlanX, kHeadingY, cmap_Text("CMAP_HEADING_PLAN"));
    for (int row = 0; row < filled; ++row)
        cmap_DrawLabel(kPlanX, rowY(row), planOrOrder(*tabs.rows[row].object));

    if (!cmap_State.selected)
        return;
    const bool own = cmap_State.selected == player_State.object;
    cmap_DrawLabel(80, 640, cmap_Text(own ? "CMAP_SETPLAN" : "CMAP_SETTEAMMATE"));
    // These stay until cmap_SelectObject removes them, which is how a switch from oneself to a
    // teammate swaps plan buttons for orders.
    if (!cmap_HasButtons(ButtonGroup::Orders))
        own ? addPlanButtons(screen) : addOrderButtons(screen);
}

// Without a player or a unit, the earlier choices stay as they were.
void cmap_TakeWeaponChoices()
{
    if (const WorldObject* player = player_State.object; player && player->unit)
        tabs.weaponChoices = player->unit->weaponChoices;
}

void cmap_DrawMissionTab(const Screen2D& screen)
{
    // Being in an armoury or having a countdown other than 0 is enough on its own. Failing both,
    // buttons left from an earlier drawing must go too.
    if (!player_State.object->has(ObjectFlag::InArmory) && client_GetStartCountdown() == 0) {
        cmap_RemoveButtons(ButtonGroup::Armoury);
        cmap_DrawLabel(80, weaponRowY(0), cmap_Text("CMAP_NOARMORY"));
        return;
    }
    if (!cmap_HasButtons(ButtonGroup::Armoury))
        addArmouryButtons(screen);
    for (int row = 0; row < std::ssize(kWeaponSlotKeys); ++row) {
        // Null when the choice matches no weapon, and the slot then shows the issued text.
        const WeaponDef* weapon = weapon_GetByIndex(tabs.weaponChoices[row]);
        cmap_DrawLabel(360, weaponRowY(row) + 18, cmap_Text(kWeaponSlotKeys[row]), Hud2dAlign::Right);
        cmap_DrawLabel(426, weaponRowY(row) + 18, weapon ? text_Get("hud", weapon->name) : cmap_Text("CMAP_ISSUED"));
    }
}
