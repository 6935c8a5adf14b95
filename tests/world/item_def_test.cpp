/*
 * Loads item definitions from text and checks the records that come out, then how their codes,
 * models and draw settings are used. Most tests go through parse, which wraps a few lines in one
 * item. Numbers are turned into the game's units on the way in: seconds into pumps, 62 to the
 * second, and fractions into fixed point with 65536 as one.
 */
#include "tests/support/world_fixture.h"

#include "core/files/file.h"
#include "models/control_registers.h"
#include "models/model_cache.h"
#include "sample/kit/mesh.h"
#include "tests/support/game_files.h"
#include "weapons/gunship/controls.h"
#include "weapons/gunship/gunship.h"
#include "world/behaviour_tables.h"
#include "world/doors.h"
#include "world/draw_types.h"
#include "world/object_classes.h"

namespace {

struct ItemDefs : WorldTest {
    // Loads the items afresh and returns record 1 each time, so be done with one result before
    // parsing the next.
    static const ItemDef& parse(const std::string& lines)
    {
        loadItems("begin Thing\n" + lines + "\nend");
        return *item_Get(1);
    }
};

TEST_F(ItemDefs, ValuesAreConvertedToTheGamesUnits)
{
    const ItemDef& item =
        parse("id 105305\ntype building\nattrib: S&D landable Parent nonsense\nscale 1.5\narmor 10 20\n"
              "destroy_timing 0.5 1 2\ndeathfx Dead Boom 25\naddeweap gun 100007\nshadow blob 1 2 3 4");
    // 100000 is taken off the id, as it is off the sub-item's 100007 below.
    EXPECT_EQ(item_FindById(5305), 1);
    EXPECT_EQ(item_FindByName("THING"), 1);
    EXPECT_EQ(item.category, ItemCategory::Building);
    EXPECT_EQ(item.attributes.bits, 0x81000u);
    EXPECT_TRUE(item.parent);
    EXPECT_EQ(item.scale, 0x18000);
    EXPECT_EQ(item.roundArmor, 10);
    EXPECT_EQ(item.blastArmor, 20);
    // Half a second is 31 pumps, and the third value, 2 seconds, is 124.
    EXPECT_EQ(item.destroyTiming.delay, 31);
    EXPECT_EQ(item.destroyTiming.stageStagger, 124);
    EXPECT_FLOAT_EQ(item.deathEffects[0].progress, 0.25f);
    EXPECT_EQ(item.subItems[0].id, 7);
    EXPECT_FLOAT_EQ(item.shadow.vOffset, 4);

    // A single armour value serves for blasts as well.
    EXPECT_EQ(parse("armor -1").blastArmor, -1);
    EXPECT_FLOAT_EQ(parse("husk_swap_at 50").huskSwapAt, 0.5f);
    // The plain value is a percentage, but after the seconds key it is read as seconds: 2 * 62 =
    // 124. The 0 given there does not stop this.
    EXPECT_FLOAT_EQ(parse("husk_swap_at_sec 0\nhusk_swap_at 2").huskSwapAt, 124);
}

TEST_F(ItemDefs, AllKindsWriteTheSameBlock)
{
    // Different keys share the same words, so one item cannot use them all at once. 40 doors
    // become 30, or 0x1E, and first door 3 is stored as 2 in the next byte. A rate of 2 seconds is
    // 65536 / 124 = 528 a pump. Death times come out a second longer than asked, 3 giving 4 * 62 =
    // 248. The part lists are interleaved: 1, 2, 7, 8 in one word and 3, 4, 5, 6 in the other,
    // lowest byte first.
    const struct {
        const char* lines;
        KindWord word;
        std::int32_t value;
    } cases[] = {
        {"deathtime 0", KindWord::DeathTime, 558},
        {"deathtime 3", KindWord::DeathTime, 248},
        {"addtime 2", KindWord::TurnRate, 124},
        {"num_doors 40\nfirst_door 3", KindWord::BaseTime, 0x021E},
        {"first_door 0\nattrib: Door", KindWord::BaseTime, 0x0001},
        {"door_dir 1 0 1", KindWord::DoorDirections, 0b1010},
        {"open_rate 2", KindWord::OpenRate, 528},
        {"open_rate 0", KindWord::OpenRate, 65536},
        {"max_angle 90", KindWord::MaxAngle, 0x3FFFFFFF},
        {"rotor_parts 1 2 3 4\naux_parts 5 6 7 8", KindWord::BaseTime, 0x08070201},
        {"rotor_parts 1 2 3 4\naux_parts 5 6 7 8", KindWord::AddedTime, 0x06050403},
        {"powerupdef ABC", KindWord::BaseTime, 0x00434241},
    };
    for (const auto& [lines, word, value] : cases)
        EXPECT_EQ(parse(lines).kind.get(word), value) << lines;
}

TEST_F(ItemDefs, StrayAndOverlongLinesHarmNothingElse)
{
    const std::string overlong(200, 'x');
    loadItems("hp 5\nbegin " + overlong + "\ngraphic " + overlong + "\nhusk wreck\nbogus 1\nmana 7\nend\nmana 9");
    const ItemDef& item = *item_Get(1);
    EXPECT_EQ(item.name.size(), 30u);
    EXPECT_EQ(item.graphic.size(), 15u);
    EXPECT_EQ(item.husk, "wreck");
    // The hit points stood before the first item, and the mana of 9 after its end, so neither may
    // reach it.
    EXPECT_EQ(item.hp, 0);
    EXPECT_EQ(item.mana, 7);
}

TEST_F(ItemDefs, RecordsStayInPlaceAsTheTableGrows)
{
    const ItemDef* early = &item_NewDef();
    for (int i = 0; i < 1200; ++i)
        item_NewRecord();
    // Others may keep pointers to a record, so growth must not move it.
    EXPECT_EQ(item_Get(1), early);
    EXPECT_EQ(item_Get(item_Count()), nullptr);
}

TEST_F(ItemDefs, ExtraFilesAreReadFirstOnlyWithLooseFilesFirst)
{
    writeFile("extra.nsi", "begin Extra\nid 100009\n");
    for (bool looseFirst : {false, true}) {
        const LooseFirstScope order(looseFirst);
        loadItems("");
        // Read first, the extra item takes record 0, ahead of the place where parse finds its own.
        EXPECT_EQ(item_FindByName("Extra"), looseFirst ? 0 : -1);
    }
}

TEST_F(ItemDefs, CodesBindToTheirRowsOrToTheDefaults)
{
    const ItemDef& gunship = parse("ai_function PTWX\nmove_function ptwx\nrender_function door");
    EXPECT_EQ(gunship.periodicHook, heli_Periodic);
    EXPECT_EQ(gunship.subStepThink, heli_Frame);
    EXPECT_EQ(gunship.draw, drawtype_DoorDraw);
    // Naming the gunship's other hooks does not bring its input handler along. An unknown input
    // code does, as the second item shows.
    EXPECT_NE(gunship.handleCommand, heli_HandleInput);

    const ItemDef& unknown = parse("ai_function what\nmove_function what\nrender_function DOOR\ninput_function what");
    EXPECT_EQ(unknown.periodicHook, objtype_NullPeriodic);
    EXPECT_FALSE(obj_IsWorkingThink(unknown.think));
    // The upper-case DOOR is not recognised, whereas PTWX above was: drawing codes must match in
    // case.
    EXPECT_EQ(unknown.draw, drawtype_GnrcDraw);
    EXPECT_EQ(unknown.handleCommand, heli_HandleInput);

    EXPECT_EQ(parse("ai_function target").periodicHook, objtype_TargetPeriodic);
    // Without a drawing code there is no default either; the hook stays null.
    EXPECT_EQ(parse("hp 1").draw, nullptr);
}

TEST_F(ItemDefs, APersonsLargeTexturesAreAllowedForItsOwnModelOnly)
{
    sample::Mesh trooper("trooper");
    trooper.add(sample::box({-1, -1, 0}, {1, 1, 2}), 0xFF808080);
    writeFile("trooper.3di", trooper.write());
    // Two items share one model file, so the limit is checked both after the first use of the file
    // and after a repeated one.
    loadItems("begin First\ntype person\ngraphic trooper\nend\nbegin Second\ntype person\ngraphic trooper\nend");
    for (const char* name : {"First", "Second"}) {
        dcb_EnableItemType(item_FindByName(name));
        ASSERT_TRUE(item_Get(item_FindByName(name))->model) << name;
        EXPECT_TRUE(model_LoadOptions().limitTextureSize) << name;
    }
}

TEST_F(ItemDefs, ATracerStretchesWithItsSpeed)
{
    WorldObject round;
    for (const auto& [speed, scale] : {std::pair{2114, 0}, {678615, 32768}, {1353001, 65535}}) {
        round.velocity.y = speed;
        drawtype_TracerSetCtrlRegs(round);
        // The result is left in a shared register, so it is read before the next speed is tried.
        // The scale goes from 0 through one half, 32768, to 65535, one step short of 1 in fixed
        // point.
        EXPECT_EQ(ctrlreg_Values[ControlRegister::TracerScale], scale) << speed;
    }
}

} // namespace
