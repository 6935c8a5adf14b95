/*
 * Places the view around one followed object and sets where sound is heard from. cam_SetTarget
 * picks the object and mode, cam_Smooth eases the shared cam_State after the object, and
 * cam_Update turns that state into a pose through the view function for the mode. The outside
 * views aim by the smoothed position, and cam_UpdateListener may read the pose that cam_Update
 * left, so each relies on the earlier step. Movement and shake history is kept apart in filters,
 * which cam_Clear wipes together with the state.
 */
#include "world/camera.h"

#include "core/input/command_queue.h"
#include "render/environment/env_transitions.h"
#include "world/contacts.h"
#include "world/env_settings.h"
#include "world/game_link.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/object_update.h"
#include "world/play_state.h"
#include "world/render_link.h"
#include "world/session.h"
#include "world/sim_link.h"
#include "world/terrain/terrain_query.h"

CameraState cam_State;
CameraOptions cam_Options;

namespace {

// A full turn is 2^32, so this is a 64th of a turn, about 5.6 degrees.
constexpr Angle kStartPitch = 0x4000000;
// A 256th of a turn, about 1.4 degrees, for each pump that a camera key is held.
constexpr Angle kTurnStep = 0x1000000;
constexpr Fixed kStartDistance = fixed_FromUnits(3);
constexpr Fixed kDeathDistance = fixed_FromUnits(10);
constexpr Fixed kSlowApproachDistance = fixed_FromUnits(7);
constexpr Fixed kFreeDistance = fixed_FromUnits(16); // From here on nothing is in the camera's way.
// Serves both as the size of the probe and as the stride between probes, so a wanted distance of 3
// units takes at most 48 of them.
constexpr Fixed kProbeStep = kFixedOne / 16;
constexpr Fixed kGroundClearance = kFixedOne / 4;
constexpr FixedVec3 kLookOffset{-kFixedOne / 4, 0, kFixedOne / 8};

constexpr Fixed kFlyByLead = fixed_FromUnits(6);
constexpr Angle kFlyByAside = 119304640; // 10 degrees.
constexpr Fixed kFlyByReach = fixed_FromUnits(20);

// The view trails the player's movement, scaled up by this much, and the lag takes a 32nd of the pull a pump.
constexpr int kLagScale = 256;
constexpr int kLagShift = 5;
// Half of 32, added before the shift so that it rounds to the nearest step instead of always down.
constexpr Fixed kLagRounding = 1 << (kLagShift - 1);
// Each shake angle keeps 7/8 of itself a pump and takes in a 32nd of fresh noise.
constexpr int kShakeNoiseShift = 5;
constexpr Angle kShakeKeeps = 7;
constexpr int kShakeShift = 3;
// Close to the body the camera closes an eighth of the rest of the way a pump.
constexpr Fixed kDeathApproachShare = 8;
// However close a wall presses the camera, it looks at least this far ahead of itself.
constexpr Fixed kLeastLookAhead = kFixedOne / 4;
// The chase camera's smoothed point takes a quarter of the gap a pump.
constexpr int kSmoothingShift = 2;
constexpr Fixed kSmoothingBias = 4;

struct Filters {
    FixedVec3 lastMovement;
    TurnRates shake;
} filters;

// The spot lies 6 units ahead of the object and 10 degrees off its heading, and is raised if
// needed to stay one unit above the terrain.
void placeFlyBySpot(const WorldObject& object)
{
    FixedVec3& spot = cam_State.flyBySpot;
    spot = object.pose.position + geo_Along(object.pose.heading - kFlyByAside, kFlyByLead);
    spot.z = std::max(terrain_GetHeight(spot.x, spot.y) + kFixedOne, spot.z);
}

void trailMovement(const WorldObject& player)
{
    const FixedVec3 step = player.pose.position - player.previous.position;
    const FixedVec3 movement{step.x * kLagScale, step.y * kLagScale, step.z * kLagScale};
    // At a steady speed the two movements cancel and the lag just decays. A start from rest to a
    // raw step of 4 gives a movement of 1024 and a lag of -32; on the next pump, at the same
    // speed, the lag shrinks to -31.
    const FixedVec3 pull = filters.lastMovement - cam_State.viewLag - movement;
    cam_State.viewLag += {(pull.x + kLagRounding) >> kLagShift, (pull.y + kLagRounding) >> kLagShift,
                          (pull.z + kLagRounding) >> kLagShift};
    filters.lastMovement = movement;
}

void shakeView(PosAngles& view)
{
    const auto filter = [](Angle& value, std::uint32_t noise) {
        // The shifted noise stays below 2^27 in size, and so does an angle fed from zero by it.
        // The sum before the last shift therefore stays below 2^30 and cannot overflow.
        return value = ((Angle(noise) >> kShakeNoiseShift) + kShakeKeeps * value) >> kShakeShift;
    };
    const std::uint32_t seed = renderlink_Scene().environment().flickerSeed;
    // Three different shifts of one seed give each angle its own noise.
    view.roll += filter(filters.shake.roll, seed << 1);
    view.pitch += filter(filters.shake.pitch, seed << 17);
    view.heading += filter(filters.shake.heading, seed << 9);
}

PosAngles firstPersonView(WorldObject& followed, WorldObject& player)
{
    PosAngles view{followed.pose.position, followed.pose.heading, followed.pose.pitch, 0};
    // When no eye point is given, the view is raised by hand from the object's position: by the
    // eye height for a person, by one unit for anything else.
    if (!obj_GetPlayerEyePoint(view)) {
        const bool person = obj_Category(followed) == ItemCategory::Person;
        view.position.z += person ? player_State.eyeHeight : kFixedOne;
        if (person && player.mountedObject && obj_HasAttribute(*player.mountedObject, ItemAttribute::EmplacedWeapon))
            simlink_Sim().gunCameraView(view, player);
    }
    if (player_State.viewShake != 0)
        shakeView(view);
    return view;
}

// From 10 units the distance goes 9, 8, 7, then 6.5 and on by eighths. The final jump is needed
// because the integer division gives 0 for a gap under 8, which would leave the camera short of
// its goal. Distances of 3 units or less stay as they are.
void closeInOnTheDead(Fixed& distance)
{
    constexpr Fixed kNearEnough = 9;
    if (distance > kSlowApproachDistance)
        distance -= kFixedOne;
    else if (distance > kStartDistance + kNearEnough)
        distance -= (distance - kStartDistance) / kDeathApproachShare;
    else if (distance > kStartDistance)
        distance = kStartDistance;
}

// Adds up the pushes of all neighbours that touch the probe. An empty result means no contact,
// which differs from pushes that cancel to zero.
std::optional<FixedVec3> pushAt(const FixedVec3& point, const WorldObject& followed)
{
    const Probe probe{point, kProbeStep};
    std::optional<FixedVec3> sum;
    for (WorldObject* neighbour : followed.neighbours)
        if (const std::optional<FixedVec3> push = obj_FindContact({&probe, 1}, *neighbour))
            sum = sum.value_or(FixedVec3{}) + *push;
    return sum;
}

// How far back along the line the camera must come to be clear of what pushes it.
Fixed retreatFrom(const FixedVec3& push, const FixedVec3& line)
{
    constexpr double kLeastSlope = 0.01;
    const double depth = geo_Length(push);
    if (depth == 0)
        return 0;
    // The push is divided by the cosine of its angle to the line: a push of half a unit at 60
    // degrees needs a retreat of one unit. The least slope keeps a nearly sideways push from
    // asking for more than 100 times its depth.
    return math_FloatToInt(depth / std::max(fixed_Abs(geo_Dot(push, line)) / depth, kLeastSlope));
}

Fixed clearDistance(const FixedMatrix& boom, const WorldObject& followed, Fixed wanted)
{
    if (followed.neighbours.empty() || wanted >= kFreeDistance)
        return wanted;
    // Probes from the object outward, so the nearest obstacle decides. The last stride is cut to
    // land exactly on the wanted distance, which the equality test needs to end the loop.
    for (Fixed reach = std::min(kProbeStep, wanted);; reach = std::min(reach + kProbeStep, wanted)) {
        if (const std::optional<FixedVec3> push = pushAt(math_TransformPoint(boom, {-reach, 0, 0}), followed))
            return std::max(reach - retreatFrom(*push, math_MatrixColumnToVector(boom)), kProbeStep);
        if (reach == wanted)
            return wanted;
    }
}

// A shaken outside view swings on three waves of the shake, and nods and rolls slowly on two of the game's time, a
// quarter as far.
constexpr double kShakeHeadingWave = 0.4;
constexpr double kShakePitchWave = 0.2857143;
constexpr double kShakeRollWave = 0.1818182;
constexpr double kTimePitchWave = 0.7352941;
constexpr double kTimeRollWave = 0.862069;
constexpr int kTimeSwingShare = 4;
constexpr int kLeastSwing = 64;

void wobble(PosAngles& view)
{
    const double shake = player_State.viewShake;
    const double time = gameloop_State.frameCounter;
    const double size = (renderlink_Scene().environment().flickerSeed & 255) + kLeastSwing;
    const auto swing = [size](double wave) { return math_FloatToInt(wave * size); };
    view.heading += swing(std::sin(kShakeHeadingWave * shake));
    view.pitch += swing(std::sin(kShakePitchWave * shake)) - swing(std::sin(kTimePitchWave * time)) / kTimeSwingShare;
    view.roll = swing(std::sin(kShakeRollWave * shake)) - swing(std::cos(kTimeRollWave * time)) / kTimeSwingShare;
}

PosAngles lookingAt(const FixedVec3& from, const FixedVec3& point)
{
    const FixedVec3 line = point - from;
    PosAngles view{from, geo_Bearing(from, point), math_Atan2(line.z, geo_Length({line.x, line.y, 0})), 0};
    if (player_State.viewShake != 0)
        wobble(view);
    return view;
}

PosAngles chaseView(const WorldObject& followed)
{
    CameraState& camera = cam_State;
    if (followed.has(ObjectFlag::Dead))
        closeInOnTheDead(camera.chaseDistance);
    // The boom turns about the smoothed position, with the camera on its negative x axis. The
    // player's chase angles are added to those of the object.
    const FixedMatrix boom =
        math_BuildObjectMatrix({camera.smoothedPosition, followed.pose.heading + camera.chaseHeading,
                                followed.pose.pitch + camera.chasePitch, 0});
    const Fixed distance = clearDistance(boom, followed, camera.chaseDistance);
    FixedVec3 position = math_TransformPoint(boom, {-distance, 0, 0});
    position.z = std::max(position.z, env_Settings.waterHeight + kGroundClearance);
    // Indoors the terrain is left out, since its height could lift the camera out of a room below
    // ground.
    if (!followed.has(ObjectFlag::Indoors))
        position.z = std::max(position.z, terrain_GetHeight(position.x, position.y) + kGroundClearance);

    // A camera that a wall has pressed past the look point would turn round to face the wall.
    FixedVec3 look = kLookOffset;
    // At a distance of 1/16 the look point moves to 3/16, a quarter ahead of the camera at -1/16.
    // From half a unit on, the usual offset of -1/4 holds.
    look.x = std::max(look.x, kLeastLookAhead - distance);
    return lookingAt(position, math_TransformPoint(boom, look));
}

PosAngles flyByView(const WorldObject& followed)
{
    if (!cam_Options.keepFlyBySpot && math_ApproxDistPoints(followed.pose.position, cam_State.flyBySpot) > kFlyByReach)
        placeFlyBySpot(followed);
    return lookingAt(cam_State.flyBySpot, cam_State.smoothedPosition);
}

} // namespace

void cam_Clear()
{
    cam_State = {};
    filters = {};
}

void cam_SetTarget(WorldObject* object, CameraMode mode)
{
    // A null object changes nothing: the earlier target and mode stay.
    if (!object)
        return;
    CameraState& camera = cam_State;
    if (object != camera.followed) {
        camera.followed = object;
        camera.chaseHeading = 0;
        camera.chasePitch = kStartPitch;
        camera.chaseDistance = kStartDistance;
        // The smoothed position jumps to the new object, or the view would glide over from the old
        // one.
        camera.smoothedPosition = object->pose.position;
        camera.smoothedHeading = object->pose.heading;
    }
    sndtrig_SetPlayMask(mode == CameraMode::FirstPerson ? LayerFlag::OwnView : LayerFlag::OtherView);
    if (mode == CameraMode::FlyBy)
        placeFlyBySpot(*object);
    else if (mode != camera.mode && player_State.object && player_State.object->has(ObjectFlag::Dead))
        camera.chaseDistance = kDeathDistance;
    camera.mode = mode;
}

// A vehicle is followed from farther back, since at a soldier's distance the camera would sit inside its hull.
void cam_ResetDistance()
{
    const WorldObject* followed = cam_State.followed;
    const bool vehicle = followed && obj_Category(*followed) == ItemCategory::Vehicle;
    cam_State.chaseDistance = vehicle ? 2 * followed->radius : kFixedOne;
    cam_State.chaseHeading = 0;
    cam_State.chasePitch = vehicle ? -kStartPitch / 2 : 0;
}

// Clearing first makes cam_SetTarget treat the player's object as new. cam_ResetDistance comes
// last because it needs the followed object and replaces the chase values just set.
void cam_Reset()
{
    cam_Clear();
    cam_SetTarget(player_State.object, cam_Options.startMode);
    cam_ResetDistance();
}

void cam_Smooth()
{
    CameraState& camera = cam_State;
    if (player_State.object)
        trailMovement(*player_State.object);
    if (cmd_Input.actions.has(PlayerAction::CameraLeft))
        camera.chaseHeading -= kTurnStep;
    if (cmd_Input.actions.has(PlayerAction::CameraRight))
        camera.chaseHeading += kTurnStep;
    if (!camera.followed)
        return;
    const FixedVec3 gap = geo_Raised(camera.followed->pose.position, player_State.eyeHeight) - camera.smoothedPosition;
    // The bias lets small gaps close too: a gap of 3 moves the point by (3 + 4) >> 2 = 1, where a
    // plain shift would give 0.
    camera.smoothedPosition +=
        {(gap.x + kSmoothingBias) >> kSmoothingShift, (gap.y + kSmoothingBias) >> kSmoothingShift,
         (gap.z + kSmoothingBias) >> kSmoothingShift};
    camera.smoothedHeading = camera.followed->pose.heading;
}

void cam_Update()
{
    CameraState& camera = cam_State;
    if (!camera.followed || !player_State.object) {
        camera.pose = {};
        return;
    }
    switch (camera.mode) {
    case CameraMode::FirstPerson: camera.pose = firstPersonView(*camera.followed, *player_State.object); break;
    case CameraMode::Chase: camera.pose = chaseView(*camera.followed); break;
    case CameraMode::FlyBy: camera.pose = flyByView(*camera.followed); break;
    case CameraMode::Still: break;
    }
}

void cam_UpdateListener()
{
    if (!net_Session.hostPlays)
        return;
    if (gamelink_Game().cinematicPlaying())
        sound_SetListener(gamelink_Game().cinematicCamera());
    else if (cam_State.mode != CameraMode::FirstPerson)
        sound_SetListener(cam_State.pose);
    else if (player_State.object)
        sound_SetListener(player_State.object->pose);
}
