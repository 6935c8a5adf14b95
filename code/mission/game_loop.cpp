/*
 * Runs a mission pump by pump and takes it down when its state is left. A pump deals out the mouse
 * motion, counts the frame, takes the input and then advances the world, so that the objects move
 * on this pump's commands. Its last step turns the mission's end into the next state, and a state
 * already pending cuts the pump short. The exit works from the outside in: recordings and network
 * first, then weapons, sound and device graphics, then the level's data, and last the memory
 * itself. Nearly everything is passed on through gameloop_State, while the mouse shares and
 * statistics stay in this file's own record.
 */
#include "mission/game_loop.h"

#include "app/game_state.h"
#include "app/shell.h"
#include "audio/audio.h"
#include "audio/music.h"
#include "characters/player.h"
#include "core/base/format.h"
#include "core/base/memory.h"
#include "core/files/file.h"
#include "core/files/text_lookup.h"
#include "core/input/command_queue.h"
#include "core/input/force_feedback.h"
#include "core/input/message_lines.h"
#include "core/input/mouse.h"
#include "effects/particles/particle_manager.h"
#include "effects/scars.h"
#include "effects/weather.h"
#include "graphics/brelk/ghw.h"
#include "graphics/brelk/log.h"
#include "graphics/hud2d.h"
#include "graphics/ui_boxes.h"
#include "graphics/ui_palette.h"
#include "hud/command_map/command_map.h"
#include "hud/hud_defs.h"
#include "hud/overlays.h"
#include "mission/cinematic/cinematic.h"
#include "mission/commands/command_input.h"
#include "mission/commands/recording.h"
#include "mission/dialogue.h"
#include "mission/game_fonts.h"
#include "mission/level_graphics.h"
#include "mission/loading_screen.h"
#include "mission/mission_start.h"
#include "models/animmap.h"
#include "models/env_cube.h"
#include "models/model_cache.h"
#include "net/client/requests.h"
#include "net/server/update.h"
#include "platform/gpu/device.h"
#include "platform/process.h"
#include "render/environment/celestial.h"
#include "render/scene.h"
#include "weapons/ammodef.h"
#include "weapons/powerup.h"
#include "world/camera.h"
#include "world/game_settings.h"
#include "world/game_sound.h"
#include "world/item_def.h"
#include "world/objdata.h"
#include "world/object_update.h"
#include "world/sound_emitters.h"
#include "world/world_object.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kPumpsPerStatistic = 62;
constexpr std::uint32_t kWarningColour = 0xFFFF2222;

// The mouse is read once in a pass, and its motion dealt out evenly to that pass's pumps, in quarter counts.
class MouseShare {
public:
    void deal(int motion, int pumps)
    {
        // Needs at least one pump. A motion of 5 over 3 pumps is 20 quarters: shares of 6, 6 and,
        // for the last pump, 8, so that the division loses nothing. Negative motion splits the
        // same way.
        share = 4 * motion / pumps;
        lastShare = 4 * motion - (pumps - 1) * share;
    }

    void takeRemainder() { share = lastShare; }

    // Adding the previous pump's share smooths the motion.
    int next() { return share + std::exchange(previous, share); }

private:
    int share = 0;
    int lastShare = 0;
    // Half of the motion thus arrives a pump late: after a rest, shares of 6, 6 and 8 come out as
    // 6, 12 and 14, and 8 follows in the next pump if the mouse has stopped. The total is twice
    // what was dealt.
    int previous = 0;
};

struct PumpState {
    MouseShare mouseX;
    MouseShare mouseY;
    int statisticPumps = 0;
    std::uint32_t renderFrameAtStatistic = 0;
} pump;

void shareMouseMotion()
{
    // On the command map the mouse moves a cursor, which must not be put back in the centre.
    if (!mouse_IsOwned() || gameloop_State.commandMapOpen) {
        // Clears the previous share too, so that no old motion turns the view when the mouse comes
        // back.
        pump.mouseX = pump.mouseY = {};
    } else if (state_Loop.firstPump) {
        sys_PumpMessages();
        mouse_ReadRelative();
        // A first pump with none due would otherwise divide by zero.
        const int pumps = std::max(state_Loop.pumpsDue, 1);
        pump.mouseX.deal(mouse_State.dx, pumps);
        pump.mouseY.deal(mouse_State.dy, pumps);
    } else if (state_Loop.lastPump) {
        // A pass of a single pump never gets here and needs no remainder, since its one share is
        // already the whole motion.
        pump.mouseX.takeRemainder();
        pump.mouseY.takeRemainder();
    }
    gameloop_State.mouseX = pump.mouseX.next();
    gameloop_State.mouseY = pump.mouseY.next();
}

void countFrame()
{
    GameLoopState& game = gameloop_State;
    if (!game.paused) {
        // Taking the flag makes each drawn frame count once, however many pumps follow it. During
        // a pause it stays set for the first pump after.
        dlg_Update(std::exchange(game.renderedSincePump, false));
        ++game.frameCounter;
    }
    client_CountFrame();
    // Only the host runs the clock down, and it stops at zero.
    if (net_Session.hosting && !game.paused && !game.frozen && server_GetStartCountdown() == 0 && game.timeLeft > 0)
        --game.timeLeft;
}

void takeInput()
{
    sys_PumpMessages();
    cmd_InputFrame(gameloop_State.frameCounter);
    sound_UpdateDelayed();
    player_StepTowardTarget();
}

// A pause is tested here only for the scene and the host's server; the other steps are called in a
// paused pump as well. The server and the camera come after the objects, and so work from where
// this pump has moved them.
void advanceWorld()
{
    const GameLoopState& game = gameloop_State;
    if (client_GetStartCountdown() == 0)
        obj_Update(game.frameCounter);
    client_Update();
    ptcl_Tick();
    if (player_State.object)
        weather_Update(player_State.object->pose.position);
    if (!game.paused)
        scene_Tick();
    if (cam_State.followed)
        cam_Smooth();
    if (net_Session.hosting && !game.paused)
        server_Update();
    msg_UpdateTimers();
}

void updateStatistics()
{
    if (++pump.statisticPumps < kPumpsPerStatistic)
        return;
    pump.statisticPumps = 0;
    GameLoopState& game = gameloop_State;
    // The difference is not scaled, so it is a rate per second only as far as 62 pumps last one
    // second. A change to the pump rate must change kPumpsPerStatistic with it.
    game.rendersPerSecond = int(game.renderFrame - std::exchange(pump.renderFrameAtStatistic, game.renderFrame));
    game.bytesPerSecond = client_TakeBytesReceived();
}

// True when the state is to be left.
bool actOnMissionEnd()
{
    const MissionEnd end = gameloop_State.missionEnd;
    if (end == MissionEnd::Running)
        return false;
    if (end == MissionEnd::NextMission && !net_Session.multiplayer) {
        // A single player's next mission starts without leaving the state, so gameloop_Exit is not
        // due here.
        gameloop_RestartInPlace();
        return false;
    }
    // What is left of NextMission by now is multiplayer: a client enters this state afresh, while
    // the host goes by way of the post-mission state.
    const bool entersAgain =
        end == MissionEnd::SwitchMission || (end == MissionEnd::NextMission && !net_Session.hosting);
    state_Push(entersAgain ? &kGameLoopState : &kPostMenuState);
    return true;
}

// The post-mission state alone does not mean menus: a multiplayer host whose replay rule is the
// same or the next mission plays on from there.
bool menusComeNext()
{
    const ReplayRule replay = game_Settings.replay;
    const bool playsOn =
        net_Session.isMultiplayerHost() && (replay == ReplayRule::SameMission || replay == ReplayRule::NextMission);
    return state_GetPending() == &kPostMenuState && !playsOn;
}

void putWeaponsAway()
{
    powerup_FreeDefs();
    ammodef_Free();
    // The slots outlive the mission only on a switch to another; any other end leaves the flag
    // false.
    gameloop_State.keepWeapons = gameloop_State.missionEnd == MissionEnd::SwitchMission;
    if (gameloop_State.keepWeapons)
        player_SaveWeaponSlots();
}

void stopSound()
{
    sound_FreeMissionBanks();
    music_Close();
    audio_StopAll();
    sound_StopEmitters();
}

void freeLevel()
{
    gameloop_FreeFonts();
    model_FreeAll();
    cine_Shutdown();
    scar_Reset();
    scene_FreeTerrain();
    loading_End();
    overlay_Free();
    sky_ClearCelestialModels();
    hud_ResetState();
    ui_FreeBoxes();
    cmap_Free();
    gsys_ReleaseEnvCubes();
    mission_ResetWorld();
    ptcl_RemoveAllEffects();
    scar_Reset();
    item_ClearModelRefs();
    // Comes after the fonts, models, terrain and boxes have been freed by their owners, which
    // still need their device objects for that.
    Ghw.DestroyAllObjects();
    animmap_Free();
}

// In play the player is told in the message lines, which do not stop the game.
void tellDamagedFiles()
{
    for (const std::string& report : file_TakeDamageReports())
        msg_AddLine(report, kWarningColour);
}

} // namespace

bool gameloop_Pump()
{
    shareMouseMotion();
    // The mouse has been dealt with by now, but no frame is counted and the world stands still
    // once another state waits.
    if (state_GetPending())
        return true;
    tellDamagedFiles();
    countFrame();
    takeInput();
    advanceWorld();
    updateStatistics();
    // Looped sounds and force feedback need only the newest state, so a pass of several pumps
    // updates them once.
    if (state_Loop.lastPump) {
        sound_UpdateLoops(gameloop_State.pumpCounter);
        ffb_Update(gameloop_State.frameCounter);
    }
    // Counts paused pumps too, unlike frameCounter.
    ++gameloop_State.pumpCounter;
    return actOnMissionEnd();
}

void gameloop_Tick()
{
    obj_TickCharacters();
}

void gameloop_Exit()
{
    ffb_Clear();
    Ghw.Log(kLogBreak);
    Ghw.Log("Vevuri_Clear()\n");
    if (menusComeNext() && !gameloop_CriticalErrorsShown())
        loading_ShowReload();
    rec_StopRecording();
    rec_StopPlayback();
    server_PumpPackets();

    putWeaponsAway();
    stopSound();
    // Must come before freeLevel, which frees the models and terrain that these graphics belong
    // to.
    gameloop_ReleaseLevelGraphics();
    weather_Clear();
    gameloop_RestoreAttributes();
    gameloop_ConcludeMission();
    freeLevel();

    // Left set, these would carry over: the map and the last pump's mouse share into the next mission, and the haste
    // into the menus.
    gameloop_State.commandMapOpen = false;
    pump.mouseX = pump.mouseY = {};
    state_Loop.fastForward = false;
    mouse_SetHandler(nullptr);
    mouse_ReleaseClip();
    Ghw.SetDeviceCallbacks(nullptr, nullptr);
    // The driver's code for the level's states is most of what a mission would leave behind, and it lies scattered
    // through the heap among the level's freed data, where the next level would have to fit around it.
    if (gpu::Device* device = Ghw.GetDevice())
        device->dropPrograms();
    // Worth doing only after everything above has been freed: the game's own heap gives up its
    // empty pages first, then the platform is asked to do the same.
    mem_ReturnFreePages();
    platform::returnFreeMemory();
}

void gameloop_ToggleCommandMap()
{
    gameloop_State.commandMapOpen = !gameloop_State.commandMapOpen;
    if (gameloop_State.commandMapOpen) {
        const WorldObject* player = player_State.object;
        // In an armory, or while the start countdown still runs, the map opens on its mission tab.
        const bool mayArm = (player && player->has(ObjectFlag::InArmory)) || client_GetStartCountdown() != 0;
        cmap_SetTab(mayArm ? MapTab::Mission : MapTab::Map);
        sound_Play2D(snd_GlobalSets["PU_CSCREEN_OPEN"]);
    } else {
        sound_Play2D(snd_GlobalSets["PU_CSCREEN_CLOSE"]);
    }
    // Uses up the motion gathered so far, so that it does not count as movement after the switch.
    mouse_ReadRelative();
    if (gameloop_State.commandMapOpen) {
        mouse_ClipCursor(hud2d_Screen.width, hud2d_Screen.height);
        mouse_CenterCursor();
        // Read after the centring, so that the map's cursor starts in the middle of the screen.
        client_MapCursor = {mouse_State.x, mouse_State.y};
    } else {
        mouse_ClipCursor();
    }
}

void gameloop_SetShowStats(bool on)
{
    gameloop_State.showStats = on;
}

void gameloop_ShowTriggeredText(int number)
{
    // Number 7 looks up "ID007"; a number without a text shows nothing.
    const std::string_view text = text_GetMission("Triggered Text", str_Format("ID%03i", number));
    if (!text.empty())
        msg_AddLine(text, kUiWhite);
}
