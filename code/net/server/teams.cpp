// Decides which team a player joins.

#include "net/server/seats.h"
#include "world/game_settings.h"
#include "world/session.h"
#include "world/world_object.h"

#include <algorithm>

namespace {

// Team and side can differ: solo players get side 0, and players placed without a password being
// asked share side 1 whatever their team.
struct Placement {
    int team;
    int side;
};

std::string_view passwordOf(int team)
{
    // Teams count from 1 and the array from 0, so team 0 must not reach this.
    return game_Settings.teamPasswords[team - 1];
}

// Those still waiting for their join answer count too: they were given their team as they came.
int countPlayers(int team, const PlayerSlot& except)
{
    return int(std::ranges::count_if(server_Seats(), [&](const PlayerSlot& seat) {
        // The seat being placed is left out by address, so its present team gains no weight when
        // it is assigned again.
        return seat.inUse && (!seat.isHost || net_Session.hostPlays) && &seat != &except && seat.team == team;
    }));
}

std::optional<Placement> smallestOpenTeam(const PlayerSlot& seat, int teams)
{
    std::optional<Placement> smallest;
    // A tie keeps the lower team: counts of 3, 2 and 2 give team 2. With a password on each team
    // the result is empty.
    for (int team = 1; team <= teams; ++team)
        if (passwordOf(team).empty() && (!smallest || countPlayers(team, seat) < countPlayers(smallest->team, seat)))
            smallest = {team, team};
    return smallest;
}

std::optional<Placement> place(const PlayerSlot& seat, std::optional<std::string_view> password, int requested)
{
    const int teams = game_TeamCount();
    if (!net_Session.multiplayer || teams == 1)
        return Placement{1, 1};
    if (teams == 0)
        return Placement{seat.index + kFirstSoloTeam, 0};

    const bool requestIsValid = requested >= 1 && requested <= teams;
    if (!password)
        return Placement{requestIsValid ? requested : 1, 1};
    // A matching password goes ahead of the request. An empty one is skipped, or it would match an
    // open team. Team 2 gets side 1, team 3 side 3.
    for (int team = 1; team <= teams; ++team)
        if (!password->empty() && *password == passwordOf(team))
            return Placement{team, team <= 2 ? 1 : team};
    if (teams == 2 && passwordOf(1).empty() != passwordOf(2).empty())
        return Placement{passwordOf(1).empty() ? 1 : 2, 1};
    if (game_Settings.attributes.has(GameAttribute::TeamChoice) && requestIsValid && passwordOf(requested).empty())
        return Placement{requested, requested};
    return smallestOpenTeam(seat, teams);
}

} // namespace

bool server_AssignTeam(PlayerSlot& seat, std::optional<std::string_view> password, int requestedTeam)
{
    // A refusal leaves the seat as it was.
    const std::optional<Placement> placement = place(seat, password, requestedTeam);
    if (!placement)
        return false;
    seat.team = placement->team;
    seat.side = placement->side;
    if (seat.object) {
        seat.object->team = std::uint8_t(seat.team);
        seat.object->side = seat.side;
    }
    return true;
}
