/*
 * Turns objects and seats into the messages that tell clients about them; sending is left to the
 * caller. Most builders copy fields straight across, name other objects by index instead of
 * pointer, and narrow some values to the width of the message. Small helpers decide what is held
 * back, such as names, weapon choices and door states, so that related messages treat them alike.
 * The world is only read here, except that placing a cooperative player also records his route.
 */
#include "net/server/records.h"

#include "net/server/seats.h"
#include "world/doors.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/routes.h"
#include "world/session.h"
#include "world/unit_state.h"

#include <algorithm>

namespace {

// 640 pumps under water are sent as 10. The byte is full at 255 steps, which is 16320 pumps.
constexpr int kUnderwaterPumpsPerStep = 64;

to_client::SideBytes sideBytesOf(const WorldObject& object)
{
    return {object.linkId, object.missionByte};
}

// Only what has a mind has a name worth sending.
PlayerName nameOf(const WorldObject& object)
{
    return obj_HasAttribute(object, ItemAttribute::AiData) ? object.name.view() : "";
}

// The choices are sent only for a character that has a unit and isn't controlled by a player.
// Others get the default choices.
to_client::WeaponChoices weaponChoicesOf(const WorldObject& character)
{
    const bool known = character.unit && !character.has(ObjectFlag::PlayerControlled);
    return known ? character.unit->weaponChoices : to_client::WeaponChoices();
}

// For a building with doors, the ones that are open.
std::uint32_t partMaskOf(const WorldObject& object)
{
    if (!obj_HasAttribute(object, ItemAttribute::Door))
        return object.lostParts;
    // Bit n stands for door n, so bit 0 stays unused: with doors 1 and 3 open the mask is 2 + 8 =
    // 10. A door that is still opening counts as open, and numbers without a door are skipped.
    std::uint32_t mask = 0;
    for (int number = 1; number < 32; ++number) {
        const DoorSlot* door = door_Get(object, number);
        if (door && (door->state == DoorState::Opening || door->state == DoorState::Open))
            mask |= 1u << number;
    }
    return mask;
}

to_client::DecorationRecord decorationRecordOf(const WorldObject& decoration)
{
    return {.itemId = obj_ItemId(decoration),
            .pose = decoration.pose,
            .lostParts = partMaskOf(decoration),
            .team = decoration.team,
            .flags = std::int8_t(decoration.flags.bits),
            .missionValue = decoration.missionValue,
            .side = sideBytesOf(decoration)};
}

to_client::MarkerRecord markerRecordOf(const WorldObject& marker)
{
    return {.itemId = obj_ItemId(marker),
            .position = marker.pose.position,
            .heading = marker.pose.heading,
            .team = marker.team,
            .value = std::uint32_t(marker.radius),
            .missionValue = marker.missionValue,
            .id = marker.id};
}

// Fills one message with consecutive array entries from first on, until the message is full or the
// array ends. A start at or beyond the end gives a message without records.
template <typename Message, typename Record>
Message buildRun(const ObjectArray& array, int first, Record (*recordOf)(const WorldObject&))
{
    Message message;
    message.first = first;
    // A free entry still takes up a place, with a default record, because the client can only tell
    // an object's index from its position: with first at 40, the record at position 3 belongs to
    // object 43. Skipping free entries would shift all that follow.
    for (int index = first; index < array.count && !message.records.full(); ++index)
        message.records.add(array[index].inUse() && array[index].item ? recordOf(array[index]) : Record());
    return message;
}

// Values are held at the ends of the range and don't wrap: -5 becomes 0 and 300 becomes 255.
int asByte(int value)
{
    return std::clamp(value, 0, UINT8_MAX);
}

// Uses the first route marked as player waypoints and adds its markers to the message in route
// order, each with its value. Without such a route the message stays as it is.
void listWaypoints(WorldObject& player, to_client::PlacePlayer& message)
{
    const auto route =
        std::ranges::find_if(route_Table, [](const Route& each) { return each.flags.has(RouteFlag::PlayerWaypoints); });
    if (route == route_Table.end())
        return;
    // The player's unit remembers the route by its place in the table. This is the one change to
    // the world made while building messages.
    if (player.unit)
        player.unit->route.route = int(route - route_Table.begin());
    for (int marker : std::span(route->nodes).first(route->nodeCount))
        message.objectives.add({marker, obj_Store.markers[marker].marker.value});
}

} // namespace

// The flags are cut to their low sixteen bits. A character without a unit is sent with preset 0
// and default weapon choices.
to_client::CreateCharacter server_BuildCharacter(const WorldObject& character)
{
    return {.object = obj_IndexOf(&character),
            .itemId = obj_ItemId(character),
            .networkPlayerId = character.networkPlayerId,
            .name = character.name.view(),
            .flags = std::uint16_t(character.flags.bits),
            .position = character.pose.position,
            .heading = character.pose.heading,
            .team = character.team,
            .characterClass = character.kindValue,
            .preset = character.unit ? character.unit->spare.preset : 0,
            .weaponChoices = weaponChoicesOf(character),
            .seat = character.seat,
            .side = sideBytesOf(character),
            .riding = obj_IndexOf(character.mountedObject)};
}

to_client::CreateItem server_BuildItem(const WorldObject& item)
{
    // This index counts within the items array, unlike the links below, which come from
    // obj_IndexOf.
    return {.index = obj_Store.items.indexOf(item),
            .itemId = obj_ItemId(item),
            .name = nameOf(item),
            .flags = item.flags.bits,
            .pose = item.pose,
            .lostParts = partMaskOf(item),
            .team = item.team,
            .firstLink = obj_IndexOf(item.owner),
            .secondLink = obj_IndexOf(item.supportObject),
            .itemValue = item.subItemSlot,
            .missionValue = item.missionValue,
            .unitValues = item.unit ? item.unit->spare.values : std::array<int, 2>(),
            .side = sideBytesOf(item)};
}

to_client::NewObject server_BuildNewObject(const WorldObject& item)
{
    return {.object = obj_IndexOf(&item),
            .itemId = obj_ItemId(item),
            .flags = item.flags.bits,
            .pose = item.pose,
            .team = item.team,
            .owner = obj_IndexOf(item.owner),
            .ammo = item.powerUp.droppedAmmo,
            .weapon = item.currentWeapon};
}

to_client::Decorations server_BuildDecorations(int first)
{
    return buildRun<to_client::Decorations>(obj_Store.decorations, first, decorationRecordOf);
}

to_client::Markers server_BuildMarkers(int first)
{
    return buildRun<to_client::Markers>(obj_Store.markers, first, markerRecordOf);
}

// Answers one player's question about a character, so the answer depends on who asks. An asker
// without an object counts as no teammate.
to_client::RebuildCharacter server_BuildCharacterInfo(const WorldObject& character, const PlayerSlot& asker)
{
    const bool teammates = asker.object && asker.object->team == character.team;
    return {.object = obj_IndexOf(&character),
            .itemId = obj_ItemId(character),
            .present = character.inUse() && character.item,
            .team = character.team,
            .flags = std::uint16_t(character.flags.bits),
            .networkPlayerId = character.networkPlayerId,
            .name = character.has(ObjectFlag::PlayerControlled) ? PlayerName(character.name) : nameOf(character),
            .firstLink = obj_IndexOf(character.owner),
            .secondLink = obj_IndexOf(character.supportObject),
            .pose = character.pose,
            .characterClass = character.kindValue,
            .weaponChoices = teammates ? weaponChoicesOf(character) : to_client::WeaponChoices(),
            .seat = character.seat,
            .side = sideBytesOf(character)};
}

// The seat must have an object, as it is followed without a check. One countdown field serves two
// purposes: the wait for respawning while the player is dead, and the wait for the start
// otherwise.
to_client::Status server_BuildStatus(const PlayerSlot& seat)
{
    const WorldObject& player = *seat.object;
    const bool dead = player.has(ObjectFlag::Dead);
    // The clock is withheld until the start countdown has reached 0, and also when the time left
    // is negative, which means no limit. The client then gets kNoClock.
    const bool clockRuns = server_State.startCountdown == 0 && gameloop_State.timeLeft >= 0;
    const auto seconds =
        std::min<std::int64_t>(std::int64_t(gameloop_State.timeLeft) * kPumpMilliseconds / 1000, INT16_MAX);
    return {.flags = std::uint8_t(player.flags.bits),
            .carried = obj_IndexOf(player.carriedObject),
            .countdown = asByte(dead ? seat.life.respawnWait : server_State.startCountdown),
            .deadValue = dead ? asByte(seat.life.deadValue) : 0,
            .underwater = asByte(seat.life.underwaterPumps / kUnderwaterPumpsPerStep),
            .health = player.health,
            .condition = player.secondCondition,
            .secondsLeft = clockRuns ? int(seconds) : to_client::Status::kNoClock};
}

// The seat must have an object. Waypoints are added only for team 1 in a cooperative game;
// otherwise the objectives stay empty.
to_client::PlacePlayer server_BuildPlacement(PlayerSlot& seat)
{
    WorldObject& player = *seat.object;
    to_client::PlacePlayer message{.pose = player.pose, .ammoPools = seat.ammoPools};
    if (net_Session.gameType == GameType::Cooperative && player.team == 1)
        listWaypoints(player, message);
    return message;
}

to_client::RosterRow server_BuildRosterRow(const PlayerSlot& seat, Flags<RosterField> fields)
{
    // No player has the last character, so a client that clears it for a free seat clears nothing.
    if (!server_SeatHasPlayer(seat) || !seat.object)
        return {.seat = seat.index, .character = kMaxCharacters - 1, .given = RosterField::SeatFree};
    return {.seat = seat.index,
            .character = obj_IndexOf(seat.object),
            .given = fields & kWholeRosterRow,
            .name = seat.name,
            .team = seat.team};
}

// Lists seat and character together for each seated player of the team. A seat whose player has no
// object yet is left out, since there would be no character to name.
to_client::TeamList server_BuildTeamList(int team)
{
    to_client::TeamList list;
    for (const PlayerSlot& seat : server_Seats())
        if (server_SeatHasPlayer(seat) && seat.object && seat.team == team)
            list.members.add({seat.index, obj_IndexOf(seat.object)});
    return list;
}
