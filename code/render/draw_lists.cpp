/*
 * Picks out the objects worth drawing in the current view and sorts them into characters,
 * buildings and others. A candidate has to pass a row of tests, such as distance on the map,
 * visible rooms, its sphere against the view volume, and the hills. A full view lists the
 * buildings first, then settles occluders and rooms, and only then collects the rest, which are
 * tested against those rooms. The tests read view_Volume, so the camera must be set before either
 * collection.
 */
#include "render/draw_lists.h"

#include "characters/player.h"
#include "characters/troop_controls.h"
#include "core/base/random.h"
#include "effects/debris.h"
#include "effects/scars.h"
#include "models/model_object.h"
#include "render/environment/env_transitions.h"
#include "render/indoor.h"
#include "render/scene.h"
#include "weapons/rounds.h"
#include "weapons/weapon_def.h"
#include "world/env_settings.h"
#include "world/game_link.h"
#include "world/geometry.h"
#include "world/objdata.h"
#include "world/play_state.h"

#include <optional>

DrawLists objrender_Lists;

namespace {

// An object that the hills did not hide is trusted for this many views, and up to seven more.
constexpr int kViewsBetweenHillTests = 16;

constexpr int kFirstAircraftType = 3;
constexpr int kLastAircraftType = 4;

Fixed fogDistance()
{
    return env_State.viewDistance.current;
}

// The eye is given the object's own height, so only x and y count and an aircraft high overhead
// still passes.
bool isNearOnMap(const WorldObject& object)
{
    const FixedVec3& eye = view_Volume.pose.position;
    const FixedVec3& position = object.pose.position;
    return geo_WithinCube(position, {eye.x, eye.y, position.z}, object.radius + fogDistance());
}

// The depth is saved first because view_TestSphere works on `place`, whose x and y are read
// afterwards as the screen position. The projected radius is left in view_Volume by that same
// test, so it is copied into the entry at once.
std::optional<DrawEntry> testSphere(WorldObject& object, const FixedVec3& centre, Fixed radius, Fixed depthLimit)
{
    FixedVec3 place = math_TransformPoint(view_Volume.worldToCamera, centre);
    const Fixed depth = place.x;
    if (fixed_Abs(depth) >= depthLimit)
        return std::nullopt;
    const ViewClipFlags flags = view_TestSphere(view_Volume, place, radius);
    if (flags.has(ViewClip::Outside))
        return std::nullopt;
    return DrawEntry{&object,
                     view_Volume.lastProjectedRadius,
                     flags,
                     std::int16_t(fixed_ToUnits(place.x)),
                     std::int16_t(fixed_ToUnits(place.y)),
                     depth};
}

// Answers false without a test while the object's count runs down. A clear result sets the count
// to 16 plus 0..7, so with a random 5 the next 21 calls skip the test; the random part spreads the
// tests over different views. A hidden object keeps a count of 0 and is tested at every call, so
// it shows up as soon as it clears the hills.
bool isBehindHills(WorldObject& object, const FixedVec3& centre, Fixed radius)
{
    if (object.occlusionRecheck != 0) {
        --object.occlusionRecheck;
        return false;
    }
    if (!gameloop_State.renderToggles.has(RenderToggle::HideTerrain) && !scene_IsVisibleFromCamera(centre, radius))
        return true;
    object.occlusionRecheck = std::uint8_t(kViewsBetweenHillTests + (math_RandC() & 7));
    return false;
}

// A radius of 0 means that the bounds are not computed yet. Computing them dereferences
// object.model, so callers check it first.
FixedVec3 boundingCentre(WorldObject& object)
{
    if (object.boundingRadius == 0)
        objrender_ComputeBounds(object);
    return math_TransformPoint(math_BuildObjectMatrix(object.pose), object.centre);
}

// Adding the radius keeps an object whose centre is beyond the fog distance while its near side
// still reaches inside.
std::optional<DrawEntry> testBounds(WorldObject& object, const FixedVec3& centre)
{
    return testSphere(object, centre, object.boundingRadius, fogDistance() + object.boundingRadius);
}

// With a box 4 units high, an aircraft needs its centre at least 2 units above the water, while
// another vehicle counts until its centre is more than 4 units below.
bool showsInWater(const WorldObject& object, Fixed centreHeight)
{
    if (obj_Category(object) != ItemCategory::Vehicle || objrender_IsBoat(object))
        return true;
    const ModelBox& box = object.model->collision.box;
    const Fixed height = box.max.z - box.min.z;
    const Fixed aboveWater = centreHeight - env_Settings.waterHeight;
    const bool aircraft = object.item->unitType >= kFirstAircraftType && object.item->unitType <= kLastAircraftType;
    return aboveWater >= (aircraft ? height / 2 : -height);
}

ModelObject* shownWeaponModel(const WorldObject& character)
{
    if (character.currentWeapon == 0 || !player_IsWeaponVisible(&character))
        return nullptr;
    const WeaponDef* weapon = weapon_GetByIndex(character.currentWeapon);
    return weapon ? weapon->thirdPersonModel : nullptr;
}

void listCharacter(WorldObject& character, bool reflected)
{
    const FixedVec3& centre = character.pose.position;
    const auto entry = testSphere(character, centre, character.radius, fogDistance() + character.radius);
    if (!entry || entry->projectedRadius <= kInvisibleRadius)
        return;
    // A mirrored view skips the hills, which also leaves the recheck count to the full views.
    if (!reflected && isBehindHills(character, centre, character.radius))
        return;
    character.weaponModel = shownWeaponModel(character);
    objrender_Lists.characters.add(*entry);
    if (player_State.object && character.team == player_State.object->team)
        gamelink_Game().setBlipRadius(obj_Store.characters.indexOf(character), entry->projectedRadius);
}

void listOther(WorldObject& object, bool reflected)
{
    const FixedVec3 centre = boundingCentre(object);
    const auto entry = testBounds(object, centre);
    if (entry && (reflected ? showsInWater(object, centre.z) : !isBehindHills(object, centre, object.boundingRadius)))
        objrender_Lists.others.add(*entry);
}

// Rounds are held to the plain fog distance, without their radius added, and are not tested
// against rooms or hills.
void listRounds()
{
    for (WorldObject& round : rounds_GetTable()) {
        const bool flying = round.inList && round.inUse() && round.periodicCountdown > 0;
        if (!flying || !round.model || !geo_WithinCube(round.pose.position, view_Volume.pose.position, fogDistance()))
            continue;
        if (const auto entry = testSphere(round, round.pose.position, round.model->radius, fogDistance()))
            objrender_Lists.others.add(*entry);
    }
}

void clearLists()
{
    objrender_Lists.characters.clear();
    objrender_Lists.buildings.clear();
    objrender_Lists.others.clear();
    objrender_ClearOccluders();
}

void collectArrays(ItemAttributes attributes)
{
    for (const ObjectArray* array : {&obj_Store.decorations, &obj_Store.characters, &obj_Store.items})
        objrender_CollectArray(array->counted(), attributes);
}

} // namespace

void objrender_CollectVisible()
{
    clearLists();
    objrender_CollectBuildings();
    objrender_ChooseOccluders();
    objrender_ComputeCellVisibility();
    collectArrays({});
    scar_CollectVisible();
    debris_CollectVisible();
    listRounds();
}

// Buildings are cleared but not collected again, since objrender_CollectArray passes them over.
void objrender_CollectReflected()
{
    clearLists();
    collectArrays(ItemAttribute::Reflect);
}

void objrender_CollectArray(std::span<WorldObject> objects, ItemAttributes attributes, ObjectFlags flags)
{
    const bool reflected = attributes.has(ItemAttribute::Reflect);
    for (WorldObject& object : objects) {
        if (!object.inUse() || object.has(ObjectFlag::Inactive) || !object.model || !object.flags.hasAll(flags))
            continue;
        // With no attributes required, an object may lack an item; otherwise one without an item
        // is left out.
        if (attributes.any() && !(object.item && object.item->attributes.hasAll(attributes)))
            continue;
        if (!isNearOnMap(object) || !objrender_AreRoomsVisible(object.indoorRefs))
            continue;
        if (obj_Category(object) == ItemCategory::Person)
            listCharacter(object, reflected);
        else if (obj_Category(object) != ItemCategory::Building)
            listOther(object, reflected);
    }
}

// The new entry is the last in the list, so the pointer is good only until the list is next
// cleared. Null also covers an entry that the list did not take.
DrawEntry* objrender_ListBuilding(WorldObject& building)
{
    if (!building.model || !isNearOnMap(building))
        return nullptr;
    const FixedVec3 centre = boundingCentre(building);
    const auto entry = testBounds(building, centre);
    if (!entry || isBehindHills(building, centre, building.boundingRadius) || !objrender_Lists.buildings.add(*entry))
        return nullptr;
    return objrender_Lists.buildings.end() - 1;
}

void objrender_ComputeBounds(WorldObject& object)
{
    obj_ComputeBounds(object, *object.model);
}

bool objrender_IsBoat(const WorldObject& object)
{
    constexpr int kFirstBoatType = 5;
    constexpr int kLastBoatType = 8;
    return object.item && object.item->unitType >= kFirstBoatType && object.item->unitType <= kLastBoatType;
}

// Makes the same distance and view tests as the lists do, but leaves out the hills.
std::optional<Fixed> objrender_ProjectSphere(const FixedVec3& centre, Fixed radius)
{
    const FixedVec3& eye = view_Volume.pose.position;
    const Fixed reach = radius + fogDistance();
    if (!geo_WithinCube(centre, {eye.x, eye.y, centre.z}, reach))
        return std::nullopt;
    FixedVec3 place = math_TransformPoint(view_Volume.worldToCamera, centre);
    if (fixed_Abs(place.x) >= reach || view_TestSphere(view_Volume, place, radius).has(ViewClip::Outside))
        return std::nullopt;
    return view_Volume.lastProjectedRadius;
}
