/*
 * Works out which rooms of the buildings can be seen and drops objects that walls hide. For each
 * view, objrender_ClearOccluders, objrender_CollectBuildings, objrender_ChooseOccluders and
 * objrender_ComputeCellVisibility run in that order, and the queries at the end read the result.
 * Visibility spreads from the camera's cell, or from outside, through each portal into the next
 * cell, with the view narrowed to the opening each time. All of it shares the one `indoor` state,
 * so only one view can be worked on at a time.
 */
#include "render/indoor.h"

#include "graphics/viewport.h"
#include "models/model_object.h"
#include "models/occluders.h"
#include "render/draw_lists.h"
#include "world/contacts.h"
#include "world/geometry.h"

#include <algorithm>

namespace {

// Outside counts as cell 0, so it has a bit in the cell masks like any room.
constexpr int kOutside = 0;
// Ends the recursion where portals lead round in a ring. Cells beyond this depth are not marked by
// that path.
constexpr int kDeepestClip = 10;
constexpr std::size_t kMaxOccluderCandidates = 128;
constexpr std::size_t kMaxTestedOccluders = 14;
constexpr Fixed kOccluderReach = fixed_FromUnits(250);
constexpr float kLeastApparentSize = 0.01f; // The square of radius over distance.

// Whatever does not fit into these is left out, which only ever shows more than is needed.
using PlaneSet = BoundedList<WorldPlane, 64>;
using PortalOutline = BoundedList<OccluderEdge, 128>;

float distanceTo(const WorldPlane& plane, Vec3 point)
{
    return dot(plane.normal, point) + plane.d;
}

float distanceTo(const OccluderPlane& plane, Vec3 point)
{
    return dot(plane.normal, point) + plane.distance;
}

struct Sphere {
    Vec3 centre;
    float radius = 0;
};

// The views through openings. Once there are too many to keep, everything counts as seen through them.
class FrustumList {
public:
    void clear()
    {
        frustums.clear();
        planes.clear();
        overflowed = false;
    }

    // Copies the planes, so the caller's set may be a local one. The spans point into `planes`,
    // which has a fixed capacity and is only emptied along with them.
    void add(const PlaneSet& frustum)
    {
        // A set holds at most 64 planes, so the first always fits. After an overflow size() is
        // therefore above zero, and isOutOfSightFromIndoors still reaches shows().
        if (frustums.full() || planes.size() + frustum.size() > kMaxPlanes) {
            overflowed = true;
            return;
        }
        frustums.add({planes.end(), frustum.size()});
        for (const WorldPlane& plane : frustum)
            planes.add(plane);
    }

    std::size_t size() const { return frustums.size(); }

    bool shows(const Sphere& sphere, std::size_t first, std::size_t count) const
    {
        const auto reaches = [&](const WorldPlane& plane) {
            // Normals point into the view, so a sphere counts as seen until it lies wholly outside
            // one plane.
            return distanceTo(plane, sphere.centre) >= -sphere.radius;
        };
        const auto holds = [&](std::span<const WorldPlane> frustum) { return std::ranges::all_of(frustum, reaches); };
        // An empty range shows nothing, unless the list has overflowed.
        return overflowed || std::ranges::any_of(std::span(frustums.begin() + first, count), holds);
    }

private:
    static constexpr std::size_t kMaxPlanes = 1024;

    BoundedList<std::span<const WorldPlane>, 256> frustums;
    BoundedList<WorldPlane, kMaxPlanes> planes;
    bool overflowed = false;
};

struct OccluderEntry {
    const WorldObject* building = nullptr;
    const Occluder* record = nullptr;
    std::int32_t key = 0;
    // The range of windowFrustums that look right through this building. It is filled in by
    // lookAtBuilding and stays empty for solid occluders.
    std::size_t firstWindow = 0;
    std::size_t windowCount = 0;
};

// The space behind an occluder; the normals point into it.
struct HiddenVolume {
    OccluderPlaneList sides;
    OccluderPlaneList backs;
};

// One building while the view is clipped through it.
struct PortalClip {
    // Holds only during one clipBuilding call. The recursion adds to visibleCells and keeps depth
    // balanced, so every step into a cell must be undone on return.
    std::span<const Occluder> records;
    Mat4 world;
    std::uint32_t visibleCells = 0;
    int startCell = kOutside;
    int depth = 0;
    bool recordWindows = false;
};

struct IndoorView {
    Vec3 camera;
    bool cameraIndoors = false;
    bool outsideSeen = false; // The camera has passed a portal of its room, so that the outside is not seen through it.
    // A bit for each cell of a building, by its place among the decorations. The same word carries
    // the flags kHasListedOpenings and kClippedFromOutside.
    std::array<std::uint32_t, kMaxDecorations> visibleCells{};
    BoundedList<OccluderEntry, kMaxOccluderCandidates> occluders;
    // Matches `occluders` by index once objrender_ChooseOccluders has cut that list to length.
    std::array<HiddenVolume, kMaxTestedOccluders> volumes;
    FrustumList outsideFrustums;
    FrustumList windowFrustums;
    PortalClip clip;
} indoor;

std::uint32_t& cellsOf(const WorldObject& building)
{
    return indoor.visibleCells[obj_Store.decorations.indexOf(building)];
}

void considerOccluder(const WorldObject& building, const Mat4& world, const Occluder& record)
{
    const Vec3 centre = math_TransformCoord(world, record.centre);
    FixedVec3 place = math_TransformPoint(view_Volume.worldToCamera, math_D3DToFixedVector(centre));
    if (view_TestSphere(view_Volume, place, fixed_FromFloat(record.radius)).has(ViewClip::Outside))
        return;
    const Vec3 offset = centre - indoor.camera;
    // The limit means that the radius must exceed a tenth of the distance: a radius of 5 passes at
    // 40 units (0.0156) but not at 50.
    const double size = record.radius * record.radius / dot(offset, offset);
    if (size > kLeastApparentSize) {
        // A very near occluder would exceed the integer range, so the key is capped.
        const double key = std::min(size * record.flatness * (1 << 24), double(INT32_MAX));
        indoor.occluders.add({&building, &record, math_FloatToInt(key)});
    }
}

void collectOccluders(DrawEntry& entry)
{
    const WorldObject& building = *entry.object;
    const FixedVec3 offset = building.pose.position - view_Volume.pose.position;
    // A building skipped here does not get hasPortals set below, and lookAtBuilding shows all
    // cells of an entry without it.
    if (fixed_Abs(offset.x) >= kOccluderReach || fixed_Abs(offset.y) >= kOccluderReach || indoor.occluders.full())
        return;
    const Mat4 world = math_BuildObjectMatrixD3D(building.pose);
    for (const Occluder& record : building.model->occluders) {
        entry.hasPortals |= record.type != OccluderType::Solid;
        if (record.type == OccluderType::Solid || record.type == OccluderType::WithOpenings)
            considerOccluder(building, world, record);
    }
}

void clipBuilding(const WorldObject& building, int cell, bool recordWindows)
{
    indoor.clip = {.records = building.model->occluders,
                   .world = math_BuildObjectMatrixD3D(building.pose),
                   .visibleCells = 1u << cell,
                   .startCell = cell,
                   .recordWindows = recordWindows};
    // Starts from the planes of the whole view; each portal passed narrows them.
    objrender_ClipPortals(cell, view_Volume.worldPlanes);
    // Adds to the mask, as the camera may be in several cells of one building and the flags must
    // survive.
    cellsOf(building) |= indoor.clip.visibleCells;
}

void lookAtBuilding(const DrawEntry& entry)
{
    const WorldObject& building = *entry.object;
    std::uint32_t& cells = cellsOf(building);
    // With no portals to clip through, nothing can be ruled out, so every cell counts as visible.
    if (!entry.hasPortals) {
        cells = kAllCells;
        return;
    }

    // Windows matter only to an occluder with openings that made the list, and only from outdoors.
    // Indoors, views that leave a building go to outsideFrustums instead.
    const bool recordWindows = (cells & kHasListedOpenings) && !indoor.cameraIndoors;
    const std::size_t firstWindow = indoor.windowFrustums.size();
    clipBuilding(building, kOutside, recordWindows);
    // Set only after the clipping, since isBehindOccluder takes it to mean that this building's
    // windows are known.
    cells |= kClippedFromOutside;
    for (OccluderEntry& occluder : indoor.occluders) {
        if (occluder.building == &building && occluder.record->type == OccluderType::WithOpenings) {
            occluder.firstWindow = firstWindow;
            occluder.windowCount = indoor.windowFrustums.size() - firstWindow;
        }
    }
}

const WorldObject* buildingOf(ZoneRef room)
{
    return obj_BuildingOf(room);
}

bool opensFrom(const Occluder& record, int cell)
{
    if (cell == kOutside)
        return record.type == OccluderType::PortalToOutside;
    const bool portal = record.type == OccluderType::PortalToOutside || record.type == OccluderType::PortalBetweenCells;
    return portal && (record.cellA == cell || record.cellB == cell);
}

// A bit for each plane that all of a portal's corners lie outside of, and for each that any of them does.
struct OutCodes {
    // Starts with every bit set and loses those of planes that some corner lies inside. A portal
    // without corners keeps them all and so counts as out of view.
    std::uint64_t all = ~std::uint64_t(0);
    std::uint64_t any = 0;
};

OutCodes outCodes(const Occluder& portal, std::span<const WorldPlane> planes)
{
    OutCodes codes;
    for (const Vec3& vertex : portal.vertices) {
        const Vec3 corner = math_TransformCoord(indoor.clip.world, vertex);
        std::uint64_t code = 0;
        for (std::size_t i = 0; i < planes.size(); ++i)
            code |= std::uint64_t(distanceTo(planes[i], corner) < 0) << i;
        codes.all &= code;
        codes.any |= code;
    }
    return codes;
}

PortalOutline outlineOf(const Occluder& portal)
{
    PortalOutline outline;
    for (const OccluderFace& face : portal.faces) {
        for (const OccluderEdge& edge : face.edges) {
            // An edge shared by two faces is inside the portal, so its second appearance removes
            // the first. A quad split into triangles 0-1-2 and 0-2-3 loses the edge between 0 and
            // 2 and keeps its four sides.
            const auto isTwin = [&](const OccluderEdge& other) {
                return other.joinsSameVertices(edge) || (other.from == edge.to && other.to == edge.from);
            };
            const OccluderEdge* end = std::remove_if(outline.begin(), outline.end(), isTwin);
            if (end == outline.end())
                outline.add(edge);
            else
                outline.eraseFrom(end);
        }
    }
    return outline;
}

WorldPlane planeThrough(Vec3 point, Vec3 normal)
{
    return {normal, -dot(point, normal)};
}

void addEdgePlanes(PlaneSet& planes, const Occluder& portal, bool seenFromBehind)
{
    for (const OccluderEdge& edge : outlineOf(portal)) {
        const Vec3 from = math_TransformCoord(indoor.clip.world, portal.vertices[edge.from]);
        const Vec3 to = math_TransformCoord(indoor.clip.world, portal.vertices[edge.to]);
        // The plane holds both the edge and the camera, so it bounds what can be seen past that
        // edge.
        const Vec3 normal = normalize(cross(to - from, indoor.camera - from));
        // Turns the normal towards the inside of the opening, whichever side it is seen from and
        // whichever way the edge runs.
        planes.add(planeThrough(from, seenFromBehind == edge.reversed ? normal : -normal));
    }
}

void continueBeyond(const Occluder& portal, int cell, int nextCell, const PlaneSet& planes)
{
    PortalClip& clip = indoor.clip;
    // The recursion goes on into a cell but stops on leaving the building. What lies beyond is
    // then only recorded as a view of the outside, and no other building is entered from here.
    if (cell == kOutside || portal.type != OccluderType::PortalToOutside) {
        ++clip.depth;
        objrender_ClipPortals(nextCell, planes);
        --clip.depth;
    } else if (indoor.cameraIndoors) {
        indoor.outsideFrustums.add(planes);
    } else if (clip.recordWindows) {
        indoor.windowFrustums.add(planes);
    }
}

// A portal's front is towards its second cell.
void lookThrough(const Occluder& portal, int cell, std::span<const WorldPlane> planes)
{
    PortalClip& clip = indoor.clip;
    const OccluderFace& face = portal.faces.front();
    const Vec3 corner = math_TransformCoord(clip.world, portal.vertices[face.vertex]);
    const Vec3 normal = math_TransformNormal(clip.world, portal.planes[face.plane].normal);
    // Positive when the normal points away from the camera, that is, when the camera is behind the
    // portal.
    const float side = dot(normal, corner - indoor.camera);
    // The camera must be on the side of the cell it looks from. With cellA 2 and cellB 5 and the
    // camera 3 units away on the side of cell 2, side is 3: the portal is taken from cell 2 and
    // refused from cell 5.
    if ((cell != kOutside && portal.cellA == cell ? -side : side) > 0) {
        // The camera is already beyond an outer portal of its own cell, so no frustum is made for
        // it. The flag keeps the outside from being taken as hidden.
        if (portal.type == OccluderType::PortalToOutside && cell != kOutside && cell == clip.startCell)
            indoor.outsideSeen = true;
        return;
    }

    const OutCodes codes = outCodes(portal, planes);
    // All corners lie outside one and the same plane, so no part of the opening is in view.
    if (codes.all != 0)
        return;
    // From outside, cell is 0 and cellA is the room, so this yields cellA.
    const int nextCell = portal.cellA == cell ? portal.cellB : portal.cellA;
    clip.visibleCells |= 1u << nextCell;

    PlaneSet beyond;
    addEdgePlanes(beyond, portal, side > 0);
    for (std::size_t i = 0; i < planes.size(); ++i)
        if (codes.any >> i & 1)
            beyond.add(planes[i]);
    // The portal's own plane, facing away from the camera, so that things in front of the opening
    // do not count as seen through it.
    beyond.add(planeThrough(corner, side > 0 ? normal : -normal));
    continueBeyond(portal, cell, nextCell, beyond);
}

bool isOutOfSightFromIndoors(const Sphere& sphere)
{
    const FrustumList& frustums = indoor.outsideFrustums;
    if (frustums.size() > 0)
        return !frustums.shows(sphere, 0, frustums.size());
    // No view leads outside: everything out there is hidden if the camera is indoors, unless it
    // has passed a portal of its room.
    return indoor.cameraIndoors && !indoor.outsideSeen;
}

bool boxLiesWithin(const WorldObject& object, std::span<const OccluderPlane> planes)
{
    const ModelBox& box = object.model->collision.box;
    const Mat4 world = math_BuildObjectMatrixD3D(object.pose);
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: 5 takes the largest x and z and the smallest y.
        const FixedVec3 local{i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                              i & 4 ? box.max.z : box.min.z};
        const Vec3 corner = math_TransformCoord(world, math_FixedToD3DVector(local));
        if (std::ranges::any_of(planes, [&](const OccluderPlane& plane) { return distanceTo(plane, corner) < 0; }))
            return false;
    }
    return true;
}

bool liesInVolume(const WorldObject& object, const Sphere& sphere, const HiddenVolume& volume)
{
    const auto isBeyond = [&](const OccluderPlane& plane) { return distanceTo(plane, sphere.centre) > 0; };
    // One back plane with the centre beyond it is enough. An occluder without back planes hides
    // nothing.
    if (std::ranges::none_of(volume.backs.used(), isBeyond))
        return false;
    bool straddles = false;
    for (const OccluderPlane& plane : volume.sides.used()) {
        const float inside = distanceTo(plane, sphere.centre);
        if (inside <= -sphere.radius)
            return false;
        straddles |= inside < sphere.radius;
    }
    // The sphere settles most cases cheaply. Only when it crosses a side must all eight corners of
    // the model's box lie inside.
    return !straddles || boxLiesWithin(object, volume.sides.used());
}

bool isBehindOccluder(const WorldObject& object, const Sphere& sphere)
{
    for (std::size_t i = 0; i < indoor.occluders.size(); ++i) {
        const OccluderEntry& occluder = indoor.occluders[i];
        const bool hasOpenings = occluder.record->type == OccluderType::WithOpenings;
        // A building never hides itself. One with openings counts only after it has been clipped
        // from outside, which never happens to a building the camera is in.
        if (occluder.building == &object || (hasOpenings && !(cellsOf(*occluder.building) & kClippedFromOutside)))
            continue;
        if (!liesInVolume(object, sphere, indoor.volumes[i]))
            continue;
        // An object behind a wall with openings is still seen if it shows through one of that
        // building's windows.
        if (!hasOpenings || !indoor.windowFrustums.shows(sphere, occluder.firstWindow, occluder.windowCount))
            return true;
    }
    return false;
}

} // namespace

// Collecting only appends, so the list must be emptied before each view.
void objrender_ClearOccluders()
{
    indoor.occluders.clear();
}

void objrender_CollectBuildings()
{
    // Kept for choosing occluders and clipping portals later, so the camera matrix must already be
    // that of this view.
    indoor.camera = math_MatrixGetTranslation(gsys_CameraMatrix);
    for (WorldObject& object : obj_Store.decorations)
        if (object.inUse() && obj_Category(object) == ItemCategory::Building)
            if (DrawEntry* entry = objrender_ListBuilding(object))
                collectOccluders(*entry);
}

void objrender_ChooseOccluders()
{
    auto& occluders = indoor.occluders;
    // Largest first; equal keys keep the order in which they were collected.
    std::ranges::stable_sort(occluders, std::greater{}, &OccluderEntry::key);
    occluders.eraseFrom(occluders.begin() + std::min(occluders.size(), kMaxTestedOccluders));
    for (std::size_t i = 0; i < occluders.size(); ++i)
        model_OccluderPlanes(*occluders[i].record, math_BuildObjectMatrixD3D(occluders[i].building->pose),
                             indoor.camera, indoor.volumes[i].sides, indoor.volumes[i].backs);
}

void objrender_ComputeCellVisibility()
{
    // Clears last view's cells and flags together, so it must come before the openings are marked.
    indoor.visibleCells = {};
    for (const OccluderEntry& occluder : indoor.occluders)
        if (occluder.record->type == OccluderType::WithOpenings)
            cellsOf(*occluder.building) |= kHasListedOpenings;

    const IndoorRefs rooms = obj_GetIndoorStateAt(view_Volume.pose.position).refs;
    indoor.outsideFrustums.clear();
    indoor.windowFrustums.clear();
    indoor.cameraIndoors = bool(rooms.front());
    indoor.outsideSeen = false;

    // The camera's own rooms come first, because they fill outsideFrustums, against which the
    // other buildings are tested below.
    for (const ZoneRef room : rooms)
        if (const WorldObject* building = buildingOf(room); building && building->model)
            clipBuilding(*building, room.cell(), false);

    for (DrawEntry& entry : objrender_Lists.buildings) {
        const auto isIn = [&](ZoneRef room) { return buildingOf(room) == entry.object; };
        // Solid occluders work at once, but a building with openings can hide only those after it
        // in this list, once it has been clipped itself.
        if (std::ranges::none_of(rooms, isIn) && !objrender_TestOccluded(entry))
            lookAtBuilding(entry);
    }
}

void objrender_ClipPortals(int cell, std::span<const WorldPlane> planes)
{
    if (indoor.clip.depth > kDeepestClip)
        return;
    for (const Occluder& record : indoor.clip.records)
        if (opensFrom(record, cell))
            lookThrough(record, cell, planes);
}

std::uint32_t objrender_VisibleCells(int building)
{
    // An index that is not a building's gives 0, so none of its cells count as visible.
    return building >= 0 && building < kMaxDecorations ? indoor.visibleCells[building] : 0;
}

bool objrender_AreRoomsVisible(const IndoorRefs& rooms)
{
    const auto isVisible = [](ZoneRef room) {
        const WorldObject* building = buildingOf(room);
        return building && (objrender_VisibleCells(obj_Store.decorations.indexOf(*building)) >> room.cell() & 1);
    };
    // An empty first room means outdoors, which is never ruled out here. Otherwise one visible
    // room is enough.
    return !rooms.front() || std::ranges::any_of(rooms, isVisible);
}

bool objrender_TestOccluded(DrawEntry& entry)
{
    const WorldObject& object = *entry.object;
    const Sphere sphere{math_FixedToD3DVector(object.pose.position), fixed_ToFloat(object.radius)};
    if (!isOutOfSightFromIndoors(sphere) && !isBehindOccluder(object, sphere))
        return false;
    // A hidden entry stays in its list without an object, so whoever walks the list afterwards
    // must check for null.
    entry.object = nullptr;
    return true;
}
