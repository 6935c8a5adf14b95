// Where players appear, and how they come back to life.

#include "characters/player.h"
#include "core/base/random.h"
#include "models/anim_id.h"
#include "net/messages/object_messages.h"
#include "net/server/rules.h"
#include "net/server/scores.h"
#include "net/server/sending.h"
#include "weapons/gunship/gunship.h"
#include "world/behaviour_tables.h"
#include "world/camera.h"
#include "world/game_settings.h"
#include "world/geometry.h"
#include "world/item_ids.h"
#include "world/movement.h"
#include "world/object_ops.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/terrain/terrain_query.h"

namespace {

constexpr Fixed kParachuteHeight = fixed_FromUnits(99);
constexpr int kRifleCategory = 3;

// The markers point into obj_Store, so the list must be emptied or rebuilt when the store's
// markers change. The counter survives server_FreeLists.
struct SpawnState {
    std::vector<WorldObject*> markers;
    int counter = 0;
} spawns;

bool isSpawnMarker(int id)
{
    return id == kItemCoopStart || id == kItemCoopRespawn || id == kItemSoloStart || id == kItemSoloRespawn ||
           id == kItemTeleportMarker || std::ranges::count(kItemTeamStarts, id) != 0 ||
           std::ranges::count(kItemTeamRespawns, id) != 0;
}

// Best first. A map made for another game type still gets its players onto the ground.
std::array<int, 6> markerKindsFor(const PlayerSlot& seat)
{
    int start = kItemSoloStart;
    int respawn = kItemSoloRespawn;
    if (net_Session.gameType == GameType::Cooperative) {
        start = kItemCoopStart;
        respawn = kItemCoopRespawn;
    } else if (seat.team >= 1 && seat.team <= kMaxTeams) {
        start = kItemTeamStarts[seat.team - 1];
        respawn = kItemTeamRespawns[seat.team - 1];
    }
    server_SumTeamScores();
    // Start markers come first until anyone on the team has died, then respawn markers do. The
    // deaths are the team's, not the player's, and the sums must be brought up to date before they
    // are read.
    if (server_GetTeam(seat.team).sum.deaths != 0)
        std::swap(start, respawn);
    return {start, respawn, kItemSoloStart, kItemSoloRespawn, kItemCoopStart, kItemCoopRespawn};
}

const WorldObject* markerAt(int kind, int index)
{
    // The index counts down only on markers of the right kind, so index 2 gives the third of them.
    for (const WorldObject* marker : spawns.markers)
        if (obj_ItemId(*marker) == kind && index-- == 0)
            return marker;
    return nullptr;
}

// Nothing when the player is alone.
std::optional<Fixed> distanceToOthers(const WorldObject& marker, const WorldObject& player)
{
    std::optional<Fixed> nearest;
    for (const PlayerSlot& other : server_Seats())
        if (server_SeatHasPlayer(other) && other.object && other.object != &player)
            nearest =
                std::min(nearest.value_or(INT32_MAX), geo_Length(other.object->pose.position - marker.pose.position));
    return nearest;
}

// Picks the marker whose nearest other player is farthest away. A marker of another kind and a
// marker with nobody to measure against both give -1, which never beats the starting value, so the
// result is null when the player is alone.
const WorldObject* loneliestMarker(int kind, const WorldObject& player)
{
    const WorldObject* best = nullptr;
    Fixed bestDistance = -1;
    for (const WorldObject* marker : spawns.markers) {
        const Fixed distance = obj_ItemId(*marker) == kind ? distanceToOthers(*marker, player).value_or(-1) : -1;
        if (distance > bestDistance) {
            best = marker;
            bestDistance = distance;
        }
    }
    return best;
}

const WorldObject* chooseMarker(const PlayerSlot& seat)
{
    // The first kind that has any marker on the map decides; later kinds are not considered.
    for (int kind : markerKindsFor(seat)) {
        const int count = server_CountMarkers(kind);
        if (count == 0)
            continue;
        // Seats are spread by their index, so with 4 markers seat 5 takes the one at index 1.
        if (net_Session.gameType == GameType::Cooperative)
            return markerAt(kind, seat.index % count);
        // Single player takes the markers in turn.
        if (!net_Session.multiplayer)
            return markerAt(kind, spawns.counter++ % count);
        // Needs the seat's object, which server_ChooseSpawn has checked.
        const WorldObject* loneliest = loneliestMarker(kind, *seat.object);
        return loneliest ? loneliest : markerAt(kind, rand_Next() % count);
    }
    return nullptr;
}

// The object must have its item, since mana and hooks come from there. Indoors is cleared because
// it belongs to the old place; obj_UpdateIndoorState works it out again after the move.
void revive(WorldObject& player)
{
    obj_InitHealth(player);
    player.secondCondition = player.item->mana;
    item_GiveHooks(player, *player.item);
    player.flags.clear({ObjectFlag::Dead, ObjectFlag::Husk, ObjectFlag::AwaitsRespawn, ObjectFlag::Indoors});
    player.killer = nullptr;
    player.supportObject = nullptr;
}

} // namespace

void server_BuildSpawnList()
{
    spawns.markers.clear();
    for (WorldObject& marker : obj_Store.markers)
        if (marker.inUse() && isSpawnMarker(obj_ItemId(marker)))
            spawns.markers.push_back(&marker);
}

void server_FreeLists()
{
    spawns.markers = {};
}

int server_CountMarkers(int itemId)
{
    return int(
        std::ranges::count_if(spawns.markers, [=](WorldObject* marker) { return obj_ItemId(*marker) == itemId; }));
}

void server_MarkParachuteSpawns()
{
    // A marker 120 units up over ground at 20 stands 100 above it and gets the flag; at 118 it
    // stands 98 above and does not. The list must have been built before this runs.
    for (WorldObject* marker : spawns.markers)
        if (const FixedVec3& at = marker->pose.position; at.z - terrain_GetHeight(at.x, at.y) >= kParachuteHeight)
            marker->flags.set(ObjectFlag::Parachute);
}

void server_ChooseSpawn(PlayerSlot& seat)
{
    if (!seat.object)
        return;
    // An emptied list is rebuilt on first use, so a mission's first spawn needs no separate call.
    if (spawns.markers.empty())
        server_BuildSpawnList();
    WorldObject& player = *seat.object;
    // Without any marker the player stays where he is, but his heights and motion are still reset.
    if (const WorldObject* marker = chooseMarker(seat)) {
        // Both poses are set, so that no movement from the old place to the new one remains
        // between them.
        player.pose = player.previous = marker->pose;
        player.flags.set(ObjectFlag::Parachute, marker->has(ObjectFlag::Parachute));
    }
    seat.height = seat.previousHeight = player.pose.position.z;
    player.velocity = {};
    heli_ResetMotion(player);
}

void server_RespawnPlayer(PlayerSlot& seat)
{
    server_SendToSeat(seat, to_client::ClearBlips{});
    // In single player nobody is revived; the mission ends instead.
    if (!net_Session.multiplayer) {
        gameloop_State.missionEnd = MissionEnd::NextMission;
        return;
    }
    if (gameloop_State.gameOver || !seat.object || !seat.object->item)
        return;

    WorldObject& player = *seat.object;
    const bool isLocal = &player == player_State.object;
    // Tells the speed check not to judge the jump to the spawn point.
    seat.placed.set(PlacedFlag::Respawned);
    // The order matters: the defaults go into the weapon list, the slots are filled from that list
    // with empty clips, and only then are the clips loaded.
    server_SetDefaultWeapons(seat);
    server_IssueWeapons(seat);
    server_LoadClips(seat);
    if (isLocal)
        player_SelectWeaponInCategory(kRifleCategory);

    revive(player);
    // The place must be settled before the indoor state is worked out and the pose is sent to the
    // clients.
    server_ChooseSpawn(seat);
    if (net_Session.hostPlays && player.item->initHook)
        player.item->initHook(player);
    obj_UpdateIndoorState(player);
    if (isLocal)
        cam_Reset();
    player.holdWord = kSpawnProtectionPumps;

    server_SendToPlayers(kClientsInGame, to_client::Respawn{obj_IndexOf(&player), int(AnimId::Idle), player.pose});
    obj_ClearAsTarget(player, AnimId::Idle);
    // Clears the counts of the last life, among them the respawn wait and the mark that its death
    // was counted.
    seat.life = {};
}
