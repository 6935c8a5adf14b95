/*
 * Draws the round map that turns with the viewer, with its icons, threat ring, rim, cross and
 * objective pointer. hud_DrawSpinMap runs the whole pass: it turns the area into pixels, clips to
 * it, lays down the mask, sets the terrain's map view and then draws the parts from the icons
 * outwards. The mask works through depth alone, so the icons' depth has to stay between that of
 * the mask and that of the hole. Who is looking, the target and the objective come from hud_Info,
 * which must be filled beforehand. The missiles for the ring are kept in a list between frames,
 * and other code adds and removes them.
 */
#include "hud/mini_map.h"

#include "characters/ai/state_machine.h"
#include "characters/soldier.h"
#include "core/base/bounded_list.h"
#include "core/input/command_switches.h"
#include "graphics/brelk/clip2d.h"
#include "graphics/brelk/ghw.h"
#include "graphics/hud2d.h"
#include "graphics/ui_palette.h"
#include "hud/hud.h"
#include "hud/hud_defs.h"
#include "models/model_object.h"
#include "weapons/gunship/farp.h"
#include "weapons/gunship/gunship.h"
#include "world/geometry.h"
#include "world/mission_header.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/terrain/terrain_query.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The frames of the icon sheet.
enum class MapIcon { Building, Vehicle, Aircraft, Soldier, Boat, ArmingPoint, Highlight, Pointer };

// isBlinkedOff tells friend from foe by these values, so the colours have to differ from one
// another.
constexpr std::uint32_t kFriendlyColour = 0xFF204080;
constexpr std::uint32_t kHostileColour = 0xFF802020;
constexpr std::uint32_t kNeutralColour = 0xFF707070;
constexpr std::uint32_t kArmingPointColour = 0xFF808000;

// Icons lie behind the mask and in front of the hole in it.
constexpr float kMaskDepth = 0.1f;
constexpr float kIconDepth = 0.5f;
constexpr float kHoleDepth = 0.999996f;

constexpr int kRimSegments = 32;
constexpr int kRimSegmentsPerQuarter = kRimSegments / 4;
// Each corner takes 8 fan triangles and 1 that joins it to the next corner: 4 times 9 triangles of
// 3 vertices make 108.
constexpr int kMaskCornerVertices = 4 * 3 * (kRimSegmentsPerQuarter + 1);
// Each sector covers 30 degrees.
constexpr int kThreatSectors = 12;
constexpr float kLargestIcon = 32;
// The most, in pixels, that an icon's centre may lie outside the window and still be drawn.
constexpr float kIconMargin = 48;

// Half-sizes in pixels, along and across the object.
struct IconShape {
    // Its value is also the number of the frame in the icon sheet.
    MapIcon icon;
    std::uint32_t colour;
    float length;
    float width;
};

using Rim = std::array<GhwScreenVertex, kRimSegments + 1>;

// Holds addresses and owns nothing. The threat ring reads every entry, so an object has to be
// untracked, or the list cleared, before it goes away.
BoundedList<const WorldObject*, 64> trackedMissiles;

GhwRectF toFloat(const GhwRect& rect)
{
    return {float(rect.x1), float(rect.y1), float(rect.x2), float(rect.y2)};
}

// Counter-clockwise from the right.
MapPoint onCircle(GhwPoint centre, float radius, double radians)
{
    // Screen y grows downwards, so the sine is subtracted: a quarter turn gives the point straight
    // above the centre.
    return {float(centre.x + radius * std::cos(radians)), float(centre.y - radius * std::sin(radians))};
}

GhwScreenVertex vertexAt(MapPoint point, float depth, std::uint32_t colour)
{
    return {.x = point.x, .y = point.y, .z = depth, .diffuse = colour};
}

// The same way round, so that straight ahead is a quarter turn.
Angle bearingOnMap(const FixedVec3& position)
{
    const PosAngles& viewer = hud_Info.viewer->pose;
    return geo_Bearing(viewer.position, position) + kQuarterTurn - viewer.heading;
}

void drawIcon(const IconShape& shape, MapPoint centre, Angle clockwise)
{
    const float cos = float(std::cos(angle_ToRadians(clockwise)));
    const float sin = float(std::sin(angle_ToRadians(clockwise)));
    // Turns an offset clockwise on the screen, where y points down. At a quarter turn the middle
    // of the icon's top edge, at right 0 and down -length, moves to the right of the centre by
    // that length.
    const auto corner = [&](float right, float down) {
        return GhwPointF{centre.x + right * cos - down * sin, centre.y + right * sin + down * cos};
    };
    Ghw.SetDrawDepth(kIconDepth);
    Ghw.DrawImageClipped(hud_Resources.iconSheet,
                         {corner(-shape.width, -shape.length), corner(shape.width, -shape.length),
                          corner(shape.width, shape.length), corner(-shape.width, shape.length)},
                         shape.colour, int(shape.icon));
}

IconShape sizedIcon(MapIcon icon, std::uint32_t colour, Fixed halfLength, Fixed halfWidth)
{
    const float smallest = icon == MapIcon::Building ? 3 : 6;
    const float length = terrain_WorldToMapDistance(halfLength);
    const float width = terrain_WorldToMapDistance(halfWidth);
    // Scales both sides alike, so that the longer is at most 32 and the proportions hold: 64 by 16
    // becomes 32 by 8. Having kLargestIcon among the three keeps the factor from rising above 1,
    // so small icons are not enlarged.
    const float shrink = kLargestIcon / std::max({length, width, kLargestIcon});
    // The lower limit comes last and works on each side alone, so a thin building of 64 by 4 ends
    // as 32 by 3.
    return {icon, colour, std::max(length * shrink, smallest), std::max(width * shrink, smallest)};
}

// The function that drives an item tells what kind of vehicle it is. Items with another hook get
// no icon.
std::optional<MapIcon> vehicleIcon(PeriodicHook hook)
{
    if (hook == chel_Think || hook == cpln_Think || hook == heli_Periodic)
        return MapIcon::Aircraft;
    if (hook == cveh_Think)
        return MapIcon::Vehicle;
    return hook == cbot_Think ? std::optional(MapIcon::Boat) : std::nullopt;
}

std::optional<IconShape> shapeOf(const WorldObject& object)
{
    constexpr Fixed kSoldierSize = fixed_FromUnits(6);
    constexpr Fixed kVehicleSize = fixed_FromUnits(12);
    // The viewer's own team is tested first, so to a viewer of team 0 the objects of team 0 are
    // friendly and not neutral.
    const std::uint32_t side = object.team == hud_Info.team ? kFriendlyColour
                               : object.team != 0           ? kHostileColour
                                                            : kNeutralColour;
    if (object.item->category == ItemCategory::Building) {
        // A building without a model gets an empty box, which sizedIcon then raises to the
        // smallest size.
        const ModelBox box = object.model ? object.model->collision.box : ModelBox{};
        // Buildings are neutral whatever their team, so the blinkers for friendly and hostile
        // icons do not touch them.
        return sizedIcon(MapIcon::Building, kNeutralColour, (box.max.x - box.min.x) / 2, (box.max.y - box.min.y) / 2);
    }
    if (object.item->category == ItemCategory::Person)
        return sizedIcon(MapIcon::Soldier, side, kSoldierSize, kSoldierSize);
    // Tested before the hooks, so an arming point keeps its own icon and colour whatever drives
    // it.
    if (farp_IsFarpObject(object))
        return sizedIcon(MapIcon::ArmingPoint, kArmingPointColour, kVehicleSize, kVehicleSize);
    if (const auto icon = vehicleIcon(object.item->periodicHook))
        return sizedIcon(*icon, side, kVehicleSize, kVehicleSize);
    return std::nullopt;
}

bool isNear(const GhwRect& window, MapPoint point, float margin)
{
    const GhwRectF edges = toFloat(window);
    return point.x >= edges.x1 - margin && point.x <= edges.x2 + margin && point.y >= edges.y1 - margin &&
           point.y <= edges.y2 + margin;
}

bool isConcealed(const WorldObject& object, MapIcon icon)
{
    // This holds even in missions that put all objects on the map.
    if (object.think == org_ControlOrg1 && object.has(ObjectFlag::InWater))
        return true;
    // Elsewhere an object shows only while the line from the viewer to it is clear of the terrain.
    // The line ends 2 units above the object's position, so that the ground at its foot does not
    // cut it off. Arming points need no clear line.
    return !mission_Header.allObjectsOnMap && icon != MapIcon::ArmingPoint &&
           !terrain_TestSegment(hud_Info.viewer->pose.position, geo_Raised(object.pose.position, fixed_FromUnits(2)));
}

bool isBlinkedOff(const IconShape& shape)
{
    // One icon can answer to several blinkers, and a single one in its hiding phase is enough: a
    // friendly vehicle goes out with either the friendly or the vehicle icons.
    const auto hides = [](bool applies, HudBlinker blinker) { return applies && hud_BlinkerHidesIcons(blinker); };
    return hides(shape.icon == MapIcon::ArmingPoint, HudBlinker::ArmingPointIcons) ||
           hides(shape.colour == kFriendlyColour, HudBlinker::FriendlyIcons) ||
           hides(shape.colour == kHostileColour, HudBlinker::HostileIcons) ||
           hides(shape.icon == MapIcon::Vehicle, HudBlinker::VehicleIcons) ||
           hides(shape.icon == MapIcon::Aircraft, HudBlinker::AircraftIcons) ||
           hides(shape.icon == MapIcon::Soldier, HudBlinker::SoldierIcons) ||
           hides(shape.icon == MapIcon::Building, HudBlinker::BuildingIcons);
}

bool isListed(const WorldObject& object)
{
    // The target is left out because drawIcons draws it by itself at the end. The test for an item
    // comes first, and isLandmark relies on it.
    return object.item && !object.has({ObjectFlag::Inactive, ObjectFlag::Dead, ObjectFlag::Husk}) &&
           &object != hud_Info.target;
}

bool isLandmark(const WorldObject& decoration)
{
    const ItemDef& item = *decoration.item;
    // Plain decorations appear only as arming points. Other items in this list need the Evil
    // attribute, another team than the viewer's, or to be buildings.
    if (item.category == ItemCategory::Decoration)
        return farp_IsFarpObject(decoration);
    return item.has(ItemAttribute::Evil) || decoration.team != hud_Info.team || item.category == ItemCategory::Building;
}

void drawIcons(const GhwRect& window)
{
    for (const WorldObject& decoration : obj_Store.decorations)
        if (isListed(decoration) && isLandmark(decoration))
            hud_DrawMapIcon(decoration, window);
    // A player of another team is passed over here, and so appears on the map only as the target.
    for (const ObjectArray* array : {&obj_Store.items, &obj_Store.characters})
        for (const WorldObject& object : *array)
            if (isListed(object) && (!object.has(ObjectFlag::PlayerControlled) || object.team == hud_Info.team))
                hud_DrawMapIcon(object, window);
    // Drawn after the rest, and without the tests of isListed, so a target that is dead or
    // inactive can still show.
    if (hud_Info.target)
        hud_DrawMapIcon(*hud_Info.target, window);
}

Rim buildRim(GhwPoint centre, int radius, std::uint32_t colour)
{
    Rim rim;
    // Runs clockwise on the screen from the right, because the angle is negative: point 8 is the
    // bottom, 16 the left and 24 the top. Point 32 repeats point 0, which closes the line strip of
    // the rim. buildMaskAroundRim counts on this order.
    for (int i = 0; i <= kRimSegments; ++i)
        rim[i] = vertexAt(onCircle(centre, float(radius), -2 * kPi * i / kRimSegments), kHoleDepth, colour);
    return rim;
}

// The fans of buildMaskAroundRim fit only while the whole disc lies inside the window, edges
// included.
bool holdsDisc(const GhwRect& window, GhwPoint centre, int radius)
{
    return centre.x - radius >= window.x1 && centre.x + radius <= window.x2 && centre.y - radius >= window.y1 &&
           centre.y + radius <= window.y2;
}

// The window less the rim's polygon: from each corner a fan over the quarter of the rim that faces it, and between two
// corners a triangle up to the rim's point that lies between them. The rim's own edges are shared, so that the two
// together cover each pixel of the window once.
std::array<GhwScreenVertex, kMaskCornerVertices> buildMaskAroundRim(const GhwRect& window, const Rim& rim)
{
    const GhwRectF edges = toFloat(window);
    // In the order of the rim's quarters: the first quarter runs from the right to the bottom and
    // so faces the lower right corner.
    const MapPoint corners[] = {{edges.x2, edges.y2}, {edges.x1, edges.y2}, {edges.x1, edges.y1}, {edges.x2, edges.y1}};
    const auto maskVertex = [](MapPoint point) {
        GhwScreenVertex vertex = vertexAt(point, kMaskDepth, 0);
        vertex.specular = kUnfoggedSpecular;
        return vertex;
    };
    const auto rimPoint = [&rim](int index) { return MapPoint{rim[index].x, rim[index].y}; };
    std::array<GhwScreenVertex, kMaskCornerVertices> triangles;
    std::size_t next = 0;
    const auto add = [&](MapPoint a, MapPoint b, MapPoint c) {
        // Called 36 times in all, which fills the array exactly; another triangle would write past
        // its end unless kMaskCornerVertices grows with it.
        for (const MapPoint& point : {a, b, c})
            triangles[next++] = maskVertex(point);
    };
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int first = quarter * kRimSegmentsPerQuarter;
        const int last = first + kRimSegmentsPerQuarter;
        for (int segment = first; segment < last; ++segment)
            add(corners[quarter], rimPoint(segment), rimPoint(segment + 1));
        // For the first quarter this is the lower right corner, the rim's bottom point and the
        // lower left corner.
        add(corners[quarter], rimPoint(last), corners[(quarter + 1) % 4]);
    }
    return triangles;
}

// Nothing of it shows: it only leaves its depths behind, the mask's around the rim and the hole's within it.
void drawMask(const GhwRect& window, GhwPoint centre, int radius)
{
    // Depth is written without being compared, so neither the world drawn before nor an earlier
    // part of the mask can hold it back.
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Blended), NOCHECKDEPTH | NOCULL);
    const Rim hole = buildRim(centre, radius, 0);
    if (holdsDisc(window, centre, radius)) {
        Ghw.DrawPrimitives(gpu::Primitive::TriangleList, buildMaskAroundRim(window, hole));
    } else {
        // A disc that reaches past the window gets a mask over the whole window instead. The hole
        // drawn afterwards replaces the depths within the disc, so it has to come second.
        Ghw.SetDrawColor(0);
        Ghw.SetDrawDepth(kMaskDepth);
        Ghw.DrawQuad({}, toFloat(window));
    }
    // The rim is convex, so a fan from its first point fills it.
    Ghw.DrawPrimitives(gpu::Primitive::TriangleFan, hole);
}

void drawRimAndCross(GhwPoint centre, int radius)
{
    const auto crossEnd = [centre](int right, int down) {
        return vertexAt({brelk_LineCoordinate(centre.x + right), brelk_LineCoordinate(centre.y + down)}, kHoleDepth,
                        0x40FFFFFF);
    };
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Blended), kIgnoreDepth);
    Ghw.DrawPrimitives(gpu::Primitive::LineStrip, buildRim(centre, radius, 0x80FFFFFF));
    Ghw.DrawPrimitives(gpu::Primitive::LineList, std::array{crossEnd(-radius, 0), crossEnd(radius, 0),
                                                            crossEnd(0, -radius), crossEnd(0, radius)});
}

void drawObjectivePointer(GhwPoint centre, int radius, int size)
{
    if (!hud_Info.hasObjective || !hud_BlinkerShowsElement(HudBlinker::ObjectivePointer))
        return;
    const Angle bearing = bearingOnMap(hud_Info.objectivePosition);
    // The centre is drawn in by the pointer's half-size, so that its outer edge meets the rim: a
    // radius of 100 and a size of 10 put it at 90. The bearing runs anticlockwise from the right
    // and drawIcon turns clockwise from the top, hence the difference: an objective to the right
    // has bearing 0 and turns the pointer a quarter.
    drawIcon({MapIcon::Pointer, kUiGreen, float(size), float(size)},
             onCircle(centre, float(radius - size), angle_ToRadians(bearing)), kQuarterTurn - bearing);
}

struct RingEdge {
    int radius;
    std::uint32_t colour;
};

// Draws one sector's part of a ring between two radii, with the colour blending from one edge to
// the other.
void drawSectorBand(GhwPoint centre, int sector, RingEdge inner, RingEdge outer)
{
    constexpr int kSteps = 4;
    std::array<GhwScreenVertex, 2 * (kSteps + 1)> strip;
    for (int step = 0; step <= kSteps; ++step) {
        // The half shifts each sector by 15 degrees, so that sector 2 runs from 75 to 105 and has
        // straight ahead in its middle. hud_DrawThreatRing takes off the same half when it picks a
        // sector.
        const double angle = (sector + 0.5 + double(step) / kSteps) * 2 * kPi / kThreatSectors;
        strip[2 * step] = vertexAt(onCircle(centre, float(inner.radius), angle), kMaskDepth, inner.colour);
        strip[2 * step + 1] = vertexAt(onCircle(centre, float(outer.radius), angle), kMaskDepth, outer.colour);
    }
    Ghw.DrawPrimitives(gpu::Primitive::TriangleStrip, strip);
}

GhwPoint borderInPixels()
{
    // The x serves as the margin round the map and the width of the ring, the y as the half-size
    // of the objective pointer.
    GhwPoint border{2, 10};
    hud2d_ToScreen(hud2d_Screen, border.x, border.y);
    return border;
}

} // namespace

void hud_DrawSpinMap(GhwRect area, bool withDisc)
{
    hud2d_ToScreen(hud2d_Screen, area.x1, area.y1);
    hud2d_ToScreen(hud2d_Screen, area.x2, area.y2);
    // The width is a divisor below, and the icons and bearings read the viewer, so both are tested
    // before anything is drawn.
    if (!hud_Info.viewer || area.width() <= 0)
        return;
    const GhwPoint centre{(area.x1 + area.x2) / 2, (area.y1 + area.y2) / 2};
    const GhwPoint border = borderInPixels();
    const int radius = area.width() / 2 - border.x;
    // Whole-number division, held to at least 1: at 200 pixels a range of 100000 gives 5 units for
    // each pixel, while 10000 would give 0.
    const int unitsPerPixel = std::max(cmd_Switches.radarRange / area.width() / 100, 1);

    brelk_SetClipRect(toFloat(area));
    // Without the disc no mask is laid down, and the icons are bounded by the rectangle alone.
    if (withDisc)
        drawMask(area, centre, radius);

    const GhwRect window{area.x1 + border.x, area.y1 + border.x, area.x2 - border.x, area.y2 - border.x};
    const PosAngles& viewer = hud_Info.viewer->pose;
    // Has to come before the icons, which are placed and sized through the terrain's map
    // conversions.
    terrain_SetMapView(viewer.position, {float(window.x1), float(window.y1)}, {float(window.x2), float(window.y2)},
                       float(unitsPerPixel), viewer.heading);
    if (hud_Resources.iconSheet)
        drawIcons(window);
    hud_DrawThreatRing(centre, radius);
    drawRimAndCross(centre, radius);
    drawObjectivePointer(centre, radius, border.y);
    // Gives the whole screen back, or whatever is drawn next would still be cut to the map's area.
    brelk_SetClipRect(toFloat({0, 0, hud2d_Screen.width, hud2d_Screen.height}));
}

void hud_DrawMapIcon(const WorldObject& object, const GhwRect& window)
{
    std::optional<IconShape> shape = object.item ? shapeOf(object) : std::nullopt;
    if (!shape)
        return;
    // Uses the object's centre, turned and moved by its pose, so the icon lies over the body even
    // when the model's origin is off to one side.
    const MapPoint place = terrain_MapToWorld(math_TransformPoint(math_BuildObjectMatrix(object.pose), object.centre));
    // The line through the terrain is tried last, only for icons that are near the window and not
    // blinked off. The margin is the sum of the half-sizes, held to 48, so an icon whose centre
    // has just left the window still shows its edge.
    if (!isNear(window, place, std::min(shape->length + shape->width, kIconMargin)) || isBlinkedOff(*shape) ||
        isConcealed(object, shape->icon))
        return;

    // An object heading the same way as the viewer gets a turn of 0 and points up.
    const Angle turn = hud_Info.viewer->pose.heading - object.pose.heading;
    drawIcon(*shape, place, turn);
    if (&object == hud_Info.target) {
        constexpr std::uint32_t kPulseBit = 32;
        shape->icon = MapIcon::Highlight;
        // The colour changes every 32 frames, so the highlight pulses at a rate that follows the
        // frame rate.
        shape->colour = gameloop_State.frameCounter & kPulseBit ? 0xFF408040 : 0x80002000;
        drawIcon(*shape, place, turn);
    }
}

void hud_DrawThreatRing(GhwPoint centre, int radius)
{
    constexpr std::uint32_t kQuiet = 0xFF7F7F7F;
    constexpr std::uint32_t kThreatened = 0xFFFF4040;
    constexpr std::uint32_t kFadedOut = 0x000F0F0F;
    constexpr Angle kHalfSector = angle_FromDegrees(180.0 / kThreatSectors);

    // Sectors are counted round the ring as it is drawn, anticlockwise from the right, so that the one that glows lies
    // towards the missile: one straight behind lights the sector at the bottom.
    std::array<std::uint32_t, kThreatSectors> colours;
    colours.fill(kQuiet);
    for (const WorldObject* missile : trackedMissiles) {
        // Taking off half a sector lines the count up with the drawn bands. A missile just left of
        // the right-hand direction goes below 0 and wraps to the end of the circle, into sector
        // 11.
        const auto angle = std::uint32_t(bearingOnMap(missile->pose.position) - kHalfSector);
        // Scales the upper 16 bits of the angle to 0 to 11. Straight ahead is 90 degrees, less 15
        // leaves 75, whose upper bits are 13653; times 12 and shifted down by 16 that gives sector
        // 2. Several missiles in one sector light it just once.
        colours[(angle >> 16) * kThreatSectors >> 16] = kThreatened;
    }

    const int width = borderInPixels().x;
    // Leaves room for the band and its 2 pixels of outer fade, so the ring ends exactly at the
    // radius. With a radius of 98 and a width of 2, the inner fade runs from 93 to 94, the full
    // colour to 96 and the outer fade to 98.
    const int inner = radius - (width + 2);
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Blended), kOverlayFlags);
    for (int sector = 0; sector < kThreatSectors; ++sector) {
        const std::uint32_t colour = colours[sector];
        drawSectorBand(centre, sector, {inner - 1, kFadedOut}, {inner, colour});
        drawSectorBand(centre, sector, {inner, colour}, {inner + width, colour});
        drawSectorBand(centre, sector, {inner + width, colour}, {inner + width + 2, kFadedOut});
    }
}

void hud_TrackObject(const WorldObject& object)
{
    // Tracking the same object again adds nothing, so repeated calls do not use up the 64 places.
    if (std::ranges::find(trackedMissiles, &object) == trackedMissiles.end())
        trackedMissiles.add(&object);
}

void hud_UntrackObject(const WorldObject& object)
{
    // Closes the gap and keeps the order of the rest. An object that is not in the list changes
    // nothing.
    trackedMissiles.eraseFrom(std::remove(trackedMissiles.begin(), trackedMissiles.end(), &object));
}

void hud_ClearTrackedObjects()
{
    // Drops the addresses without reading the objects behind them.
    trackedMissiles.clear();
}
