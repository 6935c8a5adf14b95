// What kills, targets and flags are worth, in a multiplayer game and in the tally of a single-player mission.

#include "core/base/random.h"
#include "net/messages/object_messages.h"
#include "net/mission_tally.h"
#include "net/server/rules.h"
#include "net/server/scores.h"
#include "net/server/sending.h"
#include "world/attach.h"
#include "world/carrying.h"
#include "world/game_settings.h"
#include "world/item_ids.h"
#include "world/local_player.h"
#include "world/mission_header.h"
#include "world/object_store.h"

#include <algorithm>
#include <utility>

using to_client::EventCode;

// Three functions fill this. server_CountMissionTargets sets how many there are to kill and how
// many objectives exist, server_CreditKill adds kills and points, and server_SinglePlayerScore
// adds finished objectives. Counting the targets again leaves the kills and points as they were.
MissionTally server_Tally;

namespace {

constexpr int kPlayersTeam = 1;
constexpr int kEnemyTeam = 2;
constexpr int kHillKillBonus = 5;
constexpr int kMaxFlagHoldPeriods = 600;
// anyWording adds 0 to 2 to the first code of a kind, so the three wordings of a kind must have
// consecutive values in EventCode.
constexpr int kEventWordings = 3;

// The first that fits counts.
constexpr struct {
    ObjectFlag mark;
    int points;
    EventCode event;
    // Stored as the victim's lastDeath. It is empty for a bonus kill, which therefore leaves no
    // special cause of death.
    Flags<DeathFlag> death;
} kSpecialKills[] = {
    {ObjectFlag::BonusKill, 5, EventCode::BonusKill, {}},
    {ObjectFlag::HeadShot, 2, EventCode::HeadShot, DeathFlag::HeadShot},
    {ObjectFlag::Knifed, 3, EventCode::Knifed, DeathFlag::Knifed},
};

// The multiplication comes before the division, and the fraction is dropped: 5 points become 15 /
// 4 = 3 on Easy and 15 / 2 = 7 on Hard.
int scaledByDifficulty(int points)
{
    const Difficulty difficulty = game_Settings.difficulty;
    return difficulty == Difficulty::Easy ? points * 3 / 4 : difficulty == Difficulty::Hard ? points * 3 / 2 : points;
}

bool isTarget(const WorldObject& object)
{
    return obj_HasAttribute(object, ItemAttribute::Objective);
}

// Being a target outranks the unit type, so a target of type 9 is tallied under targets and not
// under special. For anything else the item is read, so the object must have one.
KillTally& tallyOf(const WorldObject& object)
{
    if (isTarget(object))
        return server_Tally.targets;
    const int type = object.item->unitType;
    return type == 3 || type == 4 ? server_Tally.heavy : type == 9 ? server_Tally.special : server_Tally.ordinary;
}

// A felled tree or a knocked-down wall on no side is nobody's loss, as it is nobody's victory.
bool isScenery(const WorldObject& object)
{
    const ItemCategory category = object.item->category;
    return object.team == 0 && (category == ItemCategory::Decoration || category == ItemCategory::Building);
}

// Sorts a single-player kill into scenery, friendly loss or success. A target counts as a success
// even if it is on no side or on the killer's own, because the test for targets overrides both
// earlier exits.
void tallyKill(const WorldObject& killer, const WorldObject& victim)
{
    if (isScenery(victim) && !isTarget(victim))
        return;
    const int points = scaledByDifficulty(victim.item->score);
    if (!isTarget(victim) && (victim.team == 0 || victim.team == killer.team)) {
        ++server_Tally.friendlyKills;
        // The penalty runs downwards: a friendly victim worth 10 on Hard takes 15 off it. Victims
        // of team 0 that are not scenery end up here too.
        server_Tally.friendlyPenalty -= points;
        return;
    }
    KillTally& tally = tallyOf(victim);
    ++tally.killed;
    tally.points += points;
}

PlayerSlot* seatOf(const WorldObject* object)
{
    return object ? server_FindPlayerByObject(*object) : nullptr;
}

bool carriesFlag(const WorldObject& character)
{
    return character.carriedObject && item_IsFlag(obj_ItemId(*character.carriedObject));
}

EventCode anyWording(EventCode first)
{
    return EventCode(int(first) + rand_Next() % kEventWordings);
}

// Tells a fall from a drowning by what the victim's object and seat still record. A fall is tested
// first and wins if both apply. In the last case lastDeath stays empty, as judgeDeath left it.
EventCode judgeAccident(PlayerSlot& victim)
{
    if (victim.object->has(ObjectFlag::FellToDeath)) {
        victim.lastDeath = DeathFlag::Fell;
        return EventCode::Fell;
    }
    if (victim.life.underwaterPumps > kDrowningPumps) {
        victim.lastDeath = DeathFlag::Drowned;
        return EventCode::Drowned;
    }
    return EventCode::Died;
}

// The kill itself, and the hill time if the killer stands in the hill, are credited before the
// cause is looked at, so they count on each path below.
EventCode judgeEnemyKill(PlayerSlot& victim, SeatScore& killer)
{
    ++killer.kills;
    if (net_Session.gameType == GameType::KingOfTheHill && killer.inHill)
        killer.hillTime += kHillKillBonus;
    // This looks at what the victim holds now, so the death must be judged before the flag is
    // taken from him. It returns ahead of the special kills, so their marks don't matter for a
    // flag carrier.
    if (carriesFlag(*victim.object)) {
        victim.lastDeath = DeathFlag::CarriedFlag;
        return EventCode::FlagCarrierKilled;
    }
    // The table's order decides between several marks: a victim marked for both a bonus kill and a
    // head shot brings 5 points, not 7.
    for (const auto& special : kSpecialKills) {
        if (victim.object->has(special.mark)) {
            killer.points += special.points;
            victim.lastDeath = special.death;
            return anyWording(special.event);
        }
    }
    ++killer.points;
    return anyWording(EventCode::Kill);
}

// Scores the death, and says how to announce it. A killer without a seat is no player, and the death an accident.
EventCode judgeDeath(PlayerSlot& victim, PlayerSlot* killer)
{
    // Cleared first, so that a path which sets no cause doesn't keep the one from an earlier
    // death.
    victim.lastDeath = {};
    if (!killer)
        return judgeAccident(victim);
    // This must come before the team test. A player shares a team with himself, so a suicide would
    // otherwise count as a team kill.
    if (killer == &victim) {
        ++victim.score.suicides;
        victim.lastDeath = DeathFlag::Suicide;
        return anyWording(EventCode::Suicide);
    }
    if (killer->team == victim.team) {
        ++killer->score.teamKills;
        victim.lastDeath = DeathFlag::ByTeammate;
        return anyWording(EventCode::TeamKill);
    }
    return judgeEnemyKill(victim, killer->score);
}

// The flag is passed as the object itself and not through the carrier's pointer, so it can still
// be reached after the carrier has let go.
void sendFlagHome(WorldObject& carrier, WorldObject& flag)
{
    obj_DropCarried(carrier);
    obj_ResetToSpawnPoint(flag);
}

} // namespace

// Credits the value of a victim to the killer's seat, and does nothing for a killer without one.
// The item check comes first because the score is read from the item, here and in tallyKill.
void server_CreditKill(WorldObject* killer, WorldObject& victim)
{
    PlayerSlot* seat = net_Session.hosting ? seatOf(killer) : nullptr;
    if (!seat || !victim.item)
        return;
    seat->score.pointValueSum += victim.item->score;
    // In a cooperative game the point for an enemy is given here; server_ObjectDied leaves points
    // alone in that game type, so one death isn't paid twice.
    if (net_Session.gameType == GameType::Cooperative && victim.team == kEnemyTeam)
        ++seat->score.points;
    if (!net_Session.multiplayer && killer == player_State.object)
        tallyKill(*killer, victim);
}

// Announces the death of an object to the clients in the game, then scores it if a seated player
// caused it. The announcement goes out even if nobody can be credited.
void server_ObjectDied(WorldObject& object)
{
    if (!net_Session.hosting)
        return;
    server_SendToPlayers(kClientsInGame, to_client::ObjectDied{obj_IndexOf(&object)});
    PlayerSlot* killer = seatOf(object.killer);
    if (!killer)
        return;
    if (object.team == killer->team) {
        ++killer->score.teamKills;
        return;
    }
    ++killer->score.kills;
    if (net_Session.gameType != GameType::Cooperative)
        killer->score.points += object.has({ObjectFlag::HeadShot, ObjectFlag::Knifed}) ? 2 : 1;
}

// Handles a player's death in a multiplayer game: announces it, starts the wait for respawning,
// scores it and sends the event text.
void server_PlayerKilled(WorldObject& object)
{
    PlayerSlot* victim = net_Session.isMultiplayerHost() ? seatOf(&object) : nullptr;
    // The exchange marks the death as counted while testing it, so a second call for the same
    // death changes no score and sends nothing.
    if (!victim || std::exchange(victim->life.deathCounted, true))
        return;
    server_SendToPlayers(kClientsInGame, to_client::ObjectDied{obj_IndexOf(&object)});
    ++victim->score.deaths;
    victim->life.respawnWait = game_Settings.respawnDelay;
    // In team games the dead value is dropped unless the death bears the marks tested here.
    // server_BuildStatus sends what remains to the dead player.
    if (!game_IsFreeForAll(net_Session.gameType) && !object.has({ObjectFlag::HeadShot, ObjectFlag::Knifed}))
        victim->life.deadValue = 0;

    const EventCode event = judgeDeath(*victim, seatOf(object.killer));
    // judgeDeath and the dead value above both read these marks, so they can be cleared only now.
    // Left in place, they would colour the next death judged for this object.
    object.flags.clear({ObjectFlag::BonusKill, ObjectFlag::HeadShot, ObjectFlag::Knifed, ObjectFlag::FellToDeath});
    if (game_Settings.deathMessages)
        server_SendToPlayers(kEveryoneInGame, server_BuildEvent(event, &object, object.killer));
}

void server_CountDestroyedTarget(const WorldObject* killer, const WorldObject& object)
{
    const GameType type = net_Session.gameType;
    if (!isTarget(object) || (type != GameType::SearchAndDestroy && type != GameType::AttackAndDefend))
        return;
    // The credit goes to the other side: a destroyed target of team 1 counts for team 2. A target
    // on no side counts for neither team, though the killer's seat is still credited below.
    if (object.team == 1 || object.team == 2)
        ++server_GetTeam(object.team == 1 ? 2 : 1).targetsDestroyed;
    if (PlayerSlot* seat = seatOf(killer))
        ++seat->score.targetsDestroyed;
}

void server_ItemDelivered(WorldObject& carrier, WorldObject& flag)
{
    if (!net_Session.hosting)
        return;
    if (PlayerSlot* seat = seatOf(&carrier))
        ++seat->score.flagDeliveries;
    const int id = obj_ItemId(flag);
    // A team's own flag counts as a capture for its opponent, whoever carried it. Any other flag
    // counts for the carrier's team.
    ++server_GetTeam(id == kItemTeam1Flag ? 2 : id == kItemTeam2Flag ? 1 : carrier.team).flagCaptures;

    // A carried flag's own position is still where it was picked up.
    server_SendToPlayers(kEveryoneInGame,
                         server_BuildEvent(EventCode::FlagDelivered, &carrier, nullptr, carrier.pose.position));
    // In Capture the Flag a delivered flag leaves the game, so the carrier's pointer is cleared
    // before the object is removed. Elsewhere the flag goes back to its spawn point to be fetched
    // again.
    if (net_Session.gameType == GameType::CaptureTheFlag) {
        carrier.carriedObject = nullptr;
        server_RemoveObject(flag);
    } else {
        sendFlagHome(carrier, flag);
    }
}

void server_CheckFlagHold(PlayerSlot& seat)
{
    const GameType type = net_Session.gameType;
    if (!seat.object || (type != GameType::CaptureTheFlag && type != GameType::Flagball && type != GameType::Flagmatch))
        return;
    WorldObject& player = *seat.object;
    int& periods = seat.life.flagHoldPeriods;
    // Counts consecutive calls with a flag in hand; one call without it starts again from 0.
    // Reaching the limit thus implies that a flag is carried now, which is why carriedObject can
    // be followed below without a check.
    periods = carriesFlag(player) ? periods + 1 : 0;
    if (periods >= kMaxFlagHoldPeriods) {
        sendFlagHome(player, *player.carriedObject);
        player.health = -1;
    }
    if (player.mountedObject)
        attach_SendDetach(player, *player.mountedObject, attach_KindOf(*player.mountedObject));
}

void server_CountMissionTargets()
{
    MissionTally& tally = server_Tally;
    // Only the counts of what is present start again from zero, so the function can be repeated
    // without counting an object twice.
    tally.targets.present = tally.ordinary.present = tally.heavy.present = tally.special.present = 0;
    for (const ObjectArray* array : {&obj_Store.characters, &obj_Store.items, &obj_Store.decorations}) {
        for (const WorldObject& object : *array) {
            // Whatever the player can be credited with destroying is counted, so that no tally shows more
            // killed than there were: a fuel tank of the enemy's counts as much as his soldiers.
            const bool isEnemyThing = object.team != 0 && object.team != kPlayersTeam && object.health > 0;
            // A target counts whatever its side or health, in line with tallyKill, which accepts
            // any target as a success.
            if (object.inUse() && !object.has(ObjectFlag::Dead) && (isTarget(object) || isEnemyThing))
                ++tallyOf(object).present;
        }
    }
    // A win condition of 0 is an empty entry and isn't counted.
    tally.objectives = int(std::ranges::count_if(mission_Header.winConditions, [](int text) { return text != 0; }));
}

// Each call counts as one finished objective, even if its points scale down to 0. The first
// argument is ignored.
void server_SinglePlayerScore(int, int points)
{
    if (net_Session.multiplayer)
        return;
    ++server_Tally.objectivesDone;
    server_Tally.objectiveBonus += scaledByDifficulty(points);
}
