/*
 * Running particle systems are tested here: when they emit and end, where particles are born, how
 * they move, strike and hand over to children, and how they are lit, blended and sorted. A test
 * usually writes its definitions, spawns them, lets a fixed time pass and compares positions or
 * pixels with values worked out by hand. Directions change between the two worlds: the game's x is
 * the particles' z, and the game's height is their y. A particle is born in a tick, so a short run
 * precedes any access to it.
 */
#include "audio/audio.h"
#include "audio/mixer.h"
#include "core/base/error_log.h"
#include "effects/particles/special_systems.h"
#include "effects/weather.h"
#include "sample/formats/sound_library.h"
#include "sample/formats/tga.h"
#include "tests/effects/particle_stage.h"
#include "tests/support/game_files.h"
#include "world/game_sound.h"
#include "world/item_def.h"
#include "world/session.h"

#include <algorithm>
#include <cmath>

namespace {

using Particles = ParticleTest;

// One emission within one second and no pull downwards, which leaves a single particle, or a
// single burst, to be followed.
const std::string kOnce = "emit_rate = 1; emit_dur = 1; gravity = 0; ";

TEST_F(Particles, EmitAfterTheDelayAndEndWithTheirLastParticle)
{
    start(define("p", "emit_delay = 1.5; emit_rate = 10; emit_dur = 2; emit_burst = 2; age = 5;"));
    int endings = 0;
    const auto count = [](EffectInstance*, void* counter) { ++*static_cast<int*>(counter); };
    const EffectInstance* effect =
        ptcl_SpawnEffect({.name = "fx_p", .position = {}, .onEnd = count, .argument = &endings});
    const ParticleSystem& system = *effect->systems.front();
    run(1.48);
    EXPECT_EQ(system.live, 0);
    // The clock now stands at 1.51, just past the delay, and the first burst of 2 is out at once.
    run(0.03);
    EXPECT_EQ(system.live, 2);
    run(3);
    // Ten bursts of 2 a second for 2 seconds make 40. The first were born at 1.5 and live 5
    // seconds, so none has died by 4.51.
    EXPECT_EQ(system.live, 40);
    run(4);
    // The last particles were born by 3.5 and are dead by 8.5. The effect has been removed with
    // them, so the references to it may no longer be used.
    EXPECT_EQ(endings, 1);
    EXPECT_EQ(ptclmgr_CountInstances(manager()), 0);
}

TEST_F(Particles, ANegativeDelayStartsAtOnceAndIsLogged)
{
    errlog_Init(true);
    start(define("p", "emit_delay = -2; emit_rate = 10; emit_dur = 1; age = 5;"));
    const ParticleSystem& system = spawn("p");
    run(0.02);
    // Were the delay of -2 counted in, the one second of emission would already be over; instead
    // it begins now and makes its 10 particles.
    EXPECT_EQ(system.live, 1);
    EXPECT_NE(readTextFile("_errlog.txt").find("test.ptl: particle p waits less than no time"), std::string::npos);
    run(3);
    EXPECT_EQ(system.live, 10) << "its clock runs forward";
}

TEST_F(Particles, AreBornInsideTheirShapes)
{
    const std::string shape = kOnce + "emit_burst = 200; emit_shape_size = 2, 2, 2; emit_shape_size_skip = 1, 1, 1; ";
    start(define("box", shape + "emit_shape = 1;") + define("ball", shape + "emit_shape = 2;") +
          define("ring", shape + "emit_shape = 3;") +
          define("cone", kOnce + "flags = EMITVECTOR; emit_burst = 50; speed = 1; spread = 60; spread_skip = 60;"));
    const ParticleSystem &box = spawn("box"), &ball = spawn("ball"), &ring = spawn("ring");
    const ParticleSystem& cone = spawn("cone", {}, at(-3, 0, 0));
    run(0.016);
    ASSERT_EQ(box.live + ball.live + ring.live + cone.live, 650);
    for (int i = 0; i < 200; ++i) {
        const platform::Vec3 corner = box.particles[i].position;
        // A box takes its size as full edge lengths: the outer faces lie 1 from the centre and the
        // hollow ends at 0.5, so the largest coordinate is between those.
        EXPECT_NEAR(std::max({std::abs(corner.x), std::abs(corner.y), std::abs(corner.z)}), 0.75, 0.251);
        // For the ball and the ring the same numbers are radii, which puts particles between 1 and
        // 2 from the centre, or from the y axis.
        EXPECT_NEAR(length(ball.particles[i].position), 1.5, 0.501);
        EXPECT_NEAR(std::hypot(ring.particles[i].position.x, ring.particles[i].position.z), 1.5, 0.501);
    }
    for (const ParticleRecord& particle : cone.liveParticles()) {
        // Spread and skip are both 60 degrees, so every direction lies exactly on the cone, and
        // cos 60 = 0.5 along the axis. The direction's length of 3 does not change the speed of 1.
        EXPECT_NEAR(particle.velocity.z, -0.5, 0.001);
        EXPECT_NEAR(length(particle.velocity), 1, 0.001);
    }
}

TEST_F(Particles, FallDriftAndOrbit)
{
    // The gravity stands before kOnce because the first of two equal keys wins; behind it, the 0
    // in kOnce would apply.
    start(define("falls", "gravity = 100; " + kOnce) + define("drifts", kOnce + "flags = GLOBALWIND;") +
          define("orbits", kOnce + "move = NORMAL ORBIT; flags = SIGNEDROTATIONS; orbitalspeed = 90;"));
    // The wind is a distance per tick, so this is 2 units a second.
    weather_State.wind = at(2.0 / kPumpsPerSecond, 0, 0);
    const ParticleSystem &falls = spawn("falls"), &drifts = spawn("drifts"), &orbits = spawn("orbits");
    run(0.016);
    // The first run has given birth to the particle, which is now put 1 away from the centre so
    // that it has an orbit to follow. A quarter turn in one second takes it from z to x.
    orbits.particles[0].position = {0, 0, 1};
    run(1);
    // The weather is global and must not reach later tests, even when a check below fails.
    weather_State = {};
    // Half of 9.8 times one second squared; a gravity of 100 is thus the full pull.
    EXPECT_NEAR(falls.particles[0].position.y, -4.9, 0.1);
    EXPECT_EQ(falls.particles[0].position.z, 0);
    EXPECT_NEAR(drifts.particles[0].position.z, 2, 0.05);
    EXPECT_NEAR(orbits.particles[0].position.x, 1, 0.01);
}

TEST_F(Particles, AChildBurstsWhereItsParentDies)
{
    start(define("rocket", kOnce + "child_id = stars; flags = ONMYDEATH; age = 1; speed = 10; spread = 0;") +
          define("stars", kOnce + "emit_burst = 6;"));
    const ParticleSystem& stars = *spawn("rocket").child;
    run(0.9);
    EXPECT_EQ(stars.live, 0);
    run(0.2);
    ASSERT_EQ(stars.live, 6);
    // The rocket rises at 10 a second and dies after one second, so its stars begin near a height
    // of 10.
    EXPECT_NEAR(stars.particles[5].position.y, 10, 0.2);
    run(4);
    EXPECT_EQ(ptclmgr_CountInstances(manager()), 0);
}

// The world itself offers no surface, so the strikes are handed in.
TEST_F(Particles, ParticlesThatStrikeASurfaceDieBounceOrSlide)
{
    audio_Init();
    net_Session.hostPlays = true;
    sample::SoundLibraryWriter library;
    library.addSet("clink", sample::tone(0.1, sample::Wave::Sine, 2000), {.range = 600});
    writeFile("test.qnf", library.write());
    sound_LoadMissionBanks("test.qnf", "absent.qnf");
    const auto loudness = [] {
        // A fifth of a second is mixed, and the larger of the two peaks is the loudness. Every
        // call uses up the sound it mixes.
        std::vector<std::int16_t> out(std::size_t(kMixerRate / 5 * sound_ChannelCount()));
        audiomgr_Mix(out);
        const auto [least, most] = std::ranges::minmax(out);
        return std::max<int>(most, -least);
    };

    const std::string collides = kOnce + "age = 10; flags = ";
    start(define("bounces", collides + "COLLIDEBOUNCE; elastic = 25; collide_sound3 = clink;") +
          define("slides", collides + "COLLIDESLIDE; elastic = 50; collide_sound3 = clink;") +
          define("dies", collides + "COLLIDEKILL ONMYDEATH; child_id = flies;") + define("flies", kOnce + "age = 10;"));
    ParticleSystem& bounces = spawn("bounces");
    ParticleSystem &slides = spawn("slides"), &dies = spawn("dies"), &flies = spawn("flies");
    run(0.016);
    // Equal velocities make the system without collision flags the measure for the others: while
    // nothing is struck, all four must fly alike.
    for (ParticleSystem* system : {&bounces, &slides, &dies, &flies})
        system->particles[0].velocity = {10, -10, 0};
    run(0.5);
    for (const ParticleSystem* system : {&bounces, &slides, &dies})
        EXPECT_EQ(system->particles[0].position, flies.particles[0].position) << system->definition.id.view();
    EXPECT_LT(loudness(), 10);

    // Out of (0, 2, 0) at (10, -10, 0) a particle strikes the floor at (1, 1, 0) and has half its way still to go.
    const ParticleHit floor{.point = {1, 1, 0}, .normal = {0, 1, 0}, .surface = 3};
    for (ParticleSystem* system : {&bounces, &slides, &dies}) {
        system->particles[0].position = {0, 2, 0};
        system->particles[0].velocity = {10, -10, 0};
        physsys_Collide(static_cast<PhysicsParticleSystem&>(*system), 0, floor, 0.2f);
    }
    EXPECT_NEAR(bounces.particles[0].position.x, 2, 1e-4);
    EXPECT_NEAR(bounces.particles[0].position.y, 2, 1e-4);
    // An elastic of 25 takes a quarter off the speed, so 10 becomes 7.5. The rest of the way is
    // mirrored at full length, from (1, 1) to (2, 2).
    EXPECT_NEAR(bounces.particles[0].velocity.x, 7.5, 1e-4);
    EXPECT_NEAR(bounces.particles[0].velocity.y, 7.5, 1e-4);
    EXPECT_EQ(slides.particles[0].position, floor.point);
    // Sliding stops the particle at the point for this step and, with an elastic of 50, halves its
    // velocity without turning it.
    EXPECT_EQ(slides.particles[0].velocity, (platform::Vec3{5, -5, 0}));
    EXPECT_EQ(dies.particles[0].life, 0);
    EXPECT_EQ(dies.particles[0].position, floor.point); // Where its child bursts, lying flat.
    EXPECT_EQ(dies.childBlocks[0].countdown, 0);
    EXPECT_NEAR(dies.physicsBlocks[0].pitch, 90, 1e-4);
    EXPECT_GT(loudness(), 1000) << "only the bounce rings";

    // Surfaces past the last sound count as the last, which has none here.
    physsys_Collide(static_cast<PhysicsParticleSystem&>(bounces), 0, {.normal = {0, 1, 0}, .surface = 40}, 0.2f);
    // What may remain of the earlier sound is mixed away first, so the next measurement hears just
    // the new strike.
    loudness();
    EXPECT_LT(loudness(), 10);
    audio_Shutdown();
}

TEST_F(Particles, SenselessDefinitionsNeitherHangNorCrash)
{
    const char* cases[] = {
        "child_id = p0; graphic1 = none.tga;",
        "flags = FOREVEREMIT; emit_rate = -5; emit_maxoverride = 5;",
        "flags = FOREVEREMIT; emit_rate = 1e30; emit_burst = 2000000000; emit_maxoverride = 5;",
        "emit_maxoverride = -7;",
        "age = 0; emit_dur = 0; emit_delay = -1e9;",
        "graphic1 = none.tga; g1_flip_frames = 0; g1_flip_rate = -3;",
    };
    std::string text;
    // The names follow the order of the cases, and the first case names p0 as its own child, so it
    // must stay first.
    for (int i = 0; const char* statements : cases)
        text += define(str_Format("p%d", i++), statements);
    start(text);
    for (int i = 0; i < std::ssize(cases); ++i)
        spawn(str_Format("p%d", i), at(10, 0, 0));
    run(1);
    draw({}, 0);
    // Systems that emit forever would never end by themselves. Once stopped, they need the 40
    // seconds for their last particles to die.
    for (const auto& effect : manager().instances)
        ptcl_StopEffect(*effect);
    run(40);
    EXPECT_EQ(ptclmgr_CountInstances(manager()), 0);
}

TEST_F(Particles, AnAttachedEffectFollowsItsObjectAndEndsWithIt)
{
    start(define("p", "flags = FOREVEREMIT; emit_rate = 60; age = 0.5; gravity = 0;"));
    WorldObject& carrier = place(newItem(ItemCategory::Vehicle), {});
    carrier.attachedEffect = ptcl_SpawnEffectByName(&carrier, nullptr, {}, "fx_p");
    const ParticleSystem& system = *carrier.attachedEffect->systems.front();
    carrier.pose.position = at(7, 0, 0);
    ptcl_UpdateObjectEffect(carrier);
    // Two seconds outlast the age of 0.5, so no particle born at the old position is left.
    run(2);
    EXPECT_EQ(system.particles[0].position.z, 7);
    obj_Delete(&carrier);
    // Deleting the carrier stops the emission, and 0.6 seconds let the last particles, which live
    // 0.5, die out.
    run(0.6);
    EXPECT_EQ(ptclmgr_CountInstances(manager()), 0);
}

TEST_F(Particles, RotorWashEmitsOnlyWhereItIsAskedTo)
{
    useSampleData();
    start();
    EffectInstance& wash = *ptcl_SpawnEffectAt(nullptr, nullptr, {}, ptcl_StockEffects["Effect_RwSand"]);
    run(20);
    // The peak also tells of particles that came and went during the 20 seconds, which the live
    // count would not.
    EXPECT_EQ(wash.systems.front()->peakLive, 0);
    ptcl_EmitAt(wash, at(5, 0, 0));
    // The particle is there at once, without a tick in between.
    EXPECT_EQ(wash.systems.front()->live, 1);
}

TEST_F(Particles, DaylightComesFromTheSunAndTheGroundAndSaturates)
{
    start();
    env_State.sun.output = 0xFF4020;
    env_State.ground.output = 0xFF4010;
    env_State.sky.output = 0x000000;
    ptcl_Tick();
    // Sun and ground are added and raised by a quarter: green is (0x40 + 0x40) * 1.25 = 0xA0, blue
    // is (0x20 + 0x10) * 1.25 = 0x3C, and red stops at 0xFF.
    EXPECT_EQ(manager().lightColor, 0xFFFFA03Cu);

    env_State.sky.output = 0xFFFFFF; // The sky has no say.
    env_State.ground.output = 0x000000;
    ptcl_Tick();
    EXPECT_EQ(manager().lightColor, 0xFFFF5028u);
}

std::string tinted(std::string_view color)
{
    // All four colours are the same, so a particle's tint does not depend on its age.
    return str_Format("color1 = %s; color2 = %s; color3 = %s; color4 = %s; ", color, color, color, color);
}

TEST_F(Particles, EachBlendKindMixesInItsOwnWay)
{
    // Half-transparent (200, 100, 0) over a grey of 100.
    const struct {
        const char* blend;
        std::uint32_t expected;
    } cases[] = {
        {"blend", 0x966432}, {"additive", 0xFFC864}, {"premult", 0xFA9632}, {"bump", 0x966432},
        {"mod", 0x4E2700},   {"mod2x", 0x9D4E00},    {"bumpadd", 0xC89664},
    };
    writeFile("tga/white.tga", sample::writeTga(sample::Picture(32, 32, 0xFFFFFFFF)));
    std::string text;
    // Worked for red: blend gives 200 / 2 + 100 / 2 = 150, additive ignores alpha and stops at
    // 255, premult gives 200 + 50 = 250, mod gives 100 * 200 / 255 = 78, mod2x twice that, and
    // bumpadd 100 + 100 = 200.
    for (const auto& [blend, expected] : cases)
        text += define(blend, kOnce + tinted("200, 100, 0") + "alpha = 0.5; graphic1 = white.tga, " + blend);
    start(text);
    for (const auto& [blend, expected] : cases) {
        spawn(blend, at(3, 0, 0));
        run(0.016);
        EXPECT_TRUE(isColor(draw({}, 0xFF646464).at(kWidth / 2, kHeight / 2), expected, 4)) << blend;
        // The next kind must meet the plain grey again and not the previous result.
        ptcl_RemoveAllEffects();
    }
}

TEST_F(Particles, TheNearestIsDrawnLastAlsoWhenTheRingOverflows)
{
    writeFile("tga/white.tga", sample::writeTga(sample::Picture(32, 32, 0xFFFFFFFF)));
    const std::string solid = kOnce + "graphic1 = white.tga; ";
    start(define("red", solid + tinted("255, 0, 0") + "scale = 0.3;") +
          define("swarm", solid + tinted("0, 0, 255") +
                              "scale = 0.05; emit_burst = 12000; emit_maxoverride = 12000; emit_shape = 2; "
                              "emit_shape_size = 1, 1, 1; emit_shape_size_skip = 1, 1, 1;"));
    // The nearer system is spawned first, so drawing in order of creation would put the swarm over
    // it.
    spawn("red", at(3, 0, 0));
    spawn("swarm", at(6, 0, 0));
    run(0.016);
    const Frame frame = draw({}, 0);
    EXPECT_EQ(manager().pass.particlesDrawn, 12001);
    EXPECT_TRUE(isColor(frame.at(kWidth / 2, kHeight / 2), 0xFF0000));
    // At distance 6 the swarm's radius of 1 covers about 35 pixels and the red particle at 3 at
    // most 21, so 25 to the side shows the swarm alone.
    EXPECT_TRUE(isColor(frame.at(kWidth / 2 + 25, kHeight / 2), 0x0000FF));

    ptcl_RemoveAllEffects();
    spawn("swarm", at(6, 0, 0));
    // Now the red particle sits in the centre of the hollow ball, with half of the swarm before
    // it.
    spawn("red", at(6, 0, 0));
    run(0.016);
    EXPECT_LT(countColor(draw({}, 0), 0xFF0000), 40) << "the swarm's near side hides what is inside it";
    ptcl_SetViewScale(0.5f);
    draw({}, 0);
    // Half of the 12000 remain, and the single red particle is still drawn.
    EXPECT_EQ(manager().pass.particlesDrawn, 6001);
}

// The sheet is saved to be looked at.
TEST_F(Particles, TheSampleEffectsShow)
{
    const struct {
        const char* name;
        double distance;
        double seconds;
    } shots[] = {
        {"GroundExp", 14, 0.1},  {"GroundExp", 14, 0.35},  {"GroundExp", 14, 0.8},   {"GroundExp", 14, 2},
        {"GiantExp", 34, 0.6},   {"DirtExp", 14, 0.6},     {"GrenadeExp", 9, 0.2},   {"Claymore", 12, 0.15},
        {"Campfire", 4, 4},      {"WreckFire", 12, 6},     {"SmokeOrg", 10, 5},      {"SmokeGrenade", 16, 7},
        {"Boat01Steam", 7, 2},   {"MuzzleFlash", 1, 0.03}, {"BullVDirt", 2.5, 0.25}, {"BullVMetal", 2.5, 0.05},
        {"BullVFlesh", 2, 0.15}, {"BullVGrass", 2.5, 0.3}, {"BldGlassExp", 4, 0.3},  {"BldPaperExp", 5, 0.8},
        {"SmlSplash", 3, 0.3},   {"BigSplash", 20, 0.8},   {"Boatexp_Oilm", 12, 4},  {"BurnScar", 5, 3},
        {"DemoDust", 20, 1},     {"Sparkle", 2, 2},        {"Spawn", 4, 0.4},        {"TreeFoliageExp", 5, 0.6},
    };
    // The sheet has room for exactly the 28 shots. A further shot needs another row, or its pixels
    // would be copied past the end.
    constexpr int kColumns = 7, kRows = 4;
    constexpr std::uint32_t kBackground = 0xFF6A8470;
    useSampleData();
    start();
    Frame sheet(kColumns * kWidth, kRows * kHeight);
    for (int i = 0; const auto& [name, distance, seconds] : shots) {
        const FixedVec3 sideways = at(0, -1, 0);
        ASSERT_TRUE(ptcl_SpawnEffectByName(nullptr, &sideways, {}, "Effect_" + std::string(name))) << name;
        run(seconds);
        const Frame frame = draw({.position = at(-distance, 0, distance / 4)}, kBackground);
        // At least 51 pixels must differ from the background for the effect to count as visible.
        EXPECT_LT(countColor(frame, kBackground), kWidth * kHeight - 50) << name;
        for (int y = 0; y < kHeight; ++y) {
            // Shot 9 belongs in column 2 of row 1, so its first line starts at pixel (240 * 7 + 2)
            // * 240 = 403680 of the sheet.
            std::copy_n(&frame.pixels[y * kWidth], kWidth,
                        &sheet.pixels[((i / kColumns * kHeight + y) * kColumns + i % kColumns) * kWidth]);
        }
        ptcl_RemoveAllEffects();
        ++i;
    }
    saveFrame(sheet, "sample_effects");
}

} // namespace
