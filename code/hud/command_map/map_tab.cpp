/*
 * Draws the map with its buttons and turns mouse input into panning, picking, dragging and
 * placing. Button presses and the mouse change the shared tab state, the scale in player_State and
 * the selection in cmap_State; cmap_DrawMapTab reads all of these at the next drawing and makes
 * its buttons again to match. Mouse positions become world points by way of the map as last drawn,
 * so input relies on an earlier drawing. Leaving the tab ends any placing or dragging under way.
 */
#include "hud/command_map/map_tab.h"

#include "characters/player.h"
#include "core/input/command_switches.h"
#include "hud/command_map/command_map.h"
#include "hud/command_map/map_drawing.h"
#include "hud/command_map/object_panel.h"
#include "hud/command_map/widgets.h"
#include "world/mission_header.h"
#include "world/world_object.h"

#include <algorithm>

namespace {

constexpr GhwRect kMapArea{48, 200, 640, 656};
constexpr Fixed kFarthestPan = fixed_FromUnits(1024);
// The scale is world units to a pixel, so the smaller number is the closer view: 100 virtual
// pixels span 25 units here and 360 at the widest.
constexpr Fixed kClosestZoom = kFixedOne / 4;
constexpr Fixed kWidestZoom = fixed_FromFloat(3.6);
constexpr int kCheckButtonWidth = 152;

struct MapTabState {
    // An offset from the player, not a world position, so a panned map still moves along with the
    // player.
    FixedVec3 pan;
    bool grid = false;
    Flags<MapDisplay> shown;
    bool placing = false;
    bool dragging = false; // The selected waypoint follows the mouse.
};

MapTabState tab;

// The one without a display flag switches the grid.
constexpr struct {
    std::string_view key;
    GhwPoint corner;
    Flags<MapDisplay> shows;
} kCheckButtons[] = {
    {"CMAP_BTN_GRIDLINES", {48, 668}, {}},
    {"CMAP_BTN_NAMES", {48, 700}, MapDisplay::Names},
    {"CMAP_BTN_PEOPLE", {208, 668}, MapDisplay::People},
    {"CMAP_BTN_WAYPOINTS", {208, 700}, MapDisplay::Waypoints},
    {"CMAP_BTN_VEHICLES", {368, 668}, MapDisplay::Vehicles},
    {"CMAP_BTN_BUILDINGS", {368, 700}, MapDisplay::Buildings},
};

bool hasTerrain()
{
    return !mission_Header.flags.has(MissionFlag::NoTerrain);
}

// The index is a place in kCheckButtons: 1 flips Names, while 0 has no flag and so flips the grid.
void toggleCheck(int index)
{
    if (const Flags<MapDisplay> shows = kCheckButtons[index].shows; shows.any())
        tab.shown.toggle(shows);
    else
        tab.grid = !tab.grid;
}

void toggleMapMode(int)
{
    if (hasTerrain())
        cmd_Switches.radarMode = !cmd_Switches.radarMode;
}

// A step in and a step out do not cancel out: 1.0 goes to 0.9 and then to 0.99.
void zoomBy(double factor)
{
    Fixed& zoom = player_State.mapScale;
    zoom = std::clamp(math_FloatToInt(zoom * factor), kClosestZoom, kWidestZoom);
}

void addButtons(const Screen2D& screen)
{
    for (int index = 0; const auto& [key, corner, shows] : kCheckButtons)
        cmap_AddButton(screen, corner, kCheckButtonWidth,
                       {.label = cmap_Text(key),
                        .press = toggleCheck,
                        .index = index++,
                        .value = shows.any() ? tab.shown.has(shows) : tab.grid,
                        .flags = {ButtonFlag::Label, ButtonFlag::Image, ButtonFlag::Centred},
                        .image = MapImage::Tick});

    const auto addTool = [&](const char* label, GhwPoint corner, MapImage image, bool on, void (*press)(int)) {
        cmap_AddButton(screen, corner, 0,
                       {.label = label, .press = press, .value = on, .flags = ButtonFlag::Image, .image = image});
    };
    addTool("W", {528, 668}, MapImage::Place, tab.placing, [](int) { tab.placing = !tab.placing; });
    addTool("D", {528, 700}, MapImage::MapMode, cmd_Switches.radarMode != 0, toggleMapMode);
    addTool("><", {568, 668}, MapImage::Recentre, false, [](int) { cmap_Recentre(); });
    addTool("+", {608, 668}, MapImage::ZoomIn, false, [](int) { zoomBy(0.9); });
    addTool("-", {608, 700}, MapImage::ZoomOut, false, [](int) { zoomBy(1.1); });
}

void panBy(const FixedVec3& offset)
{
    tab.pan.x = std::clamp(tab.pan.x + offset.x, -kFarthestPan, kFarthestPan);
    tab.pan.y = std::clamp(tab.pan.y + offset.y, -kFarthestPan, kFarthestPan);
}

void placeWaypoint(const FixedVec3& point)
{
    // Cleared first, so one press ends the placing even when no waypoint comes back.
    tab.placing = false;
    if (WorldObject* waypoint = player_ReceiveWaypoint(point.x, point.y, "WP", player_State.object)) {
        tab.shown.set(MapDisplay::Waypoints);
        // The name prompt acts on the selected waypoint, so the selection has to come first.
        cmap_SelectObject(waypoint);
        cmap_AskWaypointName();
    }
}

void pressOnMap(GhwPoint pixel)
{
    cmap_RemoveScrollbars();
    WorldObject* picked = tab.placing ? nullptr : cmap_FindNearestIcon(pixel);
    tab.dragging = picked && cmap_IsWaypoint(*picked);
    // A press on empty ground keeps the selection, but selecting it again closes the send list and
    // makes the object's buttons anew.
    cmap_SelectObject(picked ? picked : cmap_State.selected);
    if (tab.placing)
        placeWaypoint(cmap_ScreenToWorld(pixel));
}

} // namespace

void cmap_Recentre()
{
    tab.pan = {};
}

void cmap_DrawMapTab(const Screen2D& screen)
{
    constexpr Flags<MapDisplay> kAlways{MapDisplay::BlinkSelected, MapDisplay::Outlines, MapDisplay::GameFlags};
    cmap_SetSelected(cmap_State.selected);
    cmap_Draw(screen, {.area = kMapArea,
                       .centre = player_State.object->pose.position + tab.pan,
                       .zoom = player_State.mapScale,
                       .grid = tab.grid,
                       .relief = cmd_Switches.radarMode == 0 && hasTerrain(),
                       .largeIcons = true,
                       .display = kAlways | tab.shown});
    cmap_RemoveButtons(ButtonGroup::Tab);
    addButtons(screen);
    cmap_DrawSidePanel(screen, 1);
}

void cmap_MapTabInput()
{
    const MapMouse& mouse = cmap_State.mouse;
    const bool overMap = cmap_Contains(cmap_ToPixels(hud2d_Screen, kMapArea), mouse.position);
    // This also guarantees that there is a selected object to move further down.
    if (!overMap || !mouse.leftDown || !cmap_State.selected)
        tab.dragging = false;
    if (!overMap)
        return;

    // Both points go through the same last drawing, so the difference is the mouse's travel in
    // world units.
    const FixedVec3 moved = cmap_ScreenToWorld(mouse.position) - cmap_ScreenToWorld(mouse.previous);
    if (mouse.rightDown) {
        // The centre moves against the mouse, so that the land follows it.
        panBy(-moved);
        cmap_State.cursor = MapCursorKind::Drag;
    }
    // The press itself only picks; a waypoint starts to move with the next input.
    if (mouse.justPressed())
        pressOnMap(mouse.position);
    else if (tab.dragging)
        cmap_State.selected->pose.position += moved;
    if (tab.placing)
        cmap_State.cursor = MapCursorKind::Placing;
}

void cmap_LeaveMapTab()
{
    tab.placing = false;
    tab.dragging = false;
}
