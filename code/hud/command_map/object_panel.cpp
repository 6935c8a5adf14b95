/*
 * Describes the selected object, gives it buttons, and shows the list for sending a waypoint in
 * the same place. cmap_State holds the selection and whether the list is open; change the
 * selection through cmap_SelectObject, which closes the list and makes the buttons to match. The
 * text is written afresh at each drawing, whereas an object's buttons stay until the selection or
 * the list replaces them. Button presses carry no object, so the waypoint handlers look the
 * selection up again and leave it alone if it is not a player's waypoint.
 */
#include "hud/command_map/object_panel.h"

#include "characters/player.h"
#include "core/base/format.h"
#include "hud/command_map/command_map.h"
#include "hud/command_map/map_drawing.h"
#include "hud/command_map/widgets.h"
#include "mission/commands/prompt.h"
#include "net/client/requests.h"
#include "net/messages/to_server.h"
#include "world/item_ids.h"
#include "world/object_store.h"
#include "world/session.h"
#include "world/unit_state.h"

namespace {

constexpr GhwPoint kLowestButton{688, 696};
constexpr int kButtonWidth = 280;
constexpr int kButtonStep = 32;
constexpr int kLineStep = 24;
constexpr int kMaxWaypointName = 16;

// Writes down the panel, with a blank line before every heading but the first.
class PanelWriter {
public:
    // Starts a line early because heading() skips a line first. From y = 200, a heading lands at
    // 200, its line at 224 and the next heading at 272.
    PanelWriter(int x, int y) : left(x), top(y - kLineStep) {}

    void heading(std::string_view key)
    {
        top += kLineStep;
        write(20, cmap_Text(key));
    }

    void line(std::string_view text) { write(40, text); }

private:
    void write(int indent, std::string_view text)
    {
        cmap_DrawLabel(left + indent, top, text);
        top += kLineStep;
    }

    int left;
    int top;
};

bool isOnOwnTeam(const WorldObject& object)
{
    return object.team == player_State.object->team;
}

// The selected object, if it is a waypoint that a player has placed.
WorldObject* selectedWaypoint()
{
    WorldObject* selected = cmap_State.selected;
    return selected && obj_ItemId(*selected) == kItemPlayerWaypoint ? selected : nullptr;
}

void setAsObjective(int)
{
    player_SelectObjective(cmap_State.selected);
}

void openSendList(int)
{
    cmap_State.sendListOpen = true;
}

void deleteWaypoint(int)
{
    if (WorldObject* waypoint = selectedWaypoint()) {
        obj_Delete(waypoint);
        // Otherwise cmap_State would go on pointing at the deleted object.
        cmap_SelectObject(nullptr);
    }
}

void renameWaypoint(int)
{
    if (selectedWaypoint())
        cmap_AskWaypointName();
}

// The selection may have changed while the prompt was open, so it is looked up again. An empty
// answer keeps the old name.
void takeName(std::string_view name)
{
    if (WorldObject* waypoint = selectedWaypoint(); waypoint && !name.empty())
        waypoint->name = name;
}

void adoptWaypoint(int)
{
    if (WorldObject* waypoint = selectedWaypoint()) {
        waypoint->owner = player_State.object;
        // Selecting it again makes the buttons anew, now without the one for adopting it.
        cmap_SelectObject(waypoint);
    }
}

void sendToTeam(int)
{
    if (const WorldObject* waypoint = selectedWaypoint())
        client_SendMessage(to_server::Waypoint{.name = waypoint->name, .position = waypoint->pose.position});
    // cmap_SelectObject closes the list and puts the object's buttons back, but it leaves scroll
    // bars alone, so they are removed here.
    cmap_RemoveScrollbars();
    cmap_SelectObject(cmap_State.selected);
}

void addPanelButton(const Screen2D& screen, int place, std::string_view key, void (*press)(int))
{
    cmap_AddButton(screen, {kLowestButton.x, kLowestButton.y - place * kButtonStep}, kButtonWidth,
                   {.label = cmap_Text(key),
                    .press = press,
                    .group = ButtonGroup::Panel,
                    .flags = {ButtonFlag::Label, ButtonFlag::Centred}});
}

void describeCharacter(PanelWriter& panel, const WorldObject& character)
{
    constexpr std::string_view kTeamKeys[] = {"STRCLI19", "STRCLI05", "STRCLI06", "STRCLI17", "STRCLI18"};
    panel.heading("CMAP_HEADING_SELECTED");
    panel.line(character.name);
    panel.line(character.team < std::size(kTeamKeys) ? text_Get("Client", kTeamKeys[character.team]) : "");
    // The grid position and plan of another team's character stay hidden.
    if (!isOnOwnTeam(character))
        return;
    panel.line(cmap_FormatGridRef(character.pose.position));
    panel.heading("CMAP_HEADING_PLAN");
    panel.line(cmap_PlanText(character));
    panel.heading("CMAP_HEADING_WEAPONS");
}

void describePlace(PanelWriter& panel, std::string_view kindKey, const WorldObject& object)
{
    panel.heading(kindKey);
    panel.line(object.name);
    panel.line(cmap_FormatGridRef(object.pose.position));
    // A waypoint without an owner gets in here too, since null differs from the player's object.
    if (obj_ItemId(object) == kItemPlayerWaypoint && object.owner != player_State.object) {
        panel.heading("CMAP_HEADING_OWNER");
        panel.line(object.owner ? object.owner->name.view() : cmap_Text("CMAP_ITEM_UNKNOWN"));
    }
}

} // namespace

void cmap_SelectObject(WorldObject* object)
{
    cmap_State.selected = object;
    cmap_State.sendListOpen = false;
    cmap_RemoveButtons(ButtonGroup::Panel);
    // The Plans tab adds these only when there are none, so they must go before it can show the
    // right ones for a new selection.
    cmap_RemoveButtons(ButtonGroup::Orders);
    const MapTab tab = cmap_State.tab;
    if (object && (tab == MapTab::Map || tab == MapTab::Team || tab == MapTab::Plans))
        cmap_ShowObjectButtons(hud2d_Screen, *object);
}

// Buttons stack upward in the order of the calls, 32 apart. Outside multiplayer, another player's
// waypoint gets delete at 696, rename at 664, adopt at 632 and set as objective at 600.
void cmap_ShowObjectButtons(const Screen2D& screen, const WorldObject& object)
{
    int place = 0;
    const auto add = [&](std::string_view key, void (*press)(int)) { addPanelButton(screen, place++, key, press); };
    const int id = obj_ItemId(object);

    if (cmap_IsCharacter(object) && object.has(ObjectFlag::PlayerControlled))
        add("CMAP_BTN_BOZO", nullptr);
    if (id == kItemPlayerWaypoint) {
        if (net_Session.multiplayer)
            add("CMAP_BTN_SENDTO", openSendList);
        add("CMAP_BTN_DELETE", deleteWaypoint);
        add("CMAP_BTN_RENAME", renameWaypoint);
        if (object.owner != player_State.object)
            add("CMAP_BTN_MAKEPERM", adoptWaypoint);
    }
    if ((cmap_IsCharacter(object) && isOnOwnTeam(object)) || cmap_IsWaypoint(object) || id == kItemTeam1Flag ||
        id == kItemTeam2Flag)
        add("CMAP_BTN_SETWAY", setAsObjective);
}

void cmap_DrawObjectPanel(const WorldObject& object, int x, int y)
{
    PanelWriter panel(x, y);
    if (cmap_IsCharacter(object))
        describeCharacter(panel, object);
    else if (cmap_IsWaypoint(object))
        describePlace(panel, "CMAP_ITEM_WAYPOINT", object);
    else if (obj_Category(object) == ItemCategory::Building)
        describePlace(panel, "CMAP_ITEM_BUILDING", object);
    else if (obj_Category(object) == ItemCategory::Vehicle)
        describePlace(panel, "CMAP_ITEM_VEHICLE", object);
}

void cmap_DrawSendToList(const Screen2D& screen, int scrollbars)
{
    constexpr int kShownRows = 24;
    int& scroll = cmap_State.scroll.sendList;
    // The number passed in counts this bar as well, so it is made once and not at every drawing.
    if (std::ssize(cmap_Scrollbars()) < scrollbars)
        cmap_AddScrollbar(screen, {944, 216}, 616, scroll, 64, kShownRows);

    CmapList rows;
    cmap_BuildCharacterList(rows, screen, {720, 208}, {256, 20}, scroll, {.playersOnly = true, .ownTeamOnly = true});
    for (int i = 0; i < kShownRows; ++i) {
        const GhwRect& rect = rows[i].rect;
        cmap_DrawShadowedText(rect.x1 - 12, rect.y1, str_Format("%ld", scroll + i + 1), kMapText, Hud2dAlign::Right);
        cmap_DrawShadowedText(rect.x1, rect.y1, rows[i].label, kMapText);
    }
    // The object's own buttons give way to the one for sending. This is repeated at each drawing,
    // and cmap_SelectObject brings the others back.
    cmap_RemoveButtons(ButtonGroup::Panel);
    addPanelButton(screen, 0, "CMAP_BTN_SENDTOALL", sendToTeam);
}

void cmap_DrawSidePanel(const Screen2D& screen, int scrollbars)
{
    if (cmap_State.sendListOpen)
        cmap_DrawSendToList(screen, scrollbars);
    else if (cmap_State.selected)
        cmap_DrawObjectPanel(*cmap_State.selected, 684, 200);
}

void cmap_AskWaypointName()
{
    prompt_Open(cmap_Text("CMAP_WPNAME"), "", takeName, kMaxWaypointName);
}

// Wider than selectedWaypoint(): route markers and the whole waypoint category count too, so what
// passes here cannot always be renamed or deleted.
bool cmap_IsWaypoint(const WorldObject& object)
{
    const int id = obj_ItemId(object);
    return obj_Category(object) == ItemCategory::Waypoint || id == kItemRouteMarker || id == kItemPlayerWaypoint;
}

// The result may be a view of the unit's own orderText, so use it before that text changes.
std::string_view cmap_PlanText(const WorldObject& character)
{
    if (!isOnOwnTeam(character))
        return "-";
    const bool planned = character.unit && !character.unit->orderText.empty();
    return planned ? character.unit->orderText.view() : cmap_Text("CMAP_PLANNONE");
}
