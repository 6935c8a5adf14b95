/*
 * Carries out the camera and radar commands by changing shared state: the switches, the camera,
 * the player's view options and the action flags. cmd_ExecuteViewCommand chooses the helper by the
 * command's id alone, so the arguments and the reverse form have no effect here.
 */
#include "mission/commands/view_commands.h"

#include "core/input/command_queue.h"
#include "mission/commands/command_executor.h"
#include "world/camera.h"
#include "world/local_player.h"
#include "world/player_options.h"
#include "world/world_object.h"

#include <algorithm>

namespace {

constexpr double kRadarZoomIn = 0.98;
constexpr double kRadarZoomOut = 1.02;

constexpr Angle kPitchStep = 0x800000;
// This is 96 steps of kPitchStep below level.
constexpr Angle kLowestPitch = -0x30000000;

constexpr Fixed kNearestChase = kFixedHalf;
constexpr Fixed kFarthestChase = fixed_FromUnits(512);

// Each step is a share of the current range. Zooming in and out again does not quite lead back,
// since 0.98 times 1.02 is 0.9996.
void zoomRadar(double factor)
{
    cmd_Switches.radarRange =
        std::clamp(math_FloatToInt(cmd_Switches.radarRange * factor), kMinRadarRange, kMaxRadarRange);
}

void chooseRadarMode(int mode)
{
    // Has to be worked out before the mode is overwritten. A new mode comes up as the full map,
    // and choosing the same mode again switches the full map off or on.
    cmd_Switches.fullMap = cmd_Switches.radarMode != mode || !cmd_Switches.fullMap;
    cmd_Switches.radarMode = mode;
}

bool isSeenFromOutside()
{
    return cam_State.mode != CameraMode::FirstPerson;
}

void showFirstPerson()
{
    profile_Options.viewFlags.clear(PlayerViewFlag::FirstPersonModels);
    if (isSeenFromOutside())
        cam_SetTarget(player_State.object, CameraMode::FirstPerson);
    cmd_Input.actions.set(PlayerAction::FirstPersonView);
}

// From outside, a press only brings the camera in. The seat changes only when the cockpit was
// already showing.
void showCockpit()
{
    if (isSeenFromOutside())
        cam_SetTarget(player_State.object, CameraMode::FirstPerson);
    else if (profile_Options.viewFlags.has(PlayerViewFlag::FirstPersonModels))
        profile_Options.viewFlags.toggle(PlayerViewFlag::SecondSeat);
    // Set after the test above, or the first press from the plain first-person view would change
    // the seat as well.
    profile_Options.viewFlags.set(PlayerViewFlag::FirstPersonModels);
    cmd_Input.actions.set(PlayerAction::CockpitView);
}

// Without an object, or with one that is indoors, the view stays as it is.
void showFromOutside(CameraMode mode)
{
    if (player_State.object && !player_State.object->has(ObjectFlag::Indoors))
        cam_SetTarget(player_State.object, mode);
}

void tiltCamera(Angle step, PlayerAction action)
{
    cam_State.chasePitch = std::clamp(cam_State.chasePitch + step, kLowestPitch, kQuarterTurn);
    cmd_Input.actions.set(action);
}

void moveCameraOut(int direction, PlayerAction action)
{
    constexpr Fixed kLeastStep = 0x800;
    constexpr int kStepsPerDistance = 64;
    // A step is 1/64 of the distance: 0x2000 at a distance of 0x80000. Below 0x20000 the least
    // step takes over, so that close zooming does not slow to a crawl.
    const Fixed step = std::max(cam_State.chaseDistance / kStepsPerDistance, kLeastStep);
    cam_State.chaseDistance = std::clamp(cam_State.chaseDistance + direction * step, kNearestChase, kFarthestChase);
    cmd_Input.actions.set(action);
}

} // namespace

bool cmd_ExecuteViewCommand(const Command& command)
{
    switch (command.id) {
    case CommandId::RadarIn: zoomRadar(kRadarZoomIn); break;
    case CommandId::RadarOut: zoomRadar(kRadarZoomOut); break;
    case CommandId::FirstRadarMode: chooseRadarMode(0); break;
    case CommandId::SecondRadarMode: chooseRadarMode(1); break;
    case CommandId::FirstPersonView: showFirstPerson(); break;
    case CommandId::CockpitView: showCockpit(); break;
    case CommandId::ChaseView:
        showFromOutside(CameraMode::Chase);
        // Set even when the camera had to stay inside, as showFromOutside does not report that.
        cmd_Input.actions.set(PlayerAction::ChaseView);
        break;
    case CommandId::StillView: showFromOutside(CameraMode::Still); break;
    case CommandId::FlyByView: showFromOutside(CameraMode::FlyBy); break;
    case CommandId::CameraLeft: cmd_Input.actions.set(PlayerAction::CameraLeft); break;
    case CommandId::CameraRight: cmd_Input.actions.set(PlayerAction::CameraRight); break;
    case CommandId::CameraUp: tiltCamera(-kPitchStep, PlayerAction::CameraUp); break;
    case CommandId::CameraDown: tiltCamera(kPitchStep, PlayerAction::CameraDown); break;
    case CommandId::CameraZoomIn: moveCameraOut(-1, PlayerAction::ZoomIn); break;
    case CommandId::CameraZoomOut: moveCameraOut(1, PlayerAction::ZoomOut); break;
    case CommandId::CameraRestore: cam_ResetDistance(); break;
    // Nothing has been changed by now, so the caller can try the command elsewhere.
    default: return false;
    }
    return true;
}
