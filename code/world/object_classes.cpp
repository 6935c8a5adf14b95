/*
 * Carries destructible things from alive through dying to settled, and brings dropped flags back
 * to their spawn point. On the host a typical hook asks obj_LifeStage where the object stands,
 * does the work of that stage and writes periodicCountdown to choose its next call, so one death
 * spans several calls. On a client the hooks judge no deaths; those that show one wait for
 * HookReason::KilledByHost and do it in a single call. The helpers differ in timing: runDelayedEnd
 * marks first and shows later, burnOut and fell do both at once, and runCharge explodes at once
 * but removes the object later.
 */
#include "world/object_classes.h"

#include "models/model_object.h"
#include "world/carrying.h"
#include "world/destruction.h"
#include "world/effects_link.h"
#include "world/explosions.h"
#include "world/game_settings.h"
#include "world/geometry.h"
#include "world/net_link.h"
#include "world/session.h"
#include "world/sound_emitters.h"
#include "world/unit_state.h"
#include "world/wrecks.h"

namespace {

constexpr int kAfterReportInterval = 32;
constexpr int kWatchInterval = 32;
constexpr int kChargeDelay = 2;
constexpr int kWreckDelay = 4;
constexpr int kBarrelDelay = 10;
constexpr int kBarrelExplosion = 10;
constexpr int kLargeExplosion = 60;

constexpr int kLoopInterval = 16;
constexpr int kLoopLinger = 10;

constexpr int kBurningPart = 1;
constexpr int kSplintersPerTree = 150;
constexpr int kFoliageSurface = 17;
constexpr Angle kSplinterPitch = 0x2CFFFFD3;

constexpr int kFlagInterval = 64;
constexpr int kLeastFlagReturnTime = 5;
constexpr int kDefaultFlagReturnTime = 210;

// The vertex numbers index the node's own vertices, so the triangle must come from that node. The
// average is taken in model space and then transformed once: x values 3, 6 and 9 sum to 18 and
// give 6.
FixedVec3 triangleCentre(const FixedMatrix& matrix, const CollisionNode& node, const CollisionPolygon& triangle)
{
    FixedVec3 sum;
    for (int vertex : triangle.vertices)
        sum += node.vertices[vertex].toFixed();
    return math_TransformPoint(matrix, {sum.x / 3, sum.y / 3, sum.z / 3});
}

// A husk's second part marks where it burns.
void lightFlames(WorldObject& object)
{
    // The places come from the item's husk model, so flames can be lit before the object is marked
    // as destroyed. A model with a single part gives none.
    const ModelObject* husk = object.item ? object.item->huskModel : nullptr;
    if (!husk || std::ssize(husk->collision.nodes) <= kBurningPart)
        return;
    const CollisionNode& node = husk->collision.nodes[kBurningPart];
    const FixedMatrix& matrix = obj_UpdateMatrix(object);
    for (const CollisionPolygon& triangle : node.polygons)
        obj_ShowEffect("Effect_Flame", triangleCentre(matrix, node, triangle));
    if (!node.polygons.empty())
        obj_ShowEffect("Effect_Smoke", triangleCentre(matrix, node, node.polygons.back()));
}

// Setting Husk also starts the staged destruction in objctl_UpfxThink, for objects that think with
// it.
void reportHusk(WorldObject& object)
{
    obj_ReportKill(object);
    object.flags.set(ObjectFlag::Husk);
    obj_StampDestruction(object);
    object.periodicCountdown = kAfterReportInterval;
}

void dieAfter(WorldObject& object, int delay)
{
    obj_MarkDestroyed(object, ObjectFlag::Dead);
    object.periodicCountdown = delay;
}

// For the classes that show their end a moment after they die.
void runDelayedEnd(WorldObject& object, HookReason reason, int liveInterval, int delay, void (*showEnd)(WorldObject&))
{
    // The client does in one call what the host spreads over two. A call for another reason
    // changes nothing, not even the countdown.
    if (!net_Session.hosting) {
        if (reason != HookReason::KilledByHost)
            return;
        obj_RemoveMarks(object);
        showEnd(object);
        object.flags.set(kDestroyed);
        obj_StampDestruction(object);
        object.periodicCountdown = kDeadInterval;
        return;
    }
    // With a delay of 4, the host marks the object Dead, returns 4 counts later to show and report
    // the end, and then waits 32 counts before settling to kDeadInterval.
    switch (obj_LifeStage(object)) {
    case LifeStage::Alive: object.periodicCountdown = liveInterval; break;
    case LifeStage::Dying: dieAfter(object, delay); break;
    case LifeStage::Unreported:
        showEnd(object);
        reportHusk(object);
        break;
    case LifeStage::Settled: object.periodicCountdown = kDeadInterval; break;
    }
}

// For mines and charges, which go off and are gone.
void runCharge(WorldObject& charge, void (*explode)(WorldObject* owner, const PosAngles& point))
{
    charge.periodicCountdown = kDeadInterval;
    if (!net_Session.hosting)
        return;
    const LifeStage stage = obj_LifeStage(charge);
    if (stage == LifeStage::Dying) {
        // Marked before it explodes, so that whatever the explosion does finds the charge already
        // Dead. Removal is left to the next call, 2 counts later.
        dieAfter(charge, kChargeDelay);
        explode(charge.killer, charge.pose);
    } else if (stage == LifeStage::Unreported) {
        netlink_Server().removeObject(charge);
    }
}

// Renews the loop and books the next renewal in 16 counts. On false the countdown is untouched,
// which is why restOrHum then sets kIdleInterval itself.
bool keepLoopRunning(WorldObject& object)
{
    const SoundSet* loop = object.item ? object.item->loopSounds[0].set : nullptr;
    if (!loop)
        return false;
    sound_StartObjectSound(object, loop, object.pose.position, 0, kLoopLinger, kFixedOne, kFullEmitterVolume,
                           object.velocity);
    object.periodicCountdown = kLoopInterval;
    return true;
}

// The flags decide how far the object goes now: burnOut passes kDestroyed, while
// objtype_Gnl2Periodic passes only Dead and adds the blast and flames later. The host returns
// after 32 counts to report the kill; a client has nothing to report and goes straight to
// kDeadInterval.
void breakDown(WorldObject& object, ObjectFlags flags)
{
    obj_MarkDestroyed(object, flags);
    obj_RestartDestruction(object);
    if (net_Session.hosting)
        netlink_Server().broadcastObjectDestroyed(object.killer, object);
    obj_PlayDeathSound(object);
    obj_SpawnDeathEffect(object, object.pose.position);
    object.periodicCountdown = net_Session.hosting ? kAfterReportInterval : kDeadInterval;
}

void burnOut(WorldObject& object)
{
    lightFlames(object);
    breakDown(object, kDestroyed);
}

void restOrHum(WorldObject& object)
{
    if (!keepLoopRunning(object))
        object.periodicCountdown = kIdleInterval;
}

// Away from where the blow fell when that is known, and otherwise steeply up.
FixedVec3 splinterDirection(const WorldObject& tree, const FixedVec3& point)
{
    // For a tree, the previous position holds where the blow fell, and all zeros mean that it is
    // unknown.
    const FixedVec3& blow = tree.previous.position;
    PosAngles aim{{}, geo_Bearing(tree.pose.position, point), kSplinterPitch, 0};
    if (blow != FixedVec3{}) {
        const auto [shorter, longer] = std::minmax({fixed_Abs(point.x - blow.x), fixed_Abs(point.y - blow.y)});
        aim.heading = geo_Bearing(blow, point);
        // Longer side plus 5/16 of the shorter approximates the level distance without a square
        // root: sides of 3 and 4 give about 4.94 instead of 5.
        aim.pitch = math_Atan2(point.z - blow.z, longer + shorter / 16 * 5);
    }
    return math_MatrixColumnToVector(math_BuildObjectMatrix(aim));
}

void throwSplinters(WorldObject& tree, const CollisionModel& geometry)
{
    std::size_t triangles = 0;
    for (const CollisionNode& node : geometry.nodes)
        triangles += node.polygons.size();
    // Spreads about kSplintersPerTree effects over the triangles, whatever their number: 300
    // triangles give a step of 512, which takes every second one, and 75 give 128, which takes
    // each one twice. A single triangle still gives a step of 1, so the loop below always
    // advances.
    const std::size_t step = triangles * 256 / kSplintersPerTree; // 8.8
    const FixedMatrix& matrix = obj_UpdateMatrix(tree);
    for (const CollisionNode& node : geometry.nodes) {
        // The position starts again at 0 in each node, so even a part with few triangles throws at
        // least one splinter.
        for (std::size_t at = 0; at / 256 < node.polygons.size(); at += step) {
            const CollisionPolygon& triangle = node.polygons[at / 256];
            const FixedVec3 centre = triangleCentre(matrix, node, triangle);
            const FixedVec3 direction = splinterDirection(tree, centre);
            if (triangle.surfaceKind == kFoliageSurface)
                fxlink_Effects().spawnEffectAt(&tree, &direction, centre, ptcl_StockEffects["Effect_TreeFoliageExp"]);
            else
                fxlink_Effects().spawnEffectAt(nullptr, &direction, centre, ptcl_StockEffects["Effect_TreeWoodExp"]);
        }
    }
}

// Leaves the countdown to objtype_TreePeriodic. The tree's previous position must still hold the
// blow here, because the splinters are aimed by it.
void fell(WorldObject& tree)
{
    if (tree.item && tree.item->model)
        throwSplinters(tree, tree.item->model->collision);
    lightFlames(tree);
    obj_MarkDestroyed(tree, kDestroyed);
    obj_RestartDestruction(tree);
    obj_RepaintGround(tree);
}

void returnFlag(WorldObject& flag)
{
    // There is no early exit: each character that points at this flag has to let go, or it would
    // go on carrying a flag that stands at its spawn point.
    for (WorldObject& character : obj_Store.characters) {
        if (character.carriedObject == &flag) {
            character.carriedObject = nullptr;
            character.flags.clear(ObjectFlag::CarriesFlag);
        }
    }
    flag.flags.clear(ObjectFlag::Inactive); // It was hidden while it was carried.
    obj_ResetToSpawnPoint(flag);
    netlink_Server().announceFlagEvent(flag);
}

} // namespace

void objtype_NullPeriodic(WorldObject& object, HookReason)
{
    object.periodicCountdown = kNeverAgain;
}

// Watches health itself instead of going through the life stages. The blast comes in the same call
// as the Dead mark, and the next call, 32 counts later, finds that mark and ends the watch.
void objtype_IbomPeriodic(WorldObject& object, HookReason)
{
    if (!net_Session.hosting || object.has(ObjectFlag::Dead)) {
        object.periodicCountdown = kNeverAgain;
        return;
    }
    object.periodicCountdown = kWatchInterval;
    if (object.health < 1) {
        obj_MarkDestroyed(object, ObjectFlag::Dead);
        netlink_Server().explosionAtKind2(nullptr, object.pose);
    }
}

// A living object is checked only at kDeadInterval. The wreck is made 4 counts after the Dead mark
// on the host, but at once on a client.
void objtype_GnrcPeriodic(WorldObject& object, HookReason reason)
{
    runDelayedEnd(object, reason, kDeadInterval, kWreckDelay, [](WorldObject& vehicle) {
        obj_PlayDeathSound(vehicle);
        wreck_KillObject(&vehicle);
    });
}

void objtype_SmokPeriodic(WorldObject& object, HookReason reason)
{
    runDelayedEnd(object, reason, kIdleInterval, kAfterReportInterval,
                  [](WorldObject& pot) { obj_ShowEffect("Effect_SmokePuff", pot.pose.position); });
}

// Burns in the very call that finds it dying, so the later Unreported call has only the report
// left to do.
void objtype_GnrlPeriodic(WorldObject& object, HookReason reason)
{
    if (!net_Session.hosting) {
        if (reason == HookReason::KilledByHost)
            burnOut(object);
        return;
    }
    switch (obj_LifeStage(object)) {
    case LifeStage::Alive: restOrHum(object); break;
    case LifeStage::Dying: burnOut(object); break;
    case LifeStage::Unreported: reportHusk(object); break;
    case LifeStage::Settled: object.periodicCountdown = kDeadInterval; break;
    }
}

// Dies in two steps on the host: it breaks down first, and 32 counts later it explodes, catches
// fire and is reported. A client skips the wait and burns at once.
void objtype_Gnl2Periodic(WorldObject& object, HookReason reason)
{
    if (!net_Session.hosting) {
        if (reason == HookReason::KilledByHost)
            burnOut(object);
        else if (object.has(ObjectFlag::Dead))
            object.periodicCountdown = kDeadInterval;
        else
            keepLoopRunning(object);
        return;
    }
    switch (obj_LifeStage(object)) {
    case LifeStage::Alive: restOrHum(object); break;
    case LifeStage::Dying: breakDown(object, ObjectFlag::Dead); break;
    case LifeStage::Unreported:
        obj_Explode(object, kLargeExplosion);
        lightFlames(object);
        reportHusk(object);
        break;
    case LifeStage::Settled: object.periodicCountdown = kDeadInterval; break;
    }
}

void objtype_BrrlPeriodic(WorldObject& object, HookReason)
{
    if (!net_Session.hosting)
        return;
    switch (obj_LifeStage(object)) {
    case LifeStage::Alive: object.periodicCountdown = kIdleInterval; break;
    case LifeStage::Dying: dieAfter(object, kBarrelDelay); break;
    case LifeStage::Unreported:
        // The blast takes its place from the object's pose, so it has to come before the removal.
        // Nothing may touch the object after that.
        netlink_Server().explosionAt(nullptr, object.pose, kBarrelExplosion);
        netlink_Server().removeObject(object);
        break;
    case LifeStage::Settled: object.periodicCountdown = kDeadInterval; break;
    }
}

void objtype_ClayPeriodic(WorldObject& object, HookReason)
{
    runCharge(object, netlink_Server().explosionAtKind1);
}

void objtype_SchgPeriodic(WorldObject& object, HookReason)
{
    runCharge(object, netlink_Server().explosionAtKind2);
}

void objtype_Cly2Periodic(WorldObject& object, HookReason)
{
    if (!net_Session.hosting || obj_LifeStage(object) != LifeStage::Alive) {
        runCharge(object, netlink_Server().explosionAtKind1);
    } else if (obj_Cly2Detect(object)) {
        // Zero health hands the object over to runCharge: it goes off about 2 counts after the
        // detection and is removed 2 counts after that.
        object.health = 0;
        object.periodicCountdown = kChargeDelay;
    } else {
        object.periodicCountdown = kWatchInterval;
    }
}

void objtype_TreePeriodic(WorldObject& object, HookReason reason)
{
    if (reason == HookReason::Countdown) {
        obj_PlayAmbientSound(object);
        object.periodicCountdown = obj_AmbientInterval();
    }
    const LifeStage stage = obj_LifeStage(object);
    if (!net_Session.hosting) {
        if (reason == HookReason::KilledByHost)
            fell(object);
    } else if (stage == LifeStage::Dying) {
        obj_ReportKill(object);
        fell(object);
    } else if (stage == LifeStage::Unreported) {
        reportHusk(object);
    }
    // Runs last on purpose: it replaces the ambient interval and the 32 counts from reportHusk
    // once the tree is Dead.
    if (object.has(ObjectFlag::Dead))
        object.periodicCountdown = kDeadInterval;
}

void objtype_FlagPeriodic(WorldObject& object, HookReason)
{
    object.periodicCountdown = net_Session.hosting ? kFlagInterval : kNeverAgain;
    if (!net_Session.hosting || !object.unit)
        return;
    ClassState& flag = object.classState;
    const FixedVec3 position = object.pose.position;
    // A flag that moved since the last call, or that stands at its spawn point, gets the full time
    // again. Only one lying still elsewhere counts down.
    if (position != flag.flagLastPosition || position == object.unit->spawnPosition) {
        const int setting = game_Settings.flagReturnTime;
        // The time is counted in calls, 64 counts apart: a setting of 5 returns the flag on the
        // fifth still call, while 4 is below the least and gives 210 calls, or 13440 counts.
        flag.flagReturnCountdown = setting >= kLeastFlagReturnTime ? setting : kDefaultFlagReturnTime;
    } else if (--flag.flagReturnCountdown <= 0) {
        returnFlag(object);
    }
    // Holds the position from before any return, so a flag that was just sent home reads as moved
    // on the next call and restarts its time.
    flag.flagLastPosition = position;
}
