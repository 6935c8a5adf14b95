/*
 * Draws small made-up models and compares pixels under known world points with colours worked out
 * by hand. The fixture runs each of its tests three times: plainly, after the device has been
 * lost, and with shaders switched off, with the same expectations for all three. A test builds a
 * mesh, loads it through the stage, and has show prepare, draw and save the frame. The skinned
 * tests at the end draw a row of animated soldiers by different paths and compare whole frames.
 * Clock, control registers, part variants and the matrix stack are shared, so tests set them just
 * before drawing.
 */
#include "core/files/def_reader.h"
#include "core/files/scramble.h"
#include "graphics/render_state.h"
#include "models/animmap.h"
#include "models/dynamic_lights.h"
#include "models/material_setup.h"
#include "models/model_draw.h"
#include "models/skinned_draw.h"
#include "platform/clock.h"
#include "tests/support/game_files.h"
#include "tests/support/model_stage.h"
#include "tests/support/scripted.h"
#include "world/character_animation.h"
#include "world/world_object.h"

#include <algorithm>
#include <cmath>

using sample::box;
using sample::boxAt;
using sample::Mesh;
using sample::Paint;
using sample::Picture;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kGrey = 0xFF808080;
constexpr Flags<ModelFeature> kWithoutShaders{ModelFeature::VertexShaders, ModelFeature::PixelShaders};

// The light on a face that is turned to the camera: the ambient and 0.707 of the sun.
constexpr float kFrontLight = ModelStage::kAmbient + 0.7071f * ModelStage::kSun;

std::uint32_t scaled(std::uint32_t color, float light)
{
    return sample::shade(color, light);
}

// A square that faces the camera.
sample::Shape wall(Vec3 centre, float half)
{
    return sample::panel({centre + Vec3{0, half, -half}, centre + Vec3{0, -half, -half}, centre + Vec3{0, -half, half},
                          centre + Vec3{0, half, half}});
}

// Starts from glass of full opacity and takes away its blending and flags, which leaves an opaque
// colour without a picture that the sun lights.
Paint plain(Mesh& mesh, std::uint32_t color)
{
    const Paint paint = mesh.glass(color, 1);
    mesh.material(paint).blend = ModelBlend::Opaque;
    mesh.material(paint).flags = {};
    return paint;
}

// Grey, with a round hill in its alpha.
Paint bumpy(Mesh& mesh, ModelEffect effect)
{
    // The edges of smoothStep are given in falling order: the hill is full height within 0.1 of
    // the middle and flat beyond 0.4, in units of the picture's width. Tests that look at a slope
    // or at flat ground rely on these two distances.
    ModelStage::addPicture("hill.tga", Picture::generate(32, 32, [](float u, float v) {
                               return sample::withAlpha(kGrey,
                                                        sample::smoothStep(0.4f, 0.1f, std::hypot(u - 0.5f, v - 0.5f)));
                           }));
    const Paint paint = mesh.texture("hill.tga");
    mesh.material(paint).flags = ModelMaterialFlag::ShaderLit;
    mesh.material(paint).effect = effect;
    mesh.material(paint).effectColor = 0xFFFFFF;
    return paint;
}

// For gsys_PushMatrix.
Mat4 aboveTheEye()
{
    Mat4 clip;
    // With row vectors these two entries add the height and 0.5 to the first coordinate, so a
    // point at height 0 gets 0.5. The tests expect what lies above that height to be drawn and
    // what lies below to be missing.
    clip.m[1][0] = 1;
    clip.m[3][0] = 0.5f;
    return clip;
}

void advanceToWholeSecond()
{
    // At 2250 ms this advances by 750, and at exactly 3000 by a whole 1000, so the clock always
    // ends on a full second. Movements that repeat each second then start from phase 0.
    scripted::advance(1000 - platform::tickCount() % 1000);
}

class ModelDrawing : public testing::TestWithParam<std::string> {
protected:
    ModelDrawing() : stage(GetParam() == "no_shaders" ? kWithoutShaders : Flags<ModelFeature>{}) {}

    // In the after_loss run the models are drawn once before the device is lost, so that resources
    // already in use have to come back, and the second frame is the one returned. The callback
    // therefore runs twice and must draw the same both times: it may not step an animation, and
    // must pop what it pushes.
    Frame show(const std::string& name, FunctionRef<void()> drawModels)
    {
        stage.prepare();
        if (GetParam() == "after_loss") {
            stage.draw(drawModels);
            stage.loseDevice();
        }
        const Frame frame = stage.draw(drawModels);
        saveFrame(frame, "model_" + name + "_" + GetParam());
        return frame;
    }

    Frame show(const std::string& name, const ModelObject& model, Vec3 position = {})
    {
        return show(name, [&] { stage.drawModel(model, position); });
    }

    static std::uint32_t at(const Frame& frame, Vec3 position) { return ModelStage::pixelAt(frame, position); }

    ModelStage stage;
};

// The parameter is also the test's name and part of the saved picture's name, so it has to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, ModelDrawing, testing::Values("plain", "after_loss", "no_shaders"),
                         [](const auto& test) { return test.param; });

TEST_P(ModelDrawing, ARigidModelIsLitByTheSun)
{
    stage.addPicture("paint.tga", Picture(8, 8, 0xFF804020));
    Mesh mesh("crate");
    mesh.add(box({0, 0.5f, -2}, {2, 2, -0.5f}), mesh.texture("paint.tga"));
    mesh.add(box({0, -2, 0.5f}, {2, -0.5f, 2}), plain(mesh, kGreen));
    mesh.add(wall({0, 1.5f, 1.5f}, 0.5f), mesh.texture("absent.tga"));
    const Frame frame = show("rigid", stage.load(mesh));

    // A material with a picture comes out twice as bright as a plain colour under the same light,
    // hence the factor 2 here and none for the green box. The top gets as much sun as the front,
    // while the side gets the ambient light alone.
    EXPECT_TRUE(isColor(at(frame, {0, 1, -1}), scaled(0x804020, 2 * kFrontLight)));
    EXPECT_TRUE(isColor(at(frame, {1, 1, -0.5f}), scaled(0x804020, 2 * kFrontLight))) << "the top";
    EXPECT_TRUE(isColor(at(frame, {1, 0.5f, -1.2f}), scaled(0x804020, 2 * ModelStage::kAmbient))) << "a side";
    EXPECT_TRUE(isColor(at(frame, {0, -1, 1}), scaled(kGreen, kFrontLight)));
    EXPECT_TRUE(isColor(at(frame, {0, 1.5f, 1.5f}), 0x474747, 20)) << "the placeholder";
}

TEST_P(ModelDrawing, ARotorSpinsWhereItsModelStands)
{
    // Far from the origin, a blade that turned about the world's origin instead of its own pivot
    // would leave the picture. The eye moves along, so the view stays the same.
    const Vec3 place{900, -700, 40};
    stage.eye += place;
    Mesh mesh("mill");
    const int tower = mesh.node({0, 0, -1});
    const int rotor = mesh.node({0, 0, 0.5f}, tower);
    mesh.spin(rotor, Axis::X, 1);
    mesh.add(box({0.2f, -0.2f, -2}, {0.6f, 0.2f, 0.5f}), mesh.lamp(kBlue), tower);
    mesh.add(box({0, -1.5f, 0.3f}, {0.1f, 1.5f, 0.7f}), mesh.lamp(kRed), rotor);
    const ModelObject& model = stage.load(mesh);

    advanceToWholeSecond();
    const Frame level = show("rotor_level", model, place);
    // A quarter of a second is a quarter turn. The blade reaches 1.5 either way from its pivot at
    // height 0.5, so once upright it covers heights from -1 to 2: the point at 1.8 is red and the
    // one at y = 1.3 is free.
    scripted::advance(250);
    const Frame upright = show("rotor_upright", model, place);
    EXPECT_TRUE(isColor(at(level, place + Vec3{0.2f, 0, -1.5f}), kBlue));
    EXPECT_TRUE(isColor(at(level, place + Vec3{0, 1.3f, 0.5f}), kRed));
    EXPECT_TRUE(isColor(at(upright, place + Vec3{0, 1.3f, 0.5f}), ModelStage::kBackground));
    EXPECT_TRUE(isColor(at(upright, place + Vec3{0, 0, 1.8f}), kRed));
}

TEST_P(ModelDrawing, ADynamicLightColoursPlainAndBumpyWalls)
{
    Mesh mesh("walls");
    const Paint flat = plain(mesh, 0xFFFFFFFF), bumps = bumpy(mesh, ModelEffect::Bump);
    // The walls are made of squares half a unit wide that meet edge to edge, plain above height 0
    // and bumpy below. Where light is worked out at the vertices, there must be some close to the
    // lamp for the red to show.
    for (int column = -6; column <= 6; ++column) {
        for (int row = 0; row < 4; ++row) {
            mesh.add(wall({0, float(column) / 2, 0.25f + float(row) / 2}, 0.25f), flat);
            mesh.add(wall({0, float(column) / 2, -0.25f - float(row) / 2}, 0.25f), bumps);
        }
    }
    const ModelObject& model = stage.load(mesh);
    const DynLightHandle light =
        dynlight_Create({-kFixedHalf, kFixedOne, 0}, 2 * kFixedOne, kRed, DynLightKind::Steady, 2);
    const Frame lit = show("dynamic_light", model);
    // A life of 2 survives the first tick and ends with the second, so the dark frame has the same
    // scene without the light.
    dynlight_Tick();
    EXPECT_TRUE(dynlight_GetShaderParams(light));
    dynlight_Tick();
    const Frame dark = stage.draw([&] { stage.drawModel(model); });

    for (const float height : {0.25f, -0.25f}) {
        EXPECT_GT(redOf(at(lit, {0, 1, height})), redOf(at(dark, {0, 1, height})) + 40) << height;
        EXPECT_NEAR(greenOf(at(lit, {0, 1, height})), greenOf(at(dark, {0, 1, height})), 2) << height;
        // This point is 3.5 along the wall from a light with a radius of 2, so nothing may change
        // there.
        EXPECT_TRUE(isColor(at(lit, {0, -2.5f, height}), at(dark, {0, -2.5f, height}), 4)) << height;
    }
}

TEST_P(ModelDrawing, GlassIsDrawnBackToFront)
{
    const auto pane = [&](std::uint32_t color) -> const ModelObject& {
        Mesh mesh("pane");
        const Paint paint = mesh.lamp(color);
        mesh.material(paint).alphaSource = ModelAlphaSource::Plain;
        mesh.material(paint).alpha = 128;
        mesh.material(paint).blend = ModelBlend::Blend;
        mesh.add(wall({}, 1), paint);
        return stage.load(mesh);
    };
    const ModelObject &nearPane = pane(kRed), &farPane = pane(kGreen);
    const Frame frame = show("glass", [&] {
        // The near pane is submitted first, against the order needed for blending. Drawn
        // correctly, the middle holds a half of red, a quarter of green and a quarter of the
        // background; in the order of submission green would have the half.
        stage.drawModel(nearPane, {-1, 0.5f, 0.3f});
        stage.drawModel(farPane, {1, -0.5f, -0.3f});
    });
    EXPECT_TRUE(isColor(at(frame, {}), 0x884C10));
}

TEST_P(ModelDrawing, BumpsFaceTheSun)
{
    using enum ModelEffect;
    stage.addPicture("IllumMap_GrayGradient.tga",
                     Picture::generate(16, 16, [](float u, float) { return sample::grey(u) & 0xFFFFFF; }));
    const ModelEffect effects[] = {Bump, BumpSpecular, BumpChrome, IllumGradient};
    // The walls stand 1.6 apart and are 1.5 wide, which leaves gaps of 0.1 between them.
    const auto placeOf = [](int i) { return Vec3{0, 2.4f - float(i) * 1.6f, 0}; };
    Mesh mesh("bumps");
    for (int i = 0; i < std::ssize(effects); ++i)
        mesh.add(wall(placeOf(i), 0.75f), bumpy(mesh, effects[i]));
    const Frame frame = show("bumps", stage.load(mesh));

    // On a wall 1.5 high, 0.37 is about 0.25 of the picture from the middle, on the hill's slope
    // between 0.1 and 0.4. The upper slope leans towards the sun and the lower one away from it.
    const Vec3 slope{0, 0, 0.37f};
    EXPECT_GT(greenOf(at(frame, placeOf(0) + slope)), greenOf(at(frame, placeOf(0) - slope)) + 30);
    // 0.7 of 1.5 is 0.47 from the middle, beyond the hill, so this is the light on the flat wall:
    // 0.2 + 0.8 x 0.7071 x 0.5, about 0.48.
    EXPECT_TRUE(isColor(at(frame, placeOf(0) + Vec3{0, 0.7f, 0}), sample::grey(0.2f + 0.8f * 0.7071f * 0.5f), 4));
    for (int i = 0; i < std::ssize(effects); ++i)
        EXPECT_FALSE(isColor(at(frame, placeOf(i) + slope), ModelStage::kBackground)) << i;
}

TEST_P(ModelDrawing, ObjectSpaceBumpsTurnWithTheModel)
{
    using enum ModelEffect;
    const ModelEffect effects[] = {ObjectSpaceBump, DiffuseSpecular, Phong, PhongTargets};
    const auto placeOf = [](int i) { return Vec3{0, 2.4f - float(i) * 1.6f, 0}; };
    Mesh mesh("bumps"); // Built facing forward, as the map's flat normal does, and turned round to the camera.
    for (int i = 0; i < std::ssize(effects); ++i)
        mesh.add(wall(-placeOf(i), 0.75f).insideOut(), bumpy(mesh, effects[i]));
    const RenderModel& part = stage.load(mesh).renderModels[0];
    // Half a turn about the vertical takes each wall from -placeOf(i) to placeOf(i) and leaves
    // heights alone, so up on the slope is still up. model_Draw is called directly, as the turn
    // has to be given as the part's matrix.
    const Frame frame = show("object_bumps", [&] { model_Draw(part, std::array{math_MatrixRotationY(3.14159f)}); });

    const Vec3 slope{0, 0, 0.37f};
    for (int i = 0; i < std::ssize(effects); ++i)
        EXPECT_GT(greenOf(at(frame, placeOf(i) + slope)), greenOf(at(frame, placeOf(i) - slope)) + 30) << i;
}

TEST_P(ModelDrawing, TwoBoneVerticesLieBetweenTheirBones)
{
    Mesh mesh("flag");
    mesh.setSkinned();
    mesh.add(wall({}, 0.2f), mesh.lamp(kRed), mesh.node());
    ModelObject& model = stage.load(mesh);
    RenderModel& part = model.renderModels[0];
    // The loaded model is changed by hand into one with two bones a vertex, before show prepares
    // the stage. With usesShaders off, the blend is done without a vertex shader whatever the
    // test's parameter is.
    model.vertexKind = part.vertexKind = VertexKind::TwoBone;
    model.usesShaders = false;
    part.skin.opaque[0].bones = {0, 1};
    for (ModelVertex& vertex : model.vertices)
        vertex.weights = {0.25f};
    const Mat4 bones[] = {math_MatrixTranslation({4, 0, 0}), math_MatrixTranslation({0, 2, 0})};
    // The weight of 0.25 belongs to the first bone and the rest to the second: 0.25 x (4, 0, 0) +
    // 0.75 x (0, 2, 0) = (1, 1.5, 0). Bones are given as right, up and forward, so in the world
    // this is y = -1 at height 1.5. Swapped weights would put the square at y = -3.
    EXPECT_TRUE(isColor(at(show("two_bones", [&] { model_DrawSkinned(part, bones); }), {0, -1, 1.5f}), kRed));
}

TEST_P(ModelDrawing, AShaderMaterialWithoutTangentsIsDrawnPlain)
{
    Mesh mesh("smooth");
    mesh.add(wall({}, 1), bumpy(mesh, ModelEffect::Bump));
    ModelObject& model = stage.load(mesh);
    model.tangents.clear();
    // The point is a quarter of the picture above the middle, on the hill's slope, where bump
    // lighting would give another brightness than the flat wall's.
    EXPECT_TRUE(isColor(at(show("no_tangents", model), {0, 0, 0.5f}), scaled(kGrey, 2 * kFrontLight)));
}

TEST_P(ModelDrawing, AShinyBallMirrorsTheSkyAboveAndTheGlowBelow)
{
    Mesh mesh("ball");
    // The ball itself is black, so the colours seen on it come from the reflection in the second
    // pass.
    const Paint paint = plain(mesh, 0xFF000000);
    mesh.material(paint).secondPassKind = 2;
    mesh.material(paint).effectColor = 0xFFFFFF;
    mesh.add(sample::ellipsoid({}, {2, 2, 2}, 24, 16), paint).smooth();
    const Frame frame = show("environment", stage.load(mesh));
    const std::uint32_t above = at(frame, {-1.8f, 0, 0.7f}), below = at(frame, {-1.6f, 0, -1.1f});
    EXPECT_GT(blueOf(above), redOf(above) + 20);
    EXPECT_GT(redOf(below), blueOf(below) + 20);
}

TEST_P(ModelDrawing, MaterialsScrollGlowAndFlip)
{
    stage.addPicture("halves.tga", Picture::generate(16, 16, [](float u, float) { return u < 0.5f ? kRed : kBlue; }));
    Mesh mesh("signs");
    const Paint belt = mesh.texture("halves.tga"), lamp = mesh.lamp(0xFF000000), book = mesh.lamp(kRed);
    // This material is the book's second frame. It is found by its place right behind the book, so
    // no other material may be added between the two.
    mesh.lamp(kGreen);
    // At this rate the picture moves by its whole width in a second. After 500 ms it has moved by
    // half, which puts blue where red was.
    mesh.material(belt).channelU = {{.kind = 0x10, .rate = 256}, 0, 0};
    mesh.material(lamp).colorChannel = {{kWaveRegister, std::uint8_t(ControlRegister::Door00), 0}, 0, 0x00FFFF};
    mesh.material(book).flags.set(ModelMaterialFlag::FlipBook);
    mesh.material(book).frameCount = 2;
    mesh.material(book).selectorIndex = 3;
    mesh.add(wall({0, 2, 0}, 0.9f), belt);
    mesh.add(wall({0, 0, 0}, 0.9f), lamp);
    mesh.add(wall({0, -2, 0}, 0.9f), book);
    const ModelObject& model = stage.load(mesh);

    advanceToWholeSecond();
    ctrlreg_Values[ControlRegister::Door00] = 0;
    // Both selectors lie outside the book's two frames: -1 must show the first, and 5 the second.
    gsys_PartVariants[3] = -1;
    const Frame before = show("animated_before", model);
    scripted::advance(500);
    ctrlreg_Values[ControlRegister::Door00] = kFixedHalf;
    gsys_PartVariants[3] = 5;
    const Frame after = show("animated_after", model);

    // 0.4 from the middle of the belt keeps the point clear of the edge between the halves in both
    // frames.
    EXPECT_TRUE(isColor(at(before, {0, 2.4f, 0}), kRed));
    EXPECT_TRUE(isColor(at(after, {0, 2.4f, 0}), kBlue));
    EXPECT_TRUE(isColor(at(before, {}), 0));
    EXPECT_TRUE(isColor(at(after, {}), 0x007F7F));
    EXPECT_TRUE(isColor(at(before, {0, -2, 0}), kRed));
    EXPECT_TRUE(isColor(at(after, {0, -2, 0}), kGreen));
}

TEST_P(ModelDrawing, AMirrorReflectsOnlyInsideItsOutline)
{
    Mesh room("room"), guest("guest");
    room.mirror(wall({2, 0, 0}, 1.5f), 0xFF000000, 0);
    room.add(box({1, -3, -0.9f}, {1.5f, 3, -0.7f}), room.lamp(kRed));
    room.add(box({1, -3, 0.7f}, {1.5f, 3, 0.9f}), room.glass(kBlue, 0.5f));
    guest.add(boxAt({}, {0.1f, 0.4f, 0.4f}), guest.lamp(kGreen));
    const ModelObject& model = stage.load(room);
    // The callback captures nothing, as it is passed as a plain function, so it reaches the guest
    // through a static. The pointer is assigned in a separate statement because an initialiser
    // would run for the first parameter only and leave the later runs with a model from an earlier
    // stage.
    static const ModelObject* guestModel;
    guestModel = &stage.load(guest);
    gsys_SetModelDrawParams([](WorldObject*, int) { ModelStage::drawModel(*guestModel, {0, 1, 0}); }, nullptr, 0);
    stage.eye.z = 0.2f;
    const Frame frame = show("mirror", model);

    // The mirror stands at x = 2 and sends x to 4 - x, so the bar from 1 to 1.5 appears from 2.5
    // to 3, and 0.9 behind the glass leaves 1 - 0.9 / 2 = 0.55 of its red.
    EXPECT_TRUE(isColor(at(frame, {2.9f, 0, -0.7f}), scaled(kRed, 0.55f), 12)) << "fading, 0.9 of 2 behind the glass";
    // At y = 2.2 the line of sight passes outside the mirror, which ends at 1.5, so no reflection
    // may show.
    EXPECT_TRUE(isColor(at(frame, {2.9f, 2.2f, -0.7f}), ModelStage::kBackground));
    EXPECT_TRUE(isColor(at(frame, {3, 2.2f, 0.7f}), ModelStage::kBackground)) << "the glass bar's reflection";
    // The guest is drawn by the callback alone, and from x = 0 its image stands at 4.
    EXPECT_TRUE(isColor(at(frame, {4, 1, 0}), kGreen));
    EXPECT_TRUE(isColor(at(frame, {1, 2.5f, -0.8f}), kRed));
}

TEST_P(ModelDrawing, AClippedModelLosesItsLowerPartAndKeepsItsColours)
{
    stage.addPicture("paint.tga", Picture(8, 8, 0xFF604020));
    Mesh mesh("hull");
    mesh.add(wall({0, 1.5f, 0}, 1), mesh.texture("paint.tga"));
    mesh.add(wall({0, -1.5f, 0}, 1), plain(mesh, 0xFF206040));
    const ModelObject& model = stage.load(mesh);
    const Frame whole = show("unclipped", model);
    const Frame clipped = show("clipped", [&] {
        gsys_PushMatrix(aboveTheEye());
        stage.drawModel(model);
        gsys_PopMatrix();
    });
    for (const float side : {1.5f, -1.5f}) {
        // Compared with the unclipped frame rather than a fixed colour, so the clipping must not
        // disturb the picture on one wall or the plain colour on the other.
        EXPECT_TRUE(isColor(at(clipped, {0, side, 0.5f}), at(whole, {0, side, 0.5f}))) << side;
        EXPECT_TRUE(isColor(at(clipped, {0, side, -0.5f}), ModelStage::kBackground)) << side;
    }
}

TEST_P(ModelDrawing, FogThickensWithDistanceOnBothPaths)
{
    stage.fogEnd = 100;
    stage.fogColor = 0xFF0000FF;
    Mesh mesh("signs");
    mesh.add(wall({0, 0, 1.1f}, 1), mesh.lamp(kRed));
    mesh.add(wall({0, 0, -1.1f}, 1), bumpy(mesh, ModelEffect::Bump));
    const ModelObject& model = stage.load(mesh);
    const Frame frame = show("fog", [&] {
        // The nearer model is moved aside, so that it does not cover the distant one.
        stage.drawModel(model, {4, 3, 0});
        stage.drawModel(model, {44, 0, 0});
    });
    // The lamp does not depend on the sun, so its colour can be given exactly: half its own red
    // and half the blue of the fog. The bumpy walls below are compared with each other instead.
    EXPECT_TRUE(isColor(at(frame, {44, 0, 1}), 0x800080));
    const std::uint32_t nearby = at(frame, {4, 3, -1.1f}), distant = at(frame, {44, 0, -1.1f});
    EXPECT_LT(redOf(distant), redOf(nearby) / 2);
    EXPECT_GT(blueOf(distant), redOf(distant) + 40);
}

TEST_P(ModelDrawing, AModelsOwnLightIsProjectedOnItAndLeavesTheSunOn)
{
    stage.addPicture("grey.tga", Picture(8, 8, kGrey));
    stage.addPicture("beam.tga",
                     Picture::generate(16, 16, [](float u, float) { return u < 0.5f ? 0xFF000000 : 0xFF008000; }));
    Mesh mesh("hall");
    const Paint paint = mesh.texture("grey.tga");
    mesh.setSecondPicture(paint, "beam.tga");
    mesh.add(wall({}, 1), paint);
    const ModelObject& unlit = stage.load(mesh);
    ModelObject& hall = stage.load(mesh);
    // The first picture coordinate becomes 0.5x + 0.5, with x pointing right, against the world's
    // y. At 0.5 left of the wall's middle that is 0.25, in the black half of the beam; at 0.5
    // right it is 0.75, in the green half.
    Mat4 projector = math_MatrixTranslation({0.5f, 0.5f, 0});
    projector.m[0][0] = 0.5f;
    RenderModel& part = hall.renderModels[0];
    // The light points into the part's own list of materials, so that list must not grow
    // afterwards.
    part.lights.push_back({.direction = {0, 0, 1}, .projector = projector, .material = &part.materials[0]});
    const Frame frame = show("projected_light", [&] {
        stage.drawModel(hall, {0, 1.5f, 0});
        // The same mesh without a light, drawn after the one that has it: the projected light must
        // not carry over to the next model.
        stage.drawModel(unlit, {0, -1.5f, 0});
    });

    const std::uint32_t sunlit = scaled(kGrey, 2 * kFrontLight);
    EXPECT_TRUE(isColor(at(frame, {0, 2, 0}), sunlit));
    EXPECT_GT(greenOf(at(frame, {0, 1, 0})), greenOf(sunlit) + 80);
    EXPECT_TRUE(isColor(at(frame, {0, -1.5f, 0}), sunlit));
}

TEST_P(ModelDrawing, ABumpyWallUnderItsOwnLightLooksLikeAPlainOne)
{
    stage.addPicture("grey.tga", Picture(8, 8, kGrey));
    stage.addPicture("beam.tga",
                     Picture::generate(16, 16, [](float u, float) { return u < 0.5f ? 0xFF000000 : 0xFF008000; }));
    const auto lightOwnWall = [](ModelObject& model) {
        Mat4 projector = math_MatrixTranslation({0.5f, 0.5f, 0});
        projector.m[0][0] = 0.5f;
        RenderModel& part = model.renderModels[0];
        part.lights.push_back({.direction = {0, 0, 1}, .projector = projector, .material = &part.materials[0]});
    };
    Mesh smooth("smooth_hall"), bumps("bumpy_hall");
    const Paint plainPaint = smooth.texture("grey.tga"), bumpyPaint = bumpy(bumps, ModelEffect::Bump);
    smooth.setSecondPicture(plainPaint, "beam.tga");
    bumps.setSecondPicture(bumpyPaint, "beam.tga");
    smooth.add(wall({}, 1), plainPaint);
    bumps.add(wall({}, 1), bumpyPaint);
    ModelObject &plainHall = stage.load(smooth), &bumpyHall = stage.load(bumps);
    lightOwnWall(plainHall);
    lightOwnWall(bumpyHall);
    const Frame frame = show("bumpy_projected_light", [&] {
        stage.drawModel(plainHall, {0, 1.5f, 0});
        stage.drawModel(bumpyHall, {0, -1.5f, 0});
    });

    // Above and below the hill in the bump map, in the dark half of the beam and in its lit half.
    for (const Vec3 point : {Vec3{0, 0.5f, 0.6f}, Vec3{0, 0.5f, -0.6f}, Vec3{0, -0.5f, 0.6f}, Vec3{0, -0.5f, -0.6f}}) {
        // The walls stand 1.5 to either side of the middle, so the same point on each is found by
        // adding and by subtracting that.
        const std::uint32_t plainPixel = at(frame, point + Vec3{0, 1.5f, 0});
        EXPECT_TRUE(isColor(at(frame, point - Vec3{0, 1.5f, 0}), plainPixel, 6))
            << point.y << " " << point.z << ": " << std::hex << at(frame, point - Vec3{0, 1.5f, 0}) << " against "
            << plainPixel;
    }
}

// A strip of soldiers, one for each two pumps of the fade from standing to running; the last wades. With fullBlend,
// every vertex goes through the blend of four bones, even where its weights name one. The raiders' skin is of the kind
// that blends several bones a corner, which each of the three ways of drawing handles.
Frame drawSoldiers(Flags<ModelFeature> switchedOff, bool afterLoss, const std::string& name, bool fullBlend = false)
{
    ModelStage stage(switchedOff);
    RenderModel& part = model_LoadCached("raider")->renderModels[0];
    if (fullBlend) {
        // If no batch followed its first bone alone, clearing the flags would change nothing and
        // the comparison would pass without testing anything.
        EXPECT_TRUE(std::ranges::any_of(part.skin.opaque, &PrimBatch::firstBoneOnly)) << "nothing to compare";
        for (PrimBatch& batch : part.skin.opaque)
            batch.firstBoneOnly = false;
    }
    stage.prepare();
    if (afterLoss)
        stage.loseDevice();
    stage.eye = {-5, 0, 0};

    animmap_Init();
    WorldObject soldier;
    animmap_Load("soldier", kDefinitionKey);
    animmap_AttachCharacter(soldier);
    // The animation is set again before the updates, so a call either keeps up the current request
    // or starts a new one.
    const auto step = [&](AnimId animation, int pumps) {
        soldier.soldier.animation = animation;
        while (pumps-- > 0)
            animmap_UpdateCharacter(*soldier.animPlayer, soldier);
    };
    // Gives the character time to settle into standing, so the run starts from the same pose in
    // each call.
    step(AnimId::Idle, 16);

    const Frame frame = stage.draw([&] {
        // The step is in the loop's increment, so the first soldier is drawn before the run is
        // asked for, and the others 3, 6, 9 and 12 pumps into it. As drawing advances the
        // animation, this callback may run just once for a frame.
        for (int i = 0; i < 5; ++i, step(AnimId::RunForward, 3)) {
            std::array<Mat4, kMaxBones> nodes;
            animmap_BuildBonePalette(*soldier.animPlayer, nodes, part);
            const Mat4 world =
                math_MatrixMultiply(math_MatrixRotationY(2), math_MatrixTranslation({float(i - 2) * 1.1f, 0, 0}));
            for (Mat4& node : nodes)
                node = math_MatrixMultiply(node, world);
            if (i == 4)
                gsys_PushMatrix(aboveTheEye());
            model_DrawSkinned(part, nodes);
            gsys_PopMatrix();
        }
    });
    animmap_Free();
    saveFrame(frame, "model_soldiers_" + name);
    return frame;
}

TEST(SkinnedDrawing, TheSoldierStartsToRunAlikeOnEveryPath)
{
    useSampleData();
    const Frame byShader = drawSoldiers({}, false, "shader");
    const auto coverage = [&](int soldier, int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            // Each soldier has a column 76 pixels wide, the first starting at 10. The checks below
            // want the first one's lower half and the last one's upper half to be there, and the
            // last one's lower half to be clipped away.
            for (int x = 10 + soldier * 76; x < 86 + soldier * 76; ++x)
                count += !isColor(byShader.at(x, y), ModelStage::kBackground);
        }
        return count;
    };
    EXPECT_GT(coverage(0, 160, 300), 500);
    EXPECT_GT(coverage(4, 0, 140), 500);
    EXPECT_LT(coverage(4, 160, 300), 100);

    // Switching off indexed blending on top of the shaders leaves the third way of drawing. The
    // loss of the device may not change a single pixel, while the other two paths may differ from
    // the shader in fewer than 100.
    const auto withoutBlending = kWithoutShaders | ModelFeature::IndexedBlending;
    EXPECT_EQ(countDifferences(byShader, drawSoldiers({}, true, "after_loss")), 0);
    EXPECT_LT(countDifferences(byShader, drawSoldiers(kWithoutShaders, true, "indexed"), 16), 100);
    EXPECT_LT(countDifferences(byShader, drawSoldiers(withoutBlending, true, "processor"), 16), 100);
}

TEST(SkinnedDrawing, BatchesThatFollowTheirFirstBoneAloneLandWhereTheFullBlendPutsThem)
{
    useSampleData();
    // The two calls may be evaluated in either order, so neither may leave anything behind for the
    // other. With a tolerance of 0, the short cut for one bone has to match the full blend
    // exactly.
    EXPECT_EQ(countDifferences(drawSoldiers({}, false, "first_bone"), drawSoldiers({}, false, "full_blend", true), 0),
              0);
}

} // namespace
