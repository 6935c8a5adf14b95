/*
 * Follows an animation from the bytes of a bones file to a character that runs, shoots and dies.
 * Three tests write tiny animations and a text map, attach a character to it and advance it step
 * by step, checking the motion that comes back; two others drive the sample soldier's own data in
 * the same way. The pose is read from the player and the events from one shared place, so both
 * must be looked at before the next step. The animation registry is global too, and the fixture
 * empties it after each test.
 */
#include "core/files/scramble.h"
#include "models/animmap.h"
#include "models/model_cache.h"
#include "sample/formats/bones.h"
#include "sample/kit/animation.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"
#include "world/behaviour_tables.h"
#include "world/character_animation.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One bone over 30 frames: still for 10, then a quarter turn about z in 20. One motion record, and no spare.
Bytes handMadeBones()
{
    // The length of each piece counts: the damage table in the first test addresses this data by
    // absolute byte offset, so a byte added or dropped here would move what those offsets hit.
    return hex("00000000 00000000 1E000000 1E000000 01000000 01000000 50000000 B4000000 00000000 00000000") +
           Bytes(16) + hex("1E000000 00000000 F4000000 01000000 00000000 00000000") + bytesOf("hip") + Bytes(61) +
           hex("0000803F 00000000 00000000 00000000 0000803F 00000000 00000000 00000000 0000803F") +
           hex("0200 0000 C0000000 C4000000  0A00 1400") + Bytes(12) + hex("0000803F") + Bytes(12) + hex("0000803F") +
           Bytes(8) + hex("F304353F F304353F") + hex("0000803E 03000000 0000003F 0000803F 00000040");
}

class AnimationMaps : public testing::Test {
protected:
    // The body runs before the members are destroyed, so the registry is freed while object still
    // exists. It also runs when an ASSERT ends a test early, and after tests that never called
    // animmap_Init.
    ~AnimationMaps() override { animmap_Free(); }

    // Plays in eight steps, and is recognised by its height.
    static void writeAnimation(std::string_view name, float height, sample::Playback playback = sample::Playback::Loop)
    {
        writeFile(name, sample::writeBones(sample::animate(4, playback, [=](float) {
                      return sample::AnimationFrame{{Quat{}}, {}, {.forward = 1, .stepHeight = height}};
                  })));
    }

    // A failed load does not stop the attaching, which is how a test gets a character whose map
    // does not exist.
    void attach(std::string_view mapName)
    {
        animmap_Init();
        animmap_Load(mapName, kDefinitionKey);
        animmap_AttachCharacter(object);
    }

    // Needs attach first, since the player is dereferenced. Only the last update's motion is
    // returned, so distance covered has to be summed over single steps.
    AnimMotion step(int count = 1)
    {
        AnimMotion motion;
        while (count-- > 0)
            motion = animmap_UpdateCharacter(*object.animPlayer, object);
        return motion;
    }

    WorldObject object;
};

} // namespace

TEST_F(AnimationMaps, ABonesFileIsReadAndEvaluated)
{
    const auto file = bonefile_Parse(handMadeBones());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->bones.at(0).name, "HIP");

    bone_InitPool(kMaxBones, 60, nullptr);
    BoneChannel channel;
    bone_SetChannel(channel, *file, BonesFlag::TakeFromFile, 0.5f);
    EXPECT_FLOAT_EQ(channel.current.rate, 1.0f / 60);
    Mat4 pose[1];
    ASSERT_EQ(bone_UpdateCharacterSkeleton(channel, pose), 1);
    // Phase 0.5 of 30 frames is frame 15, which is 5 of the 20 turning frames: a quarter of 90
    // degrees, 22.5 degrees or pi / 8.
    EXPECT_NEAR(pose[0].m[1][0], std::sin(kPi / 8), 1e-5);

    const MotionRecord motion = animmap_SampleMotion(channel.current);
    EXPECT_EQ(motion.sideways, 0.25f);
    EXPECT_EQ(motion.forward, 0.5f);
    EXPECT_EQ(motion.bodyHeight, 2.0f);
    EXPECT_TRUE(motion.events.hasAll({AnimEvent::LeftFoot, AnimEvent::RightFoot}));

    // Each entry spoils one byte of a fresh copy, so a refusal can only come from that byte.
    const std::pair<int, int> damages[] = {{12, 0}, {20, 65}, {29, 1}, {64, 0xFF}, {80 + 35, 64}, {180, 9}};
    for (const auto& [offset, value] : damages) {
        Bytes damaged = handMadeBones();
        damaged[offset] = std::byte(value);
        EXPECT_FALSE(bonefile_Parse(damaged)) << "byte " << offset;
    }
}

TEST_F(AnimationMaps, AlternativesPlayInTurnAndPlayAnimDropsACrossFade)
{
    for (const char* name : {"a.bad", "b.bad", "c.bad"})
        writeAnimation(name, 1);
    writePackedText("m.adm", "anim_reset a\nanim_run_forward a b.x c // d\nanim_nonsense b\n");
    attach("m");
    AnimPlayer& player = *object.animPlayer;
    EXPECT_TRUE(animmap_HasAnim(&player, AnimId::RunForward));
    EXPECT_FALSE(animmap_HasAnim(&player, AnimId::Idle));

    object.soldier.animation = AnimId::Idle;
    step();
    animmap_PlayAnim(player, AnimId::RunForward);
    EXPECT_FALSE(player.channel.next.file);
    // The alternatives run from the last one listed to the first and then start over. b.x finds
    // b.bad, and the d behind the slashes adds nothing. Eight blend steps take each file to its
    // end.
    for (const char* expected : {"c.bad", "b.bad", "a.bad", "c.bad"}) {
        EXPECT_EQ(player.currentSlot->fileName, expected);
        for (int i = 0; i < 8; ++i)
            animmap_StepBlend(player.channel);
    }
}

TEST_F(AnimationMaps, ARequestFadesInAndAQueuedOneWaitsForTheEnd)
{
    writeAnimation("stand.bad", 1);
    writeAnimation("duck.bad", 0.5f);
    writeAnimation("die.bad", 0.25f, sample::Playback::Once);
    writePackedText("m.adm", "anim_reset stand\nanim_idle_crouch duck\nanim_death_pungi die\n");
    attach("m");
    EXPECT_EQ(step().up, 0);

    object.soldier.animation = AnimId::IdleCrouch;
    const AnimMotion halfway = step(4);
    // Four steps are half of the fade, so the height is midway between 1 and 0.5. Sinking by 0.5
    // in eight steps makes 1/16 a step, which is what up reports.
    EXPECT_EQ(halfway.stepHeight, kFixedOne * 3 / 4);
    EXPECT_EQ(halfway.up, -kFixedOne / 16);
    EXPECT_EQ(halfway.forward, kFixedHalf);

    // The crouch has four of its eight steps left. They finish with the animation unchanged, and
    // the step after them puts the queued one in its place.
    object.soldier.queuedAnimation = AnimId::DeathPungi;
    step(4);
    EXPECT_EQ(object.soldier.animation, AnimId::IdleCrouch);
    step();
    EXPECT_EQ(object.soldier.animation, AnimId::DeathPungi);
    const AnimMotion atRest = step(20);
    EXPECT_EQ(atRest.stepHeight, kFixedOne / 4);
    EXPECT_EQ(atRest.forward, 0);
}

TEST_F(AnimationMaps, MissingThingsFallBackWithoutHarm)
{
    // The map has no reset animation and names a file that does not exist, so nothing is left to
    // play and the motion stays zero.
    writePackedText("nodefault.adm", "anim_idle absent\n");
    attach("nodefault");
    object.soldier.animation = AnimId(4000);
    EXPECT_EQ(step(20).stepHeight, 0);
    animmap_ReleaseCharacter(object);
    animmap_AttachCharacter(object);
    EXPECT_EQ(step().forward, 0);
    animmap_Free();

    // Now the map is missing but failsafe.bad exists, and the height of 2 shows that it is played.
    // A missing map still makes animmap_Load return false, while a map whose files are missing
    // counts as loaded.
    writeAnimation("failsafe.bad", 2);
    attach("absent");
    EXPECT_EQ(step().stepHeight, fixed_FromUnits(2));
    EXPECT_FALSE(animmap_Load("absent", kDefinitionKey));
    EXPECT_TRUE(animmap_Load("nodefault", kDefinitionKey));
}

TEST_F(AnimationMaps, TheSampleSoldierHasEveryMoveThatTheControllersAskFor)
{
    useSampleData();
    attach("soldier");
    const struct {
        int first, last;
        bool loops;
    } moves[] = {{1, 2, true},   {11, 12, true}, {13, 13, false},  {14, 14, true},    {37, 44, true},
                 {64, 64, true}, {72, 87, true}, {142, 142, true}, {168, 168, false}, {233, 233, false}};
    for (const auto& [first, last, loops] : moves) {
        for (int id = first; id <= last; ++id) {
            EXPECT_TRUE(animmap_HasAnim(object.animPlayer, AnimId(id))) << id;
            EXPECT_EQ(animmap_NextSlot(*object.animPlayer, AnimId(id)).bones->flags.has(BonesFlag::Loop), loops) << id;
        }
    }

    // Events are read every second pump, so a shot must last for two.
    object.soldier.animation = AnimId::Attack;
    // One counter for even pumps and one for odd. A reader that looks at every second pump sees
    // just one of them, so both must have caught a shot.
    std::array<int, 2> shots{};
    for (int pump = 0; pump < 120; ++pump) {
        step();
        shots[pump % 2] += animmap_LastEvents().has(AnimEvent::Weapon2);
    }
    EXPECT_GT(std::min(shots[0], shots[1]), 0);
}

TEST_F(AnimationMaps, TheSampleSoldierRunsOnHisFeetAndLiesDownToDie)
{
    useSampleData();
    attach("soldier");
    const ModelObject* model = model_LoadCached("ranger");
    ASSERT_TRUE(model);
    // Takes the pose from the player as it stands, so the motion must come from the latest step.
    // In the last call below step(100) still comes first, because arguments are evaluated before
    // the body runs.
    const auto heightOfNode = [&](int node, const AnimMotion& motion) {
        std::array<Mat4, kMaxBones> palette;
        const RenderModel& part = model->renderModels[0];
        animmap_BuildBonePalette(*object.animPlayer, palette, part);
        return math_TransformCoord(palette[node], part.nodes[node].pivot).y + fixed_ToFloat(motion.stepHeight);
    };
    constexpr int kHead = 14, kRightFoot = 17;

    object.soldier.animation = AnimId::RunForward + 2;
    step(8);
    Fixed leftward = 0;
    int footfalls = 0;
    float lowestAnkle = 1;
    for (int pump = 0; pump < 88; ++pump) {
        const AnimMotion motion = step();
        leftward += motion.sideways;
        // Only even pumps count, as an event that lasts for two would otherwise be counted twice.
        footfalls += pump % 2 == 0 && animmap_LastEvents().any();
        lowestAnkle = std::min(lowestAnkle, heightOfNode(kRightFoot, motion));
    }
    EXPECT_NEAR(fixed_ToFloat(leftward), -4.4 * 88 * 0.016, 0.05);
    EXPECT_EQ(footfalls, 4);
    EXPECT_NEAR(lowestAnkle, 0.09, 0.02);

    object.soldier.animation = animmap_AnimIdFromName("ANIM_DEATH_BULLET_HEAD_BACK");
    EXPECT_LT(heightOfNode(kHead, step(100)), 0.3f);
    model_FreeAll();
}

TEST_F(AnimationMaps, OnlyALiveRegistryMakesAModelDrawByItsSkeleton)
{
    constexpr std::uint32_t kRigid = drawtype_Code("fast");
    ModelObject model;
    model.renderModels.resize(2);
    model.drawCodes = {kRigid, drawtype_Code("bfst"), kRigid, kRigid};

    animmap_SetBoneControllers(&model);
    EXPECT_EQ(model.drawCodes[0], kRigid);

    animmap_Init();
    animmap_SetBoneControllers(&model);
    // With two render models only the first two codes are in play: "fast" becomes "bone" and
    // "bfst" is kept. The last two have no render model behind them and stay rigid.
    const std::array<std::uint32_t, kMaxDetailLevels> expected = {drawtype_Code("bone"), drawtype_Code("bfst"), kRigid,
                                                                  kRigid};
    EXPECT_EQ(model.drawCodes, expected);
}
