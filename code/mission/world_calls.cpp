#include "mission/world_calls.h"

#include "app/glue.h"
#include "hud/command_map/command_map.h"
#include "hud/command_map/object_panel.h"
#include "hud/mini_map.h"
#include "hud/projection.h"
#include "mission/cinematic/cinematic.h"
#include "mission/script/script_sound.h"
#include "world/game_link.h"

void mission_ConnectWorld()
{
    gamelink_Calls = {
        .updateCinematic = cine_Update,
        .cinematicPlaying = cine_IsPlaying,
        .cinematicCamera = cine_GetCameraPos,
        .untrackObject = hud_UntrackObject,
        .selectMapObject = cmap_SelectObject,
        .selectedMapObject = [] { return static_cast<const WorldObject*>(cmap_State.selected); },
        .drawWorldLine = hud_DrawWorldLine,
        .drawWorldArrow = hud_DrawWorldArrow,
        .drawWorldCircle = hud_DrawWorldCircle,
        .selectLightSlot = glue_SelectLightSlot,
        .voiceSpeaker = wac_Speaker,
    };
}
