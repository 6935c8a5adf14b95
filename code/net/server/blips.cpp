// Tells each player which objects to show on the map, and as what.

#include "net/server/client_updates.h"
#include "net/server/seats.h"
#include "net/server/sending.h"
#include "world/game_settings.h"
#include "world/item_ids.h"
#include "world/object_store.h"
#include "world/sides.h"

#include <bitset>

namespace {

// Each pass covers one object in four, so a client's map is complete after four passes.
constexpr int kBlipPhases = 4;

constexpr int kPersonBlip = 5;
constexpr int kFlagBlip = 8;
constexpr int kMedicBlip = 9;
constexpr int kBaseBlip = 10;

constexpr int kMedicClass = 4;
constexpr int kPlainGpsIcons = 2;
constexpr int kLastFlagItem = 4097;
constexpr int kLastBaseItem = 4101;

enum class BlipFlag : std::uint8_t { Dead = 0x1, NoKind = 0x4, HasTarget = 0x8, GroupTargeted = 0x10, Down = 0x80 };

using GroupSet = std::bitset<kMaxSides>;

// Adds the Dead flag to whatever the caller has set, so callers need not look at it.
void send(const PlayerSlot& seat, const WorldObject& object, int kind, Flags<BlipFlag> flags = {})
{
    flags.set(BlipFlag::Dead, object.has(ObjectFlag::Dead));
    server_SendToSeat(seat, to_client::BlipOnObject{obj_IndexOf(&object), kind, flags.bits}, kSendOnce);
}

// Phase 1 visits the indexes 1, 5, 9 and so on; the four phases together visit each index once.
template <typename Visit>
void visitPhase(const ObjectArray& array, int phase, Visit visit)
{
    for (int index = phase; index < array.count; index += kBlipPhases)
        if (array[index].inUse() && array[index].item)
            visit(array[index]);
}

GroupSet groupsTargetedBy(int team)
{
    GroupSet groups;
    for (const WorldObject& character : obj_Store.characters) {
        const WorldObject* target = character.team == team && character.unit ? character.unit->target : nullptr;
        // side_Get is asked first so that a group without a side never becomes an index into the
        // set.
        if (target && side_Get(target->group))
            groups.set(target->group);
    }
    return groups;
}

// NoKind is set from the object's own value, even when the plain icon is sent in its place. A dead
// character gets the plain icon whatever the setting.
void sendGpsBlip(const PlayerSlot& seat, const WorldObject& character, const GroupSet& targeted)
{
    Flags<BlipFlag> flags;
    flags.set(BlipFlag::NoKind, character.missionValue == 0);
    flags.set(BlipFlag::HasTarget, character.unit && character.unit->target);
    flags.set(BlipFlag::GroupTargeted, side_Get(character.group) && targeted[character.group]);
    const bool plain = game_Settings.gpsIcons == kPlainGpsIcons || character.has(ObjectFlag::Dead);
    send(seat, character, plain ? kPersonBlip : character.missionValue, flags);
}

void sendTeammateBlip(const PlayerSlot& seat, const WorldObject& character)
{
    const PlayerSlot* teammate = server_FindPlayerByObject(character);
    // A character that belongs to no player is still shown. One that does is shown only once its
    // player is in the game.
    if (teammate && !teammate->inGame())
        return;
    Flags<BlipFlag> flags;
    flags.set(BlipFlag::Down, teammate && teammate->life.deadValue != 0);
    send(seat, character, character.kindValue == kMedicClass ? kMedicBlip : kPersonBlip, flags);
}

// Single player shows the characters of all teams if the GPS icons are on, and none if they are
// off. Multiplayer shows teammates only.
void sendCharacters(const PlayerSlot& seat, int phase)
{
    const bool gps = !net_Session.multiplayer && game_Settings.gpsIcons != 0;
    // Gathered once for the pass, because it walks all characters, not just those of this phase.
    const GroupSet targeted = gps ? groupsTargetedBy(seat.object->team) : GroupSet();
    visitPhase(obj_Store.characters, phase, [&](WorldObject& character) {
        // Done before the viewer's own character is skipped, so that his object gets the value
        // too.
        if (character.has(ObjectFlag::PlayerControlled))
            character.missionValue = kPersonBlip;
        if (&character == seat.object)
            return;
        if (gps)
            sendGpsBlip(seat, character, targeted);
        else if (net_Session.multiplayer && character.team == seat.object->team)
            sendTeammateBlip(seat, character);
    });
}

// The clients find flags, bases and targets themselves.
void sendThing(const PlayerSlot& seat, WorldObject& thing)
{
    const int id = obj_ItemId(thing);
    if (thing.has(ObjectFlag::Dead))
        return;
    // Flags run up to id 4097 and bases from 4098 to 4101. They only have their value set on the
    // host and are not sent. Any other thing is sent if it has a value and is not an objective.
    if (id >= kItemTeam1Flag && id <= kLastBaseItem)
        thing.missionValue = id <= kLastFlagItem ? kFlagBlip : kBaseBlip;
    else if (thing.missionValue != 0 && !obj_HasAttribute(thing, ItemAttribute::Objective))
        send(seat, thing, thing.missionValue);
}

} // namespace

void server_SendBlips(const PlayerSlot& seat)
{
    if (!seat.object)
        return;
    // The seat is not changed here, so the caller must advance blipPhase after each pass, or the
    // same quarter would be sent again.
    const int phase = seat.rotation.blipPhase % kBlipPhases;
    sendCharacters(seat, phase);
    for (const ObjectArray* array : {&obj_Store.items, &obj_Store.decorations})
        visitPhase(*array, phase, [&seat](WorldObject& thing) { sendThing(seat, thing); });
}
