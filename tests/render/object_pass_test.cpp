/*
 * Checks how objects reach the draw lists: which detail level a size on screen selects, how a
 * wreck's destruction advances, what the main view and the water's mirror pick up, and how many
 * shadow casters fit. Results are read back from shared globals such as objrender_Lists and
 * ctrlreg_Values, so the collecting tests set up the view before they collect.
 */
#include "graphics/viewport.h"
#include "models/control_registers.h"
#include "render/draw_lists.h"
#include "render/environment/env_transitions.h"
#include "render/object_pass.h"
#include "render/shadows.h"
#include "tests/support/test_terrain.h"
#include "tests/support/world_fixture.h"
#include "world/env_settings.h"
#include "world/play_state.h"

namespace {

void drawNothing(const RenderModel&, int, WorldObject&, int) {}

class ObjectPass : public WorldTest {
protected:
    static void lookEastFrom(FixedVec3 eye)
    {
        env_State.viewDistance.current = units(300);
        view_Setup(view_Volume, {{eye}, 640, 480, {0, 0, 639, 479}, units(80)});
    }
};

TEST_F(ObjectPass, TheSizeOnScreenChoosesTheLevel)
{
    ModelObject model;
    model.renderModels.resize(2);
    model.detailThresholds = {units(100), units(40), units(10), units(5)};
    model.drawFunctions = {drawNothing, drawNothing};
    // A size must exceed a threshold to get its level: 101 gives 0, but exactly 100 gives 1. A
    // size of 5 exceeds none of the four and yields 1, here the index of the last render model.
    for (const auto& [size, level] : {std::pair{101, 0}, {100, 1}, {20, 2}, {6, 3}, {5, 1}})
        EXPECT_EQ(objrender_ChooseLevel(model, units(size)), level) << size;
}

TEST_F(ObjectPass, DestructionRunsInStagesAfterItsDelay)
{
    WorldObject& wreck = place(newItem(ItemCategory::Decoration), {});
    wreck.destroyDelay = 30;
    const auto progressAt = [&](int frame) {
        gameloop_State.frameCounter = frame;
        return objrender_SetDestroyStages(wreck);
    };
    EXPECT_EQ(progressAt(29), 0);
    EXPECT_EQ(progressAt(30), 0);
    // Progress counts from the end of the delay, 150 frames to the unit: (105 - 30) / 150 = 0.5,
    // and later (330 - 30) / 150 = 2, where the first register stays at one.
    EXPECT_FLOAT_EQ(progressAt(105), 0.5f);
    for (const auto& [stage, value] : {std::pair{0, 0.5}, {1, 1.0}, {2, 1.0}, {3, 0.5}, {4, 0.0}, {5, 0.0}})
        EXPECT_EQ(ctrlreg_Values[ControlRegister::ObjectDestroy + stage], units(value)) << stage;
    EXPECT_FLOAT_EQ(progressAt(330), 2);
    EXPECT_EQ(ctrlreg_Values[ControlRegister::ObjectDestroy], kFixedOne);
}

TEST_F(ObjectPass, OnlyWhatIsInViewAndNotBehindAHillIsListed)
{
    const TestTerrain ridge([](float x, float) { return x > 40 && x < 70 ? 40.0f : 0.0f; });
    WorldObject& ahead = placeBox(ItemCategory::Decoration, at(20, 0, 1), at(1, 1, 1));
    placeBox(ItemCategory::Decoration, at(-20, 0, 1), at(1, 1, 1));
    WorldObject& beyondRidge = placeBox(ItemCategory::Decoration, at(100, 0, 1), at(1, 1, 1));
    lookEastFrom(at(0, 0, 2));
    objrender_CollectVisible();
    ASSERT_EQ(objrender_Lists.others.size(), 1u);
    EXPECT_EQ(objrender_Lists.others[0].object, &ahead);
    EXPECT_GE(ahead.occlusionRecheck, 16);
    EXPECT_EQ(beyondRidge.occlusionRecheck, 0);
}

TEST_F(ObjectPass, TheWaterMirrorsSunkenBoatsButNotDitchedAircraft)
{
    env_Settings.waterHeight = units(10);
    lookEastFrom(at(0, 0, 8));
    WorldObject& vehicle = placeBox(ItemCategory::Vehicle, at(30, 0, 10), at(2, 2, 1));
    vehicle.item->attributes.set(ItemAttribute::Reflect);
    const struct {
        std::uint8_t unitType;
        double height;
        bool mirrored;
    } cases[] = {{6, 2, true}, {3, 10, false}, {3, 11, true}, {1, 8, true}, {1, 7.9, false}};
    for (const auto& [unitType, height, mirrored] : cases) {
        vehicle.item->unitType = unitType;
        vehicle.pose.position.z = units(height);
        // Collecting has to start from an empty list, or the vehicle listed by the first case
        // would still be there in the second.
        objrender_CollectReflected();
        EXPECT_EQ(!objrender_Lists.others.empty(), mirrored) << int(unitType) << " at " << height;
    }
}

TEST_F(ObjectPass, ALevelHasRoomForSoManyShadowCasters)
{
    WorldObject& person = placePerson({});
    shadow_Reset();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(person.shadowCaster = shadow_AddCaster(person, ShadowKind::Projected), 0x8000 + i);
    shadow_RemoveCaster(person);
    // Removing a caster does not make room again before the next reset. A full table answers 0,
    // which no handle can equal because they start at 0x8000.
    EXPECT_EQ(shadow_AddCaster(person, ShadowKind::Projected), 0);
    shadow_Reset();
}

} // namespace
