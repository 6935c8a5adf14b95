/*
 * Chooses what each client is told about the world in one update. Fired rounds gather in a common
 * list, server_ComputeBudget divides the space between rounds and players, and server_UpdateClient
 * sends the status, then players, rounds and, in multiplayer, objects. Each kind is ranked in one
 * shared sort list and only the best entries go out, while turns kept in seat.rotation bring
 * forward players and objects that rank too low. The fired rounds serve all seats, so they must be
 * cleared only after the last seat has been updated.
 */
#include "net/server/client_updates.h"

#include "core/base/error_log.h"
#include "net/server/records.h"
#include "net/server/seats.h"
#include "net/server/sending.h"
#include "net/server/sort_list.h"
#include "weapons/rounds.h"
#include "world/geometry.h"
#include "world/object_net_state.h"
#include "world/object_store.h"
#include "world/session.h"
#include "world/terrain/terrain_query.h"

#include <algorithm>
#include <span>

namespace {

// In bytes.
constexpr int kBudget = 215;
constexpr int kRoundCost = 22;
constexpr int kPlayerCost = 41;

constexpr int kAssuredRounds = 4;
constexpr int kAssuredPlayers = 4;
constexpr int kMaxRoundsPerUpdate = 16;
constexpr int kObjectsPerUpdate = 8;
constexpr int kObjectsInTurn = 5;

constexpr int kPriorityInTurn = 0x7FFFFFF;
// Above any computed priority, which is at most 6 * 8 * 3 / 2 = 72, and below that of the player
// in turn.
constexpr int kPriorityTouching = 96;
constexpr int kPlayerRange = 1000;
constexpr int kRoundRange = 1024;
constexpr Fixed kEyeHeight = fixed_FromUnits(3);

// A nearer player, and one nearer the middle of the view, counts for more: the first band that holds him gives it.
struct PriorityBand {
    int below;
    int priority;
};
constexpr PriorityBand kDistanceBands[] = {{16, 6}, {50, 4}, {150, 3}, {400, 2}}; // Units; beyond, 1.
constexpr PriorityBand kViewBands[] = {{4, 8}, {32, 4}, {64, 2}};                 // 256ths of a turn; beyond, 1.

// The bands must be in rising order, as the first match wins. A distance of 40 passes over 16 and
// stops at 50, giving 4.
int bandPriority(std::span<const PriorityBand> bands, std::uint32_t value)
{
    const auto band =
        std::ranges::find_if(bands, [value](const PriorityBand& b) { return value < std::uint32_t(b.below); });
    return band == bands.end() ? 1 : band->priority;
}

struct UpdateState {
    BoundedList<to_client::RoundFired, 255> firedRounds;
    SortList list;
} updates;

// Players, rounds and objects all use this one list, so a list returned earlier is emptied by the
// next call and must be finished with by then.
SortList& emptyList(std::size_t capacity)
{
    if (updates.list.entries.capacity() < capacity)
        updates.list = sortlist_Create(int(capacity));
    sortlist_Clear(updates.list);
    return updates.list;
}

// The list must be sorted already. count must not be negative, since it is compared as an unsigned
// number; server_ComputeBudget keeps to that.
std::span<const SortList::Entry> best(const SortList& list, int count)
{
    return std::span(list.entries).first(std::min<std::size_t>(count, list.entries.size()));
}

void sendState(const PlayerSlot& seat, WorldObject& object)
{
    server_SendObjectState({SeatFilter::OnlySeat, &seat}, object, kWholeStatePart, kSendOnce);
}

// Says only whether the other player can be sent at all. Distance and line of sight come in
// through priorityOf.
bool isVisibleTo(const PlayerSlot& other, const PlayerSlot& viewer)
{
    return &other != &viewer && other.inGame() && other.object && !other.object->has(ObjectFlag::Inactive);
}

int priorityOf(const WorldObject& other, const WorldObject& viewer)
{
    const FixedVec3& from = viewer.pose.position;
    const FixedVec3& to = other.pose.position;
    // A coarse test that spares distant players the steps below. The extra unit keeps those whose
    // distance still rounds down to kPlayerRange.
    if (!geo_WithinCube(from, to, fixed_FromUnits(kPlayerRange + 1)))
        return 0;
    const int units = fixed_ToUnits(math_ApproxDistPoints(from, to));
    if (units > kPlayerRange)
        return 0;
    if (units < 1)
        return kPriorityTouching;

    const std::uint32_t offAxis = geo_AngleSize(geo_Bearing(from, to) - viewer.pose.heading) >> 24; // 256ths of a turn.
    // An opponent 40 units away and straight ahead gets 4 * 8 = 32, then half as much again, 48.
    // With the terrain between them 32 falls to 8, and the result is 12.
    int priority = bandPriority(kDistanceBands, std::uint32_t(units)) * bandPriority(kViewBands, offAxis);
    if (!terrain_TestSegment(geo_Raised(from, kEyeHeight), geo_Raised(to, kEyeHeight)))
        priority /= 4;
    return other.team != viewer.team ? priority * 3 / 2 : priority;
}

void advancePlayerTurn(PlayerSlot& viewer)
{
    int& turn = viewer.rotation.player;
    // Stops at the next seat that can be sent. If there is none, the full circle ends on the seat
    // where it began.
    for (int tries = 0; tries < kMaxSeats; ++tries) {
        turn = (turn + 1) % kMaxSeats;
        if (isVisibleTo(server_Seats()[turn], viewer))
            return;
    }
}

void sendPlayers(PlayerSlot& viewer, int count)
{
    // Must come before the ranking, which gives the seat in turn the top place. Each player is
    // thus sent from time to time, however far away he is.
    advancePlayerTurn(viewer);
    SortList& list = emptyList(kMaxSeats);
    for (const PlayerSlot& other : server_Seats()) {
        if (!isVisibleTo(other, viewer))
            continue;
        const bool inTurn = other.index == viewer.rotation.player;
        // A priority of 0 does not exclude a player; he is still sent if the budget has room.
        sortlist_Add(list, inTurn ? kPriorityInTurn : priorityOf(*other.object, *viewer.object), other.index);
    }
    sortlist_SortDescending(list);
    for (const SortList::Entry& entry : best(list, count))
        sendState(viewer, *server_Seats()[entry.value].object);
}

// From the round's line of flight, in whole units.
int missDistance(const to_client::RoundFired& round, const FixedVec3& point)
{
    // A speed of one makes this a unit vector, which the projection below relies on.
    const FixedVec3 direction = rounds_VelocityAlong(round.heading, round.pitch, kFixedOne);
    const FixedVec3 offset = point - round.muzzle;
    // Takes away the part of the offset that lies along the flight and measures the rest. For a
    // round flying along x from the origin, the point (30, 4, 0) is 4 units off.
    return fixed_ToUnits(geo_Length(offset - geo_Scaled(direction, geo_Dot(offset, direction))));
}

void sendRounds(const PlayerSlot& viewer, int count)
{
    const int ownIndex = obj_IndexOf(viewer.object);
    SortList& list = emptyList(updates.firedRounds.size());
    // The viewer's own rounds are left out. The miss is turned round so that the closest ranks
    // highest: 4 units off gives 1020, and 1024 or more gives 0.
    for (std::size_t i = 0; i < updates.firedRounds.size(); ++i)
        if (const to_client::RoundFired& round = updates.firedRounds[i]; round.shooter != ownIndex)
            sortlist_Add(list, std::max(kRoundRange - missDistance(round, viewer.object->pose.position), 0), int(i));
    sortlist_SortDescending(list);
    for (const SortList::Entry& entry : best(list, count))
        server_SendToSeat(viewer, updates.firedRounds[entry.value], kSendOnce);
}

// Players' objects are left out because sendPlayers deals with them.
bool isNetworked(const WorldObject& object)
{
    return object.has(ObjectFlag::StateChanged) && !object.has(ObjectFlag::PlayerControlled) && object.inUse() &&
           object.item && object.item->serialiser;
}

void sendObjects(PlayerSlot& viewer)
{
    const WorldObject& player = *viewer.object;
    SortList& list = emptyList(kMaxCharacters + kMaxItems);
    for (const ObjectArray* array : {&obj_Store.characters, &obj_Store.items}) {
        for (const WorldObject& object : *array) {
            if (!isNetworked(object))
                continue;
            const Fixed distance = math_ApproxDistPoints(object.pose.position, player.pose.position);
            // Here a low key is best, unlike in the other two rankings. The object the viewer is
            // mounted on gets 0 and so goes to the front.
            sortlist_Add(list, &object == player.mountedObject ? 0 : distance, obj_IndexOf(&object));
        }
    }
    // Must run before the sort, while the entries are still in store order. With 12 entries and a
    // turn of 10 it picks 10, 11, 0, 1 and 2, and leaves the turn at 3. The remaining places go to
    // the mounted object and the nearest ones.
    for (int turns = 0; turns < kObjectsInTurn && !list.entries.empty(); ++turns) {
        // The number of entries changes between updates, so the turn is brought back into range
        // before each use.
        viewer.rotation.object %= int(list.entries.size());
        list.entries[viewer.rotation.object++].key = 0;
    }
    sortlist_Sort(list);
    for (const SortList::Entry& entry : best(list, kObjectsPerUpdate))
        sendState(viewer, *obj_AtIndex(entry.value));
}

} // namespace

UpdateBudget server_ComputeBudget(int playersInGame, int roundsFired)
{
    const int others = std::max(playersInGame - 1, 0);
    UpdateBudget budget{others, roundsFired};
    // 4 others and 2 rounds need 44 + 164 = 208 bytes, so all are sent. With 2 players in the game
    // and 10 rounds, 261 is too much: 4 rounds would leave space for 3 players where only 1 is
    // needed, so the rounds are raised to (215 - 82) / 22 = 6.
    if (kRoundCost * roundsFired + kPlayerCost * others > kBudget) {
        budget.rounds = std::min(roundsFired, kAssuredRounds);
        budget.players = (kBudget - kRoundCost * budget.rounds) / kPlayerCost;
        if (roundsFired > kAssuredRounds && budget.players > others)
            budget.rounds = std::min((kBudget - kPlayerCost * playersInGame) / kRoundCost, roundsFired);
    }
    // The assured number of players outranks the byte limit: with 8 others and 10 rounds, 3
    // players would fit beside 4 rounds, but 4 are sent.
    budget.players = std::min(std::max(budget.players, kAssuredPlayers), others);
    budget.rounds = std::clamp(budget.rounds, 0, kMaxRoundsPerUpdate);
    return budget;
}

void server_RecordFiredRound(const to_client::RoundFired& round)
{
    // A round beyond the list's 255 places is logged and left out of the updates.
    if (!updates.firedRounds.add(round))
        errlog_Write("Too many rounds");
}

int server_CountFiredRounds()
{
    return int(updates.firedRounds.size());
}

void server_ClearFiredRounds()
{
    updates.firedRounds.clear();
}

void server_UpdateClient(PlayerSlot& seat, const UpdateBudget& budget)
{
    // The rankings below are measured from the viewer's object, so a seat without one gets no
    // update.
    if (!seat.object)
        return;
    server_SendToSeat(seat, server_BuildStatus(seat), kSendOnce);
    sendPlayers(seat, budget.players);
    sendRounds(seat, budget.rounds);
    if (net_Session.multiplayer)
        sendObjects(seat);
}

void server_FreeSortList()
{
    sortlist_Free(updates.list);
}
