/*
 * Advances the server by one pump: while hosting, it takes in packets, finds the drowned and the
 * dead, runs the mission's periodic jobs and the seats' timers, and then serves the seats. The
 * jobs take their timing from the shared counter server_State.pumps, which server_Update raises
 * once per call. In multiplayer the seats are served once in updateRate pumps, and the rounds
 * fired since the last serving are cleared after it. The loading and host paths read and flush
 * packets without moving the counter.
 */
#include "net/server/update.h"

#include "core/base/format.h"
#include "net/messages/session_messages.h"
#include "net/server/bans.h"
#include "net/server/checks.h"
#include "net/server/client_updates.h"
#include "net/server/door.h"
#include "net/server/fire_missions.h"
#include "net/server/handlers.h"
#include "net/server/joining.h"
#include "net/server/lobby_report.h"
#include "net/server/rules.h"
#include "net/server/scores.h"
#include "net/server/sending.h"
#include "net/server/weapon_handlers.h"
#include "net/transport.h"
#include "world/env_settings.h"
#include "world/explosions.h"
#include "world/game_link.h"
#include "world/game_sound.h"
#include "world/item_ids.h"
#include "world/play_state.h"
#include "world/sides.h"

#include <algorithm>
#include <utility>

namespace {

// How often the jobs run, in pumps.
constexpr int kTriggerInterval = 16;
constexpr int kScoreListInterval = 311;
constexpr int kDamageVolumeInterval = 435;
constexpr int kFiringFlagInterval = 745;
constexpr int kReportInterval = 1861;

constexpr int kMaxFreeAge = 40000;
constexpr int kMaxDelay = 100;

constexpr int kGaspPumps[] = {2304, 2496, 2688};
// In pumps: surfacing after 60 is silent, after 61 it is heard.
constexpr int kShortestHeldBreath = 61;

struct UpdateState {
    int pumpsSinceServing = 0;
    int nextFlagItem = 0;
} update;

bool every(int pumps)
{
    // Jobs with the same interval fall in the same pump, in the order of their calls. An interval
    // of 16 is due at pumps 16, 32 and 48.
    return server_State.pumps % pumps == 0;
}

void countDown(int& value)
{
    value = std::max(value - 1, 0);
}

void clearFiringFlags()
{
    for (const ObjectArray* array : {&obj_Store.characters, &obj_Store.items})
        for (WorldObject& object : *array)
            object.flags.clear({ObjectFlag::Firing, ObjectFlag::ShotFired});
}

void readPackets()
{
    net_ReadPackets(net_ServerReceive,
                    [](const NetDatagram& packet) { server_ProcessPacket(packet.bytes, packet.sender); });
}

void flushSeats()
{
    for (PlayerSlot& seat : server_Seats())
        server_FlushPlayer(seat);
}

void playForEveryone(const SoundSet* sound, const WorldObject& at)
{
    server_SoundAtPoint(sound, at.pose.position);
    sound_PlayAtPos(sound, at.pose.position);
}

void drown(WorldObject& player)
{
    // Both are cleared so that an earlier attacker is not left as the killer. The health of 0 is
    // then found by reportDeaths in the same update.
    player.killer = dmg_GetLastHit().attacker = nullptr;
    player.health = 0;
    player.soldier.deathAnimation = obj_PickDeathAnim(0, 0, DeathKind::Drowning);
    player.flags.set(ObjectFlag::DeathAnimChosen);
    obj_RunHook(player, HookReason::KilledByHost);
}

void watchBreath(PlayerSlot& seat)
{
    WorldObject& player = *seat.object;
    int& pumps = seat.life.underwaterPumps;
    // The position may sink up to half a unit below the surface before the count starts.
    if (player.pose.position.z >= env_Settings.waterHeight - kFixedHalf) {
        // The exchange resets the count at the surface and still yields its old value for the
        // test.
        if (std::exchange(pumps, 0) >= kShortestHeldBreath)
            playForEveryone(sound_FindSet("WATER_BREATH"), player);
    } else if (++pumps > kDrowningPumps) {
        drown(player);
    } else if (std::ranges::count(kGaspPumps, pumps) != 0) {
        // The count has already gone up by one in the test above, and it grows by single steps, so
        // each of the gasp marks is met exactly once in a dive.
        playForEveryone(snd_GlobalSets["WATER_GAG"], player);
    }
}

void watchForDrowning()
{
    if (env_Settings.waterHeight == 0 || server_State.startCountdown != 0 || gameloop_State.gameOver)
        return;
    // Someone on a mounted object is skipped, so the count neither rises nor resets until they get
    // off.
    for (PlayerSlot& seat : server_Seats())
        if (server_IsPlaying(seat) && !seat.object->mountedObject)
            watchBreath(seat);
}

// Rounds and blasts report their victims themselves; falls, water and triggers do not.
void reportDeaths()
{
    // A player who stays dead matches again in the next pump, so server_PlayerKilled is called
    // repeatedly for one death.
    for (PlayerSlot& seat : server_Seats())
        if (seat.inGame() && seat.object && (seat.object->health <= 0 || seat.object->has(ObjectFlag::Dead)))
            server_PlayerKilled(*seat.object);
}

void runMissionLogic()
{
    // The start countdown drops before the trigger test below, so triggers can already run in the
    // pump that brings it to 0.
    if (every(kPumpsPerPeriod)) {
        side_CountAlive();
        countDown(server_State.startCountdown);
        countDown(server_State.movementGrace);
    }
    if (every(kTriggerInterval) && server_State.startCountdown == 0)
        gamelink_Game().updateTriggers();
    if (every(kScoreListInterval)) {
        server_SendScoreList();
        server_SendDataChecks();
    }
    damage_TickTimedBoxes();
    if (every(kDamageVolumeInterval))
        damage_ClearVolumes();
    // The end of the game is judged last, after the living have been counted and the triggers have
    // run in this pump.
    if (every(kPumpsPerPeriod)) {
        server_CheckGameEnd();
        server_CheckKillScore();
    }
}

void sendNextFlagPosition()
{
    const ObjectArray& items = obj_Store.items;
    // Sends one flag per call and resumes behind it next time, so the flags take turns. With 10
    // items, a stored 10 wraps to index 0. The loop makes at most one lap, and with no items it
    // never reaches the division.
    for (int tries = 0; tries < items.count; ++tries) {
        const int index = update.nextFlagItem % items.count;
        update.nextFlagItem = index + 1;
        if (const WorldObject& item = items[index]; item.inUse() && item_IsFlag(obj_ItemId(item)))
            return server_SendToPlayers(
                kClientsInGame, to_client::FlagPosition{index, std::uint8_t(item.flags.bits), item.pose.position},
                kSendOnce);
    }
}

// The first goes out at once, so that a new game is listed without delay.
void sendReports()
{
    // The remainder of 1 gives pumps 1, 1862 and 3723.
    if (net_Session.multiplayer && server_State.pumps % kReportInterval == 1) {
        server_ReportToLobby(false);
        if (net_Session.gameType == GameType::CaptureTheFlag)
            sendNextFlagPosition();
    }
    if (every(kPumpsPerPeriod) && net_Session.gameType == GameType::Cooperative)
        server_SendToPlayers(kClientsInGame, to_client::FireMissionsLeft{server_GetFireMissionCount()}, kSendOnce);
}

void endPeriod(PlayerSlot& seat)
{
    // The snapshot has to come before the clearing, or the period's traffic would be lost.
    net_SnapshotTraffic(seat.traffic);
    net_ClearTraffic(seat.traffic);
    ++seat.silentPeriods;
    countDown(seat.life.deadValue);
    countDown(seat.life.respawnWait);
    countDown(seat.voiceThrottle);
    server_RenewRelayAllowance(seat);
    server_CheckDeadTime(seat);
}

void advanceSeatTimers()
{
    for (PlayerSlot& seat : server_Seats()) {
        // Seats still joining do not gain time in the game, but their periods are counted below.
        if (seat.inGame())
            ++seat.pumpsInGame;
        if (seat.inUse && every(kPumpsPerPeriod))
            endPeriod(seat);
    }
}

void countDownToNextMission()
{
    // Zero means that no ending is under way. A countdown of 3 acts on the third pump, and the
    // test for 0 keeps it from acting again.
    if (server_State.endCountdown == 0 || --server_State.endCountdown > 0)
        return;
    const bool playsOn = game_Settings.replay != ReplayRule::ToMenus && !server_State.lastGame;
    gameloop_State.missionEnd = playsOn ? MissionEnd::NextMission : MissionEnd::GameOver;
}

void serveSeats()
{
    // One budget is worked out for the whole pass, from the rounds gathered since the last
    // serving.
    const UpdateBudget budget = server_ComputeBudget(server_CountPlayers(), server_CountFiredRounds());
    for (PlayerSlot& seat : server_Seats()) {
        if (!seat.inUse) {
            // Free seats age once per serving, and the cap keeps the number from growing without
            // end.
            seat.freeAge = std::min(seat.freeAge + 1, kMaxFreeAge);
        } else if (seat.inGame()) {
            if (!seat.isHost)
                server_UpdateClient(seat, budget);
            server_CheckMovement(seat.index);
        } else {
            server_ServeJoiningPlayer(seat);
        }
    }
    server_ClearFiredRounds();
    flushSeats();
}

} // namespace

void server_Update()
{
    // The count moves on even when this machine is not hosting, because the firing flags are
    // cleared by it there too.
    ++server_State.pumps;
    if (every(kFiringFlagInterval))
        clearFiringFlags();
    if (!net_Session.hosting)
        return;

    server_CheckAttributes();
    server_DropDeadPeers();
    server_WatchTheDoor();
    readPackets();
    server_UpdateFireMissions();
    watchForDrowning();
    reportDeaths();
    runMissionLogic();
    sendReports();
    advanceSeatTimers();
    countDownToNextMission();

    // With an updateRate of 4, three pumps return here and the fourth serves. Outside multiplayer
    // the first test fails, so each pump serves.
    if (net_Session.multiplayer && ++update.pumpsSinceServing < net_Session.updateRate)
        return;
    update.pumpsSinceServing = 0;
    serveSeats();
}

void server_PumpPackets()
{
    if (!net_Session.isMultiplayerHost())
        return;
    // With no mission running, packets are left unread and the connection is just kept alive.
    if (server_State.missionRunning)
        readPackets();
    else
        net_KeepAlive();
    flushSeats();
    gamelink_Game().pumpWindowMessages();
}

void server_AnswerHost()
{
    readPackets();
    flushSeats();
}

void server_SetFlushEnabled(bool enabled)
{
    // Despite the name, the flag decides whether server_PumpPackets reads packets; the seats are
    // flushed either way.
    server_State.missionRunning = enabled;
}

int server_GetStartCountdown()
{
    return server_State.startCountdown;
}

int server_CountPlayers()
{
    return int(std::ranges::count_if(server_Seats(), [](const PlayerSlot& seat) {
        return seat.inGame() && seat.object && !seat.object->has(ObjectFlag::Inactive);
    }));
}

void server_SetDelay(int delay)
{
    // A delay out of range is ignored, not clamped.
    if (!net_Session.isMultiplayerHost() || delay < 0 || delay > kMaxDelay)
        return;
    server_State.delay = delay;
    // The delay counts servings of updateRate pumps each: a rate of 4 and a delay of 10 make 40
    // pumps. Multiplying by 1000 before dividing keeps the milliseconds.
    const std::string notice =
        str_Format("Delay set to %ldms", net_Session.updateRate * delay * 1000 / kPumpsPerSecond);
    server_SendToPlayers(kClientsInGame, to_client::Delay{delay});
    server_SendToPlayers(kEveryoneInGame, to_client::Chat{ChatChannel::Server, std::string_view(notice)});
}
