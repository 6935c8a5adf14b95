// What a mission's triggers and its script can do to a running game.

#include "audio/music.h"
#include "characters/bearings.h"
#include "core/base/format.h"
#include "core/input/command_queue.h"
#include "core/input/command_switches.h"
#include "core/input/message_lines.h"
#include "effects/particles/particle_manager.h"
#include "effects/weather.h"
#include "frontend/profiles.h"
#include "graphics/ui_palette.h"
#include "hud/hud_defs.h"
#include "hud/overlays.h"
#include "mission/dialogue.h"
#include "mission/frame_render.h"
#include "mission/script/compiler.h"
#include "mission/script/runtime.h"
#include "mission/script/store.h"
#include "mission/triggers.h"
#include "net/mission_tally.h"
#include "net/round_results.h"
#include "render/environment/env_transitions.h"
#include "sample/content/maps.h"
#include "sample/content/scenery.h"
#include "sample/formats/dialogue.h"
#include "sample/formats/sound_library.h"
#include "sample/formats/wave.h"
#include "tests/support/game_files.h"
#include "tests/support/scenario.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/world_fixture.h"
#include "weapons/rounds.h"
#include "world/doors.h"
#include "world/env_settings.h"
#include "world/event_bits.h"
#include "world/local_player.h"
#include "world/object_effects.h"
#include "world/object_ops.h"
#include "world/play_state.h"
#include "world/routes.h"

#include <optional>

namespace {

using namespace sample;
using enum TrigActionKind;

// Each soldier is alone in the group that has his id for its number.
constexpr int kFirstSoldier = 3, kLastSoldier = 12, kHouseId = 20, kCrateId = 21, kSpareGroup = 30;
// The fixture makes a single route and a single teleport target, and triggers and scripts both
// name them by the number 1.
constexpr int kRoute = 1, kTarget = 1;

// The result of the search is dereferenced unchecked, so the id must belong to an object that
// still exists. Checks for removed objects call obj_FindById themselves and test for null.
WorldObject& object(int id)
{
    return *obj_FindById(id);
}

// Tests compare this with a count taken beforehand, because only the difference says what an
// action added.
int effects()
{
    return ptclmgr_CountInstances(*ptcl_State.manager);
}

// Only table entries that are in a list count, so free slots of the table do not add to the
// number.
int rounds()
{
    return int(std::ranges::count(rounds_GetTable(), true, &WorldObject::inList));
}

// Entry 0 of the history is the newest line. The whole text has to match, not just a part of it.
bool lastMessageIs(std::string_view text)
{
    return msg_Lists.messageHistory[0].text.view() == text;
}

bool lastChatIs(std::string_view text)
{
    return msg_Lists.chatHistory[0].text.view() == text;
}

// Evaluates one condition on its own, without an event around it. The counter that the call asks
// for starts at zero and is thrown away.
bool holds(TrigTest test, int argument = 0)
{
    std::uint32_t actionsLeft = 0;
    return trig_EvalCondition({{}, TrigCategory::Player, test, argument}, actionsLeft);
}

// Steps the blinkers by hand and stops at the first count in which the icons are hidden. Without a
// running blinker all 100 counts pass and the answer is false. The call is not a mere query, since
// it uses up blinker time.
bool iconsBlink()
{
    for (int pump = 0; pump < 100; ++pump) {
        if (hud_BlinkerHidesIcons(HudBlinker::HostileIcons))
            return true;
        hud_CountBlinkersDown(1);
    }
    return false;
}

// Replaces the script and runs it once. Gives the result of its last word.
ScriptCell runScript(std::string_view text)
{
    // Starting from an empty program keeps words and errors of an earlier script out of this one.
    wac_Store.program = {};
    wac_Compile("test", text);
    // A fatal assertion cannot be used in a function that returns a value, so after a compile
    // error the ticks below still run and the test goes on as failed.
    EXPECT_EQ(wac_Store.program.firstError, "");
    // The script is ticked directly and the game does not advance meanwhile. Effects and rounds
    // that a script starts are therefore still there to be counted when this returns.
    for (int pump = 0; pump < 64; ++pump)
        wac_Tick();
    // Without this the script would run again during the next game->wait. The result lies outside
    // the program and survives the clearing.
    wac_Store.program = {};
    return wac_Store.result;
}

// Gives each test a fresh mission near the airfield: a row of soldiers who can be ordered, killed
// or removed one by one, a house with doors, a crate, a route, a teleport target and an event. The
// numbers in the tests' tables refer to what SetUp places here.
class MissionLogic : public testing::Test {
protected:
    static Spot spot(double east, double north)
    {
        return {highland::kAirfield.x + east, highland::kAirfield.y + north};
    }

    // The mission, its texts and its sounds are written as files first, and only then is the game
    // created and the mission started from them.
    void SetUp() override
    {
        installSampleData();
        mission.file.header.environmentName = kDayEnvironment;
        // Conditions are counted from 1 and these arrays from 0. Win condition 2 thus uses index
        // 1: score 7, which the tally holds as 700, and message number 5, which is STRWINMSG005.
        // Lose condition 8 uses index 7 and message number 6.
        mission.file.header.winScores[1] = 7;
        mission.file.header.winConditions[1] = 5;
        mission.file.header.loseConditions[7] = 6;
        mission.playerStart(spot(0, 0));
        for (int id = kFirstSoldier; id <= kLastSoldier; ++id) {
            MissionRecord& soldier = mission.soldier(5310, spot(3 * id, 10), 1, id);
            soldier.id = id;
            soldier.flags = RecordFlag::Blind;
        }
        MissionRecord& house = mission.decoration(kGuardhouse, spot(-30, 0));
        house.id = kHouseId;
        house.group = kHouseId;
        mission.item(kCrate, spot(-10, 0)).id = kCrateId;
        // Two nodes, 40 north of the start and then 40 further east, well away from the row of
        // soldiers, so that a soldier sent there has some way to go.
        mission.route({spot(0, 40), spot(40, 40)});
        // The effect named here is what the MarkerEffects action and the script's targetfx set off
        // at the target.
        mission.teleportTarget(target, "Effect_SmokePuff");
        // This event waits for mission flag 9, which no test sets, so its fired mark changes only
        // when a test or an action changes it.
        mission.event({{{{}, TrigCategory::MissionFlag, {}, 9}}, {}, {}});
        writeFile("logic.bms", mission.write());
        // ID004 is the text for ShowText 4. ONE and TWO are the names of the dialogue's lines,
        // whose chat texts are looked up here.
        writePackedText("logic.bin", "[Triggered Text]\nID004 = Hello\n[Mission Dialog]\nONE = First\nTWO = Second\n"
                                     "[WinConditions]\nSTRWINMSG005 = Bridge taken\n"
                                     "[LoseConditions]\nSTRLOSEMSG006 = Bridge lost\n");
        writeSounds();

        game.emplace(std::vector<std::string>{"/D"});
        // A fatal failure in SetUp keeps the test's body from running, so no test works on a
        // mission that did not start.
        ASSERT_TRUE(game->startMission("logic.bms"));
        game->setFrameTime(100);
        game->wait(500);
    }

    // The dialogue has the lines ONE and TWO, but the library holds a sound for ONE alone. The
    // second line can therefore show its text but not be heard, and ScriptsAndDialoguesAreHeard
    // expects the message about that.
    static void writeSounds()
    {
        const Sound beep = tone(0.5, Wave::Sine, 440);
        SoundLibraryWriter library;
        library.addSound("ONE", beep);
        writeFile("logic.qnf", library.write());
        writeFile("logic.dbf", writeDialogues({{"dlg002", {{"ONE", 0}, {"TWO", 5}}}}));
        writeFile("beep.wav", writeWave(toPcm(beep), kSynthRate));
    }

    bool isAtTarget(int id) const { return isNear(object(id).pose.position, mission.positionOf(target), 1); }

    // The first take throws away what was mixed before the call, so the result covers only the
    // time waited here.
    double loudnessOver(int milliseconds)
    {
        takeMixedSound();
        game->wait(milliseconds);
        return loudness(takeMixedSound());
    }

    const Spot target = spot(5, -8);
    // The builder asks this function for the height of the ground at a spot.
    MissionBuilder mission{"Logic", highland::kName, [](double x, double y) -> double {
                               return fixed_ToFloat(highland::map().groundAt(float(x), float(y)).z);
                           }};
    // Optional because the game may only be created in SetUp, after the files are written, and not
    // together with the fixture.
    std::optional<Scenario> game;
};

// Each case must be undone before its action and done after it, which shows that the action itself
// made the difference. The expectations are not fatal, so one failing kind is printed and the
// others are still tried.
TEST_F(MissionLogic, EveryTriggerActionDoesItsWork)
{
    // Group 3 and object 3 are marked as having reached routes they never walked. Forgetting must
    // clear route 31, while the group's mark for route 32 has to stay.
    trig_MarkGroupWaypoint(3, 31, 0);
    trig_MarkGroupWaypoint(3, 32, 0);
    trig_MarkObjectWaypoint(3, 31, 0);
    // The mark and the pending zoom below give RearmEvent and Interface 38 something to clear.
    // Without them their cases would count as done before the action.
    trig_State.events[0].fired = true;
    cmd_Input.actions = PlayerAction::ZoomIn;
    const int effectsBefore = effects();
    const auto reached = [](const auto& bits, int route) { return bits.test(3, trig_RouteColumn(route, 0)); };
    const auto alerted = [](int id) { return object(id).unit->alert == AlertLevel::Red; };
    constexpr int kRed = int(ObjectEffect::AlertRed);
    // The bounds are the ends of the 32-bit range, so no position falls outside the area and only
    // the team decides who is alerted.
    const auto everywhere = [](TrigActionKind kind) {
        return TrigAction{kind, kRed, INT32_MIN, 0, INT32_MAX, INT32_MIN, INT32_MAX};
    };

    // The order matters, as cases build on earlier ones. Soldier 5 joins team 2 and soldier 6 team
    // 3 before the team alerts, so the first reaches 5 but not 7, and the second 7 but not 6.
    // Group 30 gets one member from the merge and its second from ObjectGroup. Doors open before
    // they close. Flag 33 wraps round to bit 1, giving the value 2, and clearing flag 1 brings it
    // back to 0. NobodyWins comes last because it ends the game.
    const struct {
        TrigAction action;
        std::function<bool()> done;
    } cases[] = {
        {{GroupRoute, 0, 3, kRoute}, [] { return object(3).unit->route.route == kRoute; }},
        {{ObjectRoute, 0, 4, kRoute}, [] { return object(4).unit->route.route == kRoute; }},
        {{AffectGroup, kRed, 3}, [&] { return alerted(3) && side_Table[3].state == AlertLevel::Red; }},
        {{AffectObject, kRed, 4}, [&] { return alerted(4); }},
        {{GroupTeam, 0, 5, 2}, [] { return object(5).team == 2; }},
        {{ObjectTeam, 0, 6, 3}, [] { return object(6).team == 3; }},
        {everywhere(AffectTeam2InArea), [&] { return alerted(5) && !alerted(7); }},
        {everywhere(AffectTeam1InArea), [&] { return alerted(7) && !alerted(6); }},
        {{GroupTimer, 0, 3, 50}, [] { return side_Table[3].timer > 0; }},
        {{ObjectTimer, 0, kCrateId, 50}, [] { return object(kCrateId).wantedSpeed > 0; }},
        {{TeleportGroup, 0, 3, kTarget}, [&] { return isAtTarget(3); }},
        {{TeleportObject, 0, 4, kTarget}, [&] { return isAtTarget(4); }},
        {{MergeGroup, 0, 5, kSpareGroup}, [] { return side_Table[kSpareGroup].living == 1; }},
        {{ObjectGroup, 0, 6, kSpareGroup}, [] { return side_Table[kSpareGroup].living == 2; }},
        {{MarkerEffects, 0, kTarget}, [&] { return effects() > effectsBefore; }},
        {{KillGroup, 0, 7}, [] { return object(7).health == 0; }},
        {{KillObject, 0, 8}, [] { return object(8).health == 0; }},
        {{RemoveGroup, 0, 9}, [] { return !obj_FindById(9); }},
        {{RemoveObject, 0, 10}, [] { return !obj_FindById(10); }},
        {{OpenDoors, 0, kHouseId}, [] { return door_Slots()[0].state == DoorState::Opening; }},
        {{CloseDoors, 0, kHouseId}, [] { return door_Slots()[0].state == DoorState::Closing; }},
        {{ForgetGroupRoutes, 0, 3},
         [&] { return !reached(trig_Bits.groupRoutes, 31) && reached(trig_Bits.groupRoutes, 32); }},
        {{ForgetObjectRoutes, 0, 3}, [&] { return !reached(trig_Bits.objectRoutes, 31); }},
        {{SetMissionFlag, 0, 33, 5}, [] { return gameloop_State.missionFlags == 2; }},
        {{SetMissionFlag, 0, 1, 0}, [] { return gameloop_State.missionFlags == 0; }},
        {{RearmEvent, 0, 0}, [] { return !trig_State.events[0].fired; }},
        {{ShowText, 0, 4}, [] { return lastMessageIs("Hello"); }},
        {{PlayDialogue, 0, 2}, [] { return dlg_IsActive(2); }},
        {{Interface, 37, int(HudBlinker::HostileIcons), 500}, iconsBlink},
        {{Interface, 38}, [] { return cmd_Input.actions.bits == 0; }},
        {{Interface, 39, 0}, [] { return trig_State.wingmanDisabled; }},
        {{WinCondition, 0, 2}, [] { return trig_State.winMask == 4 && server_Tally.objectiveBonus == 700; }},
        {{LoseCondition, 0, 8}, [] { return trig_State.loseMask == 256; }},
        {{NobodyWins}, [] { return gameloop_State.gameOver; }},
    };
    for (const auto& [action, done] : cases) {
        EXPECT_FALSE(done()) << "kind " << int(action.kind);
        trig_ExecuteAction(action);
        EXPECT_TRUE(done()) << "kind " << int(action.kind);
    }
    // The table saw only that the health dropped to zero. Now the game has had time to act on it.
    game->wait(1000);
    EXPECT_FALSE(obj_IsAliveById(7));

    // The first turn sees the display as the mission left it, and then hides it for the second.
    // The two tests must give opposite answers in both turns.
    for (const bool shown : {true, false}) {
        EXPECT_EQ(holds(TrigTest::HudModeOn), shown);
        EXPECT_NE(holds(TrigTest::HudModeOff), shown);
        hud_SetVisibleFlags(0);
    }
}

// A condition's message is the text of its own message number, and none is shown once the game is over.
TEST_F(MissionLogic, AMetConditionIsAnnouncedWhileTheGameRuns)
{
    // How much white the message's box holds, when there is a box.
    const auto announced = [](TrigActionKind kind, int condition) -> std::optional<int> {
        // Clears the box of the previous call, so a box found below comes from this action.
        overlay_LevelInit();
        trig_ExecuteAction({kind, 0, condition});
        if (!overlay_MessageBoxBottom())
            return std::nullopt;
        gameloop_RenderWorld();
        const Frame frame = captureFrame(str_Format("logic_condition_%d_%d", int(kind), condition));
        // The corners are in the layout's own coordinates and are converted in place to pixels of
        // the captured frame.
        GhwRect box{160, 56, 864, 96};
        hud2d_ToScreen(hud2d_Screen, box.x1, box.y1);
        hud2d_ToScreen(hud2d_Screen, box.x2, box.y2);
        int white = 0;
        for (int y = box.y1; y < box.y2; ++y)
            for (int x = box.x1; x < box.x2; ++x)
                white += colorDistance(frame.at(x, y), kUiWhite) <= 40;
        return white;
    };
    const std::optional<int> untold = announced(WinCondition, 3); // Its message number 0 has no text.
    const std::optional<int> won = announced(WinCondition, 2);
    const std::optional<int> lost = announced(LoseCondition, 8);
    // The values are dereferenced below, so a missing box has to end the test here.
    ASSERT_TRUE(untold && won && lost);
    // The box without a text gives the white that is there anyway. Only clearly more than that
    // counts as writing.
    EXPECT_GT(*won, *untold + 50);
    EXPECT_GT(*lost, *untold + 50);

    trig_ExecuteAction({NobodyWins});
    EXPECT_FALSE(announced(WinCondition, 2));
    EXPECT_FALSE(announced(LoseCondition, 8));
    // Bit 8 is still set from the call before the game ended, and no other bit has joined it.
    EXPECT_EQ(trig_State.loseMask, 1u << 8);
}

// Works like the test of the trigger actions, with a script of one command for each case. The
// counts of effects and rounds grow from case to case, so a new case that starts an effect or a
// round shifts the numbers after it.
TEST_F(MissionLogic, EveryScriptActionDoesItsWork)
{
    const int effectsBefore = effects();
    // Both helpers hold a reference to the value and read it when the check is called, so they
    // suit only state that outlives the table. The arguments 1 2 3 are packed one byte each into
    // 0x010203.
    const auto colour = [](const std::uint32_t& value) { return [&value] { return value == 0x010203; }; };
    const auto number = [](const std::int32_t& value, int wanted) {
        return [&value, wanted] { return value == wanted; };
    };
    const struct {
        std::string_view text;
        std::function<bool()> done;
    } cases[] = {
        {"GtoWP 3 1", [] { return object(3).unit->route.route == kRoute; }},
        {"SSNtoWP 4 1", [] { return object(4).unit->route.route == kRoute; }},
        {"targetfx 1", [&] { return effects() == effectsBefore + 1; }},
        {"fx2tgt Effect_SmokePuff 1", [&] { return effects() == effectsBefore + 2; }},
        {"fxrain fx_Effect_SmokePuff", [&] { return effects() == effectsBefore + 3; }},
        {"ammo2tgt ammo_AMMO_RIFLE 1", [] { return rounds() == 1; }},
        {"ammorain ammo_AMMO_RIFLE", [] { return rounds() == 2; }},
        {"teleport 5 1", [&] { return isAtTarget(5); }},
        {"teleSSN 6 1", [&] { return isAtTarget(6); }},
        {"kill 7", [] { return object(7).health == 0; }},
        {"killSSN 8", [] { return object(8).health == 0; }},
        {"remove 9", [] { return !obj_FindById(9); }},
        {"removeSSN 10", [] { return !obj_FindById(10); }},
        {"opendoors 20", [] { return door_Slots()[0].state == DoorState::Opening; }},
        {"closedoors 20", [] { return door_Slots()[0].state == DoorState::Closing; }},
        {"text \"Hi %s\"", [] { return lastChatIs("Hi %s"); }},
        {"text# \"Hi\" -3", [] { return lastChatIs("Hi -3"); }},
        {"consol \"Ho\"", [] { return lastMessageIs("Ho"); }},
        {"consol# \"Ho\" 4", [] { return lastMessageIs("Ho 4"); }},
        {"set m2 77", [] { return music_GetVariable(2) == 77; }},
        {"flash", number(env_State.nearFlashTicks, 16)},
        {"farflash", number(env_State.farFlashTicks, 32)},
        {"quake 3", number(env_State.quakeTicks, 18)},
        {"fov 50", number(env_State.fieldOfView.target, units(50))},
        {"skyspeed 33", number(env_State.skySpeed.target, 33 * 1024)},
        {"skyheight 123", number(env_State.skyHeight.target, units(123))},
        {"fogdist 90", number(env_State.viewDistance.target, units(90))},
        {"fogtype 0", number(env_Settings.fogKind, 0)},
        {"sun 1 2 3", colour(env_State.sun.target)},
        {"sky 1 2 3", colour(env_State.sky.target)},
        {"ground 1 2 3", colour(env_State.ground.target)},
        {"floor 1 2 3", colour(env_State.floor.target)},
        {"ceiling 1 2 3", colour(env_State.ceiling.target)},
        {"cloud 1 2 3", colour(env_State.cloud.target)},
        {"gain 1 2 3", colour(env_State.gain.target)},
        {"lightning 1 2 3", colour(env_Settings.lightningColour)},
        {"fogcolor 1 2 3", colour(env_State.fog.target)},
        {"fog 0 1 2", [] { return env_State.fog.target == 0x0102; }},
    };
    for (const auto& [text, done] : cases) {
        EXPECT_FALSE(done()) << text;
        // Of these words only set leaves a result other than zero.
        EXPECT_EQ(runScript(text) != 0, text.starts_with("set")) << text;
        EXPECT_TRUE(done()) << text;
    }

    // Reports come out on the error stream, which is captured just for this script.
    testing::internal::CaptureStderr();
    runScript("report \"Plain\" report# \"Counted\" 5");
    const std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_NE(boxes.find("Plain"), boxes.npos);
    EXPECT_NE(boxes.find("Counted 5"), boxes.npos);

    // The doors have only begun to open when the same script asks, so the answer is still no. The
    // wait further down gives them the time.
    EXPECT_FALSE(runScript("opendoors 20 dooropen 20"));
    // Names and numbers that match nothing in the mission. The game has to get through them and
    // keep running during the wait.
    runScript("ammorain 9999 fxrain 9999 ammo2tgt -5 1 fx2tgt -5 1 GtoWP 3 999 SSNtoWP 4 -1 fogtype 99");
    game->wait(3000);
    EXPECT_TRUE(runScript("dooropen 20"));
}

// Only the result says that nobody is near.
TEST_F(MissionLogic, ThePlayersOwnWordIsHeardWithNobodyNear)
{
    // Music would hide the difference between the quiet and the loud stretch.
    music_SetVolume(0);
    for (int id = kFirstSoldier; id <= kLastSoldier; ++id)
        object(id).flags.set(ObjectFlag::Dead);
    game->wait(3000);
    const double quiet = loudnessOver(300);
    // With the soldiers dead the result is 1. In the next test, where they live, the same word
    // gives 0.
    EXPECT_EQ(runScript("mewave \"beep.wav\" 50"), 1);
    EXPECT_FALSE(runScript("waveready"));
    // The fixed 20 keeps the bound meaningful when the quiet stretch is completely silent and
    // doubling it gives zero.
    EXPECT_GT(loudnessOver(400), 2 * quiet + 20);
}

TEST_F(MissionLogic, ScriptsAndDialoguesAreHeard)
{
    music_SetVolume(0);
    for (const std::string_view text :
         {"sound ss_SHOT_RIFLE 5 0", "sound2tgt sSHOT_RIFLE 1", "mewave \"beep.wav\" 50", "nearwave \"beep.wav\" 50"}) {
        // Lets the sound of the previous case die away, so that the quiet stretch is quiet and
        // waveready is true again.
        game->wait(3000);
        const double quiet = loudnessOver(300);
        EXPECT_TRUE(runScript("waveready"));
        EXPECT_EQ(runScript(text), 0);
        // The two wave commands are the texts that end with 50, and they alone keep the wave busy.
        // The two sound commands leave it ready.
        EXPECT_EQ(runScript("waveready"), !text.ends_with("50"));
        EXPECT_GT(loudnessOver(400), 2 * quiet + 20) << text;
    }

    game->wait(2000);
    EXPECT_FALSE(holds(TrigTest::DialogueFinished, 2));
    trig_ExecuteAction({PlayDialogue, 0, 2});
    // While the dialogue plays it is neither idle nor finished. Before it was played it was not
    // finished either.
    EXPECT_FALSE(holds(TrigTest::DialogueIdle, 2));
    EXPECT_GT(loudnessOver(400), 100);
    EXPECT_TRUE(lastChatIs("First"));
    EXPECT_TRUE(game->waitUntil([] { return holds(TrigTest::DialogueFinished, 2); }));
    EXPECT_TRUE(holds(TrigTest::DialogueIdle, 2));
    EXPECT_TRUE(lastChatIs("Second"));
    EXPECT_TRUE(lastMessageIs("EX Cannot load audio: TWO"));

    // As a host might ask of a client.
    for (const int line : {0, 2, -1})
        dlg_PlayForObject(0, "dlg002", line);
    EXPECT_TRUE(lastChatIs("First"));

    const std::string whole = readTextFile("logic.dbf");
    // Each offset is the highest byte of a four-byte count, the first of which starts at 12. With
    // 0x7F there the count stays positive but exceeds two thousand million, far more than the file
    // can hold, and loading must refuse it.
    for (const std::size_t countAt : {12 + 3, 20 + 3, 28 + 28 + 3}) {
        std::string damaged = whole;
        damaged[countAt] = 0x7F;
        writeFile("damaged.dbf", damaged);
        EXPECT_FALSE(dlg_LoadDialogFile("damaged.dbf")) << countAt;
    }
}

TEST_F(MissionLogic, WithNodesTurnedOffAtTheConsoleASoldierHeadsStraightForHisRouteNode)
{
    // The key opens the console, and the carriage return at the end of the text enters the
    // command.
    game->press(VirtualKey::Grave);
    game->type("nodes\r");
    EXPECT_TRUE(cmd_Switches.nodesOff);
    trig_ExecuteAction({GroupRoute, 0, 3, kRoute});
    WorldObject& soldier = object(3);
    const WorldObject& node = *route_GetMarker(kRoute, soldier.unit->route.node);
    const Fixed before = geo_LevelLength(node.pose.position - soldier.pose.position);
    game->wait(3000);
    // He must have come at least two units nearer, so a soldier who merely faces the node does not
    // pass.
    EXPECT_LT(geo_LevelLength(node.pose.position - soldier.pose.position), before - fixed_FromUnits(2));
    const Angle offCourse = geo_Bearing(soldier.pose.position, node.pose.position) - soldier.desiredHeading;
    EXPECT_LT(geo_AngleSize(offCourse), angle_FromDegrees(5));

    // The same command switches back. The switch is global, so leaving it on could affect what
    // runs later.
    game->press(VirtualKey::Grave);
    game->type("nodes\r");
    EXPECT_FALSE(cmd_Switches.nodesOff);
}

// Uses no fixture, because it plays a mission from the sample data instead of the one built above.
// The profile is changed before the mission starts, since the wind is settled by then.
TEST(MissionLogicInFlight, TheStrikeMissionBringsRainAndARandomWindWhenTheProfileAsksForOne)
{
    constexpr int kRandomWind = 2, kRain = 1;
    Scenario game;
    profile_Current().game.wind = kRandomWind;
    ASSERT_TRUE(game.startMission("gunship.bms"));
    EXPECT_EQ(weather_State.precipitation, kRain);
    EXPECT_NE(geo_LevelLength(weather_State.wind), 0) << "the mission's own wind is calm";
}

TEST(MissionLogicInFlight, ATriggerKnowsWhenTheGunshipIsServiced)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("gunship.bms"));
    game.setFrameTime(200);
    // Checked before the key is pressed, so that the condition cannot have held from the start.
    EXPECT_FALSE(holds(TrigTest::BeingServiced));
    game.wait(3000);
    game.press('I');
    EXPECT_TRUE(game.waitUntil([] { return holds(TrigTest::BeingServiced); }));
}

} // namespace
