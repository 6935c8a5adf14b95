/*
 * Draws the map's picture, and answers questions about it afterwards. cmap_Draw first fills `map`
 * with the view, the scale and the clipped screen, which the drawing functions below read instead
 * of taking them as parameters. Icons go through drawIcon, which also records where they landed,
 * and later ones cover earlier ones. cmap_FindNearestIcon and cmap_ScreenToWorld work from that
 * record and scale, so their answers belong to the map that was drawn last.
 */
#include "hud/command_map/map_drawing.h"

#include "core/base/bounded_list.h"
#include "core/base/format.h"
#include "graphics/brelk/ghw.h"
#include "graphics/ui_palette.h"
#include "hud/command_map/object_panel.h"
#include "hud/command_map/widgets.h"
#include "hud/player_blips.h"
#include "mission/game_fonts.h"
#include "net/client/requests.h"
#include "world/env_settings.h"
#include "world/item_ids.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/session.h"
#include "world/terrain/terrain_query.h"

#include <algorithm>
#include <cmath>

namespace {

// Missions and the server give these as numbers. Any other draws nothing.
enum class IconKind {
    None = 0,
    Octagon = 1,
    SecondOctagon = 2,
    Diamond = 3,
    Plus = 4,
    Person = 5,
    Box = 6,
    CrossedCircle = 7,
    Triangle = 8,
};

constexpr std::uint32_t kPlainGround = 0xFF7F7F7F;
constexpr std::uint32_t kOutlineColour = 0x00010101;
constexpr std::uint32_t kOddColour = 0xFFFF8000;
// Drawing a shape at these four places and then once more in the middle gives it a border one
// pixel wide.
constexpr GhwPoint kOutlineOffsets[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// The grid's squares, counted from the origin, and the square that is called "A0".
constexpr int kSquare = 100;
// Column -10 is "A", and row 10 is "0". Letters advance to the east and numbers to the south.
constexpr int kFirstColumn = -10;
constexpr int kFirstRow = 10;
// 26 names of one letter and 26 * 26 of two make 702, after which they start over.
constexpr int kColumnNames = 26 * 27;
constexpr int kRowNames = 100;

constexpr int kPickDistanceSquared = 1000;
constexpr int kMappedCharacters = 128;

struct DrawnIcon {
    GhwPoint place;
    IconKind kind = IconKind::None;
    WorldObject* object = nullptr;
};

// Of the map that is being drawn, or was drawn last. Distances are world units.
struct MapFrame {
    Screen2D screen; // Clipped to the map.
    MapView view;
    GhwRect area;
    GhwPoint middle;
    double unitsPerPixel = 1;
    double halfExtent = 0;
    int iconSize = 0;
    BoundedList<DrawnIcon, 1024> icons;
};

MapFrame map;
const WorldObject* selected = nullptr;

// Rounds down where plain division rounds toward zero: -250 / 100 is -2 with a negative remainder,
// which makes -3, while -200 stays at -2. The divisor has to be positive.
int floorDivide(int value, int divisor)
{
    return value / divisor - (value % divisor < 0);
}

// Brings a value into 0 to count - 1, for negative ones too: -1 with a count of 100 gives 99.
int wrap(int value, int count)
{
    return value - floorDivide(value, count) * count;
}

// Square -10 has index 0 and is "A"; square 16 has index 26 and is "AA". The braces matter for two
// letters, as parentheses would take the first one for a repeat count.
std::string columnName(int square)
{
    const int index = wrap(square - kFirstColumn, kColumnNames);
    const char last = char('A' + index % 26);
    return index < 26 ? std::string{last} : std::string{char('A' + index / 26 - 1), last};
}

double eastOfCentre(double x)
{
    return x - fixed_ToFloat(map.view.centre.x);
}

double northOfCentre(double y)
{
    return y - fixed_ToFloat(map.view.centre.y);
}

// World y grows to the north but pixel rows grow downward, hence the minus.
GhwPoint toPixel(double x, double y)
{
    return {map.middle.x + math_FloatToInt(eastOfCentre(x) / map.unitsPerPixel),
            map.middle.y - math_FloatToInt(northOfCentre(y) / map.unitsPerPixel)};
}

GhwPoint toPixel(const FixedVec3& position)
{
    return toPixel(fixed_ToFloat(position.x), fixed_ToFloat(position.y));
}

// A coarse test in world units. The half extent comes from the map's width and serves for the
// height too, so on a wide map it lets through things above and below that the pixel test or the
// clipping has to stop.
bool isWithinReach(const FixedVec3& position, double reachAcross)
{
    return std::abs(eastOfCentre(fixed_ToFloat(position.x))) <= reachAcross * map.halfExtent &&
           std::abs(northOfCentre(fixed_ToFloat(position.y))) <= map.halfExtent;
}

bool shows(MapDisplay what)
{
    return map.view.display.has(what);
}

void beginFrame(const Screen2D& screen, const MapView& view)
{
    // Icons of the last drawing are forgotten here, so they can be picked until this point.
    map.icons.clear();
    map.view = view;
    map.area = cmap_ToPixels(screen, view.area);
    map.middle = {(map.area.x1 + map.area.x2) / 2, (map.area.y1 + map.area.y2) / 2};
    // The zoom is world units per virtual pixel. A screen twice as wide as the virtual one halves
    // it: a zoom of 2 gives 1 unit per real pixel. The lower limit keeps the scale above zero,
    // since toPixel divides by it.
    map.unitsPerPixel = fixed_ToFloat(std::max(view.zoom, 1)) * kVirtualScreenWidth / float(screen.width);
    map.halfExtent = (map.area.width() / 2 + 1) * map.unitsPerPixel;
    map.iconSize = screen.width * 5 / kVirtualScreenWidth * (view.largeIcons ? 2 : 1);
    // Clipping applies to this copy, and the caller's screen is left as it was.
    map.screen = screen;
    hud2d_SetClip(map.screen, map.area.x1, map.area.y1, map.area.x2, map.area.y2);
}

// Dark, so that the icons stand out: paler with height, and lit from the north-west.
std::uint32_t reliefColour(const FixedVec3& point)
{
    constexpr Fixed kSlopeBase = fixed_FromUnits(4);
    const Fixed water = env_Settings.waterHeight;
    const Fixed height = terrain_GetHeight(point.x, point.y);
    if (height < water)
        return 0xFF1C3444;
    // Compares the point with the ground 4 units to the west and north. Ground that is higher than
    // that faces the light, and comes out brighter.
    const float slope = fixed_ToFloat(height - terrain_GetHeight(point.x - kSlopeBase, point.y + kSlopeBase));
    // 50 units above the water and 2 above the neighbour give 72 + 20 + 24 = 116. The limits keep
    // cliffs and peaks within the dark range. Blue gets three quarters of the level, here 87, for
    // a slightly warm grey.
    const auto level = std::uint32_t(std::clamp(72 + 0.4f * fixed_ToFloat(height - water) + 12 * slope, 32.0f, 140.0f));
    return 0xFF000000 | level << 16 | level << 8 | level * 3 / 4;
}

void drawGround()
{
    constexpr int kColumns = 112;
    constexpr int kRows = 84;
    const GhwRect& area = map.area;
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque), kOverlayFlags);
    if (!map.view.relief) {
        Ghw.SetDrawColor(kPlainGround);
        Ghw.DrawQuad({}, {float(area.x1), float(area.y1), float(area.x2), float(area.y2)});
        return;
    }
    // Holds two rows of points, zigzagging: even places have the upper row, odd places the lower
    // one.
    std::array<GhwScreenVertex, 2 * (kColumns + 1)> strip;
    for (int row = 0; row <= kRows; ++row) {
        for (int column = 0; column <= kColumns; ++column) {
            // Multiplying before dividing lets the last column and row add the full width and
            // height, with no gap at the edge.
            const GhwPoint pixel{area.x1 + area.width() * column / kColumns, area.y1 + area.height() * row / kRows};
            // The lower point of the last row becomes the upper one of this row, so the terrain is
            // asked once for each point. The first row has nothing above it, and is therefore not
            // drawn.
            strip[2 * column] = strip[2 * column + 1];
            strip[2 * column + 1] = {
                .x = float(pixel.x), .y = float(pixel.y), .diffuse = reliefColour(cmap_ScreenToWorld(pixel))};
        }
        if (row > 0)
            Ghw.DrawPrimitives(gpu::Primitive::TriangleStrip, strip);
    }
}

void drawGridLabel(int x, int y, std::string_view text, Hud2dAlign align)
{
    // The black copy lies one pixel up and to the left of the white one and is drawn first, so
    // that the label reads on any ground.
    hud2d_DrawTextAt(x - 1, y, text, gameloop_Fonts.small, kUiBlack, align);
    hud2d_DrawTextAt(x, y + 1, text, gameloop_Fonts.small, kUiWhite, align);
}

// The lines are laid around the player, 24 squares to the west and east and 20 to the south and
// north, and not around the view's centre. A label sits in the middle of its square, and is left
// out where it would not fit inside the map.
void drawGrid(const FixedVec3& player)
{
    const GhwRect& area = map.area;
    const int playerColumn = fixed_ToUnits(player.x) / kSquare;
    for (int column = playerColumn - 24; column < playerColumn + 24; ++column) {
        const int line = toPixel(column * kSquare, 0).x;
        hud2d_DrawLine(map.screen, line, area.y1, line, area.y2, kUiLine);
        if (const int x = toPixel((column + 0.5) * kSquare, 0).x; x - 16 >= area.x1 && x + 16 <= area.x2)
            drawGridLabel(x, area.y1, columnName(column), Hud2dAlign::Center);
    }
    const int playerRow = fixed_ToUnits(player.y) / kSquare;
    for (int row = playerRow - 20; row < playerRow + 20; ++row) {
        const int line = toPixel(0, row * kSquare).y;
        hud2d_DrawLine(map.screen, area.x1, line, area.x2, line, kUiLine);
        if (const int y = toPixel(0, (row + 0.5) * kSquare).y - 5; y >= area.y1 && y + 10 <= area.y2)
            drawGridLabel(area.x1 + 1, y, str_Format("%d", wrap(kFirstRow - row, kRowNames)), Hud2dAlign::Left);
    }
}

// Works in virtual coordinates, taken from the view's area and not from the pixels in map.area.
// That is why it gets the caller's unclipped screen.
void drawNorthMark(const Screen2D& screen)
{
    const int x = map.view.area.x2 - 50;
    const int y = map.view.area.y1 + 20;
    for (const auto& [right, down] : {GhwPoint{0, 50}, {10, 20}, {-10, 20}})
        hud2d_DrawLinePrim(screen, x, y, x + right, y + down, kUiLine);
    hud2d_DrawText(screen, x - 20, y, "N", gameloop_Fonts.small, kUiLine, Hud2dAlign::Center);
}

template <typename Ids>
bool isAmong(const WorldObject& object, const Ids& ids)
{
    return std::ranges::count(ids, obj_ItemId(object)) != 0;
}

// An object can belong to several of these groups, and one group that is switched off is enough to
// hide it.
bool isFilteredOut(const WorldObject& object)
{
    const auto hidden = [](bool applies, MapDisplay what) { return applies && !shows(what); };
    const ItemCategory category = obj_Category(object);
    return hidden(category == ItemCategory::Decoration || category == ItemCategory::Building, MapDisplay::Buildings) ||
           hidden(category == ItemCategory::Vehicle, MapDisplay::Vehicles) ||
           hidden(cmap_IsCharacter(object), MapDisplay::People) ||
           hidden(cmap_IsWaypoint(object) || isAmong(object, kItemObjectiveMarkers), MapDisplay::Waypoints) ||
           hidden(item_IsFlag(obj_ItemId(object)), MapDisplay::GameFlags);
}

// The current objective alternates between 16 frames hidden and 16 frames shown.
bool isBlinkedOff(const WorldObject& object)
{
    constexpr std::uint32_t kPhaseBit = 16;
    return &object == player_State.currentObjective && !(client_GetFramesInPlay() & kPhaseBit);
}

// People are coloured by their relation to the player: orange for himself, green for his team, red
// for the others. Other objects go by team number, and a team beyond the table gets the fallback.
std::uint32_t colourOf(const WorldObject& object, std::uint32_t otherwise = kOddColour)
{
    constexpr std::uint32_t kByTeam[] = {kUiGreen, kUiLightBlue, kUiRed, kUiYellow, kUiTeamColours[4]};
    const WorldObject& player = *player_State.object;
    if (obj_Category(object) == ItemCategory::Person)
        return &object == &player ? kOddColour : object.team == player.team ? kUiGreen : kUiRed;
    return object.team < std::size(kByTeam) ? kByTeam[object.team] : otherwise;
}

// The line leads from the middle to twice the icon's size along the heading, so it sticks out of
// the octagon. A heading of zero points right, to the east. The dead get a cross without a
// heading.
void drawPerson(const WorldObject& person, int x, int y, std::uint32_t colour)
{
    const int size = map.iconSize;
    if (person.has(ObjectFlag::Dead))
        return hud2d_DrawCross(map.screen, x, y, size, colour);
    const SinCos heading = math_SinCosFast(person.pose.heading);
    hud2d_DrawOctagon(map.screen, x, y, size, colour);
    hud2d_DrawLine(map.screen, x, y, x + math_MulRotation(2 * size, heading.cos),
                   y - math_MulRotation(2 * size, heading.sin), colour);
}

void drawShape(const WorldObject& object, IconKind kind, int x, int y, std::uint32_t colour)
{
    const Screen2D& screen = map.screen;
    const int size = map.iconSize;
    // Kinds are cast from plain numbers, so values outside the list do get here, and fall through
    // without drawing.
    switch (kind) {
    case IconKind::None: break;
    case IconKind::Octagon:
    case IconKind::SecondOctagon: hud2d_DrawOctagon(screen, x, y, size, colour); break;
    case IconKind::Diamond: hud2d_DrawDiamond(screen, x, y, size, colour); break;
    case IconKind::Plus: hud2d_DrawPlus(screen, x, y, size, colour); break;
    case IconKind::Person: drawPerson(object, x, y, colour); break;
    case IconKind::Box: hud2d_DrawBox(screen, x - size, y - size, x + size, y + size, colour); break;
    case IconKind::CrossedCircle:
        hud2d_DrawCircle(screen, {.x = x, .y = y, .radius = size, .outline = colour});
        hud2d_DrawCross(screen, x, y, size, colour);
        break;
    case IconKind::Triangle: hud2d_DrawTriangle(screen, x, y, size, colour); break;
    }
}

void drawIcon(WorldObject& object, IconKind kind, std::uint32_t colour)
{
    if (!object.item || isFilteredOut(object) || !isWithinReach(object.pose.position, 1.25))
        return;
    const GhwPoint place = toPixel(object.pose.position);
    // The margin is widest on the left: a name starts to the right of its icon, and can reach into
    // the map from up to 40 pixels outside.
    if (!cmap_Contains({map.area.x1 - 40, map.area.y1 - 8, map.area.x2 + 8, map.area.y2 + 8}, place))
        return;
    map.icons.add({place, kind, &object}); // It can be picked even while it blinks.
    if (isBlinkedOff(object))
        return;

    // The highlight changes every 32 frames; the 8 shifts its phase against the objective's
    // blinking.
    const bool lit = &object == selected && shows(MapDisplay::BlinkSelected) && (client_GetFramesInPlay() + 8) & 32;
    // Halves red, green and blue in one step, where the mask drops the bits that slid in from the
    // neighbouring channel. Green 0xFF00FF00 gets an outline of 0x007F00 and a lit colour of
    // 0xFF80FF80. The outline has to be taken before the colour is brightened.
    const std::uint32_t outline = lit ? colour >> 1 & 0x7F7F7F : kOutlineColour;
    if (lit)
        colour |= 0x808080;
    if (shows(MapDisplay::Outlines))
        for (const auto& [right, down] : kOutlineOffsets)
            drawShape(object, kind, place.x + right, place.y + down, outline);
    drawShape(object, kind, place.x, place.y, colour);
    if (shows(MapDisplay::Names))
        text_DrawLeft(gameloop_Fonts.small, place.x + map.iconSize, place.y, object.name, colour);
}

// The mission value serves as the icon's kind, and 0 means that the object has none.
void drawOwnIcon(WorldObject& object)
{
    if (object.missionValue != 0)
        drawIcon(object, IconKind(object.missionValue), colourOf(object));
}

void drawMarkedThings()
{
    for (const PlayerBlip& blip : blip_Table())
        if (WorldObject* character = blip.character())
            drawIcon(*character, IconKind(blip.kind), colourOf(*character, blip.colour));
    // Things with the objective attribute are left to drawObjectives, which boxes those in the
    // player's list. Markers and special objects below are drawn without these tests.
    for (const ObjectArray* array : {&obj_Store.decorations, &obj_Store.items})
        for (WorldObject& thing : *array)
            if (!thing.has({ObjectFlag::Dead, ObjectFlag::Inactive}) &&
                !obj_HasAttribute(thing, ItemAttribute::Objective))
                drawOwnIcon(thing);
    for (const ObjectArray* array : {&obj_Store.markers, &obj_Store.special})
        for (WorldObject& marker : *array)
            drawOwnIcon(marker);
}

void drawLeg(GhwPoint from, GhwPoint to)
{
    if (shows(MapDisplay::Outlines))
        for (const auto& [right, down] : kOutlineOffsets)
            hud2d_DrawLine(map.screen, from.x + right, from.y + down, to.x + right, to.y + down, kOutlineColour);
    hud2d_DrawLine(map.screen, from.x, from.y, to.x, to.y, kUiLine);
}

// Targets get a box while they have health, and other entries are joined by lines in cooperative
// games. No line leads to a target, but one can start there: waypoint, target, waypoint gives a
// single line, from the target to the last waypoint. Empty entries are passed over without
// breaking the chain.
void drawObjectives()
{
    const WorldObject* previous = nullptr;
    for (WorldObject* objective : player_State.objectiveList()) {
        if (!objective || !objective->item)
            continue;
        if (objective->item->has(ItemAttribute::Objective)) {
            if (objective->health > 0)
                drawIcon(*objective, IconKind::Box,
                         objective->team < kUiTeamColours.size() ? kUiTeamColours[objective->team] : kOddColour);
        } else if (previous && net_Session.gameType == GameType::Cooperative) {
            drawLeg(toPixel(previous->pose.position), toPixel(objective->pose.position));
        }
        previous = objective;
    }
}

void drawCharacters(WorldObject& player)
{
    // Needs at least 128 slots in the array. Slots without an item or a mission value draw
    // nothing.
    for (WorldObject& character : obj_Store.characters.slots.first(kMappedCharacters))
        drawOwnIcon(character);
    // Comes after the other characters, so the player's icon covers theirs. It does not depend on
    // his mission value.
    drawIcon(player, IconKind::Person, colourOf(player));

    // Item 0 stands for empty hands. A carried flag puts a triangle over the player's icon, in the
    // colour of the flag's team and not of his own; a flag of neither team takes colour 0.
    const int carried = player.carriedObject ? obj_ItemId(*player.carriedObject) : 0;
    if (item_IsFlag(carried))
        drawIcon(player, IconKind::Triangle,
                 kUiTeamColours[carried == kItemTeam1Flag   ? 1
                                : carried == kItemTeam2Flag ? 2
                                                            : 0]);
}

void drawHills()
{
    for (const WorldObject& marker : obj_Store.markers) {
        if (obj_ItemId(marker) != kItemHillMarker || !isWithinReach(marker.pose.position, 1))
            continue;
        const auto [x, y] = toPixel(marker.pose.position);
        const int radius = math_FloatToInt(fixed_ToUnits(marker.radius) / map.unitsPerPixel);
        // The radius follows the map's scale, unlike the icons, which keep their size. Rings are
        // not recorded as icons, so they cannot be picked.
        hud2d_DrawCircle(map.screen, {.x = x, .y = y, .radius = radius, .outline = kUiRed});
    }
}

void drawFlagsAndBases()
{
    for (WorldObject& item : obj_Store.items) {
        const bool isFlag = item_IsFlag(obj_ItemId(item));
        // Inactive items are passed over, so an inactive flag or base has no icon.
        if (!item.has(ObjectFlag::Inactive) && (isFlag || isAmong(item, kItemTeamBases)))
            drawIcon(item, isFlag ? IconKind::Triangle : IconKind::Octagon, colourOf(item));
    }
}

void drawSelectedOnTop(const WorldObject& player)
{
    // Looks among the icons of this drawing, so a selected object that was filtered out or lies
    // off the map stays hidden. Recorded icons have an object, so a null selection finds nothing
    // and is not read through. A player of another team is not raised above the rest.
    const auto icon = std::ranges::find(map.icons, selected, &DrawnIcon::object);
    if (icon != map.icons.end() && (!selected->has(ObjectFlag::PlayerControlled) || selected->team == player.team))
        drawIcon(*icon->object, icon->kind, colourOf(*selected));
}

} // namespace

// Kept apart from cmap_State.selected, and used just for highlighting and raising the icon.
void cmap_SetSelected(const WorldObject* object)
{
    selected = object;
}

// Needs a player object; cmap_RunFrame returns early without one. beginFrame has to come first, as
// even the ground asks cmap_ScreenToWorld for its points. The order after that is from the bottom
// layer to the top.
void cmap_Draw(const Screen2D& screen, const MapView& view)
{
    WorldObject& player = *player_State.object;
    const GameType game = net_Session.gameType;
    beginFrame(screen, view);
    drawGround();
    if (view.grid)
        drawGrid(player.pose.position);
    drawMarkedThings();
    if (shows(MapDisplay::Waypoints))
        drawObjectives();
    drawCharacters(player);
    if (game == GameType::TeamKingOfTheHill || game == GameType::KingOfTheHill)
        drawHills();
    else if (game == GameType::CaptureTheFlag || game == GameType::Flagball)
        drawFlagsAndBases();
    if (shows(MapDisplay::BlinkSelected))
        drawSelectedOnTop(player);
    if (view.grid)
        drawNorthMark(screen);
}

// The limit is about 31 pixels: 31 across makes 961 and counts, 32 makes 1024 and does not.
// Between icons at the same distance the one drawn first wins. Null means that none was near
// enough.
WorldObject* cmap_FindNearestIcon(GhwPoint point)
{
    WorldObject* nearest = nullptr;
    int least = kPickDistanceSquared;
    for (const DrawnIcon& icon : map.icons) {
        const int across = icon.place.x - point.x;
        const int down = icon.place.y - point.y;
        if (const int squared = across * across + down * down; squared < least) {
            least = squared;
            nearest = icon.object;
        }
    }
    return nearest;
}

// The reverse of toPixel, with real pixels as input. The height is left at 0, so callers who need
// the ground have to look it up.
FixedVec3 cmap_ScreenToWorld(GhwPoint point)
{
    return {map.view.centre.x + fixed_FromFloat((point.x - map.middle.x) * map.unitsPerPixel),
            map.view.centre.y - fixed_FromFloat((point.y - map.middle.y) * map.unitsPerPixel), 0};
}

// Agrees with the labels of drawGrid. For x = -250 the column is -3, which is index 7 and "H". For
// y = 950 the negated value rounds down to -10, and 10 - 10 + 1 gives row 1, so the result is
// "H1".
std::string cmap_FormatGridRef(const FixedVec3& position)
{
    const int rowsFromTop = kFirstRow + floorDivide(fixed_ToUnits(-position.y), kSquare);
    return str_Format("%s%d", columnName(floorDivide(fixed_ToUnits(position.x), kSquare)),
                      wrap(rowsFromTop, kRowNames) + 1);
}

// Goes by the array that holds the object and not by its item's category, so it also works for an
// object without an item.
bool cmap_IsCharacter(const WorldObject& object)
{
    return obj_Store.characters.indexOf(object) >= 0;
}
