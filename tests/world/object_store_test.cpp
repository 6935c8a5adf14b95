/*
 * Checks how object slots are taken, copied, released and cleared, and how often obj_Update
 * reaches what is in them. The store is one block divided into arrays, and a slot released in the
 * middle of a full array is the next to be taken. The Update tests swap in a think and a hook that
 * count their calls in the object, run a number of pumps and compare the counts. Later tests cover
 * the neighbour lists, which share a pool of limited size, and the ring of sense events.
 */
#include "tests/support/world_fixture.h"

#include "world/game_settings.h"
#include "world/local_player.h"
#include "world/objdata.h"
#include "world/object_update.h"
#include "world/play_state.h"
#include "world/sense_events.h"

namespace {

using Objects = WorldTest;

TEST_F(Objects, AddingTakesTheFirstFreeSlotOfTheCategory)
{
    WorldObject person;
    person.itemIndex = newItem(ItemCategory::Person).index;
    for (int i = 0; i < kMaxCharacters; ++i)
        ASSERT_EQ(obj_AddToList(person), &obj_Store.characters[i]);
    EXPECT_EQ(obj_AddToList(person), nullptr);

    // The objective points at the slot about to be freed, and deletion has to clear it, or it
    // would refer to whatever takes the slot next.
    player_State.currentObjective = &obj_Store.characters[7];
    obj_Delete(&obj_Store.characters[7]);
    EXPECT_EQ(player_State.currentObjective, nullptr);
    EXPECT_EQ(obj_Store.characters[7].seat, -1);
    EXPECT_EQ(obj_AddToList(person), &obj_Store.characters[7]);

    EXPECT_EQ(obj_IndexOf(&place(newItem(ItemCategory::Building), {})), 256 + 1200);
    EXPECT_EQ(obj_IndexOf(&person), -1);
    person.itemIndex = newItem(ItemCategory::Marker).index;
    EXPECT_EQ(obj_AddToList(person), nullptr);
}

TEST_F(Objects, ClearingEmptiesEveryWrittenSlotAndTheNextMissionStartsAtTheFront)
{
    WorldObject& person = placePerson({});
    place(newItem(ItemCategory::Building), {fixed_FromUnits(5), 0, fixed_FromUnits(5)});
    // Deletion leaves -1 as the seat, so a freed slot is not blank and still has to be cleared.
    obj_Delete(&placePerson({}));
    obj_Store.items[900].pose.position.x = fixed_FromUnits(3); // Written without being taken.
    obj_ClearArrays();

    for (const ObjectArray* array :
         {&obj_Store.characters, &obj_Store.items, &obj_Store.decorations, &obj_Store.markers, &obj_Store.special})
        EXPECT_EQ(array->count, 0);
    for (const WorldObject& slot : obj_Store.block) {
        ASSERT_FALSE(slot.inUse()) << obj_IndexOf(&slot);
        ASSERT_EQ(slot.seat, 0) << obj_IndexOf(&slot);
        ASSERT_EQ(slot.pose, PosAngles{}) << obj_IndexOf(&slot);
        ASSERT_EQ(slot.unit, nullptr) << obj_IndexOf(&slot);
    }
    EXPECT_EQ(&placePerson({}), &person);
}

// A slot with a single written byte, even at either end, is not taken for blank.
TEST_F(Objects, ClearingFindsOneWrittenByteAnywhereInASlot)
{
    const std::size_t offsets[] = {0, sizeof(WorldObject) / 2, sizeof(WorldObject) - 1};
    // The last three slots of the block lie beyond what the test has added, so clearing up to the
    // arrays' counts would miss them.
    std::span<WorldObject> slots = obj_Store.block.subspan(obj_Store.block.size() - std::size(offsets));
    for (std::size_t i = 0; i < std::size(offsets); ++i)
        reinterpret_cast<unsigned char*>(&slots[i])[offsets[i]] = 0x5A;
    obj_ClearArrays();
    for (std::size_t i = 0; i < std::size(offsets); ++i)
        EXPECT_EQ(reinterpret_cast<const unsigned char*>(&slots[i])[offsets[i]], 0) << offsets[i];
}

TEST_F(Objects, ACopyOwnsItsUnitStateOrIsNotMade)
{
    WorldObject& original = placePerson({});
    original.unit->sightDistance = 77;
    const WorldObject& copy = *obj_AddToList(original);
    EXPECT_NE(copy.unit, original.unit);
    EXPECT_EQ(copy.unit->owner, &copy);
    EXPECT_EQ(copy.unit->sightDistance, 77);

    WorldObject hoarder;
    // Takes unit blocks until the pool is empty, so that the copy that follows cannot get one.
    // characters[2] would have been its slot, after the original and the first copy.
    while (obj_CreateAIMember(hoarder)) {
    }
    EXPECT_EQ(obj_AddToList(original), nullptr);
    EXPECT_FALSE(obj_Store.characters[2].inUse());
}

TEST_F(Objects, HealthIsTripledOnlyInAnEasySinglePlayerGame)
{
    WorldObject& person = placePerson({});
    game_Settings.difficulty = Difficulty::Easy;
    obj_InitHealth(person);
    EXPECT_EQ(person.health, 300);
    net_Session.multiplayer = true;
    obj_InitHealth(person);
    EXPECT_EQ(person.health, 100);

    net_Session.multiplayer = false;
    // Three times 20000 is 60000, too much for 16 bits, so health is held at 32767.
    item_Get(person.itemIndex)->hp = 20000;
    obj_InitHealth(person);
    EXPECT_EQ(person.health, INT16_MAX);
}

TEST_F(Objects, BoundsAndPointsFollowTheModelAndItsScale)
{
    ItemDef& item = newItem(ItemCategory::Vehicle);
    item.scale = units(2);
    item.model = &newModel();
    // Half the box is (2, 2, 1), which at scale 2 gives the centre (4, 4, 2) and a length of 3 * 2
    // = 6 for the bounding radius. The far corner (8, 8, 4) is 12 from the origin, and radius is
    // 0.25 more. A quarter turn takes the centre to (-4, 4, 2), hence the target at 10 - 4 = 6.
    addBox(*item.model, at(0, 0, 0), at(4, 4, 2));
    WorldObject& plain = place(item, at(10, 0, 0), kQuarterTurn);
    EXPECT_EQ(plain.centre, at(4, 4, 2));
    EXPECT_EQ(plain.boundingRadius, units(6));
    EXPECT_EQ(plain.radius, units(12.25));
    EXPECT_TRUE(isNear(obj_GetTargetPoint(plain), at(6, 4, 2)));
    EXPECT_EQ(obj_GetLookPoint(plain), at(10, 0, 0.75));

    item.model->points = {{.position = at(1, 0, 0), .name = "look"}, {.position = at(0, 0, 1), .name = "Target"}};
    item.huskModel = &newModel();
    // The husk's points have no names. Its second point is found through the index Target has in
    // the live model, and 0.25 at scale 2 gives 0.5.
    item.huskModel->points = {{}, {.position = at(0, 0, 0.25)}};
    WorldObject& marked = place(item, at(10, 0, 0), kQuarterTurn);
    EXPECT_TRUE(isNear(obj_GetLookPoint(marked), at(10, 2, 0)));
    EXPECT_TRUE(isNear(obj_GetTargetPoint(marked), at(10, 0, 2)));
    marked.flags.set(ObjectFlag::Dead);
    EXPECT_TRUE(isNear(obj_GetTargetPoint(marked), at(10, 0, 0.5)));

    // A box beyond the largest extent on both sides is held to it, and its centre does not overflow.
    ItemDef& vast = newItem(ItemCategory::Vehicle);
    vast.model = &newModel();
    vast.model->collision.box = {{INT32_MIN + 1, 0, 0}, {INT32_MAX, 0, 0}};
    WorldObject& huge = place(vast, at(0, 0, 0), 0);
    EXPECT_EQ(huge.centre, at(0, 0, 0));
    EXPECT_EQ(huge.boundingRadius, units(16384));
}

// These count in members that nothing else here touches.
void countThink(WorldObject& object)
{
    ++object.appearance;
}

void countHook(WorldObject& object, HookReason)
{
    ++object.kindValue;
    object.periodicCountdown = 32;
}

struct Update : WorldTest {
    Update() { placePlayer(at(500, 0, 0)); }

    static WorldObject& counted(WorldObject& object)
    {
        object.think = countThink;
        object.periodicHook = countHook;
        return object;
    }

    // Frame numbers start from 0 again on each call, so two runs in a row are not the same as one
    // longer run.
    static void run(int pumps)
    {
        for (int frame = 0; frame < pumps; ++frame)
            obj_Update(frame);
    }
};

TEST_F(Update, EachArrayRunsAtItsOwnRate)
{
    const WorldObject& item = counted(place(newItem(ItemCategory::Object), {}));
    const WorldObject& decoration = counted(place(newItem(ItemCategory::Decoration), {}));
    const WorldObject& person = counted(placePerson({}));
    WorldObject& pilot = counted(placePerson({}));
    pilot.subStepThink = countThink;
    WorldObject& marker = counted(obj_Store.markers[0]);
    marker.itemIndex = 1;
    obj_Store.markers.count = 1;

    // In 128 pumps an item thinks 128 times, a decoration 128 / 8 = 16 times and a marker 128 / 64
    // = 2 times. The hook asks for 32 pumps: an item gets 128 / 32 = 4 calls, while a decoration,
    // counting down 8 per turn, reaches 0 on the fourth turn and is called on the fifth, every 40
    // pumps.
    run(128);
    EXPECT_EQ(item.appearance, 128);
    EXPECT_EQ(item.kindValue, 4);
    EXPECT_EQ(decoration.appearance, 16);
    EXPECT_EQ(decoration.kindValue, 4) << "at pumps 0, 40, 80 and 120";
    EXPECT_EQ(marker.appearance, 2);
    EXPECT_EQ(marker.kindValue, 1);
    EXPECT_EQ(person.appearance, 128);
    // A character with subStepThink thinks in obj_TickCharacters instead of obj_Update, and the
    // tick in turn leaves the ordinary person alone.
    EXPECT_EQ(pilot.appearance, 0);
    obj_TickCharacters();
    EXPECT_EQ(pilot.appearance, 1);
    EXPECT_EQ(person.appearance, 128);
}

TEST_F(Update, AnItemsRemovalEndsItOnTheHostAndOnlyCountsDownElsewhere)
{
    for (const bool hosting : {true, false}) {
        net_Session.hosting = hosting;
        WorldObject& item = counted(place(newItem(ItemCategory::Object), {}));
        item.removalCountdown = 2;
        run(1);
        EXPECT_EQ(item.appearance, 1) << "a countdown of 2 leaves it for a pump, hosting " << hosting;
        run(1);
        EXPECT_EQ(item.removalCountdown, 0);
        EXPECT_EQ(item.inUse(), !hosting);
        // On the host the slot is wiped by the removal, so its count reads 0; elsewhere the object
        // thinks on past the end of the countdown.
        EXPECT_EQ(item.appearance, hosting ? 0 : 2) << "hosting " << hosting;
        if (!hosting)
            obj_Delete(&item);
    }
}

TEST_F(Update, ADecorationWithoutAHookWaitsASecondUncalled)
{
    WorldObject& decoration = place(newItem(ItemCategory::Decoration), {});
    decoration.periodicCountdown = 0;
    run(1);
    EXPECT_EQ(decoration.periodicCountdown, 62);
    run(8);
    EXPECT_EQ(decoration.periodicCountdown, 54) << "8 less each time its slot comes round";
}

TEST_F(Update, APauseStopsAllAndAFreezeAllButTheCharacters)
{
    const WorldObject& item = counted(place(newItem(ItemCategory::Object), {}));
    const WorldObject& person = counted(placePerson({}));
    gameloop_State.paused = true;
    run(3);
    gameloop_State.paused = false;
    gameloop_State.frozen = true;
    run(2);
    EXPECT_EQ(item.appearance, 0);
    EXPECT_EQ(person.appearance, 2);
}

TEST_F(Update, NeighbourListsAreRebuiltEvery33rdPump)
{
    const WorldObject& person = placePerson({});
    const auto withRadiusOne = [](ItemCategory category, double x) -> WorldObject& {
        WorldObject& object = place(newItem(category), at(x, 0, 0));
        object.radius = kFixedOne;
        return object;
    };
    // With a radius of 1 a decoration counts at 3 but not at 3.1, and a vehicle at 8 but not at
    // 8.1.
    WorldObject& nearWall = withRadiusOne(ItemCategory::Decoration, 3);
    withRadiusOne(ItemCategory::Decoration, 3.1);
    WorldObject& nearCar = withRadiusOne(ItemCategory::Vehicle, -8);
    withRadiusOne(ItemCategory::Vehicle, 8.1);
    withRadiusOne(ItemCategory::Vehicle, 0).flags.set(ObjectFlag::Inactive);

    // The second run passes frame 0 again, so the rebuild on the 33rd pump is counted by the
    // update and not taken from the frame number.
    run(32);
    EXPECT_TRUE(person.neighbours.empty());
    run(1);
    EXPECT_EQ(std::vector(person.neighbours.begin(), person.neighbours.end()), (std::vector{&nearWall, &nearCar}));
}

TEST_F(Update, NeighboursAreFoundWhereverTheyStandOnTheMap)
{
    const auto wall = [](double x, double y) -> WorldObject& {
        WorldObject& object = place(newItem(ItemCategory::Decoration), at(x, y, 0));
        object.radius = kFixedOne;
        return object;
    };
    struct Case {
        const WorldObject* person;
        std::vector<WorldObject*> within;
    };
    std::vector<Case> cases;
    for (const double x : {0.0, 31.5, -32.25, 95.9, 1000.0, -2047.5, 4100.0}) {
        const double y = -x / 2;
        const WorldObject& person = placePerson(at(x, y, 0));
        WorldObject& east = wall(x + 3, y);
        WorldObject& south = wall(x, y - 3);
        wall(x - 3.1, y);
        wall(x, y + 3.1);
        cases.push_back({&person, {&east, &south}});
    }
    obj_RebuildNeighbourLists();
    for (const auto& [person, within] : cases)
        EXPECT_EQ(std::vector(person->neighbours.begin(), person->neighbours.end()), within)
            << "at " << person->pose.position.x / double(kFixedOne);
}

TEST_F(Update, AFullNeighbourPoolLeavesLaterListsShort)
{
    ItemDef& crate = newItem(ItemCategory::Object);
    // 101 crates on one spot give each 100 neighbours, so the first 30 lists use up 30 * 100 =
    // 3000 entries and the next gets none.
    for (int i = 0; i < 101; ++i)
        place(crate, {});
    obj_RebuildNeighbourLists();
    EXPECT_EQ(obj_Store.items[29].neighbours.size(), 100u);
    EXPECT_TRUE(obj_Store.items[30].neighbours.empty());
}

TEST_F(Objects, TheSenseRingReplacesItsOldestEvent)
{
    event_Clear();
    WorldObject first;
    WorldObject others;
    SenseEvent* event = event_Add(first, nullptr, 2);
    event_AgeAll();
    EXPECT_EQ(event_Add(first, event, 5), event);
    // 128 additions replace the whole ring, so the slot that event points at now belongs to
    // others. Handing it back for first has to fail, and not prolong another object's event.
    for (int i = 0; i < 128; ++i)
        event_Add(others, nullptr, 1);
    EXPECT_EQ(event_All().size(), 128u);
    EXPECT_EQ(event_Add(first, event, 5), nullptr);
    event_AgeAll();
    EXPECT_EQ(event->owner, nullptr);
}

} // namespace
