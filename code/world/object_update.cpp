/*
 * Moves the world on by one pump and keeps each object's list of neighbours. obj_Update runs
 * items, frame services, rounds, decorations, doors and markers in that order, and the characters
 * last; a frozen game runs only the characters and the cinematic. Characters with a sub-step think
 * are left to obj_TickCharacters, so the two share the work without overlap. The neighbour lists
 * are runs in one shared pool, found with sieves that must be built while nothing moves.
 */
#include "world/object_update.h"

#include "models/control_registers.h"
#include "world/contacts.h"
#include "world/doors.h"
#include "world/effects_link.h"
#include "world/game_link.h"
#include "world/geometry.h"
#include "world/local_player.h"
#include "world/net_link.h"
#include "world/object_sieve.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/render_link.h"
#include "world/session.h"
#include "world/sim_link.h"

namespace {

constexpr int kNeighbourPoolSize = 3000;
// The counter climbs to 32 and the next call rebuilds, so a rebuild comes with every 33rd
// obj_Update.
constexpr int kPumpsBetweenRebuilds = 32;
constexpr Fixed kVehicleMargin = fixed_FromUnits(10);
constexpr Fixed kSmallObjectMargin = fixed_FromUnits(2);
// Items may move before the next rebuild, so they are gathered from further off: within 15 units
// of a vehicle, where decorations count within 10.
constexpr Fixed kMovingNeighbourMargin = fixed_FromUnits(5);

// Both strides are powers of two, so the turn of the slots stays even when the 32-bit frame number
// wraps.
constexpr int kDecorationStride = 8;
constexpr int kMarkerStride = 64;

struct UpdateState {
    std::array<WorldObject*, kNeighbourPoolSize> neighbourPool{};
    int poolUsed = 0;
    int pumpsSinceRebuild = 0;
    std::uint32_t frameCounter = 0;
    float shownHealth = 0;
    float shownCondition = 0;

    // Items add decorations now and then, but move none, so one sieve serves a whole pass over them.
    ObjectSieve decorationSieve;
    // Empty means that the sieve must be built before use, whatever the count is.
    std::optional<std::uint32_t> additionsAtSieve;

    // Nothing moves while the lists are built.
    ObjectSieve neighbourDecorations;
    ObjectSieve neighbourItems;
} state;

// Nothing for the categories that keep no list.
std::optional<Fixed> neighbourMargin(ItemCategory category)
{
    switch (category) {
    case ItemCategory::Vehicle: return kVehicleMargin;
    case ItemCategory::Person:
    case ItemCategory::Object: return kSmallObjectMargin;
    default: return std::nullopt;
    }
}

// A candidate is entered in the sieve by its own radius, so asking by the margin alone misses none within reach.
void collectNeighbours(const WorldObject& object, const ObjectArray& candidates, const ObjectSieve& sieve, Fixed margin)
{
    const FixedVec3& position = object.pose.position;
    sieve.forEachNear(position, margin, [&](int index) {
        WorldObject& candidate = candidates[index];
        // The sieve gives false alarms and knows nothing of use or activity, so each candidate is
        // tested here. A full pool drops the rest silently.
        if (state.poolUsed == kNeighbourPoolSize || index >= candidates.count || !candidate.inUse() ||
            candidate.has(ObjectFlag::Inactive) || &candidate == &object)
            return;
        const Fixed reach = candidate.radius + margin;
        // The cheap cube test comes first and spares most distant candidates the distance. With a
        // margin of 10 and a radius of 4, a candidate counts up to 14 units away.
        if (geo_WithinCube(position, candidate.pose.position, reach) &&
            math_ApproxDistPoints(position, candidate.pose.position) <= reach)
            state.neighbourPool[state.poolUsed++] = &candidate;
    });
}

void siftNeighbourCandidates()
{
    state.neighbourDecorations.build(obj_Store.decorations.counted());
    state.neighbourItems.build(obj_Store.items.counted());
}

// Appends one object's neighbours to the pool as an unbroken run and points the object at it. The
// sieves must already be built, and two lists cannot be gathered at once, or their runs would mix.
void buildNeighbourList(WorldObject& object)
{
    const int first = state.poolUsed;
    if (const std::optional<Fixed> margin = neighbourMargin(obj_Category(object))) {
        collectNeighbours(object, obj_Store.decorations, state.neighbourDecorations, *margin);
        collectNeighbours(object, obj_Store.items, state.neighbourItems, *margin + kMovingNeighbourMargin);
    }
    object.neighbours = std::span(state.neighbourPool).subspan(first, state.poolUsed - first);
}

void thinkAndFollow(WorldObject& object, ThinkFn think)
{
    if (!obj_IsWorkingThink(think))
        return;
    think(object);
    // Effect and shadow follow after the think, so that they see the object where it now is.
    fxlink_Effects().updateObjectEffect(object);
    if (object.shadowCaster != 0 && renderlink_Scene().shadowsEnabled())
        renderlink_Scene().updateShadowCaster(object.shadowCaster, object);
}

const ObjectSieve& decorationSieve()
{
    // Built at the first request of a pass, and again only if an object was added since. An empty
    // optional differs from every count.
    if (state.additionsAtSieve != obj_AdditionCount()) {
        state.decorationSieve.build(obj_Store.decorations.counted());
        state.additionsAtSieve = obj_AdditionCount();
    }
    return state.decorationSieve;
}

void updateItem(WorldObject& item)
{
    // Zero means that no removal is due. The step from 1 to 0 removes the item on the host, and
    // the return keeps the removed record from being updated.
    if (item.removalCountdown != 0 && --item.removalCountdown == 0 && net_Session.hosting) {
        netlink_Server().removeObject(item);
        return;
    }
    if (item.periodicCountdown < 1) {
        obj_UpdateIndoorState(item, decorationSieve());
        obj_RunHook(item, HookReason::Countdown);
    }
    thinkAndFollow(item, item.think);
    // Counted down after the hook, so a hook that sets 30 runs again 30 pumps later. While nothing
    // raises it, the block above runs every pump.
    --item.periodicCountdown;
}

void updateDecoration(WorldObject& decoration)
{
    if (decoration.periodicCountdown > 0) {
        // Each visit stands for 8 pumps, so the countdown stays in pumps. From 60 it takes 8
        // visits to drop below 1, and the hook runs on the ninth.
        decoration.periodicCountdown -= kDecorationStride;
    } else {
        obj_UpdateIndoorState(decoration);
        if (decoration.periodicHook)
            decoration.periodicHook(decoration, HookReason::Countdown);
        else
            decoration.periodicCountdown = kPumpsPerSecond;
    }
    // The item is looked at after the hook, so a decoration that its hook deleted does not think.
    if (decoration.item && obj_IsWorkingThink(decoration.think)) {
        decoration.think(decoration);
        fxlink_Effects().updateObjectEffect(decoration);
    }
}

void updateMarker(WorldObject& marker)
{
    if (marker.periodicHook) {
        if (marker.periodicCountdown > 0)
            marker.periodicCountdown -= kMarkerStride;
        else
            marker.periodicHook(marker, HookReason::Countdown);
    }
    if (marker.think)
        marker.think(marker);
}

void updateCharacter(WorldObject& character)
{
    // The others think in obj_TickCharacters; running them here too would move them twice.
    if (!obj_IsWorkingThink(character.subStepThink))
        thinkAndFollow(character, character.think);
}

// The count is read anew at each step, since an update may add objects.
void updateArray(const ObjectArray& array, std::uint32_t frame, int stride, void (*update)(WorldObject&))
{
    // With a stride of 8, frame 13 visits slots 5, 13, 21 and so on, and eight frames in a row
    // cover them all.
    for (int index = int(frame % stride); index < array.count; index += stride)
        if (array[index].inUse())
            update(array[index]);
}

void updateSurroundings(std::uint32_t frame)
{
    // Decorations may have moved since the last pass, which the addition count does not show.
    state.additionsAtSieve.reset();
    updateArray(obj_Store.items, frame, 1, updateItem);
    fxlink_Effects().tickDebris();
    obj_FrameServices();
    fxlink_Effects().tickWindZones();
    simlink_Sim().updateRounds();
    simlink_Sim().processImpacts();
    updateArray(obj_Store.decorations, frame, kDecorationStride, updateDecoration);
    for (DoorSlot& door : door_Slots())
        door_UpdateSlot(door);
    updateArray(obj_Store.markers, frame, kMarkerStride, updateMarker);
}

// A dedicated server has no player to wait for.
bool worldIsRunning()
{
    return !gameloop_State.paused && (player_State.object || net_Session.isDedicated());
}

// The shown figure keeps 7/8 of itself and takes an eighth of the current one.
constexpr float kShownKeeps = 7;
// Must stay one more than kShownKeeps, or a steady value would drift. From 0 towards 80 the figure
// goes to 10, then 18.75.
constexpr float kSmoothingSteps = 8;

void smooth(float& shown, int current)
{
    shown = (float(current) + kShownKeeps * shown) / kSmoothingSteps;
}

Fixed shareOf(float value, int full)
{
    // A full value of 0 gives 0 without dividing, and health above the item's own, as in an easy
    // game, shows as 1.
    return full > 0 ? fixed_FromFloat(std::clamp(value / float(full), 0.0f, 1.0f)) : 0;
}

} // namespace

void obj_Update(std::uint32_t frame)
{
    // Comes before the test for a running world, so paused pumps count towards the rebuild too.
    if (state.pumpsSinceRebuild < kPumpsBetweenRebuilds)
        ++state.pumpsSinceRebuild;
    else
        obj_RebuildNeighbourLists();
    if (!worldIsRunning() || (net_Session.hosting && netlink_Server().startCountdown() != 0))
        return;

    // Read once, so that an update that freezes the game cannot make the cinematic run twice in
    // this pump.
    const bool frozen = gameloop_State.frozen;
    if (!frozen)
        updateSurroundings(frame);
    updateArray(obj_Store.characters, frame, 1, updateCharacter);
    // Otherwise obj_FrameServices has already updated the cinematic.
    if (frozen)
        gamelink_Game().updateCinematic();
    else
        ++state.frameCounter;
}

void obj_TickCharacters()
{
    if (!worldIsRunning())
        return;
    // The local player is left out unless the host plays. The end is fixed when the loop starts,
    // so a character added by a think waits for the next tick.
    for (WorldObject& character : obj_Store.characters)
        if (&character != player_State.object || net_Session.hostPlays)
            thinkAndFollow(character, character.subStepThink);
}

std::uint32_t obj_FrameCounter()
{
    return state.frameCounter;
}

void obj_FrameServices()
{
    simlink_Sim().updateAi();
    fxlink_Effects().tickWakeMarks();
    gamelink_Game().updateCinematic();
    smooth(state.shownHealth, netlink_Client().localHealth());
    smooth(state.shownCondition, netlink_Client().localCondition());
}

void obj_InitNeighbourLists()
{
    obj_RebuildNeighbourLists();
}

void obj_RebuildNeighbourLists()
{
    // From here the old runs are overwritten, so every list must be cleared or built anew below,
    // those of inactive objects included.
    state.poolUsed = 0;
    state.pumpsSinceRebuild = 0;
    siftNeighbourCandidates();
    for (const ObjectArray* array : {&obj_Store.characters, &obj_Store.items}) {
        for (WorldObject& object : *array) {
            object.neighbours = {};
            if (object.item && !object.has(ObjectFlag::Inactive))
                buildNeighbourList(object);
        }
    }
}

void obj_BuildNeighbourList(WorldObject& object)
{
    // Objects may have moved since the last rebuild. The pool is not emptied, so each call uses up
    // more of it.
    siftNeighbourCandidates();
    buildNeighbourList(object);
}

void obj_SetHealthRegisters()
{
    const ItemDef* item = player_State.object ? player_State.object->item : nullptr;
    // The registers keep their last values while there is no player object.
    if (!item)
        return;
    ctrlreg_Values[ControlRegister::HudHealth] = shareOf(state.shownHealth, item->hp);
    ctrlreg_Values[ControlRegister::HudMana] = shareOf(state.shownCondition, item->mana);
}

bool obj_GetPlayerEyePoint(PosAngles& eye)
{
    WorldObject* player = player_State.object;
    return player && player->item && player->item->eyePoint && player->item->eyePoint(*player, eye);
}
