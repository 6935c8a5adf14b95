/*
 * Sets up the global world state for one test and makes items, collision models and objects in it.
 * The constructor allocates the object arrays before it resets the world in them, and the
 * destructor resets before it frees. An object comes from a chain: an item, perhaps a model with
 * boxes, then a placed object set up from that item.
 */
#include "tests/support/world_fixture.h"

#include "core/files/scramble.h"
#include "tests/support/game_files.h"
#include "world/behaviour_tables.h"
#include "world/camera.h"
#include "world/env_settings.h"
#include "world/game_settings.h"
#include "world/geometry.h"
#include "world/local_player.h"
#include "world/node_matrices.h"
#include "world/objdata.h"
#include "world/play_state.h"

namespace {

// Gives each of 32 nodes the object's own matrix, or the hidden one where the node's bit in
// hiddenNodes is set. The array is static, so the next call, for whatever object, overwrites the
// result.
const FixedMatrix* stillNodes(const ModelObject&, WorldObject& object)
{
    static std::array<FixedMatrix, 32> matrices;
    for (std::size_t node = 0; node < matrices.size(); ++node)
        matrices[node] = object.hiddenNodes >> node & 1 ? kHiddenNodeMatrix : obj_BuildMatrix(object);
    return matrices.data();
}

Fixed& along(FixedVec3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Adds one side of a box as two triangles. The box is flattened on the axis: a positive normal
// keeps the max side, a negative one the min side.
void addFace(CollisionNode& node, ModelBox box, int axis, const CollisionPlane& plane)
{
    constexpr ProjectionPlane kProjections[] = {ProjectionPlane::YZ, ProjectionPlane::XZ, ProjectionPlane::XY};
    FixedVec3 normal = plane.normal;
    if (along(normal, axis) > 0)
        along(box.min, axis) = along(box.max, axis);
    else
        along(box.max, axis) = along(box.min, axis);

    const auto first = std::int16_t(node.vertices.size());
    // The two bits of a corner choose min or max on the other two axes. For axis 0, corner 1 has
    // max y and corner 2 has max z.
    for (int corner = 0; corner < 4; ++corner) {
        FixedVec3 point = box.min;
        for (int side = 0; side < 2; ++side)
            if (corner >> side & 1)
                along(point, (axis + 1 + side) % 3) = along(box.max, (axis + 1 + side) % 3);
        // Vertices keep 8 fraction bits in 16, so a corner has to lie from -128 to just under 128
        // units.
        node.vertices.push_back({std::int16_t(point.x >> 8), std::int16_t(point.y >> 8), std::int16_t(point.z >> 8)});
    }
    // Triangles 0 1 2 and 1 2 3 share a diagonal. Both name the normal pushed after the loop,
    // whose index is the size before that push.
    for (std::int16_t i : {first, std::int16_t(first + 1)})
        node.polygons.push_back({.vertices = {i, std::int16_t(i + 1), std::int16_t(i + 2)},
                                 .normal = std::int16_t(node.normals.size()),
                                 .planeDistance = plane.distance,
                                 .box = box});
    // One is 65536 and does not fit in 16 signed bits; a quarter of it, 16384, does.
    node.normals.push_back(
        {std::int16_t(normal.x / 4), std::int16_t(normal.y / 4), std::int16_t(normal.z / 4), kProjections[axis]});
}

} // namespace

testing::AssertionResult isNear(const FixedVec3& actual, const FixedVec3& expected, double tolerance)
{
    if (geo_WithinCube(actual, expected, units(tolerance)))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "it is (" << fixed_ToFloat(actual.x) << ", " << fixed_ToFloat(actual.y)
                                       << ", " << fixed_ToFloat(actual.z) << ")";
}

WorldTest::WorldTest()
{
    net_Session = {.hosting = true, .hostPlays = true};
    game_Settings = {};
    gameloop_State = {};
    env_Settings = {};
    player_State = {};
    cam_Clear();
    obj_AllocArrays();
    mission_ResetWorld();
    loadItems("");
}

WorldTest::~WorldTest()
{
    // Members are destroyed after this body, so the models still exist while the world that uses
    // them is reset.
    mission_ResetWorld();
    player_State = {};
    obj_FreeArrays();
}

void WorldTest::loadItems(std::string_view text)
{
    // The dummy comes first and takes index 0, so the first record of the text gets index 1.
    writePackedText("items.def", "begin Nothing\nend\n" + std::string(text) + "\n");
    item_LoadDefs("items.def", kDefinitionKey);
    itemdef_BindHandlers();
}

ItemDef& WorldTest::newItem(ItemCategory category, ItemAttributes attributes)
{
    ItemDef& item = item_NewDef();
    item.id = 100 + item.index;
    item.category = category;
    item.attributes = attributes;
    item.hp = 100;
    item.think = objctl_NoThink;
    return item;
}

ModelObject& WorldTest::newModel()
{
    // A deque leaves its elements in place as it grows, so items can keep pointing to earlier
    // models.
    ModelObject& model = models.emplace_back();
    model.collision.nodes.resize(1);
    model.nodeMatrixFunction = stillNodes;
    return model;
}

void WorldTest::addBox(ModelObject& model, FixedVec3 min, FixedVec3 max, VolumeKind kind, int nodeIndex)
{
    CollisionModel& collision = model.collision;
    if (nodeIndex >= std::ssize(collision.nodes))
        collision.nodes.resize(nodeIndex + 1);
    CollisionNode& node = collision.nodes[nodeIndex];
    CollisionVolume& volume = node.volumes.emplace_back(CollisionVolume{.kind = kind, .box = {min, max}});
    for (int axis = 0; axis < 3; ++axis) {
        FixedVec3 normal;
        along(normal, axis) = kFixedOne;
        // Normal times point plus distance is negative inside. For a side at x = 2 the distance is
        // -2, so x = 3 gives 1 and x = 1 gives -1.
        for (const CollisionPlane& plane : {CollisionPlane{normal, -along(max, axis)}, {-normal, along(min, axis)}}) {
            volume.planes.push_back(plane);
            if (kind == VolumeKind::Solid)
                addFace(node, volume.box, axis, plane);
        }
    }
    if (kind == VolumeKind::Indoor) {
        volume.flags = VolumeFlag::Indoors;
        collision.hasZones = true;
    }
    ++collision.volumeCount;
    collision.box = {geo_Min(collision.box.min, min), geo_Max(collision.box.max, max)};
    // The radius is measured from the model's origin, not the middle of the box: with x from -1 to
    // 3, the x part is 3.
    model.radius = geo_Length(geo_Max(collision.box.max, -collision.box.min));
}

WorldObject& WorldTest::place(ItemDef& item, FixedVec3 position, Angle heading)
{
    WorldObject prepared;
    prepared.itemIndex = item.index;
    prepared.pose = {position, heading};
    item_GiveModelsAndCondition(prepared, item);
    item_GiveHooks(prepared, item);
    WorldObject& object = *obj_AddToList(prepared);
    obj_InitModelPoints(object);
    return object;
}

WorldObject& WorldTest::placeBox(ItemCategory category, FixedVec3 position, FixedVec3 halfSize, Angle heading)
{
    ItemDef& item = newItem(category);
    item.model = &newModel();
    addBox(*item.model, -halfSize, halfSize);
    return place(item, position, heading);
}

WorldObject& WorldTest::placePerson(FixedVec3 position, int team)
{
    WorldObject& person = place(newItem(ItemCategory::Person, ItemAttribute::AiData), position);
    person.radius = kFixedHalf;
    person.team = std::uint8_t(team);
    return person;
}

WorldObject& WorldTest::placePlayer(FixedVec3 position, int team)
{
    WorldObject& player = placePerson(position, team);
    player.flags.set(ObjectFlag::PlayerControlled);
    player_State.object = &player;
    return player;
}
