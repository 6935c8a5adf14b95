// What happens to the objects of the world. The host has seen most of it happen, and does not hear it again.

#include "effects/effect.h"
#include "net/client/handlers.h"
#include "net/client/requests.h"
#include "net/client/state.h"
#include "net/messages/object_messages.h"
#include "weapons/actions.h"
#include "weapons/ammodef.h"
#include "weapons/rounds.h"
#include "weapons/weapon_def.h"
#include "world/attach.h"
#include "world/doors.h"
#include "world/explosions.h"
#include "world/game_link.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/item_ids.h"
#include "world/local_player.h"
#include "world/object_net_state.h"

namespace {

// From a speaker's position to his mouth.
constexpr Fixed kMouthHeight = kFixedOne;
constexpr Fixed kMouthReach = kFixedOne / 2;

// The record is handed on undecoded. A ByteSpan owns no storage, so the bytes have to be applied
// before the handler returns and must not be kept.
void onObjectState(const to_client::ObjectState& message)
{
    objdata_ApplyState(message.bytes);
}

void onRoundState(const to_client::RoundState& message)
{
    objdata_ApplyRoundState(message.bytes);
}

void onRemoveObject(const to_client::RemoveObject& message)
{
    // The local player goes only with the whole mission.
    if (WorldObject* object = obj_AtIndex(message.object); !net_Session.hosting && object != player_State.object)
        obj_Delete(object);
}

void onObjectDied(const to_client::ObjectDied& message)
{
    WorldObject* object = client_FindObject(message.object);
    if (net_Session.hosting || !object)
        return;
    // Health is already 0 when the hook runs, so a hook that looks at the object finds it dead. An
    // index that no longer finds an object has been passed over above.
    object->health = 0;
    obj_RunHook(*object, HookReason::KilledByHost);
}

void onObjectKilled(const to_client::ObjectKilled& message)
{
    if (!net_Session.hosting)
        client_KillObject(message.object, message.killer);
}

// One step of an exchange that the client drives: each batch with entries is applied and answered
// with a query that names where the next batch starts. An empty batch ends it, as no further query
// goes out.
void onDestroyedObjects(const to_client::DestroyedObjects& message)
{
    if (message.destroyed.empty())
        return;
    // These deaths are reported after the fact and name no killer, so kNoObject stands in his
    // place.
    for (const auto& entry : message.destroyed)
        client_KillObject(entry.object, kNoObject);
    client_SendMessage(to_server::DestroyedObjectsQuery{client_State.transferBegunTick, client_State.transferEndedTick,
                                                        message.nextObject});
}

void onFlagPosition(const to_client::FlagPosition& message)
{
    // The index counts within the item store, not over all objects as in the removal handler. A
    // slot that is empty or holds something other than a flag is left alone.
    WorldObject* flag = obj_Store.items.at(message.index);
    if (!flag || !item_IsFlag(obj_ItemId(*flag)))
        return;
    flag->flags = client_WithLowByte(flag->flags, message.flags);
    flag->pose.position = message.position;
    // Has to follow the new position, or the matrix would still be that of the old place.
    obj_RefreshStaticMatrix(*flag);
}

// Repeats a shot on this machine. The message names either a kind of ammunition or a weapon; for a
// weapon its fire action is run first and the ammunition is then looked up from it. Both ways end
// in one spawned round.
void onRoundFired(const to_client::RoundFired& shot)
{
    WorldObject* shooter = client_FindObject(shot.shooter);
    if (net_Session.hosting || !shooter)
        return;

    // Holds an ammunition index only if the Ammunition flag is set. Otherwise the same number is a
    // weapon index and is replaced below before it is used as ammunition.
    int ammo = shot.weaponOrAmmo;
    if (!shot.flags.has(ShotFlag::Ammunition)) {
        WeaponDef* weapon = weapon_GetByIndex(shot.weaponOrAmmo);
        if (!weapon || !shot.flags.has(ShotFlag::Weapon))
            return;
        // Somebody else's gun has no slot here, so its ramp climbs from rest instead of dropping from the top.
        action_Run(weapon->action(WeaponAction::Fire), nullptr, shooter);
        ammo = weapon_GetRoundType(shot.weaponOrAmmo);
    }
    if (!ammodef_Get(ammo))
        return;
    // Set just around the spawn, so that the round takes the number the message gives it. Without
    // the reset afterwards, the next round spawned here could take that number too.
    net_OverrideRoundId = shot.roundId;
    rounds_Spawn({shot.muzzle, shot.heading, shot.pitch}, shooter, ammo);
    net_OverrideRoundId = kNoRoundId;
}

// An explosion may have no owner, but then the message must say so with kNoObject. An index that
// should name an object and finds none drops the whole message.
void onExplosion(const to_client::Explosion& message)
{
    WorldObject* owner = obj_AtIndex(message.object);
    if (net_Session.hosting || (!owner && message.object != kNoObject))
        return;
    const PosAngles point{message.position, message.heading};
    // The size counts for Plain and Strike only; WithDebris is spawned without it. A value outside
    // these three kinds does nothing.
    switch (message.kind) {
    case to_client::ExplosionKind::Plain: explosion_AtPoint(owner, point, message.size); break;
    case to_client::ExplosionKind::WithDebris: explosion_Claymore(owner, point); break;
    case to_client::ExplosionKind::Strike: explosion_Spawn(owner, point, message.size); break;
    }
}

void onEffect(const to_client::Effect& message)
{
    if (net_Session.hosting)
        return;
    ptcl_SpawnEffectAt(nullptr, nullptr, message.position, message.effect);
    sound_PlayAt(sound_FindSet(message.soundSet), message.position, nullptr);
}

// Unlike the effect handler this has no hosting test, so the sound also plays on a hosting machine
// that gets the message. A mode other than these two plays nothing.
void onSound(const to_client::Sound& message)
{
    const SoundSet* set = sound_FindSet(message.soundSet);
    if (message.mode == to_client::Sound::Mode::Everywhere)
        sound_Play2D(set);
    else if (message.mode == to_client::Sound::Mode::AtPoint)
        sound_PlayAtPos(set, message.position);
}

void onAudioMacro(const to_client::AudioMacro& message)
{
    const WorldObject* speaker = obj_Store.characters.at(message.speaker);
    if (!net_Session.hostPlays || !speaker || !speaker->inUse())
        return;
    // The sound starts half a unit along the speaker's heading and one unit up: with his position
    // at height 3, it is heard from height 4.
    FixedVec3 mouth = speaker->pose.position + geo_Along(speaker->pose.heading, kMouthReach);
    mouth.z += kMouthHeight;
    sound_PlayAtObject(sound_FindSet(message.soundSet), mouth, speaker);
}

// The line is played with the appearance of the local player's object, so without such an object
// the message is dropped.
void client_HandleDialog(const to_client::Dialogue& message)
{
    if (!net_Session.hosting && player_State.object)
        gamelink_Game().playDialogueLine(player_State.object->appearance, message.name, message.line);
}

void onClearBlips(const to_client::ClearBlips&)
{
    gamelink_Game().clearBlips();
}

// The character is looked up only to make sure that the slot is filled; the game is given the
// index, not the object.
void onBlipOnObject(const to_client::BlipOnObject& blip)
{
    if (obj_Store.characters.at(blip.object))
        gamelink_Game().setBlipFromPlayer(blip.object, blip.kind, blip.flags);
}

// Differs from the handler above in that the pose comes with the message, though the character's
// slot must still be filled.
void onBlipAtPoint(const to_client::BlipAtPoint& message)
{
    const to_client::BlipOnObject& blip = message.blip;
    if (obj_Store.characters.at(blip.object))
        gamelink_Game().setBlipFromMessage(blip.object, blip.kind, blip.flags, message.pose);
}

// Each row takes its message type from its handler's parameter, and a payload that does not decode
// never reaches the handler. The order of rows has no meaning as long as no two share a type; in a
// table built from them, the later one would replace the earlier.
constexpr NetHandlerRow<> kRows[] = {
    net_Handler<onObjectState>,
    net_Handler<onRoundState>,
    net_Handler<onRemoveObject>,
    net_Handler<onObjectDied>,
    net_Handler<onObjectKilled>,
    net_Handler<onDestroyedObjects>,
    net_Handler<onFlagPosition>,
    net_Handler<client_HandleDoorState>,
    net_Handler<attach_HandleAttached>,
    net_Handler<attach_HandleDetached>,
    net_Handler<onRoundFired>,
    net_Handler<onExplosion>,
    net_Handler<onEffect>,
    net_Handler<onSound>,
    net_Handler<onAudioMacro>,
    net_Handler<client_HandleDialog>,
    net_Handler<onClearBlips>,
    net_Handler<onBlipOnObject>,
    net_Handler<onBlipAtPoint>,
};

} // namespace

// Handler tables keep pointers to the rows, so the rows must have static storage, as kRows has.
ClientHandlers client_WorldHandlers()
{
    return kRows;
}
