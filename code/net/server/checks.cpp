/*
 * Questions remote clients at intervals, measures how their players move and score, and judges the
 * answers. server_CheckAttributes drives the questions on a countdown, and their pending counts,
 * seeds and clock stamps stay in seat.checks until an answer's handler uses them. A finding that
 * costs the player his seat goes through punt, which logs, records and kicks; a fast mover is
 * killed instead, and a wrong character or ammunition checksum is only logged. The weapon and
 * clock handlers ignore answers that arrive before a question has been put.
 */
#include "net/server/checks.h"

#include "characters/char_attr.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/base/random.h"
#include "net/messages/session_messages.h"
#include "net/server/bans.h"
#include "net/server/client_updates.h"
#include "net/server/rules.h"
#include "net/server/seats.h"
#include "net/server/sending.h"
#include "net/server/weapon_handlers.h"
#include "platform/clock.h"
#include "render/scene.h"
#include "weapons/ammodef.h"
#include "weapons/weapon_def.h"
#include "world/play_state.h"
#include "world/world_object.h"

#include <algorithm>
#include <utility>

namespace {

// -8 is still tolerated; -9 is punted.
constexpr int kLowestScore = -8;
constexpr int kMaxDeadPeriods = 360;

constexpr std::uint32_t kFirstMeasuredFrame = 240;
// Three quarters of a unit.
constexpr std::int64_t kSpeedLimit = kFixedOne * 3 / 4; // For each pump.
constexpr int kMaxFastCount = 13;

constexpr int kPumpsBeforeQuestions = 1860;
constexpr int kQuestionInterval = 1240;
constexpr int kMaxUnanswered = 8;
constexpr double kClockTolerance = 1.03;

constexpr int kBlipInterval = 32;
constexpr int kHillSnapshotStep = 10;

// Shared by all seats, so in one pass they are all asked the same kind of question. The first pass
// asks about ammunition.
bool weaponsAreNext = false;

void punt(PlayerSlot& seat, std::string_view tag, PuntReason reason, std::uint32_t playerValue = 0,
          std::uint32_t serverValue = 0)
{
    // A kick marks the seat dismissed, so a second finding against the same player is neither
    // logged nor recorded.
    if (seat.isHost || seat.dismissed)
        return;
    // Logged and recorded before the kick, while the seat is still untouched.
    punt_Log(&seat, tag);
    server_RecordPunt(seat.index, reason, playerValue, serverValue);
    server_KickPlayer(seat.index);
}

std::uint32_t drawOnce(std::uint32_t& seed)
{
    // 0 means not yet drawn, so a random 0 is raised to 1. Later calls return the same seed, which
    // the answer's handler needs for its comparison.
    if (seed == 0)
        seed = std::max(math_Rand(), 1);
    return seed;
}

void countDownProtection(WorldObject& player)
{
    // Protection does not run down before the start or after the end of the game. In single player
    // it is dropped at once instead of counted.
    if (!gameloop_State.gameOver && server_State.startCountdown == 0 && player.holdWord > 0)
        player.holdWord = net_Session.multiplayer ? player.holdWord - 1 : 0;
}

void askQuestions(PlayerSlot& seat)
{
    SeatChecks& checks = seat.checks;
    // Each question raises the counts and an answer clears its own, so these are questions in a
    // row without an answer. The eighth brings a count to 8, and the next pump punts.
    if (checks.characterChecksPending >= kMaxUnanswered)
        return punt(seat, "ATT1", PuntReason::NoAttributeAnswer);
    if (checks.clock.requestsPending >= kMaxUnanswered)
        return punt(seat, "ATT2", PuntReason::NoTimeStampAnswer);
    // The countdown starts running only after kPumpsBeforeQuestions, so the first question goes
    // out about 1860 + 1240 = 3100 pumps into the game.
    if (--checks.countdown > 0)
        return;
    checks.countdown = kQuestionInterval;
    ++checks.characterChecksPending;
    server_SendToSeat(seat, to_client::CharacterCheck{drawOnce(checks.characterSeed)});
    server_SendToSeat(seat, to_client::AttributeOptions{charattr_PackFlags()}, kSendOnce);
    ++checks.clock.requestsPending;
    server_SendTimestampRequest(seat);
}

void sendBlipsWhenDue(PlayerSlot& seat)
{
    // The test sees the count before it is lowered. Set to 31, it lets 31 pumps pass and sends on
    // the next, which makes one pass in 32 pumps and all four phases in 128.
    if (seat.rotation.blipCountdown-- > 0)
        return;
    server_SendBlips(seat);
    seat.rotation.blipCountdown = kBlipInterval - 1;
    ++seat.rotation.blipPhase;
}

void checkPlayer(PlayerSlot& seat)
{
    if (seat.object)
        countDownProtection(*seat.object);
    if (!seat.isHost && seat.pumpsInGame >= kPumpsBeforeQuestions)
        askQuestions(seat);
    sendBlipsWhenDue(seat);
    // The snapshot follows the hill time in steps of at least 10, not on every pump.
    if (seat.score.hillTime - seat.score.hillSnapshot >= kHillSnapshotStep)
        seat.score.hillSnapshot = seat.score.hillTime;
}

// True when the player has been too fast for too long, and dies of it. Until he is measured at a lawful speed again,
// each further fast measure kills him at once.
bool measureSpeed(PlayerSlot& seat)
{
    SeatChecks& checks = seat.checks;
    // checks holds the pose and frame of the last accepted pass, so the distance covers all pumps
    // since then.
    const FixedVec3 moved = seat.object->pose.position - checks.recordedPose.position;
    // At least 1, because the speed is divided by it.
    const std::uint32_t pumps = std::max(gameloop_State.frameCounter - checks.recordedFrame, 1u);
    // Height is left out, so a fall does not count as speed. The fraction of a unit is dropped in
    // the player's favour: 6 units in 8 pumps is 0.75, just allowed, while 7 units is 0.875 and
    // counts as fast.
    const std::uint32_t units =
        std::uint32_t(math_ApproxDist(fixed_Abs(moved.x), fixed_Abs(moved.y), 0)) >> kFixedShift;
    const std::int64_t speed = (std::int64_t(units) << kFixedShift) / pumps;
    // One lawful measure sets the count back to 0, so it takes 14 fast ones in a row to pass the
    // limit of 13.
    checks.fastCount = speed > kSpeedLimit ? checks.fastCount + 1 : 0;
    if (checks.fastCount <= kMaxFastCount)
        return false;
    punt_Log(&seat, "FAST");
    seat.object->health = 0;
    // Recorded directly and not through punt, so the player dies but keeps his seat.
    server_RecordPunt(seat.index, PuntReason::TooFast, std::uint32_t(speed), pumps);
    return true;
}

bool clockRunsFast(PlayerSlot& seat, std::string_view tag, std::string_view span, std::uint32_t clientTime,
                   std::uint32_t hostTime)
{
    // A host span of 10000 ticks allows the client 10300.
    const auto allowed = std::uint32_t(math_FloatToInt(hostTime * kClockTolerance));
    if (clientTime <= allowed)
        return false;
    errlog_Write(str_Format("Speedhack??? %s Quantum.  Player:%s ServerTime:%d ClientTime:%d", span, seat.name, allowed,
                            clientTime));
    punt(seat, tag, PuntReason::TimeStampError, clientTime, allowed);
    return true;
}

} // namespace

void server_CheckAttributes()
{
    for (PlayerSlot& seat : server_Seats()) {
        if (!seat.inUse || seat.kicked)
            continue;
        if (seat.inGame()) {
            checkPlayer(seat);
        } else {
            // A seat outside the game has its questions reset, so that time spent loading does not
            // count as silence and old clock stamps do not carry over.
            seat.checks.countdown = kQuestionInterval;
            seat.checks.characterChecksPending = 0;
            seat.checks.clock = {};
        }
    }
}

void server_CheckKillScore()
{
    if (!net_Session.multiplayer)
        return;
    for (PlayerSlot& seat : server_Seats()) {
        if (!seat.inGame() || seat.isHost)
            continue;
        if (seat.score.netPoints() < kLowestScore)
            punt(seat, "KS<-9", PuntReason::PlayerKilling);
        else
            server_CheckFlagHold(seat);
    }
}

void server_CheckDeadTime(PlayerSlot& seat)
{
    int& periods = seat.life.deadPeriods;
    // Any period not spent dead in the game starts the count again, so only an unbroken stretch of
    // more than 360 periods punts.
    periods = seat.inGame() && seat.object && seat.object->has(ObjectFlag::Dead) ? periods + 1 : 0;
    if (periods > kMaxDeadPeriods)
        punt(seat, "DEAD", PuntReason::DeadTooLong);
}

void server_CheckMovement(int seatIndex)
{
    PlayerSlot* seat = server_GetSeat(seatIndex);
    if (!seat || !server_IsPlaying(*seat) || !net_Session.multiplayer || gameloop_State.gameOver ||
        gameloop_State.frameCounter < kFirstMeasuredFrame)
        return;
    const WorldObject& player = *seat->object;
    // Nothing is measured during the grace time, while standing, after being placed somewhere or
    // under protection, since a change of position may then be no movement of the player's own.
    const bool measured = server_State.movementGrace == 0 && inputBits_Pace(player.input) != Pace::Standing &&
                          !seat->placed.any() && player.holdWord == 0;
    // A player found too fast keeps his old recorded pose and frame.
    if (measured && measureSpeed(*seat))
        return;
    // Recorded even when nothing was measured, so that a move made by the game itself is not
    // charged to the next measure.
    seat->checks.recordedPose = player.pose;
    seat->checks.recordedFrame = gameloop_State.frameCounter;

    // After a respawn it is for the client to say that it has arrived.
    if (seat->placed != PlacedFlag::Respawned)
        seat->placed = {};
}

void server_SendDataChecks()
{
    // The exchange returns the old value and flips the stored one, which makes the passes
    // alternate.
    const bool weapons = std::exchange(weaponsAreNext, !weaponsAreNext);
    for (PlayerSlot& seat : server_Seats()) {
        if (seat.isHost || !server_IsPlaying(seat))
            continue;
        if (weapons) {
            const auto challenge = std::uint16_t(drawOnce(seat.checks.weaponSeed));
            server_SendToSeat(seat, to_client::WeaponCheck{to_client::WeaponCheck::kWholeTable, challenge}, kSendOnce);
        } else if (const int weapon = seat.object->currentWeapon; weapon_GetByIndex(weapon)) {
            server_SendToSeat(seat, to_client::AmmoCheck{weapon_GetRoundType(weapon), 0}, kSendOnce);
        }
    }
}

void server_SendTimestampRequest(PlayerSlot& seat)
{
    if (!net_Session.hosting)
        return;
    SeatClock& clock = seat.checks.clock;
    // Set once and kept, as the start of the long span that server_HandleTimeStamp checks.
    if (clock.firstRequestTick == 0)
        clock.firstRequestTick = platform::tickCount();
    // While a stamp is open, further requests repeat it and leave its start time alone. A new
    // stamp begins only after the handler has set openRequestTick back to 0.
    if (clock.openRequestTick == 0) {
        ++clock.stamp;
        clock.openRequestTick = platform::tickCount();
    }
    server_SendToSeat(seat, to_client::TimeStampRequest{clock.stamp});
}

void server_CheckMapChecksums(PlayerSlot& seat, const to_server::Ready& message)
{
    std::int32_t heights = 0;
    std::int32_t colours = 0;
    scene_GetJoinPairStub(heights, colours);
    if (message.heightMapChecksum != std::uint32_t(heights))
        punt(seat, "HMCRC", PuntReason::HeightMapChecksum, message.heightMapChecksum, heights);
    // If the height map has already led to a kick, punt ignores this second finding.
    if (message.colourMapChecksum != std::uint32_t(colours))
        punt(seat, "CMCRC", PuntReason::CharacterMapChecksum, message.colourMapChecksum, colours);
}

// Each stamp is asked twice, so that two answers bound a span of the client's time.
void server_HandleTimeStamp(PlayerSlot& sender, const to_server::TimeStamp& answer)
{
    SeatClock& clock = sender.checks.clock;
    // Any answer proves that the client is responding, even one to an older stamp that is not used
    // below.
    clock.requestsPending = 0;
    if (clock.openRequestTick == 0 || answer.serverStamp != clock.stamp)
        return;
    if (clock.firstClientTime == 0)
        clock.firstClientTime = answer.clientTick;
    // The first answer to a stamp only marks where the client's span begins; the next one closes
    // it.
    if (clock.secondClientTime == 0) {
        clock.secondClientTime = answer.clientTick;
        return;
    }
    const std::uint32_t now = platform::tickCount();
    // The host's span runs from sending the first request to receiving the last answer and so
    // encloses the client's, which means that network delay alone cannot make a clock look fast.
    // The short span catches a sudden gain, the long one a gain gathered since the first request.
    // If both pass, the stamp is closed and the long span goes on.
    if (!clockRunsFast(sender, "SHSQ", "Small", answer.clientTick - clock.secondClientTime,
                       now - clock.openRequestTick) &&
        !clockRunsFast(sender, "SHBQ", "Big", answer.clientTick - clock.firstClientTime, now - clock.firstRequestTick))
        clock.secondClientTime = clock.openRequestTick = 0;
}

void server_HandleCharacterChecksum(PlayerSlot& sender, const to_server::CharacterChecksum& answer)
{
    // Cleared whether the answer is right or wrong; a wrong one is logged without a punt.
    sender.checks.characterChecksPending = 0;
    if (answer.value != charattr_Checksum(sender.characterClass, sender.checks.characterSeed))
        punt_Log(&sender, "CHARATTR");
}

void server_HandleWeaponChecksum(PlayerSlot& sender, const to_server::WeaponChecksum& answer)
{
    // Without a seed the question was asked in the mission before.
    const std::uint32_t seed = sender.checks.weaponSeed;
    if (seed == 0)
        return;
    // Weapon -1 speaks for the whole table. The seed is mixed in by exclusive or, so the correct
    // answer differs from seat to seat.
    const std::uint32_t expected =
        (answer.weapon == -1 ? weapon_GetTableVersion() : weapon_ComputeCRC(answer.weapon)) ^ seed;
    if (answer.answer != expected)
        punt(sender, "GCRC", PuntReason::WeaponChecksum, answer.answer, expected);
}

void server_HandleAmmoChecksum(PlayerSlot& sender, const to_server::AmmoChecksum& answer)
{
    // An ammunition type the host does not know is passed over, and a mismatch is only logged.
    if (ammodef_Get(answer.ammo) && answer.answer != ammodef_ComputeCRC(answer.ammo))
        punt_Log(&sender, "ACRC");
}
