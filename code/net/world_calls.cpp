/*
 * Fills the two tables of calls through which world code reaches the server and the client, so
 * that the world needs no includes from the network side. It has to run before anything in the
 * world uses an entry.
 */
#include "net/world_calls.h"

#include "net/client/requests.h"
#include "net/client/state.h"
#include "net/provider.h"
#include "net/server/fire_missions.h"
#include "net/server/rules.h"
#include "net/server/seats.h"
#include "net/server/sending.h"
#include "net/server/update.h"
#include "net/server/weapon_handlers.h"
#include "world/net_link.h"

void net_ConnectWorld()
{
    // Designated initializers must follow the order in which the struct declares its members. The
    // assignment replaces the whole table, so an entry left out here falls back to its default and
    // does not keep an earlier value.
    netlink_ServerCalls = {
        .removeObject = server_RemoveObject,
        .broadcastObjectKilled = server_BroadcastObjectKilled,
        .broadcastObjectDestroyed = server_BroadcastObjectDestroyed,
        .zeroHealthInBox = server_ZeroHealthInBox,
        .itemDelivered = server_ItemDelivered,
        .flagTaken = server_ItemEvent20,
        .flagReturned = server_ItemEvent21,
        .announceFlagEvent = server_AnnounceFlagEvent,
        .explosionAt = server_ExplosionAt,
        .explosionAtKind1 = server_ExplosionAtKind1,
        .explosionAtKind2 = server_ExplosionAtKind2,
        .effectAtPoint = server_EffectAtPoint,
        .soundAtPoint = server_SoundAtPoint,
        .creditKill = server_CreditKill,
        .playerKilled = server_PlayerKilled,
        .objectDied = server_ObjectDied,
        .powerupPickedUp = server_PowerupPickedUp,
        .countPlayers = server_CountPlayers,
        .startCountdown = server_GetStartCountdown,
        .fireMissionCount = server_GetFireMissionCount,
        .setFireMissionCount = server_SetFireMissionCount,
        .sendToPlayers = server_SendToPlayers,
        .sendObjectState = server_SendObjectState,
        .seats = server_Seats,
        .findPlayerByObject = server_FindPlayerByObject,
        .isPlaying = server_IsPlaying,
        .playerWeaponSlots = server_GetPlayerWeaponSlots,
        .chooseSpawn = server_ChooseSpawn,
    };
    // The state entry returns a reference, so callers see and change the live client_State, not a
    // copy. The localId entry reads the provider at each call, so it follows a later change of the
    // id, which it narrows to 32 bits.
    netlink_ClientCalls = {
        .localHealth = client_GetLocalHealth,
        .localCondition = client_GetLocalCondition,
        .startCountdown = client_GetStartCountdown,
        .clearMute = client_ClearMute,
        .sendFire = client_SendFire,
        .sendReload = client_SendReload,
        .sendMessage = client_SendMessage,
        .packObjectState = client_PackObjectState,
        .sendDrop = client_SendRequest24,
        .setMapCursor = client_SetMapCursor,
        .state = []() -> ClientState& { return client_State; },
        .localId = [] { return std::uint32_t(net_Provider.localId); },
    };
}
