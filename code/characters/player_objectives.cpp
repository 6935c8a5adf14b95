// The local player's list of objectives, and the waypoints that teammates send.

#include "audio/global_sets.h"
#include "characters/player.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/input/message_lines.h"
#include "world/event_bits.h"
#include "world/game_sound.h"
#include "world/item_ids.h"
#include "world/object_store.h"
#include "world/session.h"
#include "world/terrain/terrain_query.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWaypointIcon = 3;
// In whole units; an objective this far off or farther is never the nearest.
constexpr long kFarthestObjective = 4194304;

bool isPlaying(GameType first, GameType second)
{
    return net_Session.gameType == first || net_Session.gameType == second;
}

bool isTargetGame()
{
    return isPlaying(GameType::SearchAndDestroy, GameType::AttackAndDefend);
}

bool isTarget(const WorldObject& object)
{
    return obj_HasAttribute(object, ItemAttribute::Objective);
}

// The item id of the flag that a team is after; 0 for the teams that have none.
int enemyFlagOf(int team)
{
    return team == 1 ? kItemTeam2Flag : team == 2 ? kItemTeam1Flag : 0;
}

// Goes once round the list from the current objective, and makes the first one that suits current.
template <typename Suits>
bool selectNext(int direction, Suits suits)
{
    const auto list = player_State.objectiveList();
    const int count = int(list.size());
    // A current objective that is not in the list is found at the end, and count % count makes
    // that 0. The list must not be empty, or this divides by zero; the callers leave early with
    // fewer than two objectives.
    const int start = int(std::ranges::find(list, player_State.currentObjective) - list.begin()) % count;
    for (int tried = 1; tried <= count; ++tried) {
        // Going back adds count - tried, so the index never turns negative: with five entries and
        // a start of 1 it visits 0, 4, 3, 2. The last try is the start itself, so the current
        // objective is kept when it is the only one that suits.
        WorldObject* candidate = list[(start + (direction < 0 ? count - tried : tried)) % count];
        if (candidate && candidate->item && suits(*candidate)) {
            player_State.currentObjective = candidate;
            return true;
        }
    }
    return false;
}

// With an item id of 0, any objective will do.
void selectNearest(int itemId)
{
    // A list of one needs no search, as player_AdvanceObjective selects its only entry.
    if (player_State.objectiveCount < 2 || !isPlaying(GameType::CaptureTheFlag, GameType::Flagball))
        return;
    // Starting at the limit makes the comparison below reject anything that far away. If nothing
    // is nearer, the current objective stays as it was.
    long nearest = kFarthestObjective;
    for (WorldObject* candidate : player_State.objectiveList()) {
        if (!candidate || (itemId != 0 && obj_ItemId(*candidate) != itemId))
            continue;
        const FixedVec3 away = candidate->pose.position - player_State.object->pose.position;
        // Measured over the ground only; a difference in height does not count.
        const long distance = std::lround(std::hypot(fixed_ToUnits(away.x), fixed_ToUnits(away.y)));
        if (distance < nearest) {
            nearest = distance;
            player_State.currentObjective = candidate;
        }
    }
}

bool conditionsAreMet(const MarkerState& marker)
{
    std::uint32_t won = 0;
    std::uint32_t lost = 0;
    trig_GetWinLoseMasks(won, lost);
    for (std::size_t i = 0; i < marker.conditions.size(); ++i) {
        // Entry i asks for bit i + 1 of the won mask, so entry 0 tests bit 1. An entry of zero
        // asks for nothing, and one unmet entry is enough to fail.
        if (marker.conditions[i] != 0 && (won & 1u << (i + 1)) == 0)
            return false;
    }
    return true;
}

bool hasReached(const WorldObject& player, const WorldObject& waypoint)
{
    const std::int64_t dx = fixed_Abs(waypoint.pose.position.x - player.pose.position.x);
    const std::int64_t dy = fixed_Abs(waypoint.pose.position.y - player.pose.position.y);
    // Estimates the distance without a square root, as the longer side plus half the shorter:
    // sides of 300 and 400 give 550, where the true distance is 500. The estimate never falls
    // short by more than rounding, so on a diagonal the player must come a little closer. The sum
    // is made in 64 bits so that long distances do not overflow.
    return std::max(dx, dy) + std::min(dx, dy) / 2 < waypoint.radius;
}

void removeSameWaypoint(const WorldObject& marker)
{
    for (WorldObject& other : obj_Store.special) {
        const FixedVec3 away = other.pose.position - marker.pose.position;
        // The same waypoint means the same sender, the same spot on the map and the same name in
        // either case. Height is not compared.
        if (other.inUse() && obj_ItemId(other) == kItemPlayerWaypoint && other.owner == marker.owner && away.x == 0 &&
            away.y == 0 && str_EqualNoCase(other.name, marker.name)) {
            obj_ClearInList(&other);
            other = {};
        }
    }
}

} // namespace

bool player_AddObjective(WorldObject& object)
{
    if (player_State.objectiveCount >= kMaxObjectives)
        return false;
    // Only the address is kept, so the object must stay where it is for as long as it is listed.
    player_State.objectives[player_State.objectiveCount++] = &object;
    return true;
}

void player_AdvanceObjective()
{
    const auto list = player_State.objectiveList();
    const WorldObject* current = player_State.currentObjective;
    if (list.empty())
        return;
    if (!current || list.size() == 1) {
        player_State.currentObjective = list.front();
        return;
    }
    if (net_Session.gameType != GameType::Cooperative)
        return;

    const WorldObject& player = *player_State.object;
    // A waypoint with conditions waits for those alone; reaching it does not count.
    if (std::ranges::max(current->marker.conditions) != 0) {
        if (conditionsAreMet(current->marker))
            player_CycleObjective(1);
    } else if (current != list.back() && hasReached(player, *current)) {
        // Arriving at the last entry does not lead here, because cycling from it would wrap round
        // to the first.
        player_CycleObjective(1);
        sound_PlayVoiceAt(snd_GlobalSets["OCV_PASSWAYPNT"], player.pose.position);
    }
}

void player_CycleObjective(int direction)
{
    if (player_State.objectiveCount < 2)
        return;
    // Drops targets whose health is below 1. Objectives that are not targets always pass.
    const auto stillStands = [](const WorldObject& object) { return !isTarget(object) || object.health >= 1; };
    if (net_Session.multiplayer && isTargetGame() && selectNext(direction, stillStands))
        return;
    // Accepts any entry that has an item, so it fails only when none has one. Emptying the list
    // then keeps later calls from searching it again.
    if (!selectNext(direction, [](const WorldObject&) { return true; }))
        player_State.objectiveCount = 0;
}

void player_CycleObjectOfType(int direction)
{
    // Without a player the team is 0, which the next test turns away.
    const int team = player_State.object ? player_State.object->team : 0;
    if (player_State.objectiveCount < 2 || (team != 1 && team != 2))
        return;
    const int enemy = team == 1 ? 2 : 1;
    if (net_Session.gameType == GameType::CaptureTheFlag)
        selectNext(direction, [team](const WorldObject& object) { return obj_ItemId(object) == enemyFlagOf(team); });
    else if (isTargetGame())
        selectNext(direction, [enemy](const WorldObject& object) { return isTarget(object) && object.team == enemy; });
}

void player_SelectNearestFlag()
{
    if (!player_State.object)
        return;
    const int team = player_State.object->team;
    // Teams count from 1 and the table from 0. A team outside the table gives 0, and selectNearest
    // then takes any objective.
    selectNearest(team >= 1 && team <= std::ssize(kItemTeamBases) ? kItemTeamBases[team - 1] : 0);
}

void player_NearestObjective()
{
    if (player_State.object)
        selectNearest(enemyFlagOf(player_State.object->team));
}

void player_SelectObjective(WorldObject* object)
{
    if (!player_State.object)
        return;
    // A player on another team cannot be selected. Null is allowed and clears the selection, until
    // player_AdvanceObjective picks the first entry again.
    if (!object || !object->has(ObjectFlag::PlayerControlled) || object->team == player_State.object->team)
        player_State.currentObjective = object;
}

WorldObject* player_ReceiveWaypoint(Fixed x, Fixed y, std::string_view name, WorldObject* sender)
{
    WorldObject marker;
    marker.itemIndex = item_FindById(kItemPlayerWaypoint);
    marker.item = item_Get(marker.itemIndex);
    marker.pose.position = {x, y, terrain_GetHeight(x, y)};
    marker.name = name.empty() ? "Unknown" : name;
    marker.owner = sender;
    marker.missionValue = kWaypointIcon;
    obj_SetInList(&marker);
    // Comes before the search for a free slot, so a waypoint sent again can use the place of its
    // older copy instead of filling another.
    removeSameWaypoint(marker);

    ObjectArray& waypoints = obj_Store.special;
    const auto slot = std::ranges::find(waypoints.slots, false, &WorldObject::inUse);
    if (slot == waypoints.slots.end())
        return nullptr;
    *slot = marker;
    waypoints.include(waypoints.indexOf(*slot));
    // The player's own waypoints, and those without a sender, are stored without a message.
    if (sender && sender != player_State.object)
        msg_AddLine(str_Format("Waypoint \"%s\" received from %s.", marker.name, sender->name));
    return &*slot;
}
