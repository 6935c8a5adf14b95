/*
 * Checks the passes that prepare a mission's objects before play: taking values from their items,
 * choosing objective icons, numbering building zones and placing things on the host. Each test
 * lays out a small world, runs one pass and looks at the objects. Slots are filled in order, and
 * the zone test depends on that order.
 */
#include "tests/support/world_fixture.h"

#include "mission/start_passes.h"

namespace {

using StartPasses = WorldTest;

TEST_F(StartPasses, ObjectsTakeTheConditionOfTheirItems)
{
    loadItems("begin Crate\nid 100001\ntype object\nhp 40\nmana 3\ndestroy_timing 1 0 0\nend");
    WorldObject& crate = obj_Store.items[obj_Store.items.count++];
    // The slots are filled by hand with no more than an item index, because the item pointer, the
    // health and the place in the list are what the pass has to supply.
    crate.itemIndex = 1;
    WorldObject& bearer = obj_Store.characters[obj_Store.characters.count++];
    bearer.itemIndex = 1;
    gameloop_EnableItemTypes();
    EXPECT_EQ(crate.item, item_Get(1));
    EXPECT_EQ(crate.health, 40);
    EXPECT_EQ(crate.secondCondition, 3);
    EXPECT_EQ(crate.destroyDelay, 62);
    EXPECT_TRUE(crate.inList);

    // A character's wreck does not wait for stages to crumble.
    EXPECT_EQ(bearer.health, 40);
    EXPECT_EQ(bearer.secondCondition, 3);
    EXPECT_EQ(bearer.destroyDelay, 0);
}

TEST_F(StartPasses, ObjectivesGetAnIconUnlessTheyHaveOne)
{
    const WorldObject& depot = place(newItem(ItemCategory::Building, ItemAttribute::Objective), {});
    const WorldObject& truck = place(newItem(ItemCategory::Vehicle, ItemAttribute::Objective), {});
    WorldObject& special = place(*truck.item, {});
    special.missionValue = 9;
    gameloop_SetObjectLabels();
    EXPECT_EQ(depot.missionValue, 6);
    EXPECT_EQ(truck.missionValue, 4);
    EXPECT_EQ(special.missionValue, 9);
}

TEST_F(StartPasses, ABuildingHasAtMostSixteenZones)
{
    ItemDef& item = newItem(ItemCategory::Building);
    item.model = &newModel();
    for (int room = 0; room < 20; ++room)
        addBox(*item.model, {}, at(1, 1, 1), VolumeKind::Indoor, room / 2);
    const WorldObject& first = place(item, {});
    const WorldObject& second = place(item, {});
    gameloop_NumberZoneFaces();
    // The first building takes zone numbers 1 to 16, so index 3 of the second is 16 + 3 + 1 = 20,
    // or 0x14. Its box has room 3 / 2 = 1, kept from bit 12 up, which makes 0x1014.
    EXPECT_EQ(first.building.zoneCount, 16);
    // The second decoration, after every character's and item's slot; room node 1, zone 20.
    EXPECT_EQ(second.building.zones[3].bits, std::uint32_t(kMaxCharacters + kMaxItems + 1) << 20 | 0x1014u);
    EXPECT_TRUE(gameloop_ZoneFlags(second.building.zones[3]).has(VolumeFlag::Indoors));
}

TEST_F(StartPasses, TheHostLiftsSnapsAndCouples)
{
    const WorldObject& walker = placePerson(at(0, 0, 98.9));
    const WorldObject& jumper = placePerson(at(0, 0, 99));
    placeBox(ItemCategory::Decoration, {}, at(1, 1, 1));
    const WorldObject& car = place(newItem(ItemCategory::Vehicle, ItemAttribute::Train), {});
    // Snapping reaches less than 16 units: from 16.9 to the box's edge at 1 is 15.9, while from 17
    // it is 16 and that object stays. Both are coupled to the car all the same.
    WorldObject& near = place(newItem(ItemCategory::Object, ItemAttribute::Snap), at(16.9, 1, 1));
    WorldObject& far = place(*near.item, at(17, 1, 1));
    gameloop_PrepareHostObjects();

    EXPECT_FALSE(walker.has(ObjectFlag::Parachute));
    EXPECT_TRUE(jumper.has(ObjectFlag::Parachute));
    EXPECT_EQ(jumper.unit->spawnPosition.z, units(100));
    EXPECT_EQ(near.pose.position, at(1, 1, 1));
    EXPECT_EQ(far.pose.position, at(17, 1, 1));
    EXPECT_EQ(car.vehicle.trainLinks, (std::array{&near, &far}));
}

} // namespace
