/*
 * Runs the periodic hooks of buildings, cranes and towers, which turn lost health or hits into
 * staged destruction. Each hook drops out early when the object lacks the model data it needs, and
 * paces itself through periodicCountdown. Two hooks share runCollapsible, which starts a collapse
 * and then moves collapseStep on by one per call while the object is Dead. Towers instead keep
 * damage per section, shed pieces as new objects, and derive Dead and health from what still
 * stands. In a collapse the host decides the death and broadcasts it, while other machines start
 * theirs on KilledByHost.
 */
#include "world/object_classes.h"

#include "core/base/random.h"
#include "core/base/strings.h"
#include "models/model_object.h"
#include "world/destruction.h"
#include "world/effects_link.h"
#include "world/explosions.h"
#include "world/geometry.h"
#include "world/net_link.h"
#include "world/object_controllers.h"
#include "world/object_search.h"
#include "world/render_link.h"
#include "world/session.h"

namespace {

// When the countdown alone drives the hook on the host, step 0 comes after 16 counts, the rubble
// after 16 + 8 * 8 = 80 and the husk after 16 + 64 * 8 = 528.
constexpr int kCollapseDelay = 16;
constexpr int kCollapseInterval = 8;
constexpr int kRubbleStep = 8;
constexpr int kCollapseSteps = 64;
constexpr int kRuinInterval = 64;
constexpr int kDustSpacing = 6;
constexpr Fixed kCollapseNoiseReach = fixed_FromUnits(500);
constexpr int kBuildingImpact = 7;
constexpr int kCraneImpact = 0;

constexpr std::string_view kCraneBase = "scrane";
constexpr std::string_view kCraneJib = "scrane2";

constexpr int kSectionStrength = 14;
constexpr int kStandingTowerHealth = 100;
constexpr int kSectionHealth = 20;
constexpr int kTowerInterval = 32;
// A falling section leaves along the last hit, give or take this many degrees.
constexpr int kSectionScatterDegrees = 10;

// By the number of sections in the piece: a short one is thrown hardest.
constexpr struct {
    Angle spin;
    Fixed push;
} kSectionLaunches[] = {
    {angle_FromDegrees(16), fixed_FromUnits(4)},
    {angle_FromDegrees(2), fixed_FromUnits(2)},
    {0x1000000, fixed_FromUnits(1)},
};

bool hasCollisionModel(const WorldObject& object)
{
    return object.model && !object.model->collision.nodes.empty();
}

// The hooks must pass this before they go on, since startCollapse and lastSection read item and
// model without a test of their own.
bool hasGeometry(const WorldObject& object)
{
    return object.item && hasCollisionModel(object);
}

bool showsModel(const WorldObject& object, std::string_view name)
{
    return object.model && str_EqualNoCase(str_WithoutExtension(object.model->name), name);
}

void raiseDustAroundWalls(WorldObject& building)
{
    const ModelBox& box = building.model->collision.box;
    const FixedVec3 corners[] = {
        {box.min.x, box.min.y, 0}, {box.max.x, box.min.y, 0}, {box.max.x, box.max.y, 0}, {box.min.x, box.max.y, 0}};
    const FixedMatrix& matrix = obj_UpdateMatrix(building);
    for (std::size_t side = 0; side < std::size(corners); ++side) {
        const FixedVec3 edge = corners[(side + 1) % std::size(corners)] - corners[side];
        // Each side stops short of its end corner, which belongs to the next side. A side of 20
        // units gets 20 / 6 = 3 points, at 0, 1/3 and 2/3 of its length; a very short one still
        // gets 2.
        const int points = std::max(fixed_ToUnits(geo_Length(edge)) / kDustSpacing, 2);
        for (int i = 0; i < points; ++i) {
            const FixedVec3 point = corners[side] + geo_Scaled(edge, kFixedOne * i / points);
            obj_SpawnDeathEffect(building, math_TransformPoint(matrix, point));
        }
    }
}

void stepCollapse(WorldObject& building, int impactKind)
{
    int& step = building.building.collapseStep;
    // The step stops counting at 64, so each later call ends up here and stamps the ruin again at
    // the slower interval.
    if (step >= kCollapseSteps) {
        building.flags.set(ObjectFlag::Husk);
        obj_StampDestruction(building);
        building.periodicCountdown = kRuinInterval;
        return;
    }
    const FixedVec3& position = building.pose.position;
    if (step == 0) {
        raiseDustAroundWalls(building);
        damage_AddVolume(position, kCollapseNoiseReach);
    } else if (step == kRubbleStep) {
        obj_StampDestruction(building);
        obj_RepaintGround(building);
        renderlink_Scene().addTerrainMarkSized(position.x, position.y, impactKind, building.model->radius);
    }
    ++step;
    building.periodicCountdown = kCollapseInterval;
}

// Off the host this ends with the restarted destruction. Only the host queues blasts, tells the
// others and sets the delay before step 0.
void startCollapse(WorldObject& building)
{
    obj_PlayDeathSound(building);
    obj_MarkDestroyed(building, kDestroyed);
    fxlink_Effects().stopObjectEffectByName(building, building.item->powerUpEffect);
    if (!net_Session.hosting) {
        building.health = 0;
        obj_RestartDestruction(building);
        return;
    }
    obj_QueueCollapseBlasts(building);
    netlink_Server().broadcastObjectKilled(building, 0);
    netlink_Server().broadcastObjectDestroyed(building.killer, building);
    building.flags.set(ObjectFlag::StateChanged);
    obj_StampDestruction(building);
    building.building.collapseStep = 0;
    building.periodicCountdown = kCollapseDelay;
}

void runCollapsible(WorldObject& building, HookReason reason, int impactKind)
{
    if (reason == HookReason::Countdown && !building.has(kDestroyed)) {
        obj_PlayAmbientSound(building);
        // Off the host this interval stands while the building lives; on the host the branches
        // below replace it.
        building.periodicCountdown = obj_AmbientInterval();
    }
    // This comes ahead of the Dead test, so a building that startCollapse leaves Dead takes its
    // first step in the same call. The host starts its collapse in an else branch instead and
    // waits out kCollapseDelay.
    if (!net_Session.hosting && reason == HookReason::KilledByHost && !building.has(ObjectFlag::Dead))
        startCollapse(building);

    if (building.has(ObjectFlag::Dead))
        stepCollapse(building, impactKind);
    else if (net_Session.hosting && building.health < 1)
        startCollapse(building);
    else if (net_Session.hosting)
        building.periodicCountdown = kIdleInterval;
}

// Pairs a base with a jib at exactly the same x and y; the height may differ. Either half can
// search, and a match is stored in both.
void findCranePartner(WorldObject& crane)
{
    // Set before the search, so that a crane that finds no partner does not scan the decorations
    // again at every call.
    crane.building.soughtCranePartner = true;
    const bool isBase = showsModel(crane, kCraneBase);
    if (!isBase && !showsModel(crane, kCraneJib))
        return;
    WorldObject* partner = obj_FindFirst({&obj_Store.decorations}, [&](const WorldObject& other) {
        return other.pose.position.x == crane.pose.position.x && other.pose.position.y == crane.pose.position.y &&
               showsModel(other, isBase ? kCraneJib : kCraneBase);
    });
    crane.building.cranePartner = partner;
    if (partner)
        partner->building.cranePartner = &crane;
}

// Index of the highest section that can break off, capped to fit both the model's nodes and the
// damage array. A huskSubPartCount of 5 with 4 nodes gives 3.
int lastSection(const WorldObject& tower)
{
    const std::size_t parts = std::min(tower.model->collision.nodes.size(), tower.tower.sectionDamage.size());
    return std::min<int>(tower.item->huskSubPartCount, int(parts) - 1);
}

// Bits `first` to `last`.
std::uint32_t nodeRange(int first, int last)
{
    // Bits 2 to 4 give 32 - 4 = 28, binary 11100. The 64-bit terms leave room for last = 31, where
    // 2 << 31 no longer fits 32 bits.
    return std::uint32_t((std::uint64_t(2) << last) - (std::uint64_t(1) << first));
}

void launchSection(WorldObject& piece, int sections)
{
    // Pieces of 1, 2 and 3 sections take entries 0, 1 and 2; longer ones share the last entry.
    const auto& launch = kSectionLaunches[std::clamp<int>(sections, 1, std::size(kSectionLaunches)) - 1];
    const Angle direction = dmg_GetLastHit().pose.heading +
                            angle_FromDegrees(math_Rand() % (2 * kSectionScatterDegrees) - kSectionScatterDegrees);
    piece.velocity = geo_Along(direction, launch.push);
    piece.tower.spinRate = launch.spin;
    piece.tower.spinsBackwards = math_Rand() & 1;
}

// A section takes all that stands on it along.
void breakOffSection(WorldObject& tower, int section)
{
    const int last = lastSection(tower);
    WorldObject piece;
    piece.itemIndex = tower.itemIndex;
    piece.model = tower.model;
    piece.scale = tower.scale;
    piece.radius = tower.radius;
    piece.boundingRadius = tower.radius;
    piece.pose = tower.pose;
    // The piece starts at the world position of the broken section's pivot, not at the tower's
    // foot.
    piece.pose.position = math_TransformPoint(obj_BuildMatrix(tower), tower.model->collision.nodes[section].pivot);
    piece.health = kSectionHealth;
    piece.flags = kDestroyed | ObjectFlag::BrokenSection;
    piece.periodicHook = objtype_NullPeriodic;
    piece.think = objctl_TowrThink;
    // The piece hides the nodes below the break and those the tower has already lost. This must be
    // read before the tower hides its own range, or the piece would have nothing left to show. If
    // section 2 of 4 breaks, nodes 0 and 1 are hidden here and 2 to 4 on the tower.
    piece.hiddenNodes = tower.hiddenNodes | nodeRange(0, section - 1);
    piece.tower.section = section;
    launchSection(piece, std::popcount(nodeRange(section, last) & ~piece.hiddenNodes));
    obj_AddToList(piece);
    fxlink_Effects().spawnEffectByName(nullptr, nullptr, piece.pose.position, "Effect_FlashPop");

    tower.hiddenNodes |= nodeRange(section, last);
    // Full damage keeps hasStandingSection from counting the sections that went with the piece.
    for (int gone = section; gone <= last; ++gone)
        tower.tower.sectionDamage[gone] = UINT8_MAX;
    obj_RepaintGround(tower);
}

// A hit past the last section is nothing the host acts on.
bool isStrayHit(const WorldObject& tower, HookReason reason)
{
    return net_Session.hosting && reason == HookReason::Hit && dmg_GetLastHit().part > lastSection(tower);
}

void damageSection(WorldObject& tower, int section, std::uint8_t amount)
{
    // Node 0 cannot break off, and a section that is already gone takes no more damage.
    if (section < 1 || section > lastSection(tower) || tower.hiddenNodes >> section & 1)
        return;
    std::uint8_t& damage = tower.tower.sectionDamage[section];
    // Stops at 255, since a byte that wrapped round would heal the section. Hits of 5 break it at
    // the third, when 15 passes 14.
    damage = std::uint8_t(std::min(damage + amount, UINT8_MAX));
    if (damage > kSectionStrength) {
        breakOffSection(tower, section);
        tower.flags.set(ObjectFlag::Husk);
    }
}

bool hasStandingSection(const WorldObject& tower)
{
    for (int section = 1; section <= lastSection(tower); ++section)
        if (tower.tower.sectionDamage[section] < kSectionStrength)
            return true;
    return false;
}

} // namespace

void objtype_BldgPeriodic(WorldObject& object, HookReason)
{
    if (!hasCollisionModel(object))
        return;
    if (net_Session.hosting && obj_LifeStage(object) == LifeStage::Alive)
        return;
    object.periodicCountdown = kDeadInterval;
    if (!net_Session.hosting || object.has(ObjectFlag::Dead))
        return;
    const ModelObject& model = *object.model;
    // The same half size serves x and y, so the box is square and aligned to the axes whichever
    // way the building faces.
    const FixedVec3 reach{model.horizontalHalfSize, model.horizontalHalfSize, model.verticalHalfSize};
    netlink_Server().zeroHealthInBox(object.pose.position - reach, object.pose.position + reach);
    obj_MarkDestroyed(object, kDestroyed);
}

void objtype_Bld2Periodic(WorldObject& object, HookReason reason)
{
    if (hasGeometry(object))
        runCollapsible(object, reason, kBuildingImpact);
}

void objtype_CranPeriodic(WorldObject& object, HookReason reason)
{
    if (!hasGeometry(object))
        return;
    if (!object.building.soughtCranePartner)
        findCranePartner(object);
    // Taken before the collapse code runs, so that the jib is let go just on the call in which the
    // base turns Dead.
    const bool stood = !object.has(ObjectFlag::Dead);
    runCollapsible(object, reason, kCraneImpact);
    // The pointer may have been stored many calls ago, so the jib is used only if its object is
    // still in use.
    WorldObject* jib = object.building.cranePartner;
    if (stood && object.has(ObjectFlag::Dead) && showsModel(object, kCraneBase) && jib && jib->inUse())
        jib->think = objctl_CraneFall;
}

void objtype_TowrPeriodic(WorldObject& object, HookReason reason)
{
    if (!hasGeometry(object))
        return;
    if (isStrayHit(object, reason)) {
        object.periodicCountdown = object.has(ObjectFlag::Dead) ? kDeadInterval : kTowerInterval;
        return;
    }
    if (reason == HookReason::Hit)
        damageSection(object, dmg_GetLastHit().part, std::uint8_t(dmg_GetLastHit().damage));

    const bool stands = hasStandingSection(object);
    if (!stands && net_Session.hosting)
        netlink_Server().broadcastObjectKilled(object, kNoPart);
    object.flags.set(ObjectFlag::Dead, !stands);
    // Health is a result here, not a counter: a value set elsewhere lasts only until the next call
    // that gets this far.
    object.health = stands ? kStandingTowerHealth : 0;
    object.periodicCountdown = stands ? kTowerInterval : kDeadInterval;
    obj_PlayAmbientSound(object);
}
