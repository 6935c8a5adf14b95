/*
 * Runs a mission's cinematic for the rest of the game: starts it from the script or as an empty
 * default, ticks it, says where the view comes from, and holds back commands meanwhile. All of
 * this works on the shared cine_State, whose active flag switches it on. cine_Update moves the
 * events, but it takes a call of cine_IsPlaying to notice the end. Skipping does not jump there;
 * it sets the game loop to fast forward.
 */
#include "mission/cinematic/cinematic.h"

#include "app/game_state.h"
#include "core/files/def_reader.h"
#include "core/files/file.h"
#include "core/input/command_id.h"
#include "mission/cinematic/camera_events.h"
#include "mission/cinematic/cin_file.h"
#include "mission/cinematic/epilogue.h"
#include "mission/cinematic/text_events.h"
#include "net/provider.h"
#include "world/camera.h"
#include "world/game_settings.h"
#include "world/local_player.h"
#include "world/play_state.h"
#include "world/world_object.h"

namespace {

void cine_BuildDefault()
{
    cine_ClearEvents();
    // With the game camera as the primary one, cine_HasCamera is false and cine_FilterCommand lets
    // the player's commands through.
    cine_State.primary.camera = cine_State.scriptCamera = kGameCamera;
    cine_PrepareAll();
    cine_RefreshFieldsOfView();
}

bool skipsCinematic(CommandId id)
{
    return id == CommandId::Escape || id == CommandId::Attack || id == CommandId::Jump;
}

// The mouse's sideways motion turns a soldier through the absolute turn rather than the look turn, since the
// key map holds the absolute turn's row first; a cutscene holds back both, or the soldier ends it facing elsewhere.
bool steersPlayer(CommandId id)
{
    return id == CommandId::LookPitch || id == CommandId::LookTurn || id == CommandId::TurnLeftAbsolute ||
           id == CommandId::ToggleEngine || (id >= CommandId::AltitudePreset1 && id <= CommandId::FreeLook);
}

} // namespace

void cine_StartMission()
{
    if (net_Session.multiplayer)
        return;
    cine_SetupViewport();
    cine_State.active = true;
    cine_State.fade.on = false;
    cine_State.epilogue = false;
    if (file_Exists(cine_ScriptName()))
        cine_LoadScript();
    else
        cine_BuildDefault();
}

void cine_ResetFrameCount()
{
    // One before tick 0, so that events starting at 0 are still ahead.
    cine_State.tick = -1;
}

void cine_Shutdown()
{
    cine_ClearEvents();
    for (int font = 0; font < kCineFonts; ++font)
        cine_ReleaseFont(font);
    cine_State.active = cine_State.epilogue = false;
    state_Loop.fastForward = false;
}

void cine_Update()
{
    if (!cine_State.active)
        return;
    // Events go first, so that the epilogue works with what this tick has made of them.
    cine_TickEvents();
    if (cine_State.epilogue)
        epilog_Update();
}

bool cine_IsPlaying()
{
    // The end tick itself is no longer played: with an end of 500, the cinematic is over at tick
    // 500. Fast forward has to go off with it, or the mission would race on.
    if (cine_State.active && cine_EndTick() <= cine_State.tick) {
        cine_State.active = false;
        state_Loop.fastForward = false;
    }
    return cine_State.active;
}

bool cine_HasCamera()
{
    return cine_State.active && cine_State.primary.camera != kGameCamera;
}

PosAngles cine_GetCameraPos()
{
    if (cine_State.primary.camera != kGameCamera)
        return cine_State.cameras[cine_State.primary.camera];
    const WorldObject* player = player_State.object;
    return cam_State.mode == CameraMode::FirstPerson && player ? player->pose : cam_State.pose;
}

void cine_SetDialogSkip()
{
    if (cine_State.active)
        state_Loop.fastForward = true;
}

bool cine_FilterCommand(const Command& command)
{
    if (!cine_HasCamera())
        return false;
    if (skipsCinematic(command.id)) {
        gameloop_State.paused = false;
        // Once the game is over the key is still swallowed, but nothing is hurried.
        if (!gameloop_State.gameOver)
            state_Loop.fastForward = true;
        return true;
    }
    // The epilogue flies the player with these same commands.
    return steersPlayer(command.id) && !cine_State.epilogue;
}
