#include "tests/scenarios/proving_ground.h"

#include "core/files/file.h"
#include "core/settings/config.h"
#include "effects/effect.h"
#include "effects/particles/effect_instance.h"
#include "effects/particles/graphics_cache.h"
#include "effects/particles/particle_defs.h"
#include "effects/particles/particle_manager.h"
#include "graphics/brelk/ghw.h"
#include "models/dynamic_lights.h"
#include "models/model_draw.h"
#include "models/model_materials.h"
#include "models/model_object.h"
#include "world/item_ids.h"

#include <algorithm>

namespace {

using namespace sample;

constexpr int kRangerTeammate = 5311;

// The live effects of that name, and of that owner when one is given.
int liveEffects(std::string_view name, const WorldObject* owner = nullptr)
{
    const ParticleManager& manager = *ptcl_State.manager;
    int count = 0;
    for (int i = 0; i < ptclmgr_CountInstances(manager); ++i) {
        const EffectInstance& instance = *ptclmgr_GetInstance(manager, i);
        count += instance.definition.GetId() == name && (!owner || instance.owner == owner);
    }
    return count;
}

const ModelMaterial* materialNamed(const ModelObject& model, std::string_view picture)
{
    const auto& materials = model.renderModels.front().materials;
    const auto found = std::ranges::find_if(materials, [&](const ModelMaterial& material) {
        return material.texture && material.texture->colorName.view() == picture;
    });
    return found == materials.end() ? nullptr : &*found;
}

// The plates of the rack as the photograph of it from the front shows them, from its right to its left.
enum RackPlate {
    kBluedPlate,
    kBrushedPlate,
    kWornPlate,
    kHammeredPlate,
    kDrabPlate,
    kPolishedPlate,
    kCastPlate,
    kRivetedPlate
};
constexpr gpu::Rect kRackPlates[] = {
    {280, 285, 372, 370}, {405, 285, 495, 370}, {530, 285, 620, 370}, {652, 285, 745, 370},
    {280, 398, 372, 480}, {405, 398, 495, 480}, {530, 398, 620, 480}, {652, 398, 745, 480},
};

// How many pixels of the area are brighter than that in green.
int brightIn(const Frame& frame, const gpu::Rect& area, int green)
{
    int bright = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x)
            bright += ::greenOf(frame.at(x, y)) > green;
    }
    return bright;
}

TEST_F(ProvingGround, TheCratesInTheCampAreLitThroughTheNormalMapsOfTheirPlanks)
{
    const WorldObject& stores = exhibit(kStores);
    const ModelMaterial* painted = materialNamed(*stores.model, "crate_olive.tga");
    ASSERT_TRUE(painted);
    const ModelMaterial& planks = *painted;
    ASSERT_TRUE(planks.texture->bump) << "made from the heights in the picture's alpha channel";
    ASSERT_TRUE(planks.passSet);
    // Sunlight, then each lamp near it, then the picture over the light that
    // those gathered.
    const auto& [sun, lamps, picture] = planks.passSet->passes;
    EXPECT_EQ(sun.program, gpu::VertexProgram::Dot3Hemi);
    EXPECT_TRUE(lamps.perLight);
    EXPECT_EQ(picture.program, gpu::VertexProgram::Unlit);
    EXPECT_EQ(picture.material, planks.material);

    const Frame frame = photograph(stores, "crates_bumped");
    const std::uint32_t crate =
        averageColor(frame, {frame.width / 2 - 40, frame.height / 2 - 20, frame.width / 2 + 40, frame.height / 2 + 40});
    EXPECT_GT(::greenOf(crate), 40) << "lit, not black";
    EXPECT_GT(::greenOf(crate), ::blueOf(crate) + 15) << "olive paint";
    EXPECT_LT(::greenOf(crate), ::redOf(crate) + 40) << "olive, not the green of a light vector";

    // A red flare beside them lights the planks in a pass of its own.
    const FixedVec3 beside =
        geo_Raised(stores.pose.position + geo_Along(stores.pose.heading + angle_FromDegrees(35), fixed_FromUnits(1.5)),
                   fixed_FromUnits(1));
    const DynLightHandle flare =
        dynlight_Create(beside, fixed_FromUnits(4), 0xFFFF2020, DynLightKind::Steady, kEndlessLight);
    ASSERT_NE(flare, 0);
    const Frame flared = photograph(stores, "crates_bumped_by_a_flare");
    dynlight_Delete(flare);
    const std::uint32_t reddened = averageColor(
        flared, {flared.width / 2 - 40, flared.height / 2 - 20, flared.width / 2 + 40, flared.height / 2 + 40});
    EXPECT_GT(::redOf(reddened), ::redOf(crate) + 15);
}

TEST_F(ProvingGround, TheFuelTankCatchesTheSkyInItsWeldedPlates)
{
    const WorldObject& tank = exhibit(kFuelTank);
    const ModelMaterial* plates = materialNamed(*tank.model, "tankplate.tga");
    ASSERT_TRUE(plates);
    ASSERT_TRUE(plates->texture->bump);
    ASSERT_TRUE(plates->passSet);
    // The plates under the sun and the sky's light, then the surroundings mirrored in them and added.
    const auto& [lit, mirrored, none] = plates->passSet->passes;
    EXPECT_EQ(lit.program, gpu::VertexProgram::Dot3HemiB);
    EXPECT_EQ(mirrored.program, gpu::VertexProgram::BumpEnvReflect);
    EXPECT_EQ(mirrored.kind, 0x43);
    EXPECT_TRUE(none.empty());

    const Frame frame = photograph(tank, "fuel_tank_plates");
    const std::uint32_t shell =
        averageColor(frame, {frame.width / 2 - 40, frame.height / 2 - 30, frame.width / 2 + 40, frame.height / 2 + 10});
    EXPECT_GT(::greenOf(shell), 60) << "lit, not black";
    EXPECT_LT(::greenOf(shell), 240) << "not washed out";
    EXPECT_LT(std::abs(::redOf(shell) - ::greenOf(shell)), 40) << "steel, not a colour of its own";
}

// Each plate of the rack is finished in its own way: above, mirrored chrome, paint worn through to chrome, brushed
// steel and steel blued by heat; below, riveted, cast and polished steel and olive drab, lit in the model's space.
TEST_F(ProvingGround, ThePlatesOnTheRackShowTheirFinishes)
{
    using gpu::VertexProgram;
    const WorldObject& rack = exhibit(kPlateRack);
    const struct {
        const char* picture;
        VertexProgram first;
        VertexProgram second;
    } plates[] = {
        {"plate_hammer.tga", VertexProgram::BumpEnvReflect, VertexProgram::BumpEnvReflect},
        {"plate_worn.tga", VertexProgram::BumpEnvReflect, VertexProgram::Dot3HemiB},
        {"plate_brush.tga", VertexProgram::None, VertexProgram::None},
        {"plate_blued.tga", VertexProgram::TangentHalfVector, VertexProgram::None},
        {"plate_rivet.tga", VertexProgram::ObjLight, VertexProgram::PointDot3},
        {"plate_cast.tga", VertexProgram::ObjHalfVector, VertexProgram::None},
        {"plate_polish.tga", VertexProgram::ObjHalfVector, VertexProgram::None},
        {"plate_drab.tga", VertexProgram::ObjHalfVector, VertexProgram::None},
    };
    for (const auto& [picture, first, second] : plates) {
        const ModelMaterial* plate = materialNamed(*rack.model, picture);
        ASSERT_TRUE(plate) << picture;
        ASSERT_TRUE(plate->passSet) << picture;
        const auto& passes = plate->passSet->passes;
        EXPECT_TRUE(passes[0].material) << picture;
        EXPECT_EQ(passes[0].program, first) << picture;
        EXPECT_EQ(passes[1].program, second) << picture;
    }
    EXPECT_TRUE(Ghw.FindTexture("IllumMap_Aniso.tga:3")) << "the brushed plate's picture";

    EXPECT_FALSE(Ghw.FindTexture("IllumMap_GrayGradient.tga:3")) << "only loose files hold it";

    const Frame frame = photograph(rack, "plate_rack", 0);
    // Each finish as its plate's average colour shows it: at least so bright in green, and steel grey (red and blue
    // within the tolerance) or olive (green above blue by the margin). The second row is lit in the model's own space,
    // through normals worked out beside the pictures.
    enum class Tint { Any, Steel, Olive };
    const struct {
        RackPlate plate;
        int leastGreen;
        Tint tint;
        int tintBound;
        const char* finish;
    } finishes[] = {
        {kWornPlate, 0, Tint::Olive, 25, "worn olive paint"},
        {kBrushedPlate, 100, Tint::Steel, 30, "brushed steel, lit"},
        {kHammeredPlate, 15, Tint::Steel, 15, "a steel mirror, not black"},
        {kDrabPlate, 60, Tint::Olive, 30, "olive drab, lit"},
        {kPolishedPlate, 150, Tint::Steel, 15, "bright polished steel"},
        {kCastPlate, 60, Tint::Any, 0, "cast, lit"},
    };
    std::uint32_t colors[std::size(kRackPlates)] = {};
    for (const auto& [plate, leastGreen, tint, tintBound, finish] : finishes) {
        const std::uint32_t color = colors[plate] = averageColor(frame, kRackPlates[plate]);
        EXPECT_GT(::greenOf(color), leastGreen) << finish;
        if (tint == Tint::Steel) {
            EXPECT_LT(std::abs(::redOf(color) - ::blueOf(color)), tintBound) << finish;
        }
        if (tint == Tint::Olive) {
            EXPECT_GT(::greenOf(color), ::blueOf(color) + tintBound) << finish;
        }
    }
    EXPECT_LT(::greenOf(colors[kHammeredPlate]), ::greenOf(colors[kBrushedPlate]) - 40)
        << "a dark mirror of the ground before it";
    EXPECT_LT(::greenOf(colors[kCastPlate]), ::greenOf(colors[kPolishedPlate]) - 30)
        << "duller than the polished plate";
    const int scratches = brightIn(frame, kRackPlates[kWornPlate], 150);
    EXPECT_GT(scratches, 200) << "the chrome shows through";
    EXPECT_LT(scratches, 3000) << "along scratches only";
    const gpu::Rect& rivets = kRackPlates[kRivetedPlate];
    const int shaded = (rivets.right - rivets.left) * (rivets.bottom - rivets.top) - brightIn(frame, rivets, 130);
    EXPECT_GT(shaded, 150) << "the rivets' sides away from the sun";
    EXPECT_GT(brightIn(frame, rivets, 130), 3000) << "on a bright plate";
}

// The sheet of the hanging target is skinned to two bones that sway, and its front, a picture of its own on each,
// is lit in the model's space through the normals of its weave, worked out beside the pictures.
TEST_F(ProvingGround, TheHangingTargetsSheetSwaysAndIsLitThroughItsWeave)
{
    using gpu::VertexProgram;
    const WorldObject& target = exhibit(kHangingTarget);
    EXPECT_EQ(target.model->vertexKind, VertexKind::Palette);
    for (const char* picture : {"tg_upper.tga", "tg_lower.tga"}) {
        const ModelMaterial* sheet = materialNamed(*target.model, picture);
        ASSERT_TRUE(sheet && sheet->passSet) << picture;
        const auto& passes = sheet->passSet->passes;
        EXPECT_EQ(passes[0].program, VertexProgram::SkinObjLight) << picture;
        EXPECT_EQ(passes[1].program, VertexProgram::SkinUnlit) << picture;
    }
    const Frame frame = photograph(target, "hanging_target", 0);
    game.wait(1200);
    const Frame later = photograph(target, "hanging_target_later", 0);
    // The sheet's lower half and the ground below it, between the posts: the trees behind sway too.
    const int middle = frame.width / 2;
    const gpu::Rect sheetArea{middle - 150, frame.height / 2 + 10, middle + 150, frame.height / 2 + 110};
    int changed = 0;
    for (int y = sheetArea.top; y < sheetArea.bottom; ++y) {
        for (int x = sheetArea.left; x < sheetArea.right; ++x)
            changed += colorDistance(frame.at(x, y), later.at(x, y)) > 8;
    }
    EXPECT_GT(changed, 3000) << "the sheet swayed";
}

class ProvingGroundInDevelopment : public ProvingGround {
protected:
    ProvingGroundInDevelopment() : ProvingGround({"/D"}) {}
};

// The grey gradient that lights the blued plate has too long a name for the archive, so it lies beside it, where the
// game looks first in development mode.
TEST_F(ProvingGroundInDevelopment, TheBluedPlateIsLitThroughItsGreyGradient)
{
    const WorldObject& rack = exhibit(kPlateRack);
    EXPECT_TRUE(Ghw.FindTexture("IllumMap_GrayGradient.tga:3"));
    const Frame frame = photograph(rack, "plate_rack_developing", 0);
    const std::uint32_t blued = averageColor(frame, kRackPlates[kBluedPlate]);
    EXPECT_GT(::greenOf(blued), 35) << "lit, not black";
    EXPECT_LT(::greenOf(blued), 200) << "not washed out";
    EXPECT_GT(::blueOf(blued), ::redOf(blued) + 12) << "blued";
}

// The flame's picture has no alpha of its own: it takes it from a grey picture. It turns about the upright to face
// the camera, and so shows as broad from any side, and foreshortened from above.
TEST_F(ProvingGround, TheCampfiresFlameFacesTheCameraFromEverySideAndStaysUpright)
{
    const WorldObject& fire = exhibit(kCampfire);
    const ModelMaterial* flame = materialNamed(*fire.model, "cf_flame.pcx");
    ASSERT_TRUE(flame);
    EXPECT_EQ(flame->texture->secondName.view(), "cf_flama.pcx");
    // Those of the middle of the picture, where the fire is.
    const auto flamePixels = [](const Frame& frame) {
        int flaming = 0;
        for (int y = frame.height / 2 - 250; y < frame.height / 2 + 250; ++y) {
            for (int x = frame.width / 2 - 200; x < frame.width / 2 + 200; ++x) {
                const std::uint32_t pixel = frame.at(x, y);
                flaming += ::redOf(pixel) > 200 && ::redOf(pixel) > ::blueOf(pixel) + 90 && ::greenOf(pixel) > 60;
            }
        }
        return flaming;
    };
    const auto front = flamePixels(photograph(fire, "campfire_front", 0));
    const auto side = flamePixels(photograph(fire, "campfire_side", 90));
    EXPECT_GT(front, 3000);
    EXPECT_GT(side, front * 2 / 3) << "turned to the camera";
    EXPECT_LT(side, front * 3 / 2);

    // From high above, as the flame is seen edge-on from the sky; where the ground shows through its clear parts the
    // flame is not drawn as a square.
    const FixedVec3 centre = geo_Raised(fire.pose.position, kFixedHalf);
    const FixedVec3 eye = geo_Raised(centre + geo_Along(fire.pose.heading, fixed_FromUnits(1)), fixed_FromUnits(3));
    const auto above = flamePixels(viewFrom(eye, centre, "proving_campfire_above"));
    EXPECT_LT(above, front / 2) << "upright, not turned up to the sky";
}

class ProvingGroundInCoarseTextures : public ProvingGround {
protected:
    void SetUp() override
    {
        constexpr int kLowTextureResolution = 2;
        config_Values.video.textureRes = kLowTextureResolution;
        ProvingGround::SetUp();
    }
};

// At the lowest texture resolution the models' pictures are kept at a quarter of their size, each texel the mean of
// those that it stands for, so the crates keep their paint.
TEST_F(ProvingGroundInCoarseTextures, TheCratesKeepTheirPaintInTexturesOfAQuarterOfTheSize)
{
    const WorldObject& stores = exhibit(kStores);
    const ModelMaterial* planks = materialNamed(*stores.model, "crate_olive.tga");
    ASSERT_TRUE(planks);
    ASSERT_TRUE(planks->texture->firstLayer);
    EXPECT_EQ(planks->texture->firstLayer->width(), 64 / 4);
    EXPECT_EQ(planks->texture->firstLayer->height(), 64 / 4);

    const Frame frame = photograph(stores, "crates_in_coarse_textures");
    const std::uint32_t crate =
        averageColor(frame, {frame.width / 2 - 40, frame.height / 2 - 20, frame.width / 2 + 40, frame.height / 2 + 40});
    EXPECT_GT(::greenOf(crate), 40) << "lit, not black";
    EXPECT_GT(::greenOf(crate), ::blueOf(crate) + 15) << "olive paint";
}

// The box's lamp lies lit on the heap, which shows beside the falling box for a while and then stands in its place.
// The lamp glows while the two are seen together.
TEST_F(ProvingGround, TheSignalBoxsLampGlowsOnTheHeapWhileTheBoxFalls)
{
    WorldObject& box = destroy(kSignalBox);
    ASSERT_TRUE(box.secondHuskModel);
    ModelObject& heap = *box.secondHuskModel;
    const auto lamp =
        std::ranges::find_if(heap.points, [](const ModelUserPoint& point) { return point.name.view() == "L"; });
    ASSERT_NE(lamp, heap.points.end());
    const FixedVec3 glow = math_TransformPoint(obj_BuildMatrix(box), lamp->position);
    const FixedVec3 eye = geo_Raised(glow + geo_Along(box.pose.heading + angle_FromDegrees(60), fixed_FromUnits(2.5)),
                                     fixed_FromUnits(0.6));
    const auto lookAtTheLamp = [&](const std::string& name) {
        return viewFrom(eye, glow, "proving_signal_box_" + name);
    };
    // The light about the lamp.
    const auto glowing = [](const Frame& frame) {
        return ::greenOf(averageColor(
            frame, {frame.width / 2 - 80, frame.height / 2 - 80, frame.width / 2 + 80, frame.height / 2 + 80}));
    };

    simulate(2);
    const int withGlow = glowing(lookAtTheLamp("falling"));
    ASSERT_TRUE(box.secondHuskModel) << "the heap is still shown beside the box";
    // The same moment without the point that the glow is drawn at.
    lamp->name = "unlit";
    const int withoutGlow = glowing(lookAtTheLamp("falling_unlit"));
    lamp->name = "L";
    EXPECT_GT(withGlow, withoutGlow + 15);

    simulate(4);
    const int fallen = glowing(lookAtTheLamp("fallen"));
    ASSERT_FALSE(box.secondHuskModel) << "the heap stands alone";
    EXPECT_LT(fallen, withGlow - 15) << "the glow is the falling box's";
}

TEST_F(ProvingGround, TheGeneratorsFanTurnsBehindItsGuard)
{
    const WorldObject& generator = exhibit(kGenerator);
    const ModelMaterial* fan = materialNamed(*generator.model, "genfan.tga");
    ASSERT_TRUE(fan);

    const Frame before = photograph(generator, "generator_fan", 0);
    game.wait(500);
    const Frame after = photograph(generator, "generator_fan_turned", 0);
    // The fan, below the middle of the picture, and the rest.
    const int middle = before.width / 2;
    const gpu::Rect fanArea{middle - 70, before.height / 2 + 40, middle + 70, before.height / 2 + 180};
    const auto changedIn = [&](const gpu::Rect& area) {
        int changed = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                changed += colorDistance(before.at(x, y), after.at(x, y)) > 8;
        }
        return changed;
    };
    const int changed = changedIn(fanArea);
    EXPECT_GT(changed, 2000) << "the blades turned";
    EXPECT_GT(changed, countDifferences(before, after, 8) * 3 / 4) << "and little else changed";
}

TEST_F(ProvingGround, TeammatesBendAtTheirJointsBetweenTwoBones)
{
    const WorldObject& ranger = exhibit(kRangerTeammate);
    EXPECT_EQ(ranger.model->vertexKind, VertexKind::TwoBone);
    const Frame shown = photograph(ranger, "ranger_two_bones", 0);
    model_ToggleSkinnedDraw();
    const Frame hidden = photograph(ranger, "ranger_two_bones_left_out", 0);
    model_ToggleSkinnedDraw();
    EXPECT_GT(countDifferences(shown, hidden, 8), 2000) << "the soldier fills a good part of the picture";
}

TEST_F(ProvingGround, TheHouseChimneySmokesUntilTheHouseFalls)
{
    WorldObject& house = exhibit(kHouse);
    EXPECT_EQ(liveEffects("Effect_Chimney", &house), 1) << "one, at the model's point";
    simulate(6);
    photograph(house, "house_chimney_smoke");
    EXPECT_EQ(liveEffects("Effect_Chimney", &house), 1) << "it keeps on";

    obj_KillById(house.id);
    simulate(20);
    EXPECT_EQ(liveEffects("Effect_Chimney"), 0);
}

TEST_F(ProvingGround, TheTruckHuskSettlesInACloudOfDust)
{
    WorldObject& truck = destroy(kParkedTruck);
    double waited = 0;
    while (truck.think && waited < 20)
        simulate(0.1), waited += 0.1;
    ASSERT_FALSE(truck.think) << "it has settled";
    EXPECT_EQ(liveEffects("Effect_DemoDustS"), 1);
    simulate(0.4);
    photograph(truck, "truck_settled_in_dust");
}

TEST_F(ProvingGround, TheTeammateIsCalledUpToTheFiringPointAndArrivesInAShimmer)
{
    const WorldObject& teammate = exhibit(kRangerTeammate);
    const WorldObject& marker = exhibit(kItemTeleportMarker);
    const auto arrived = [&] { return geo_Length(teammate.pose.position - marker.pose.position) < fixed_FromUnits(1); };
    simulate(28);
    EXPECT_GT(geo_Length(teammate.pose.position - marker.pose.position), fixed_FromUnits(20));
    EXPECT_EQ(liveEffects("Effect_Spawn"), 0);

    for (int pump = 0; pump < 4 * kPumpsPerSecond && !arrived(); ++pump)
        gameloop_Pump();
    ASSERT_TRUE(arrived()) << "at once, after half a minute";
    EXPECT_EQ(teammate.soldier.spawnPosition, marker.pose.position) << "he would come back to life there";
    EXPECT_EQ(liveEffects("Effect_Spawn"), 1);
    simulate(0.3);
    photograph(teammate, "teammate_arrives", 0);
}

// The effects read their pictures from their own folder beside the archive before the archive, and the leaf lies only
// there.
TEST_F(ProvingGround, LeavesShotFromFoliageArePaintedFromTheirPictureBesideTheArchive)
{
    EXPECT_FALSE(file_Exists("p_leaf.tga")) << "the archive has no leaf";
    const WorldObject& stores = exhibit(kStores);
    const Frame before = photograph(stores, "foliage_before");
    ASSERT_TRUE(ptcl_SpawnEffectByName(nullptr, nullptr, geo_Raised(stores.pose.position, fixed_FromUnits(1.6)),
                                       "Effect_BullVFoliage"));
    simulate(0.2);
    const Frame after = photograph(stores, "foliage_leaves_flying");

    const auto& graphics = ptcl_State.manager->graphics;
    const auto leaf =
        std::ranges::find_if(graphics, [](const auto& graphic) { return graphic->fileName.view() == "p_leaf.tga"; });
    ASSERT_NE(leaf, graphics.end());
    EXPECT_TRUE((*leaf)->page) << "on a particle page";
    EXPECT_EQ((*leaf)->width, 64);

    int leafy = 0;
    for (std::size_t i = 0; i < after.pixels.size(); ++i) {
        const std::uint32_t pixel = after.pixels[i];
        leafy += colorDistance(pixel, before.pixels[i]) > 20 && ::greenOf(pixel) > ::redOf(pixel) + 10 &&
                 ::greenOf(pixel) > ::blueOf(pixel) + 30;
    }
    EXPECT_GT(leafy, 40) << "green leaves fly about";
}

} // namespace
