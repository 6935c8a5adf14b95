/*
 * Checks the mission script language, from a script's text to what it does to its cells, the
 * player and the characters. Script::run writes the text as m.wac, has wac_Load read it and make a
 * first run, and gives back V0, so a test can state its case as a script that leaves its outcome
 * there. Later runs come from tick, and errors in the text are read from
 * wac_Store.program.firstError. The store is global, and the fixture frees it after each test.
 */
#include "mission/script/runtime.h"
#include "mission/script/store.h"
#include "models/anim_id.h"
#include "render/environment/env_transitions.h"
#include "tests/support/game_files.h"
#include "tests/support/world_fixture.h"
#include "world/game_settings.h"
#include "world/kinds/soldier_state.h"
#include "world/local_player.h"
#include "world/play_state.h"
#include "world/sides.h"

namespace {

std::string repeated(std::string_view text, int times)
{
    std::string all;
    while (times-- > 0)
        all += text;
    return all;
}

class Script : public WorldTest {
protected:
    Script() { env_State.viewDistance.current = units(100); }
    ~Script() override { wac_Free(); }

    // Runs it once, and gives what it leaves in V0.
    static ScriptCell run(const std::string& text)
    {
        // The script is found by the mission's name: m.bms leads to m.wac.
        game_Settings.missionFile = "m.bms";
        writeFile("m.wac", text);
        wac_Load();
        return wac_Store.locals[0];
    }

    // One script tick takes 64 pumps.
    static void tick()
    {
        for (int pump = 0; pump < 64; ++pump)
            wac_Tick();
    }
};

TEST_F(Script, ConditionsAreTrueOrFalse)
{
    placePlayer({});
    player_State.location = 4;
    WorldObject& raider = placePerson(at(5, 0, 0), 2);
    raider.id = 12;
    raider.group = 3;
    side_CountObjects();

    // Linking words apply from left to right. "true 1 OR true 1 AND true 0" is (1 OR 1) AND 0,
    // which is false; if AND bound tighter it would be true. A group without members, such as 4,
    // counts as dead, but 64 is past the last group and counts as nothing.
    const std::pair<std::string, std::string> trueAndFalse[] = {
        {"true -1", "true 0"},
        {"false 0", "false 2"},
        {"eq 3 3", "eq 3 4"},
        {"ne 3 4", "ne 3 3"},
        {"lt -4 3", "lt 3 3"},
        {"gt 3 -4", "gt 3 3"},
        {"le 3 3", "le 4 3"},
        {"ge 3 3", "ge 3 4"},
        {"random 1", "random 2000000"},
        {"location 4", "location 5"},
        {"outside", "NOT outside"},
        {"groupalive 3", "groupalive 4"},
        {"groupdead 4", "groupdead 3"},
        {"groupdead 63", "groupdead 64"},
        {"ssnalive 12", "ssnalive 13"},
        {"ssndead 13", "ssndead 12"},
        {"true 1 OR true 0 AND true 1", "true 1 OR true 1 AND true 0"},
        {"true 1 XOR NOT true 1", "true 1 XOR true 1"},
    };
    for (const auto& [yes, no] : trueAndFalse) {
        // The expected 1 and 2 take turns, so a script that ran neither branch and left the
        // previous run's value would fail.
        EXPECT_EQ(run("if " + yes + " then set v0 1 else set v0 2 endif"), 1) << yes;
        EXPECT_EQ(run("if " + no + " then set v0 1 else set v0 2 endif"), 2) << no;
        EXPECT_EQ(wac_Store.program.firstError, "");
    }
}

TEST_F(Script, RulesKnowWhenTheyFired)
{
    // The rule before the tested one passes at tick 2.
    const std::pair<std::string, std::string_view> cases[] = {
        {"previous", "..xxxxx"},    {"chain 3", ".....x."},  {"link -1 1", "...x..."}, {"link -2 0", "......."},
        {"link 9999 0", "......."}, {"elapse 3", "x..x..x"}, {"never", "x......"},     {"past 4", "....xxx"},
    };
    for (const auto& [condition, expected] : cases) {
        run("IF true 1 THEN ENDIF IF eq ticks 2 THEN ENDIF IF " + condition + " THEN set v0 1 ELSE set v0 0 ENDIF");
        std::string passed;
        // The letter is taken before the pumps run, so the first shows the run at load, tick 0. As
        // the rule before passes at tick 2, "link -1 1" passes at 3 and "chain 3" at 5.
        for (; passed.size() < expected.size(); tick())
            passed += wac_Store.locals[0] ? 'x' : '.';
        EXPECT_EQ(passed, expected) << condition;
    }
}

TEST_F(Script, CellsAreWorkedOn)
{
    // In the first row both ; and / hide the rest of their line, so one inc counts: 7 - 2 + 1 = 6.
    // Subtraction stops at zero, so 3 - 5 gives 0, but a value that is already negative goes on
    // down, from -4 to -5.
    const std::pair<std::string, int> cases[] = {
        {"set(V0, 7) add(V0, -2) ; inc V0\r inc V0 / inc V0", 6},
        {"set v0 5 sub v0 3", 2},
        {"set v0 3 sub v0 5", 0},
        {"dec v0", 0},
        {"set v0 -4 dec v0", -5},
        {"inc 7 set v0 7", 8},                  // Equal numbers share a cell.
        {"set v1 1 IF THEN set v0 9 ENDIF", 9}, // The result carries over.
        {"IF true 1 THEN IF true 0 THEN inc v0 ELSE add v0 10 ENDIF add v0 100 ELSE add v0 1000 ENDIF", 110},
        {"set v0 NearDist", 200},
        {"set v0 7 set v0 +5", 0}, // A number is read up to its first character that is no digit.
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(run(text), expected) << text;

    writeFile("game.wac", "inc g3");
    // game.wac runs before the mission's script at each load, so g3 is already raised when it is
    // read. Without keepWeapons it starts from zero again and gives 1; with it the old 1 is kept
    // and becomes 2.
    gameloop_State.keepWeapons = false;
    EXPECT_EQ(run("set v0 g3"), 1);
    EXPECT_EQ(run("set v0 g3"), 1);
    gameloop_State.keepWeapons = true;
    EXPECT_EQ(run("set v0 g3"), 2);
}

TEST_F(Script, ThePlayerAndTheNearestCharacterAreReadAndWritten)
{
    WorldObject& player = placePlayer({});
    placePerson(at(1, 0, 0)).flags.set(ObjectFlag::Dead);
    placePerson(at(30, 0, 0));
    WorldObject& nearest = placePerson(at(0, 20, 0));
    nearest.id = 44;
    nearest.unit->flags = UnitFlag::Flying;
    nearest.soldier.mode = SoldierMode::Attack;

    // The dead character at distance 1 is passed over and 20 is nearer than 30, so the sum is id
    // 44 + health 100 + 1 for flying.
    EXPECT_EQ(run("set v0 NearSSN add v0 NearHP add v0 NearFlying"), 145);
    EXPECT_EQ(run("set v0 NearMode"), 7);
    run("sub health 30 set mana 7 set NearBlind 1 set NearFlying 0 nearanim anim_alert set NearTID NearID");
    EXPECT_EQ(player.health, 70);
    EXPECT_EQ(player.secondCondition, 7);
    EXPECT_EQ(nearest.unit->flags, UnitFlags(UnitFlag::Blind));
    EXPECT_EQ(nearest.soldier.animation, AnimId::Alert);

    run("set NearTID 12345 set NearMove 99999");
    EXPECT_EQ(nearest.unit->target, &nearest);
    EXPECT_EQ(nearest.soldier.animation, AnimId::Alert);
}

TEST_F(Script, BadArgumentsDoNothing)
{
    for (const std::string call : {"ammorain 1", "fxrain 1", "mewave \"a.wav\" 9", "nearwave \"a.wav\" 9", "nearanim 1",
                                   "sound2tgt 12345 1", "ammo2tgt 1 1", "fx2tgt 1 1"})
        EXPECT_EQ(run(call + " set v0 result"), 1) << call;
    EXPECT_EQ(run("text 12345 consol# -1 2 report 77 sound 12345 1 1 outside set v0 result"), 0);
}

TEST_F(Script, TheFirstErrorIsKeptWithItsLine)
{
    std::string manyNumbers;
    // The numbers all differ, because equal ones share a cell and would not fill the room.
    for (int number = 1; number < 600; ++number)
        manyNumbers += " true " + std::to_string(number);
    const std::pair<std::string, std::string> cases[] = {
        {"IF IF THEN", "Unexpected IF"},
        {"IF NOT THEN", "Unexpected THEN"},
        {"IF ELSE", "ELSE before THEN"},
        {"ELSE", "Unexpected ELSE"},
        {"ENDIFF", "Unexpected ENDIF"},
        {"OR AND", "Unexpected AND"},
        {"NOT OR", "Unexpected OR"},
        {"AND XOR", "Unexpected XOR"},
        {"NOT NOT", "Unexpected NOT"},
        {"jump", "Unexpected 'JUMP'"},
        {"\"jump\"", "Unexpected '\"jump'"},
        {"set v0 IF", "Missing Parameter"},
        {"set v0", "Missing Parameter"},
        {"inc g512", "G# too big"},
        {"inc vx", "Bad 'V' Var"},
        {"inc m", "Bad 'M' Var"},
        {"nearanim anim_reset ammorain ammo_x", "Unknown ammo_???"},
        {"nearanim anim_x", "Unknown anim_???"},
        {"fxrain fx_x", "Unknown effect"},
        {"sound ss_x 1 1", "Unknown Soundset"},
        {"IF never THEN", "Missing ENDIF"},
        {manyNumbers, "Out of num space"},
        {repeated("true \"thirty-one letters of some text\" ", 70), "Out of string space"},
    };
    for (const auto& [text, error] : cases) {
        run("; Comment\r\n" + text);
        EXPECT_EQ(wac_Store.program.firstError, "m.wac (2) " + error);
    }
}

// In the number, 63 zeros and the 2 fill the room, the 9 is lost, and add v0 3 gives 2 + 3 = 5. In
// the text the X is lost, inc v1 runs, and the last quote opens a text that ends with the file, so
// V2 is empty.
TEST_F(Script, ALongTokenLosesTheCharacterPastItsRoomAndGoesOnAfterIt)
{
    // 64 characters of a number, then one that is dropped, then a call of its own.
    EXPECT_EQ(run("set v0 " + std::string(63, '0') + "29add v0 3"), 5);
    EXPECT_EQ(wac_Store.program.firstError, "");

    // 63 characters of text, then one that is dropped; the rest is code, and its quote opens a new text.
    const std::string text(63, 'a');
    run("set v0 \"" + text + "Xinc v1 set v2 \"");
    EXPECT_EQ(wac_Store.program.firstError, "");
    ASSERT_TRUE(wac_Text(wac_Store.locals[0]) && wac_Text(wac_Store.locals[2]));
    EXPECT_EQ(*wac_Text(wac_Store.locals[0]), text);
    EXPECT_EQ(wac_Store.locals[1], 1);
    EXPECT_EQ(*wac_Text(wac_Store.locals[2]), "");
}

TEST_F(Script, AFullCodeAreaLeavesNoHalfCallAndNoOpenJump)
{
    // The room runs out at each word of a call in turn.
    for (int padding = 0; padding < 3; ++padding) {
        const std::string body = repeated("never ", padding) + repeated("add v0 1 ", 1000);
        EXPECT_NEAR(run("IF true 1 THEN " + body), 680, 1);
        EXPECT_EQ(wac_Store.program.firstError, "m.wac (1) Over Buffersize");
        // The cut leaves the IF without an ENDIF, yet its jump must lead past the calls that were
        // kept: with a false condition none of them adds anything.
        EXPECT_EQ(run("IF true 0 THEN " + body), 0);
    }
}

} // namespace
