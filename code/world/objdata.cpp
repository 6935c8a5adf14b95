/*
 * Builds world objects from mission records and gets them ready for play. mission_ResetObjectSetUp
 * comes first, since it clears the pool of unit states, the link ids and the stagger that creation
 * draws on. mission_CreateObject then fills one object per record, and mission_CreateSubItems adds
 * the parts that items bring along by making up records for them. Last, mission_InitObjects
 * measures models, builds matrices and adds shadows for everything created. A record that does not
 * suit the game leaves a blank object, which the later steps skip.
 */
#include "world/objdata.h"

#include "core/base/format.h"
#include "core/files/text_table.h"
#include "graphics/brelk/ghw.h"
#include "graphics/texture_cache.h"
#include "models/model_cache.h"
#include "world/behaviour_tables.h"
#include "world/doors.h"
#include "world/game_settings.h"
#include "world/geometry.h"
#include "world/item_ids.h"
#include "world/mission_objects.h"
#include "world/object_store.h"
#include "world/render_link.h"
#include "world/routes.h"
#include "world/sides.h"
#include "world/sim_link.h"
#include "world/unit_state.h"

#include <bitset>

namespace {

constexpr int kUnitStates = kMaxCharacters + kMaxItems;
constexpr int kLinkIds = 256;
constexpr std::size_t kMaxMissionNameLength = 15;
constexpr int kPresetKindValue = 5;
constexpr int kWholePercent = 100;
constexpr int kDegreesPerTurn = 360;
constexpr int kSpareAngleSteps = 256; // The spare angle is kept in 256ths of a turn.
constexpr int kFullAccuracy = 100;    // A unit this accurate aims at its normal speed and without spread.
constexpr int kCompassEast = 90;      // Mission headings are compass bearings, clockwise from north.
constexpr Fixed kPresetMovementRange = fixed_FromUnits(5120);
constexpr Fixed kRadiusMargin = kFixedOne / 4;
constexpr Fixed kLargestExtent = fixed_FromUnits(16384);

// Objects made one after another first think on different pumps.
constexpr int kStaggerStep = 11;
// The step and the period share no factor, so 60 objects in a row get 60 different countdowns.
constexpr int kStaggerPeriod = 60;

// The alert are a little less so at night.
constexpr Fixed kKeenAlertness = 19660;
// In fixed point these are about 0.3 and 0.15.
constexpr Fixed kNightPenalty = 9830;

constexpr TextureFlags kShadowTextureFlags =
    TextureFlags{TextureFlag::Clamp, TextureFlag::NoMipmaps} | kTextureInvertAlpha;
constexpr MaterialCode kShadowMaterialCode = COLOR_ITERATED | ASRC_TEXTURE | AFUNC_BLEND | APPLYFOG | NOCULL;

// The two sides number their flags differently; 0x4 and 0x8, for example, change places. Record
// flags absent here are not copied: those about player numbers and game type are used up by
// suitsThisGame, and MovementPreset by createUnit.
constexpr struct {
    std::uint32_t record;
    std::uint32_t unit;
} kUnitFlagBits[] = {
    {0x1, 0x1},         {0x2, 0x2},         {0x4, 0x8},          {0x8, 0x4},
    {0x100, 0x10},      {0x200, 0x20},      {0x400, 0x100},      {0x800, 0x200},
    {0x1000, 0x400},    {0x2000, 0x800},    {0x4000, 0x40000},   {0x8000, 0x8000},
    {0x10000, 0x10000}, {0x40000, 0x80000}, {0x80000, 0x100000}, {0x100000, 0x200000},
};

// Objects point into this pool of units, so it must keep its place in memory and be reset only
// before a mission's objects are made.
struct ObjectSetUp {
    std::array<UnitState, kUnitStates> units;
    std::bitset<kLinkIds> linkIdsTaken;
    int stagger = 0;
} setUp;

Fixed fromPercent(int percent)
{
    // The product is taken in 64 bits, as 32 would overflow beyond 32767 percent. 75 percent gives
    // 49152.
    return Fixed(std::int64_t(percent) * kFixedOne / kWholePercent);
}

Angle fromWholeDegrees(int degrees)
{
    // The division gives 65536ths of a turn, and the shift scales them to a turn of 2^32. 90
    // degrees become 16384 and then 0x40000000. Negative angles and those beyond a turn wrap round
    // in the cast.
    return Angle(std::int64_t(degrees) * kFixedOne / kDegreesPerTurn << 16);
}

bool suitsThisGame(const MissionRecord& record)
{
    const Flags<RecordFlag> flags = record.flags;
    if (!net_Session.multiplayer)
        return !flags.has({RecordFlag::NeedsMinPlayers, RecordFlag::MultiplayerOnly});
    // Records are held against the game's setting for its largest number of players, not against
    // those present. With a setting of 6, a record that needs at least 8 is left out.
    const int players = game_Settings.maxPlayers;
    return !flags.has(RecordFlag::SinglePlayerOnly) &&
           !(flags.has(RecordFlag::NeedsMinPlayers) && players < record.minPlayers) &&
           !(flags.has(RecordFlag::NeedsMaxPlayers) && players > record.maxPlayers);
}

constexpr int kThirdTeam = 3;

// The third and fourth teams exist only in a game of four.
bool isOneOfTheFirstTwoTeams(std::uint8_t team)
{
    // Team 0 passes as well, so objects without a side are kept in games of two teams.
    return team != kThirdTeam && team != kMaxTeams;
}

bool suitsTheTeams(const MissionRecord& record, const ItemDef& item)
{
    if (item.has(ItemAttribute::FourTeam))
        return net_Session.multiplayer && game_TeamCount() == kMaxTeams;
    return isOneOfTheFirstTwoTeams(record.team) || game_Settings.teamCount == kMaxTeams;
}

// Null for a record that this game leaves out.
ItemDef* chooseItem(const MissionRecord& record)
{
    int id = record.itemId;
    // The mission's player start stands for the player himself. It becomes an item of his chosen
    // class here, and is left out where players are not placed by the mission.
    if (id == kItemPlayerStart) {
        if (net_Session.multiplayer || game_Settings.attributes.has(GameAttribute::TriggerOption))
            return nullptr;
        id = kItemPlayerClassBase + net_Session.characterClass;
    }
    const int index = item_FindById(id);
    // Index 0 means that no item has this id.
    ItemDef* item = index != 0 ? item_Get(index) : nullptr;
    return item && suitsThisGame(record) && suitsTheTeams(record, *item) ? item : nullptr;
}

void takeName(WorldObject& object, const TextTable* texts, std::string_view section, const std::string& key)
{
    // Without an entry in the table the object keeps the name it has.
    if (const char* name = textmgr_Find(texts, section, key))
        object.name = std::string_view(name).substr(0, kMaxMissionNameLength);
}

void takeTemperament(UnitState& unit, const MissionRecord& record)
{
    for (const auto& bit : kUnitFlagBits)
        if (record.flags.bits & bit.record)
            unit.flags.bits |= bit.unit;
    unit.alert = AlertLevel(record.alert);
    // Accuracy 50 gives a factor of 2 and a spread of 50; accuracy 200 gives 0.5 and no spread. An
    // accuracy of 0 would divide by zero, so it gets the normal factor, but the full spread of
    // 100.
    unit.speedFactor = record.accuracy != 0 ? fixed_FromUnits(kFullAccuracy) / record.accuracy : kFixedOne;
    unit.aimSpread = std::max(kFullAccuracy - record.accuracy, 0);
    unit.alertness = fromPercent(record.alertness);
    // An alertness of 0.5 drops to 0.35 in the dark, while 0.3 or less stays as it is.
    if (mission_Header.flags.has(MissionFlag::Dark) && unit.alertness > kKeenAlertness)
        unit.alertness -= kNightPenalty;

    // A distance of 0 in the record means as far as the unit sees.
    const auto orSight = [&record](int units) { return fixed_FromUnits(units != 0 ? units : record.sightDistance); };
    unit.attackRange = orSight(record.attackRange);
    unit.closeDistance = orSight(record.closeDistance);
    unit.sightDistance = fixed_FromUnits(record.sightDistance);
    // This is in 65536ths of a turn, unlike the 2^32 of an Angle: 45 degrees become 8192.
    unit.viewHalfAngle = record.viewHalfAngle * kFixedOne / kDegreesPerTurn;
    for (std::size_t i = 0; i < unit.timers.size(); ++i)
        unit.timers[i] = record.timers[i] * kPumpsPerSecond;
    unit.attackDelay = record.attackDelay * kPumpsPerSecond;
    unit.profileName = record.profileName;
    unit.spare = {fromPercent(record.sparePercent),
                  {record.spareValues[0], record.spareValues[1]},
                  record.spareAngle * kSpareAngleSteps / kDegreesPerTurn,
                  record.preset};
}

void createUnit(WorldObject& object, const MissionRecord& record)
{
    // When the pool is used up, the object is still created, but without a unit state, a route or
    // presets.
    UnitState* unit = obj_CreateAIMember(object);
    if (!unit)
        return;
    takeTemperament(*unit, record);
    if (record.preset != 0)
        object.kindValue = kPresetKindValue;
    // Routes count from 1. A node outside the route's range falls back to the first one, so that
    // it can be used as an index.
    if (record.route > 0) {
        const int node = record.node >= 0 && record.node < kMaxRouteNodes ? record.node : 0;
        unit->route = {.mode = RouteMode::Route, .route = record.route, .node = node};
    }
    if (record.flags.has(RecordFlag::MovementPreset))
        object.soldier.movementValues = {kPresetMovementRange, kFixedOne};
}

void takeMarkerValues(WorldObject& object, const MissionRecord& record, const TextTable* texts)
{
    switch (object.item->id) {
    // A route marker takes its time, conditions and name here and then, by falling through, the
    // radius and value that it shares with hill markers.
    case kItemRouteMarker:
        object.marker.time = record.timers[0] * kPumpsPerSecond;
        object.marker.conditions = record.conditions;
        takeName(object, texts, "WPNames", str_Format("STRWPNAME%03i", record.markerValue));
        [[fallthrough]];
    case kItemHillMarker:
        // A size of 0 gives a radius of one unit, not an empty marker.
        object.radius = record.size != 0 ? fixed_FromUnits(record.size) : kFixedOne;
        object.marker.value = record.markerValue;
        break;
    // A teleport marker has a text besides the number that area markers have too.
    case kItemTeleportMarker: object.marker.text = record.markerText; [[fallthrough]];
    // NOLINTNEXTLINE(bugprone-signed-char-misuse): a signed byte of the file, meant as such.
    case kItemAreaMarker: object.marker.number = record.node; break;
    }
}

std::uint8_t takeFreeLinkId()
{
    // Id 0 means no link, so the search starts at 1, and 0 is also the answer when all 255 are
    // taken. An id counts as taken only once an object with it has been created, so the records'
    // own ids have to come first.
    for (int id = 1; id < kLinkIds; ++id) {
        if (!setUp.linkIdsTaken[id]) {
            setUp.linkIdsTaken.set(id);
            return std::uint8_t(id);
        }
    }
    return 0;
}

void createSubItem(WorldObject& parent, int slot)
{
    // The child goes into the first place after the counted items; null means that the store is
    // full.
    WorldObject* child = obj_Store.items.at(obj_Store.items.count);
    if (!child)
        return;
    // Parent and parts share one link id, so a parent without one gets it before the first part
    // copies it. Later parts find it already set.
    if (parent.linkId == 0)
        parent.linkId = takeFreeLinkId();

    MissionRecord record;
    record.itemId = parent.item->subItems[slot].id;
    record.team = parent.team;
    record.group = std::int8_t(parent.group);
    record.linkId = parent.linkId;
    record.position = parent.pose.position;
    mission_CreateObject(*child, record, nullptr);
    // The place is counted even when the game leaves the part out; it then stays blank.
    ++obj_Store.items.count;
    if (!child->inUse())
        return;
    // The parent's flags replace the child's own. The slot records which of the parent's sub-items
    // this is, and the support object leads back to the parent.
    child->flags = parent.flags;
    child->supportObject = &parent;
    child->subItemSlot = std::uint8_t(slot);
}

void findItemPoints(ItemDef& item, const ModelObject& model)
{
    // These numbers live in the item definition, which all objects of that item share. A target or
    // look point that is already set is kept, while the points of sub-items are looked up anew
    // each time.
    if (item.targetPoint == 0)
        item.targetPoint = obj_FindPointNumber(&model, "TARGET");
    if (item.lookPoint == 0)
        item.lookPoint = obj_FindPointNumber(&model, "LOOK");
    for (SubItem& subItem : item.subItems)
        subItem.point = obj_FindPointNumber(&model, subItem.pointName);
}

void measureModel(WorldObject& object, const ModelObject& model)
{
    obj_ComputeBounds(object, model);
    const Fixed scale = obj_Scale(object);
    // A scale of 0 means unscaled, not shrunk to nothing. The margin of a quarter unit is added
    // after scaling, so it is the same for every size.
    object.radius = (scale != 0 ? fixed_Mul(model.radius, scale) : model.radius) + kRadiusMargin;
}

bool standsStill(const WorldObject& object)
{
    const ItemCategory category = obj_Category(object);
    return !object.think || category == ItemCategory::Object || category == ItemCategory::Building ||
           category == ItemCategory::Decoration;
}

void takeSignatures(WorldObject& object, const ItemDef& item)
{
    // On the easy setting, items marked for it have half the signature.
    const int divisor = item.has(ItemAttribute::Easy) && game_Settings.difficulty == Difficulty::Easy ? 2 : 1;
    object.heatSignature = std::uint16_t(item.heatSignature / divisor);
    object.radarSignature = std::uint16_t(item.radarSignature / divisor);
}

void addShadow(WorldObject& object, ItemDef& item)
{
    if (item.category == ItemCategory::Person) {
        // A handle of 0 means no shadow yet, which keeps a repeated set-up from adding a second
        // one.
        if (object.shadowCaster == 0)
            object.shadowCaster = renderlink_Scene().addShadowCaster(object, ShadowKind::Projected);
        return;
    }
    if (item.shadow.texture.empty())
        return;
    // The first object of an item makes the material and the others reuse it. If the texture does
    // not load, the item has no blob shadow, and its next object tries again.
    if (!item.shadow.material)
        if (GTexture* texture = gsys_LoadTextureCA(item.shadow.texture, 0, kShadowTextureFlags))
            item.shadow.material = Ghw.CreateMaterial(texture, kShadowMaterialCode);
    if (item.shadow.material && object.shadowCaster == 0)
        object.shadowCaster = renderlink_Scene().addShadowCaster(object, ShadowKind::Blob);
}

} // namespace

void mission_ResetObjectSetUp()
{
    setUp.units.fill({});
    setUp.linkIdsTaken.reset();
    setUp.stagger = 0;
}

UnitState* obj_CreateAIMember(WorldObject& object)
{
    // A unit state is free while its owner is null, so setting the owner below is what claims it.
    const auto unit = std::ranges::find(setUp.units, nullptr, &UnitState::owner);
    if (unit == setUp.units.end())
        return nullptr;
    *unit = {};
    unit->owner = &object;
    object.unit = unit;
    unit->squadMember = simlink_Sim().createSquadMember(object);
    return unit;
}

void mission_CreateObject(WorldObject& object, const MissionRecord& record, const TextTable* missionTexts)
{
    // The object is cleared before the record is judged, so nothing of an earlier use survives in
    // a place that stays blank.
    object = {};
    ItemDef* item = chooseItem(record);
    if (!item)
        return;

    object.itemIndex = item->index;
    object.item = item;
    // World angles run counter-clockwise from east, so the bearing is subtracted from 90: north,
    // 0, becomes a quarter turn, and east, 90, becomes 0.
    object.pose = {record.position, fromWholeDegrees(kCompassEast - record.heading), fromWholeDegrees(record.pitch), 0};
    object.id = record.id;
    object.team = record.team;
    // A group without a side becomes group 0.
    object.group = side_Get(record.group) ? record.group : 0;
    // NOLINTNEXTLINE(bugprone-signed-char-misuse): a signed byte of the file, meant as such.
    object.missionValue = record.missionValue;
    object.missionByte = record.missionByte;
    object.linkId = record.linkId;
    // The link id is a byte and the set has 256 places, so the index fits. Unlinked objects mark
    // 0, which is never handed out.
    setUp.linkIdsTaken.set(record.linkId);
    // The record is asked, not the item, because chooseItem has already put the class's item in
    // place of the player start.
    if (record.itemId == kItemPlayerStart)
        object.kindValue = net_Session.characterClass;

    item_GiveHooks(object, *item);
    // Only objects that are really created advance the stagger: the first seven get 0, 11, 22, 33,
    // 44, 55 and 6.
    object.periodicCountdown = setUp.stagger % kStaggerPeriod;
    setUp.stagger += kStaggerStep;

    if (record.nameNumber != 0)
        takeName(object, missionTexts, "PeopleNames", str_Format("STRNAME%03i", record.nameNumber));
    if (item->has(ItemAttribute::AiData))
        createUnit(object, record);
    takeMarkerValues(object, record, missionTexts);
    if (item->category == ItemCategory::Building && item->has(ItemAttribute::Door))
        door_CreateSlots(object);
}

void mission_CreateSubItems()
{
    // Counted places can be blank, hence the test of the item before its slots are read. A slot is
    // in use when it names a point.
    for (WorldObject& parent : obj_Store.items.counted())
        for (int slot = 0; parent.item && slot < kSubItemSlots; ++slot)
            if (!parent.item->subItems[slot].pointName.empty())
                createSubItem(parent, slot);
}

void mission_InitObjects()
{
    // Clearing the materials makes addShadow create them afresh for this mission.
    for (int index = 0; index < item_Count(); ++index)
        item_Get(index)->shadow.material = nullptr;
    for (const ObjectArray* array :
         {&obj_Store.items, &obj_Store.decorations, &obj_Store.markers, &obj_Store.characters}) {
        for (WorldObject& object : *array) {
            if (!object.item)
                continue;
            // The item's own hook runs last, when bounds, matrix and signatures are ready for it
            // to use or change.
            obj_InitModelPoints(object);
            if (object.item->initHook)
                object.item->initHook(object);
        }
    }
}

std::uint8_t obj_FindPointNumber(const ModelObject* model, std::string_view name)
{
    const ModelUserPoint* point = model && !name.empty() ? model_FindPoint(*model, name) : nullptr;
    // Numbers count from 1 so that 0 can mean no point: the model's first point is 1. A point
    // beyond the 255th does not fit the byte and is treated as missing.
    const std::ptrdiff_t number = point ? point - model->points.data() + 1 : 0;
    return number <= UINT8_MAX ? std::uint8_t(number) : 0;
}

void obj_ComputeBounds(WorldObject& object, const ModelObject& model)
{
    const FixedVec3 limit{kLargestExtent, kLargestExtent, kLargestExtent};
    const auto held = [&](const FixedVec3& corner) { return geo_Max(geo_Min(corner, limit), -limit); };
    const ModelBox box{held(model.collision.box.min), held(model.collision.box.max)};
    // The span of a box held at both limits does not fit in 32 bits.
    const auto middle = [](Fixed low, Fixed high) { return Fixed(low + (std::int64_t(high) - low) / 2); };
    object.centre = {middle(box.min.x, box.max.x), middle(box.min.y, box.max.y), middle(box.min.z, box.max.z)};

    // In sixteenths, so that the squares stay in range.
    const FixedVec3 reach = box.max - object.centre;
    FixedVec3 extent{fixed_Abs(reach.x) / 16, fixed_Abs(reach.y) / 16, fixed_Abs(reach.z) / 16};
    // The box was limited before this, so the scale applies to the limited size. A scale of 0
    // leaves the size alone.
    if (const Fixed scale = obj_Scale(object)) {
        object.centre = geo_Scaled(object.centre, scale);
        extent = geo_Scaled(extent, scale);
    }
    // This undoes the division by 16 and rounds to a sixteenth of a unit. Half-extents of 6, 8 and
    // 0 have a length of 10, held here as 40960; that gives 160 after the first shift and 655360,
    // or 10 units, after the second.
    object.boundingRadius = (geo_Length(extent) + 128) >> 8 << 12;
}

void obj_InitModelPoints(WorldObject& object)
{
    if (!object.item)
        return;
    ItemDef& item = *object.item;

    if (item.has(ItemAttribute::NoTarget))
        object.flags.set(ObjectFlag::NotTarget);
    // An object placed without health begins as a wreck, and its sub-item slot is used to remember
    // that.
    if (object.health == 0) {
        object.flags.set({ObjectFlag::Dead, ObjectFlag::Husk});
        object.subItemSlot = kStartsDead;
    }
    if (object.model) {
        findItemPoints(item, *object.model);
        measureModel(object, *object.model);
    }
    object.matrix = obj_BuildMatrix(object);
    // The matrix is built before this mark, which is for objects that do not think or whose
    // category stays in place.
    if (standsStill(object))
        object.flags.set(ObjectFlag::StaticMatrix);
    if (object.unit) {
        object.unit->spawnPosition = object.pose.position;
        object.unit->spawnHeading = object.pose.heading;
    }
    takeSignatures(object, item);

    // The previous pose and the body angles start equal to the pose, so the first step does not
    // see a jump from the origin.
    object.previous = object.pose;
    object.soldier.bodyHeading = object.pose.heading;
    object.soldier.bodyLean = object.pose.pitch;
    object.soldier.bodyTilt = object.pose.roll;
    if (renderlink_Scene().shadowsEnabled())
        addShadow(object, item);
}
