/*
 * Particle definitions go from text to a running effect here: the section reader splits
 * statements, the manager builds tables, particle definitions and effects, and pictures are packed
 * into texture pages. Most tests write a small definition file or use the sample data, call
 * start() and then inspect the manager. Whatever start() depends on, such as sound banks, switches
 * and picture files, has to be in place before that call. Others spawn effects and let time run to
 * see the definitions at work.
 */
#include "app/command_line.h"
#include "audio/audio.h"
#include "effects/particle_pictures.h"
#include "effects/particles/ptl_file.h"
#include "sample/formats/tga.h"
#include "tests/effects/particle_stage.h"
#include "world/game_sound.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace {

using ParticleFiles = ParticleTest;

// Tables, particle definitions and effects are written one after the other into one text, so two
// managers can be compared as strings.
std::string everythingIn(const ParticleManager& manager)
{
    std::string text;
    for (const auto& table : manager.tableDefs)
        table->Write(text);
    for (const auto& particles : manager.particleDefs)
        particles->Write(text);
    for (const auto& effect : manager.effectDefs)
        effect->Write(text);
    return text;
}

TEST(SectionReader, SplitsStatementsIntoValues)
{
    // The readings to keep: a value right after the equals sign loses its first character (15
    // becomes 5), a leading point is dropped, the first of two equal keys wins, and a line break
    // ends the list. Quotes stay part of the value. A block on the same line as its section name
    // is passed over, and a key cut off by the end of the text exists without values.
    const struct {
        const char* text;
        std::vector<std::string> values;
    } cases[] = {
        {"[a]\n{ y = 1; x\t= 2, 3 ; }", {"2", "3"}},
        {"[a]\n{ x=15; }", {"5"}},
        {"[a]\n{ x = .5; }", {"5"}},
        {"[a]\n{ x = 1; x = 2; }", {"1"}},
        {"[a]\n{ x = 1,\r\n2; }", {"1"}},
        {"[a]\n{ x = a, 2.5, \"two words\", -4; }", {"a", "2.5", "\"two words\"", "-4"}},
        {"[a]{ x = 1; } { x = 2; }", {"2"}},
        {"[a]\n{ x", {}},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<std::string> values;
        const DefFile file = defreader_ParseStream(text);
        // at() throws when the block or the key is missing, so a cut-off statement has to leave an
        // empty entry behind.
        for (const DefValue& value : file.blocks.at(0).keys.at("x").values)
            values.push_back(value.text);
        EXPECT_EQ(values, expected) << text;
    }
}

TEST_F(ParticleFiles, GraphicsInheritTheDefinitionsLookAndBindTheirFrames)
{
    start(define("p", "flags = COLLIDEKILL EMITVECTOR, HAZE; scale = 2; alpha_func = t invert reverse; "
                      "color1 = 1, 2, 259; graphic1 = Fire.TGA, BUMPADD; g1_flip_frames = 99; "
                      "graphic2 = b.tga; g2_scale = 3; g2_alpha_func = t;") +
          "[tabledef]\n{ id = t; tl1 = 1, 2, 3; tl2 = 4; }");
    // The definition was written as p, so this also shows that case does not matter in names.
    const ParticleDef& p = *ptclmgr_FindParticleDef(manager(), "P");
    EXPECT_EQ(p.flags.bits, 0x18000u);
    EXPECT_EQ(p.graphics[0].blend, ParticleBlend::BumpAdd);
    // The first graphic takes the definition's scale of 2, while g2_scale gives the second its
    // own.
    EXPECT_EQ(p.graphics[0].scale, 2);
    EXPECT_EQ(p.graphics[1].scale, 3);
    // Colour parts keep their low byte: 259 - 256 = 3.
    EXPECT_EQ(p.graphics[1].colors[0], 0x010203u);
    // File numbers count from one and have two digits, so frame 8 is file 09.
    EXPECT_EQ(p.graphics[0].frames[8]->fileName, "fire_09.tga");
    EXPECT_EQ(p.graphics[0].frames[15]->fileName, "fire_16.tga");
    EXPECT_EQ(p.graphics[1].alphaFunc.table, p.look.alphaFunc.table);
    // The table reads 1, 2, 3, 4 from its two lines. Reversed, entry 252 takes entry 255 - 252 =
    // 3, which is 4, and inverting makes that 251.
    EXPECT_EQ((*p.look.alphaFunc.table)[252], 255 - 4);
}

TEST_F(ParticleFiles, TheSampleEffectsAreCompleteAndReadTheSameWhenWrittenBack)
{
    useSampleData();
    start();
    ASSERT_TRUE(ptclmgr_ResolveAll(manager()));
    EXPECT_EQ(ptcl_StockEffects.handles.back(), 100);
    for (const auto& graphic : manager().graphics)
        EXPECT_TRUE(graphic->page) << graphic->fileName.view();

    const std::string written = everythingIn(manager());
    EXPECT_NE(written.find("\tgraphic1 =\tp_fire.tga, premult;\n\tg1_flip_frames\t= 4;\n"), written.npos);
    // Equal texts show that writing and reading lose nothing the text contains. What the first
    // writing left out would be missing from both, so some fields are also compared with the
    // originals.
    const auto second = ptclmgr_Construct();
    ptclmgr_LoadMemory(*second, written, "written");
    EXPECT_EQ(everythingIn(*second), written);
    for (const auto& original : manager().particleDefs) {
        const ParticleDef& copy = *ptclmgr_FindParticleDef(*second, original->id);
        EXPECT_EQ(copy.flags, original->flags);
        EXPECT_EQ(copy.speedAdjust, original->speedAdjust);
        EXPECT_EQ(copy.graphics[1].scale, original->graphics[1].scale);
    }
}

TEST_F(ParticleFiles, TheSampleDefinitionsUseSoundsTheStockEffectReversedCurvesParentsAndSingleFrames)
{
    useSampleData();
    audio_Init();
    // Definitions look up their sounds while they are loaded, so the banks must be there before
    // start().
    sound_LoadMissionBanks("zqldemo.qnf", "czqlnew.qnf");
    start();
    // A thrown shell case knows what it would sound like on the ground.
    EXPECT_EQ(ptclmgr_FindParticleDef(manager(), "shell_thrown")->collideSounds[0], sound_FindSet("IMP_DEBSML_LAND"));
    // Without this check the comparison above would also hold if neither side had found the sound.
    EXPECT_TRUE(sound_FindSet("IMP_DEBSML_LAND"));
    // No file names the smoke puff: it is the stock effect.
    const EffectDef& smokePuff = *ptclmgr_FindDef(manager(), "Effect_SmokePuff");
    EXPECT_EQ(smokePuff.parts, ptclmgr_FindDef(manager(), "stockeffect")->parts);

    // The pall of a blast thickens a little more slowly than it thins: its curve runs backwards.
    const Curve& puff = ptclmgr_FindTable(manager(), "puff", {})->table;
    const Curve* pall = ptclmgr_FindParticleDef(manager(), "pall_m")->graphics[0].alphaFunc.table;
    ASSERT_TRUE(pall);
    // A symmetric curve would equal its own reverse, and the comparison below would then prove
    // nothing.
    EXPECT_NE(*pall, puff);
    EXPECT_TRUE(std::ranges::equal(*pall, std::views::reverse(puff)));

    // An ember's smoke leaves it turned as the ember is.
    const FixedVec3 up = at(0, 0, 1);
    const EffectInstance& blast = *ptcl_SpawnEffectByName(nullptr, &up, at(20, 0, 0), "Effect_AirExp");
    const auto embers =
        std::ranges::find_if(blast.systems, [](const auto& system) { return system->definition.id == "embers"; });
    ASSERT_NE(embers, blast.systems.end());
    run(0.1);
    const ParticleSystem& smoke = *(*embers)->child;
    ASSERT_GE(smoke.live, 10);
    for (const ParticleRecord& trail : smoke.liveParticles()) {
        const auto nearTurn = [&trail](const ParticleRecord& ember) {
            // The difference is taken around the circle: rolls of 358 and 3 are 355 apart by
            // subtraction, but 5 by the shorter way.
            const float apart = std::fmod(std::abs(trail.roll - ember.roll), 360.0f);
            return std::min(apart, 360 - apart) < 8;
        };
        EXPECT_TRUE(std::ranges::any_of((*embers)->liveParticles(), nearTurn)) << trail.roll;
    }

    // Glitter circles a pick-up and closes in on it.
    const ParticleSystem& glitter = *ptcl_SpawnEffectByName(nullptr, nullptr, {}, "Effect_Sparkle")->systems.front();
    run(1.5);
    const auto fromAxis = [&glitter](const ParticleRecord& particle) {
        // The glitter circles the vertical axis, which is y for particles, so height is left out
        // of the distance.
        return std::hypot(particle.position.x - glitter.position.x, particle.position.z - glitter.position.z);
    };
    ASSERT_GT(glitter.live, 5);
    EXPECT_LT(std::ranges::min(glitter.liveParticles() | std::views::transform(fromAxis)), 0.25f);

    // A muzzle's star is drawn once.
    const FixedVec3 ahead = at(0, -1, 0);
    const ParticleSystem& star = *ptcl_SpawnEffectByName(nullptr, &ahead, {}, "Effect_MuzzleFlash")->systems.front();
    run(0.016);
    ASSERT_GT(star.live, 0);
    // The life is still above zero after the tick, so it is the drawing that ends the particle.
    EXPECT_GT(star.particles[0].life, 0);
    draw({.position = at(-1, 0, 0.25)}, 0);
    for (const ParticleRecord& particle : star.liveParticles())
        EXPECT_EQ(particle.life, 0);
    audio_Shutdown();
}

TEST_F(ParticleFiles, LooseDefinitionsWinAndUnknownNamesGetTheStockEffect)
{
    useSampleData();
    // The test's own file redefines an effect that the sample data has too. The effect named
    // broken lists one particle definition that does not exist, which is enough to refuse the
    // whole effect.
    start("[effectdef]\n{ id = effect_smoke; pdefs = bubbles; }\n[effectdef]\n{ id = broken; pdefs = bubbles, none; }");
    EXPECT_EQ(ptclmgr_FindDef(manager(), "Effect_Smoke")->parts.at(0)->id, "bubbles");
    EXPECT_FALSE(ptcl_SpawnEffectByName(nullptr, nullptr, {}, "broken"));
    EXPECT_FALSE(ptcl_SpawnEffectByName(nullptr, nullptr, {}, "novel"));
    // The order matters: 101 is the first index after the stock effects and stays empty until
    // ptcl_GetEffectIndex registers the unknown name there. From then on it spawns, while spawning
    // by an unknown name registers nothing.
    EXPECT_FALSE(ptcl_SpawnEffectAt(nullptr, nullptr, {}, 101));
    EXPECT_EQ(ptcl_GetEffectIndex("novel"), 101);
    EXPECT_EQ(ptcl_GetEffectIndex("NOVEL"), 101);
    EXPECT_TRUE(ptcl_SpawnEffectAt(nullptr, nullptr, {}, 101));
}

TEST_F(ParticleFiles, NothingStartsWithParticlesSwitchedOff)
{
    useSampleData();
    const char* arguments[] = {"korvane", "/NOPARTICLES"};
    // The switch has to be set before start(). The fixture's destructor clears it again for the
    // next test.
    ASSERT_TRUE(main_ParseSwitches(arguments));
    start();
    EXPECT_EQ(ptcl_GetEffectIndex("Effect_Smoke"), 0);
    EXPECT_FALSE(ptcl_SpawnEffectByName(nullptr, nullptr, {}, "Effect_Smoke"));
    run(0.1);
    EXPECT_EQ(countColor(draw({}, 0xFF102030), 0x102030), kWidth * kHeight);
}

TEST_F(ParticleFiles, PicturesThatCannotBeUsedGetNoPage)
{
    // 512 is the largest size allowed in either direction; the wide and the tall picture pass it
    // by one, and none.tga does not exist.
    writeFile("tga/good.tga", sample::writeTga(sample::Picture(512, 512)));
    writeFile("tga/wide.tga", sample::writeTga(sample::Picture(513, 2)));
    writeFile("tga/tall.tga", sample::writeTga(sample::Picture(2, 513)));
    writeFile("secret.tga", sample::writeTga(sample::Picture(2, 2)));
    start(define("p", "graphic1 = good.tga; graphic2 = wide.tga; graphic3 = tall.tga; graphic4 = none.tga;"));
    for (const auto& graphic : manager().graphics)
        EXPECT_EQ(graphic->page != nullptr, graphic->fileName == "good.tga") << graphic->fileName.view();

    PtclPicture picture;
    // The file does exist and is small enough, so it is the path leading out of the folder that
    // gets it refused.
    EXPECT_FALSE(ptcl_LoadGraphic(picture, "tga/../secret.tga", false));
}

// A page's texture ends a little past its pictures, and each picture's place still names the texels that it fills.
TEST_F(ParticleFiles, APageIsMadeOnlyAsLargeAsItsPicturesNeed)
{
    writeFile("tga/wide.tga", sample::writeTga(sample::Picture(100, 40, 0xFF204060)));
    writeFile("tga/tall.tga", sample::writeTga(sample::Picture(30, 60, 0xFF80A0C0)));
    writeFile("tga/big.tga", sample::writeTga(sample::Picture(300, 300, 0xFF102030)));
    start(define("p", "graphic1 = wide.tga; graphic2 = tall.tga; graphic3 = big.tga, additive;"));

    // The two small pictures stand side by side, 100 + 30 wide and 60 high, on a page of 256 by
    // 128. The large one starts at the corner of a page of its own, where 300 needs 512.
    const struct {
        const char* name;
        int width, height; // Of the page's texture.
        int left, top;     // Of the picture, in texels.
        std::uint32_t color;
    } cases[] = {
        {"wide.tga", 256, 128, 0, 0, 0xFF204060},
        {"tall.tga", 256, 128, 100, 0, 0xFF80A0C0},
        {"big.tga", 512, 512, 0, 0, 0xFF102030},
    };
    for (const auto& [name, width, height, left, top, color] : cases) {
        const auto found =
            std::ranges::find_if(manager().graphics, [&](const auto& graphic) { return graphic->fileName == name; });
        ASSERT_NE(found, manager().graphics.end()) << name;
        const ParticleGraphic& graphic = **found;
        ASSERT_TRUE(graphic.page) << name;
        const gpu::Texture& texture = *graphic.page->texture->deviceTexture();
        EXPECT_EQ(texture.width(), width) << name;
        EXPECT_EQ(texture.height(), height) << name;
        // The sizes are powers of two, so dividing by them and multiplying again is exact and the
        // floats can be compared without a tolerance.
        EXPECT_EQ(graphic.left * float(width), float(left)) << name;
        EXPECT_EQ(graphic.top * float(height), float(top)) << name;
        EXPECT_EQ(graphic.right * float(width), float(left + graphic.width)) << name;
        EXPECT_EQ(graphic.bottom * float(height), float(top + graphic.height)) << name;
        // The inset is a fraction of the page as well, and comes to 2.5 texels both across and
        // down whatever the page's size.
        EXPECT_EQ(graphic.inset * float(width), 2.5f) << name;
        EXPECT_EQ(graphic.insetDown * float(height), 2.5f) << name;
        const gpu::Image pixels = texture.read();
        EXPECT_EQ(pixels.at(left, top), color) << name;
        // The last texel shows a picture that was shifted or cut short, which the first one alone
        // would not.
        EXPECT_EQ(pixels.at(left + graphic.width - 1, top + graphic.height - 1), color) << name;
    }
}

} // namespace
