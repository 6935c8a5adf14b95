/*
 * Runs the command map's frame and its changes of tab. A table gives each tab its functions for
 * entering, drawing, input and leaving, and cmap_State.tab picks the row. cmap_RunFrame reads the
 * mouse, draws the tab and its widgets, and then lets the input act, with the cursor on top of
 * everything. cmap_SetTab takes the old tab's widgets away, so the tab buttons are made anew in
 * the next frame.
 */
#include "hud/command_map/command_map.h"

#include "core/input/mouse.h"
#include "graphics/ui_boxes.h"
#include "graphics/ui_palette.h"
#include "hud/command_map/briefing_tab.h"
#include "hud/command_map/map_tab.h"
#include "hud/command_map/object_panel.h"
#include "hud/command_map/player_tabs.h"
#include "hud/command_map/widgets.h"
#include "net/client/requests.h"
#include "world/local_player.h"
#include "world/world_object.h"

#include <utility>

CommandMapState cmap_State;

namespace {

constexpr GhwRect kBackdrop{24, 128, 1000, 746};
constexpr GhwPoint kFirstTabButton{48, 150};
constexpr int kTabButtonWidth = 147;
constexpr int kTabButtonStep = 155;

void nothing() {}

struct TabDef {
    const char* name;
    void (*draw)(const Screen2D& screen);
    void (*enter)() = nothing;
    void (*input)() = nothing;
    void (*leave)() = nothing;
};

// Indexed by MapTab, so the order has to match that enumeration. A tab without a function of its
// own gets nothing(), which spares the callers a null test.
constexpr TabDef kTabs[] = {
    {"VON", cmap_DrawMapTab, cmap_Recentre, cmap_MapTabInput, cmap_LeaveMapTab},
    {"!Players", cmap_DrawPlayersTab},
    {"!Team", cmap_DrawTeamTab},
    {"!Weapons", cmap_DrawPlansTab},
    {"!Mission", cmap_DrawMissionTab, cmap_TakeWeaponChoices},
    {"!Briefing", cmap_DrawSettingsTab, cmap_BuildSettingsText},
};

const TabDef& currentTab()
{
    return kTabs[int(cmap_State.tab)];
}

// Which button is lit is settled here, when the buttons are made, and holds until the widgets are
// reset.
void addTabButtons(const Screen2D& screen)
{
    constexpr Flags<ButtonFlag> kPlain{ButtonFlag::Label, ButtonFlag::Centred};
    constexpr Flags<ButtonFlag> kLit = kPlain | ButtonFlag::ColourByValue;
    for (int tab = 0; tab < std::ssize(kTabs); ++tab)
        cmap_AddButton(screen, {kFirstTabButton.x + tab * kTabButtonStep, kFirstTabButton.y}, kTabButtonWidth,
                       {.label = cmap_Word(kTabs[tab].name),
                        .press = [](int index) { cmap_SetTab(MapTab(index)); },
                        .index = tab,
                        .group = ButtonGroup::Tabs,
                        .value = 1,
                        .flags = MapTab(tab) == cmap_State.tab ? kLit : kPlain});
}

// A click that began and ended between two frames still counts for one.
void readMouse()
{
    MapMouse& mouse = cmap_State.mouse;
    const bool pressed = std::exchange(client_MapCursor.pressed, false);
    mouse.previous = std::exchange(mouse.position, {client_MapCursor.x, client_MapCursor.y});
    // A fresh press counts as released before, so justPressed() holds even if the button was down
    // in the last frame.
    mouse.leftWasDown = mouse.leftDown && !pressed;
    mouse.leftDown = pressed || mouse_State.buttons.has(MouseButton::Left);
    mouse.rightDown = mouse_State.buttons.has(MouseButton::Right);
}

void drawCursor(const Screen2D& screen)
{
    const int size = screen.width / 100;
    const auto draw = [&](int x, int y, std::uint32_t colour) {
        switch (cmap_State.cursor) {
        case MapCursorKind::Pointer:
            // Upright lines make up the arrow. At a screen width of 1024 the size is 10, and the
            // lines shrink from 16 pixels at step 0 to 1 pixel at step 10.
            for (int step = 0; step <= size; ++step)
                hud2d_DrawLine(screen, x + step, y + step, x + step, y + (3 * size - step) / 2 + 1, colour);
            break;
        case MapCursorKind::Drag: hud2d_DrawDiamond(screen, x, y, size, colour); break;
        case MapCursorKind::Placing: hud2d_DrawPlus(screen, x, y, size, colour); break;
        }
    };
    const auto [x, y] = cmap_State.mouse.position;
    draw(x + 1, y + 1, kUiBlack);
    draw(x, y, kUiWhite);
}

} // namespace

void cmap_Init()
{
    cmap_Recentre();
    currentTab().leave();
    // The open tab is carried over into the new mission, and the rest starts from its defaults.
    cmap_State = {.tab = cmap_State.tab};
    cmap_ResetWidgets();
    cmap_LoadImages();
}

void cmap_Free()
{
    cmap_State.selected = nullptr;
    cmap_ResetWidgets();
    cmap_FreeImages();
}

void cmap_SetTab(MapTab tab)
{
    if (tab == cmap_State.tab)
        return;
    // Has to run while cmap_State.tab still names the old tab. The new tab is entered after the
    // reset, so that what it sets up is not wiped.
    currentTab().leave();
    cmap_State.tab = tab;
    cmap_State.sendListOpen = false;
    cmap_ResetWidgets();
    currentTab().enter();
    cmap_SelectObject(cmap_State.selected);
}

void cmap_RunFrame(const Screen2D& screen)
{
    if (!player_State.object)
        return;
    if (cmap_State.selected && !cmap_State.selected->inUse())
        cmap_SelectObject(nullptr);
    if (!cmap_HasButtons(ButtonGroup::Tabs))
        addTabButtons(screen);
    readMouse();

    // Taken once, so a tab that is changed by the mouse handling below shows from the next frame
    // on.
    const TabDef& shown = currentTab();
    ui_DrawStdBox(screen, kBackdrop.x1, kBackdrop.y1, kBackdrop.x2, kBackdrop.y2, true);
    shown.draw(screen);
    cmap_DrawButtons(screen);
    cmap_DrawScrollbars(screen);

    // Set back before the input runs, so a drag or a placing has to ask for its cursor again in
    // every frame.
    cmap_State.cursor = MapCursorKind::Pointer;
    shown.input();
    cmap_HandleMouse(cmap_State.mouse);
    drawCursor(screen);
}
