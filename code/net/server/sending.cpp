/*
 * Turns events of the hosted game into messages for chosen seats and, for explosions, effects and
 * pickups, applies the same event to the host's own world. The raw overload of
 * server_SendToPlayers tests each seat against the recipients and queues the payload on its
 * connection; server_FlushPlayer later hands the queued packets to the transport. Two pieces of
 * state are shared: one buffer for packed object records, and a table of kill ticks that the kill
 * broadcasts write and server_SendDestroyedObjects reads for a client that has just loaded.
 */
#include "net/server/sending.h"

#include "characters/player.h"
#include "effects/effect.h"
#include "net/messages/object_messages.h"
#include "net/server/rules.h"
#include "net/server/seats.h"
#include "net/transport.h"
#include "platform/clock.h"
#include "weapons/weapon_slots.h"
#include "world/explosions.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/item_ids.h"
#include "world/object_net_state.h"

using to_client::EventCode;
using to_client::ExplosionKind;

namespace {

constexpr int kStrikeSize = 200;
constexpr Fixed kStrikeLift = fixed_FromFloat(0.2);
// Object indexes are used directly as places in the kill table, so characters, items and
// decorations must hold the indexes below this sum.
constexpr int kDestructibleObjects = kMaxCharacters + kMaxItems + kMaxDecorations;

// A kill tick of 0 means that no kill has been broadcast for that index since the table was last
// cleared.
struct SendingState {
    std::array<std::byte, kMaxPayload> stateRecord;
    std::array<std::uint32_t, kDestructibleObjects> killTicks;
} sending;

bool passes(const PlayerSlot& seat, const Recipients& to)
{
    // A test that is not set cannot fail, so an empty filter lets every seat through.
    const auto fails = [&to](SeatFilter test, bool passed) { return to.filter.has(test) && !passed; };
    // The mute entry is looked up even when NotMuted is not set, so senderIndex must always be a
    // valid seat index; the default of 0 is.
    return !(fails(SeatFilter::OnlySeat, &seat == to.seat) || fails(SeatFilter::NotSeat, &seat != to.seat) ||
             fails(SeatFilter::InGame, seat.inGame()) || fails(SeatFilter::NotHost, !seat.isHost) ||
             fails(SeatFilter::OnlyTeam, seat.team == to.team) ||
             fails(SeatFilter::NotMuted, !seat.mutes[to.senderIndex].has(to.muteMask)));
}

// Health below 1 counts without either flag, because server_ZeroHealthInBox changes nothing but
// the health. Characters under a player's control are left out.
bool isDestroyed(const WorldObject& object)
{
    return object.inUse() && object.item && !object.has(ObjectFlag::PlayerControlled) &&
           (object.has({ObjectFlag::Dead, ObjectFlag::Husk}) || object.health < 1);
}

// The lift raises only the point that is sent, and of the angles only the heading goes out.
void sendExplosion(ExplosionKind kind, const WorldObject* owner, const PosAngles& point, int size, Fixed lift = 0)
{
    server_SendToPlayers(kClientsInGame, to_client::Explosion{kind, size, obj_IndexOf(owner),
                                                              geo_Raised(point.position, lift), point.heading});
}

bool isInBox(const WorldObject& object, const FixedVec3& min, const FixedVec3& max)
{
    // The position serves as both corners of the object's box, so the object counts as a point and
    // its size plays no part.
    return object.inUse() && geo_BoxesOverlap(object.pose.position, object.pose.position, min, max);
}

} // namespace

void server_SendToPlayers(const Recipients& to, ToClient type, Delivery delivery, ByteSpan payload)
{
    if (!net_Session.hosting)
        return;
    for (PlayerSlot& seat : server_Seats())
        if (seat.inUse && !seat.dismissed && passes(seat, to))
            net_QueueMessage(seat.connection, std::uint8_t(type), delivery, payload);
}

void server_FlushPlayer(PlayerSlot& seat)
{
    if (!seat.inUse)
        return;
    net_Flush(seat.connection, [&seat](ByteSpan packet) {
        // The host's own seat is addressed by the provider's local id, not by the networkId of the
        // seat.
        net_ServerSendPacket(seat.isHost ? net_Provider.localId : seat.networkId, packet);
        net_CountSent(seat.traffic, packet.size());
    });
}

ByteSpan server_PackObjectState(WorldObject& object, int part)
{
    return objdata_PackState(object, sending.stateRecord, part);
}

void server_SendObjectState(const Recipients& to, WorldObject& object, int part, Delivery delivery)
{
    // The record is packed once for all recipients, and an empty one sends nothing.
    if (const ByteSpan record = server_PackObjectState(object, part); !record.empty())
        server_SendToPlayers(to, ToClient::ObjectState, delivery, record);
}

void server_RemoveObject(WorldObject& object)
{
    if (!net_Session.hosting)
        return;
    // The index is taken and the seat's pointer cleared while the object still exists; deleting
    // first would leave the seat pointing at a deleted object.
    server_SendToPlayers(kClientsInGame, to_client::RemoveObject{obj_IndexOf(&object)});
    if (PlayerSlot* seat = server_FindPlayerByObject(object))
        seat->object = nullptr;
    obj_Delete(&object);
}

void server_BroadcastObjectKilled(WorldObject& object, int killerIndex)
{
    const int index = obj_IndexOf(&object);
    // An index outside the table is still announced, but a client that loads later cannot learn of
    // it from the table.
    if (index >= 0 && index < kDestructibleObjects)
        sending.killTicks[index] = platform::tickCount();
    server_SendToPlayers(kClientsInGame, to_client::ObjectKilled{index, killerIndex});
}

void server_BroadcastObjectDestroyed(WorldObject* killer, WorldObject& object)
{
    if (!net_Session.isMultiplayerHost())
        return;
    // Clients are sent 0 as the killer's index; the real killer is used only for the count.
    server_BroadcastObjectKilled(object, 0);
    server_CountDestroyedTarget(killer, object);
}

void server_SendDestroyedObjects(const PlayerSlot& seat, const to_server::DestroyedObjectsQuery& query)
{
    if (query.firstObject < 0 || query.firstObject >= kDestructibleObjects)
        return;
    to_client::DestroyedObjects answer;
    // A reference into the answer, so the loop itself records where the next query should go on.
    // If the object at index 40 fills the list, nextObject ends as 41; after a complete scan it is
    // kDestructibleObjects, which the check above rejects as a start.
    int& index = answer.nextObject;
    for (index = query.firstObject; index < kDestructibleObjects && !answer.destroyed.full(); ++index) {
        const WorldObject* object = obj_AtIndex(index);
        const std::uint32_t tick = sending.killTicks[index];
        // The object must be destroyed now and have its last kill within the window, both ends
        // included. The ticks are the host's own, so the query must be given in the host's clock.
        if (object && isDestroyed(*object) && tick >= query.fromTick && tick <= query.toTick)
            answer.destroyed.add({index});
    }
    server_SendToPlayers({{SeatFilter::OnlySeat, SeatFilter::InGame}, &seat}, answer);
}

void server_ClearKillTimes()
{
    sending.killTicks = {};
}

void server_ExplosionAt(WorldObject* owner, const PosAngles& point, int size)
{
    if (!net_Session.hosting)
        return;
    // Queued before the local explosion, so that any message the explosion causes is queued after
    // it.
    sendExplosion(ExplosionKind::Plain, owner, point, size);
    explosion_AtPoint(owner, point, size);
}

void server_ExplosionAtKind1(WorldObject* owner, const PosAngles& point)
{
    if (!net_Session.hosting)
        return;
    // The size is sent as 0 because this kind takes none, here or in the local call.
    sendExplosion(ExplosionKind::WithDebris, owner, point, 0);
    explosion_Claymore(owner, point);
}

void server_ExplosionAtKind2(WorldObject* owner, const PosAngles& point)
{
    if (!net_Session.hosting)
        return;
    // Clients get the point raised by 0.2, while the local explosion uses the point as given.
    sendExplosion(ExplosionKind::Strike, owner, point, kStrikeSize, kStrikeLift);
    explosion_Spawn(owner, point, kStrikeSize);
}

void server_EffectAtPoint(const FixedVec3& position, int effect, const SoundSet* sound)
{
    if (!net_Session.hosting)
        return;
    const std::string_view soundName = sound ? sound->name : std::string_view();
    // Sent with kSendOnce, unlike the other events here, which take the reliable default. Without
    // a sound the name is empty.
    server_SendToPlayers(kClientsInGame, to_client::Effect{position, effect, soundName}, kSendOnce);
    ptcl_SpawnEffectAt(nullptr, nullptr, position, effect);
    sound_PlayAtPos(sound, position);
}

void server_SoundAtPoint(const SoundSet* sound, const FixedVec3& position)
{
    if (sound)
        server_SendToPlayers(kClientsInGame,
                             to_client::Sound{.soundSet = std::string_view(sound->name), .position = position});
}

void server_BroadcastDialog(std::string_view name, int line)
{
    server_SendToPlayers(kClientsInGame, to_client::Dialogue{name, line});
}

void server_PowerupPickedUp(WorldObject& player, WorldObject& powerUp)
{
    if (!net_Session.hosting)
        return;
    WeaponSlotTable* slots = server_GetPlayerWeaponSlots(player);
    // A character that no seat holds puts the weapon into the slots of the host's seat.
    wpnslots_AddObjectWeapon(slots ? *slots : server_HostSeat().weaponSlots, &player, powerUp);
    server_SendToPlayers(kClientsInGame, to_client::WeaponPickedUp{obj_IndexOf(&player), obj_IndexOf(&powerUp)});
}

to_client::GameEvent server_BuildEvent(EventCode code, const WorldObject* first, const WorldObject* second,
                                       const FixedVec3& position)
{
    // A negative index, as for a missing object, becomes 0, so the receiver cannot tell it from
    // object 0. Only x and y are sent; the height is dropped.
    return {code, std::max(obj_IndexOf(first), 0), std::max(obj_IndexOf(second), 0), position.x, position.y};
}

void server_ItemEvent20(WorldObject& character, WorldObject& flag)
{
    // Flag events go to the host's seat as well, unlike explosions and effects, which the host
    // carries out directly.
    server_SendToPlayers(kEveryoneInGame,
                         server_BuildEvent(EventCode::FlagTaken, &character, nullptr, flag.pose.position));
    if (&character == player_State.object)
        player_SelectNearestFlag();
}

void server_ItemEvent21(WorldObject& character, const FixedVec3& position)
{
    server_SendToPlayers(kEveryoneInGame, server_BuildEvent(EventCode::FlagReturned, &character, nullptr, position));
    // The return is announced for any character, but only one that a seat holds scores for it.
    if (PlayerSlot* seat = server_FindPlayerByObject(character))
        ++seat->score.flagReturns;
}

void server_AnnounceFlagEvent(const WorldObject& flag)
{
    const int id = obj_ItemId(flag);
    if (!item_IsFlag(id))
        return;
    // Every flag that belongs to neither of the first two teams is reported as the third.
    const EventCode code = id == kItemTeam1Flag   ? EventCode::FirstFlagHome
                           : id == kItemTeam2Flag ? EventCode::SecondFlagHome
                                                  : EventCode::ThirdFlagHome;
    server_SendToPlayers(kEveryoneInGame, server_BuildEvent(code, nullptr, nullptr, flag.pose.position));
}

void server_ZeroHealthInBox(const FixedVec3& min, const FixedVec3& max)
{
    if (!net_Session.hosting)
        return;
    // A nonzero holdWord protects a character; server_RespawnPlayer sets it for a new life. Only
    // health changes here, and no kill is broadcast or given a tick.
    for (WorldObject& character : obj_Store.characters)
        if (isInBox(character, min, max) && character.holdWord == 0)
            character.health = 0;
    for (WorldObject& item : obj_Store.items)
        if (isInBox(item, min, max))
            item.health = 0;
    // Only decorations are tested for the building category.
    for (WorldObject& decoration : obj_Store.decorations)
        if (isInBox(decoration, min, max) && obj_Category(decoration) != ItemCategory::Building)
            decoration.health = 0;
}
