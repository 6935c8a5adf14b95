/*
 * Drives doors and seats through their hooks, their network messages and the running world. The
 * door tests share a barn with two doors, numbered from 1, and look mostly at the first. The seat
 * tests share a player and a jeep whose second model point is the driver's seat. Requests are
 * first sent in forms that must change nothing, then in one that is accepted, so a refusal cannot
 * be mistaken for a handler that does nothing.
 */
#include "tests/support/world_fixture.h"

#include "net/server/seats.h"
#include "world/attach.h"
#include "world/doors.h"
#include "world/explosions.h"
#include "world/node_matrices.h"
#include "world/object_update.h"

namespace {

using enum DoorState;

struct Doors : WorldTest {
    static WorldObject& placeBarn()
    {
        ItemDef& item = newItem(ItemCategory::Building);
        item.kind.set(KindByte::DoorCount, 2);
        item.kind.set(KindWord::OpenRate, units(0.3));
        WorldObject& building = place(item, at(5, 0, 0));
        // Comes after the door count and rate, and before the fixture asks for a door.
        door_CreateSlots(building);
        return building;
    }

    WorldObject& barn = placeBarn();
    // Declared after the barn because members are initialised in order and the slot belongs to the
    // barn.
    DoorSlot& door = *door_Get(barn, 1);
};

TEST_F(Doors, EachCommandActsOnEachState)
{
    const struct {
        HookReason reason;
        // Indexed by the state the door is in: Closed, Opening, Open, Closing. A close command
        // turns an opening door round but leaves a closed one closed, and a blast changes nothing.
        DoorState next[4];
    } cases[] = {
        {HookReason::DoorOpen, {Opening, Opening, Open, Opening}},
        {HookReason::DoorClose, {Closed, Closing, Closing, Closing}},
        {HookReason::DoorToggle, {Opening, Opening, Closing, Closing}},
        {HookReason::Blast, {Closed, Opening, Open, Closing}},
    };
    barn.building.doorToggleMask = 1;
    for (const auto& [reason, next] : cases) {
        for (DoorState state : {Closed, Opening, Open, Closing}) {
            door.state = state;
            objtype_DoorPeriodic(barn, reason);
            EXPECT_EQ(door.state, next[int(state)]) << int(reason) << " in " << int(state);
        }
    }
}

// A door command restarts the countdown at 1920 for a building with doors. One without doors must
// keep its 7 until the countdown itself calls.
TEST_F(Doors, ABuildingWithoutDoorsLeavesItsCountdownToDoorCommands)
{
    WorldObject& shed = place(newItem(ItemCategory::Building), at(-5, 0, 0));
    door_CreateSlots(shed);
    for (HookReason command : {HookReason::DoorOpen, HookReason::DoorClose, HookReason::DoorToggle}) {
        shed.periodicCountdown = 7;
        objtype_DoorPeriodic(shed, command);
        EXPECT_EQ(shed.periodicCountdown, 7) << int(command);
    }
    objtype_DoorPeriodic(shed, HookReason::Countdown);
    EXPECT_EQ(shed.periodicCountdown, 1920);
    barn.periodicCountdown = 7;
    objtype_DoorPeriodic(barn, HookReason::DoorClose);
    EXPECT_EQ(barn.periodicCountdown, 1920);
}

TEST_F(Doors, ADoorRunsToItsEndWithTheWorld)
{
    placePlayer({});
    objtype_DoorPeriodic(barn, HookReason::DoorOpen);
    // At 0.3 a frame the door stands at 0.9 after three frames and is not yet open. The fourth
    // would make 1.2, and it stops at one.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_FALSE(door_IsOpen(barn));
        obj_Update(frame);
    }
    EXPECT_TRUE(door_IsOpen(barn));
    EXPECT_EQ(door.opening, kFixedOne);
}

TEST_F(Doors, AHitTogglesAStandingTarget)
{
    barn.item->kind.set(KindByte::FirstDoor, 1);
    for (int zone : {0, 31, -5, 2}) {
        EXPECT_EQ(door_Get(barn, 2)->state, Closed);
        // The hook is told only that there was a hit; the part is read from the shared record, so
        // it has to be written first.
        dmg_GetLastHit().part = zone;
        objtype_TargetPeriodic(barn, HookReason::Hit);
    }
    // The check at the top of the loop shows that parts 0, 31 and -5 moved nothing, so this comes
    // from part 2.
    EXPECT_EQ(door_Get(barn, 2)->state, Opening);
    EXPECT_EQ(door.state, Closed);
}

TEST_F(Doors, MessagesAreCheckedBeforeTheyMoveADoor)
{
    const int index = obj_IndexOf(&barn);
    // Door numbers 0 and 3 lie outside 1 to 2, and states 4 and -1 outside 0 to 3. The last two
    // rows name an object that is not the barn and an index past the end of the table.
    const struct {
        int object;
        int state;
        int number;
    } nonsense[] = {{index, 1, 0},  {index, 1, 3},     {index, 4, 1},
                    {index, -1, 1}, {index + 1, 1, 1}, {kMaxObjects, 1, 1}};
    for (const auto& [object, state, number] : nonsense) {
        server_HandleDoorRequest({object, state, number});
        client_HandleDoorState({object, state, number});
        EXPECT_EQ(door.state, Closed) << object << " " << state << " " << number;
    }
    server_HandleDoorRequest({index, int(Open), 1});
    EXPECT_EQ(door.state, Closed) << "a client cannot have it jump open";
    server_HandleDoorRequest({index, int(Opening), 1});
    EXPECT_EQ(door.state, Opening);
    // The same state that the host refused is accepted from it by the client, and the door jumps
    // to fully open.
    client_HandleDoorState({index, int(Open), 1});
    EXPECT_EQ(door.opening, kFixedOne);
}

TEST_F(Doors, ADoorNodeSwingsWithItsRegister)
{
    ModelObject& model = newModel();
    model.collision.nodes.resize(3);
    RenderModel& part = model.renderModels.emplace_back();
    part.nodes.resize(3);
    part.animNodes.resize(3);
    for (std::uint8_t node = 0; node < 3; ++node)
        part.animNodes[node].node = node;
    part.animNodes[1].flags = {AnimNodeFlag::Animated, AnimNodeFlag::WaveRotation};
    part.animNodes[1].rotationY = {{kWaveRegister, std::uint8_t(ControlRegister::Door00)}, 0, 4096}; // A quarter turn.
    barn.model = barn.item->model = &model;
    // Bit 2 hides node 2, which the last check looks for.
    barn.hiddenNodes = 0b100;
    objctl_DoorThink(barn);

    const auto leafEnd = [&] { return math_TransformPoint(obj_GetNodeMatrices(model, barn)[1], at(1, 0, 0)); };
    EXPECT_TRUE(isNear(leafEnd(), at(6, 0, 0)));
    // The think is not run again, so the matrices themselves have to follow the door's new
    // opening.
    door_SetState(door, Open);
    EXPECT_NEAR(leafEnd().x, units(5), units(0.01));
    // Only the size of the swing is checked, not the side to which the door opens.
    EXPECT_NEAR(std::abs(leafEnd().y), units(1), units(0.01));
    EXPECT_TRUE(nodeMatrix_IsHidden(obj_GetNodeMatrices(model, barn)[2]));
}

struct Seats : WorldTest {
    WorldObject& placeJeep()
    {
        ItemDef& item = newItem(ItemCategory::Vehicle, ItemAttribute::PlayerControl);
        item.model = &newModel();
        item.model->renderModels.emplace_back().nodes.resize(1);
        // Points are counted from 1, so the seat is number 2 in the requests below. It lies two
        // units from the jeep's origin.
        item.model->points = {{.name = "exhaust"}, {.position = at(0, 2, 0), .name = "CONTROL"}};
        return place(item, {});
    }

    WorldObject& player = placePlayer({});
    WorldObject& jeep = placeJeep(); // Object 256.
};

TEST_F(Seats, TheUseKeyReachesTwoUnitsToAFreeSeat)
{
    obj_RebuildNeighbourLists();
    // The player is at the origin, exactly 2 units from the seat, which is still within reach;
    // 0.01 further is not.
    EXPECT_TRUE(attach_UseGunAction(player));
    player.pose.position.y = units(-0.01);
    EXPECT_FALSE(attach_UseGunAction(player));
    player.pose.position.y = units(2);
    // Distance is no longer the reason here, as the player stands right on the seat.
    jeep.user = &placePerson({});
    EXPECT_FALSE(attach_UseGunAction(player));
}

TEST_F(Seats, TheHostSeatsOnlyTheSendersOwnPlayer)
{
    PlayerSlot sender;
    PlayerSlot stranger;
    sender.object = &player;
    stranger.object = &placePerson({});
    // In turn: a sender who names another's player, a point the jeep does not have, a seat asked
    // for as a gun, and an index past the object table.
    attach_HandleAttachRequest(stranger, {0, 256, 2, AttachKind::Seat});
    attach_HandleAttachRequest(sender, {0, 256, 3, AttachKind::Seat});
    attach_HandleAttachRequest(sender, {0, 256, 2, AttachKind::Gun});
    attach_HandleAttachRequest(sender, {0, kMaxObjects, 2, AttachKind::Seat});
    EXPECT_EQ(jeep.user, nullptr);

    attach_HandleAttachRequest(sender, {0, 256, 2, AttachKind::Seat});
    // By now the seat is taken, so even a request for the stranger's own object, number 1, fails.
    // Nor can he detach the player.
    attach_HandleAttachRequest(stranger, {1, 256, 2, AttachKind::Seat});
    attach_HandleDetachRequest(stranger, {0, 256, 0, AttachKind::Seat});
    EXPECT_EQ(jeep.user, &player);
    attach_HandleDetachRequest(sender, {0, 256, 0, AttachKind::Seat});
    // Both ends of the link have to be cleared, the jeep's user and the player's mount.
    EXPECT_EQ(jeep.user, nullptr);
    EXPECT_EQ(player.mountedObject, nullptr);
}

TEST_F(Seats, ARiderMovesWithHisSeatAndFreesItWhenDeleted)
{
    ASSERT_TRUE(obj_AttachCarried(player, jeep, 2));
    jeep.pose = {at(10, 0, 1), kQuarterTurn};
    obj_FollowCarrier(player, jeep);
    // The seat's (0, 2, 0) turned by a quarter is (-2, 0, 0), which puts the rider at 10 - 2 = 8.
    // His own heading does not turn with the jeep.
    EXPECT_TRUE(isNear(player.pose.position, at(8, 0, 1)));
    EXPECT_EQ(player.pose.heading, 0);
    obj_Delete(&player);
    EXPECT_EQ(jeep.user, nullptr);
}

} // namespace
