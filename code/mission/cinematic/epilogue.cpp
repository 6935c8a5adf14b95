/*
 * Ends a won mission by flying the player's gunship past a camera and then counting up the score.
 * cine_StartEpilogue replaces the timeline with a camera above the player, and epilog_Update goes
 * through the phases from there: climb, fly away, come back towards the camera, turn white, show
 * the tally. A player without a gunship goes straight to the white. The flight is steered by
 * queued commands, and the phases share one record, whose camera must be set before the first
 * update.
 */
#include "mission/cinematic/epilogue.h"

#include "audio/global_sets.h"
#include "core/files/text_lookup.h"
#include "core/input/command_queue.h"
#include "mission/cinematic/camera_events.h"
#include "mission/cinematic/cinematic.h"
#include "mission/cinematic/picture_events.h"
#include "mission/cinematic/text_events.h"
#include "net/mission_tally.h"
#include "weapons/gunship/gunship.h"
#include "world/game_sound.h"
#include "world/local_player.h"
#include "world/play_state.h"
#include "world/world_object.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kCamera = 1;
constexpr int kFlightTicks = 2000;
constexpr int kBarsTicks = 100;
constexpr Fixed kLowestStart = fixed_FromUnits(160);
constexpr Fixed kCameraHeight = fixed_FromUnits(240);
constexpr Fixed kCameraOffset = fixed_FromUnits(6);
constexpr Angle kCameraPitch = Angle(0xCE380000); // 70 degrees down.

constexpr Fixed kClimbHeight = fixed_FromUnits(220);
constexpr int kSpeedStep = 40;
constexpr int kTopSpeed = 1400;
constexpr int kFullRudder = 1024;
// An error of 1024 << 17, a thirty-second of a turn or 11.25 degrees, already gives full rudder;
// smaller ones steer in proportion.
constexpr int kRudderShift = 17;
constexpr int kMostReturnSteps = 1860;

// Distances from the camera.
constexpr Fixed kTurningPoint = fixed_FromUnits(180);
constexpr Fixed kApproach = fixed_FromUnits(80);
constexpr Fixed kWhiteBegins = fixed_FromUnits(24);
constexpr Fixed kThunder = fixed_FromUnits(16);
constexpr Fixed kArrived = fixed_FromUnits(4);

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr float kWhiteClearing = 0.01f;

// Far longer than kMostSteps, so that no line of the tally runs out before the menus come.
constexpr int kTallyTicks = 223200;
constexpr int kFirstLineDelay = 125;
constexpr int kKeyInfoFade = 140;
constexpr int kMostSteps = 18600;

enum class Phase { Climb, FlyAway, Return, WhiteOut, Tally };

struct Epilogue {
    Phase phase = Phase::Climb;
    int speed = 0;
    std::optional<Fixed> closest{};
    // Counts the updates of the return and goes on through the tally without starting over.
    int steps = 0;
    bool thundered = false;
    // Belongs to the timeline, so it is valid only until the events are cleared.
    CineMoveCamera* camera = nullptr;
};

Epilogue epilogue;

void steer(CommandId id, int amount)
{
    cmd_Queue({.id = id, .amount = amount, .third = kGeneratedCommand});
}

FixedVec3 toCamera(const WorldObject& player)
{
    return cine_State.cameras[kCamera].position - player.pose.position;
}

Fixed distanceToCamera(const WorldObject& player)
{
    const FixedVec3 offset = toCamera(player);
    // Height is left out, so the distances above are measured over the ground, and a ship right
    // below the camera is at 0.
    return math_ApproxDist(fixed_Abs(offset.x), fixed_Abs(offset.y), 0);
}

void whiten(float amount)
{
    cine_State.fade = {.on = true, .colour = kWhite, .amount = amount};
}

void whiteOut()
{
    whiten(1);
    cine_State.worldHidden = true;
    // Holds the tally back until the flag is set again, so that the white is drawn first.
    cine_State.drawn2D = false;
    epilogue.phase = Phase::WhiteOut;
}

void flyAway(const WorldObject& player)
{
    if (distanceToCamera(player) >= kTurningPoint) {
        epilogue.phase = Phase::Return;
        return;
    }
    // Gains 40 with each update and reaches 1400 after 35 of them; the return goes on with the
    // speed reached here.
    if (epilogue.speed < kTopSpeed)
        epilogue.speed += kSpeedStep;
    steer(CommandId::PitchDown, epilogue.speed);
}

void flyBack(const WorldObject& player)
{
    ++epilogue.steps;
    const FixedVec3 offset = toCamera(player);
    // The turn still to make wraps around, so that the shorter way round is taken.
    const Angle error = Angle(std::uint32_t(math_Atan2(offset.y, offset.x)) - std::uint32_t(player.pose.heading));
    steer(CommandId::RudderLeft, std::clamp(error >> kRudderShift, -kFullRudder, kFullRudder));
    steer(CommandId::PitchDown, epilogue.speed);
    epilogue.camera->followsHeight = true;

    const Fixed distance = distanceToCamera(player);
    if (distance < kApproach)
        epilogue.closest = distance;
    // The white grows from nothing at 24 units: 12 units give a half, and 6 give three quarters.
    if (distance < kWhiteBegins)
        whiten(1 - float(distance) / kWhiteBegins);
    if (distance < kThunder && !epilogue.thundered) {
        sound_Play2D(snd_GlobalSets["THUNDER"]);
        epilogue.thundered = true;
    }
    // The stored distance is the latest one under 80 units, so it is less than the present one
    // only when the ship has left that circle again: 78, then 81. The step limit ends a return
    // that never gets near.
    const bool passed = (epilogue.closest && *epilogue.closest < distance) || epilogue.steps > kMostReturnSteps;
    if (distance < kArrived || passed)
        whiteOut();
}

struct TallyLine {
    std::string_view key;
    float y;
    int points;
    int count = kCineNoCount;
    int outOf = kCineNoCount;
    int step = 100;
};

// Returns when the next line may start: once this one has counted up.
int addLine(int start, const TallyLine& line)
{
    auto& counter = cine_NewEvent<CineCounter>(start, kTallyTicks);
    counter.label = text_Get("Epilog", line.key);
    counter.target = line.points;
    counter.step = line.step;
    counter.count = line.count;
    counter.outOf = line.outOf;
    counter.labelX = 192;
    counter.ratioX = 692;
    counter.valueX = 832;
    counter.y = line.y;
    // The wait follows the counting: 5 ticks for each full 100 points and 32 more, but at least
    // 60. So 5000 points take 282 ticks, and 300 take 60. The absolute value gives a penalty its
    // time as well.
    return start + std::max(60, fixed_Abs(line.points) / 100 * 5 + 32);
}

void addKeyInfo(int start)
{
    auto& info = cine_NewEvent<CineTextFade>(start, kTallyTicks);
    info.text = text_Get("Epilog", "STREPILOG_KEYINFO");
    info.font = kCineMediumFont;
    info.place = {512, 620};
    info.fadeInTicks = info.fadeOutTicks = kKeyInfoFade;
}

void buildTally()
{
    // Prepared by hand, because cine_PrepareAll ran when the epilogue began, before this picture
    // existed.
    cine_NewImageFade(cine_State.tick + 1, kTallyTicks, "p7_Epil.tga", CineFade::Shown, 0).prepare();

    const MissionTally& tally = server_Tally;
    const auto enemies = [&](int KillTally::*value) {
        return tally.ordinary.*value + tally.heavy.*value + tally.special.*value;
    };
    const TallyLine lines[] = {
        {"STREPILOG_MISSIONTGTS", 200, tally.targets.points, tally.targets.killed, tally.targets.present},
        {"STREPILOG_ENEMYUNITS", 248, enemies(&KillTally::points), enemies(&KillTally::killed),
         enemies(&KillTally::present)},
        {"STREPILOG_FRIENDLYUNITS", 296, tally.friendlyPenalty, tally.friendlyKills},
        {"STREPILOG_OBJECTIVEBONUS", 344, tally.objectiveBonus, tally.objectivesDone, tally.objectives},
    };
    int start = cine_State.tick + kFirstLineDelay;
    for (const TallyLine& line : lines)
        start = addLine(start, line);
    // The start is not moved on here, so the key hint begins together with the total.
    addLine(start, {.key = "STREPILOG_TOTALPOINTS", .y = 440, .points = tally.score(), .step = 10000});
    addKeyInfo(start);
    epilogue.phase = Phase::Tally;
}

void showTally()
{
    cine_State.fade.amount -= kWhiteClearing;
    if (cine_State.fade.amount < 0)
        cine_State.fade.on = false;
    if (++epilogue.steps > kMostSteps)
        gameloop_State.missionEnd = MissionEnd::ToMenus;
}

void liftIntoFlight(WorldObject& gunship)
{
    // The matrix and the pose both hold the height and have to agree. A ship that is already
    // higher stays where it is.
    if (gunship.matrix.translation.z < kLowestStart)
        gunship.matrix.translation.z = gunship.pose.position.z = kLowestStart;
    loadout_ResetPlayerPose(kCameraHeight);
}

void cutToCameraAbove(const WorldObject& player)
{
    cine_ClearEvents();
    cine_ResetFrameCount();
    cine_State.primary.camera = cine_State.scriptCamera;
    cine_State.secondary.camera = kGameCamera;
    cine_State.dissolve.on = false;
    cine_State.bars = {};
    cine_RefreshFieldsOfView();

    const FixedVec3& at = player.pose.position;
    const CineCameraRecord place{.position = {at.x - kCameraOffset, at.y, kCameraHeight}, .pitch = kCameraPitch};
    // Assigning a whole new record also clears the phase, speed and steps of an earlier epilogue.
    // Both ends of the path are the same place, so the path itself does not carry the camera
    // anywhere.
    epilogue = {.camera = &cine_NewMoveCamera(0, kFlightTicks, {.camera = kCamera, .from = place, .to = place})};
    epilogue.camera->lookAt = &player;
    cine_NewLetterbox(0, kBarsTicks, CineFade::In);
    cine_NewEditFade(0, 1, kGameCamera, kCamera);
}

} // namespace

void cine_StartEpilogue()
{
    WorldObject* player = player_State.object;
    if (!player)
        return;
    const bool flies = heli_IsGunship(*player);
    if (flies)
        liftIntoFlight(*player);
    cutToCameraAbove(*player);
    cine_State.active = cine_State.epilogue = true;
    cine_PrepareAll();
    // Has to follow the cut, which sets the phase back to Climb.
    if (!flies)
        whiteOut();
}

void epilog_Update()
{
    const WorldObject& player = *epilogue.camera->lookAt;
    switch (epilogue.phase) {
    case Phase::Climb:
        if (player.pose.position.z >= kClimbHeight)
            epilogue.phase = Phase::FlyAway;
        break;
    case Phase::FlyAway: flyAway(player); break;
    case Phase::Return: flyBack(player); break;
    case Phase::WhiteOut:
        if (cine_State.drawn2D)
            buildTally();
        break;
    case Phase::Tally: showTally(); break;
    }
}
