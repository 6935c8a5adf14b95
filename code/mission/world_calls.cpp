/*
 * Fills the table of calls through which world code reaches the HUD, cinematics, dialogue,
 * triggers, scripts and the application. The world calls an entry of gamelink_Calls and so needs
 * no include of the modules named here. Most entries are the module's own function; a small lambda
 * stands where the result or the arguments have to be adapted. The names on the two sides can
 * differ, as with setBlipRadius, which leads to blip_SetState.
 */
#include "mission/world_calls.h"

#include "app/glue.h"
#include "app/shell.h"
#include "hud/command_map/command_map.h"
#include "hud/command_map/object_panel.h"
#include "hud/hud_defs.h"
#include "hud/mini_map.h"
#include "hud/player_blips.h"
#include "hud/projection.h"
#include "mission/cinematic/cinematic.h"
#include "mission/commands/bindings.h"
#include "mission/commands/recording.h"
#include "mission/dialogue.h"
#include "mission/frame_render.h"
#include "mission/loading_screen.h"
#include "mission/screenshot.h"
#include "mission/script/runtime.h"
#include "mission/script/script_sound.h"
#include "mission/start_passes.h"
#include "mission/triggers.h"
#include "world/game_link.h"

// Nothing is called here, only stored, so the modules need not be ready yet when this runs.
void mission_ConnectWorld()
{
    // The assignment replaces the whole table, so an entry that is not named here falls back to
    // its default. The initializers must keep the order in which the table declares its members.
    // The lambdas read the selection and the loading percentage at each call, not at start-up.
    gamelink_Calls = {
        .updateCinematic = cine_Update,
        .cinematicPlaying = cine_IsPlaying,
        .cinematicCamera = cine_GetCameraPos,
        .cinematicHasCamera = cine_HasCamera,
        .untrackObject = hud_UntrackObject,
        .selectMapObject = cmap_SelectObject,
        .selectedMapObject = [] { return static_cast<const WorldObject*>(cmap_State.selected); },
        .trackObject = hud_TrackObject,
        .setHudDetail = hud_SetDeclutterLevel,
        .drawWorldLine = hud_DrawWorldLine,
        .drawWorldArrow = hud_DrawWorldArrow,
        .drawWorldCircle = hud_DrawWorldCircle,
        .selectLightSlot = glue_SelectLightSlot,
        .traceObject = glue_TraceStub2,
        .voiceSpeaker = wac_Speaker,
        .commandHeld = cmd_IsActive,
        .queueMouseEvent = cmd_QueueMouseEvent,
        .playingBack = rec_IsPlayingBack,
        .takeScreenshot = screenshot_Take,
        .pumpWindowMessages = sys_PumpMessages,
        .redrawLoadingScreen = [] { loading_SetText(loading_GetPercent()); },
        .updateTriggers = trig_UpdateSlice,
        .startEpilogue = cine_StartEpilogue,
        .loadDialogue = dlg_LoadDialogFile,
        .setDialogueRate = dlg_SetUpdateRate,
        .setDialoguePlayer = dlg_SetPlayFn,
        .setDialogueText = dlg_SetTextFn,
        .queueDialogue = dlg_QueueByName,
        .serviceDialogue = dlg_ServiceQueue,
        .freeDialogue = dlg_Free,
        .clearDialogue = dlg_Clear,
        .playDialogueLine = dlg_PlayForObject,
        .clearBlips = blip_ClearAll,
        .setBlipFromPlayer = blip_SetFromPlayer,
        .setBlipFromMessage = blip_SetFromMessage,
        .setBlipRadius = blip_SetState,
        .zoneFlags = gameloop_ZoneFlags,
        .drawEnvironmentFace = gameloop_SetupWorldView,
        .loadScripts = wac_Load,
        .tickScripts = wac_Tick,
        .freeScripts = wac_Free,
    };
}
