/*
 * Turns what the local game wants of the host into messages, and acts at once where it need not
 * wait. A shot on a host goes straight to the server's handler, and outside multiplayer the
 * weapons are loaded here without a message. Dropping a weapon leaves a category and a token in
 * client_State.pendingDrop, against which the host's answer is later matched. Mutes are kept by
 * seat in client_State.mutes. Console lines are offered to the two command functions, which report
 * whether the line was theirs.
 */
#include "net/client/requests.h"

#include "characters/auto_lob.h"
#include "characters/player.h"
#include "core/base/random.h"
#include "core/base/strings.h"
#include "core/input/mouse.h"
#include "graphics/hud2d.h"
#include "net/client/handlers.h"
#include "net/client/state.h"
#include "net/server/handlers.h"
#include "weapons/rounds.h"
#include "weapons/weapon_def.h"
#include "world/explosions.h"
#include "world/object_net_state.h"

#include <algorithm>
#include <bit>

MapCursor client_MapCursor;

namespace {

using to_server::MuteFlag;

// In pumps.
constexpr int kDroppedLifeInMultiplayer = 11160;
constexpr int kDroppedLifeAlone = 37200;

constexpr std::uint8_t kCommandWordMask = 0x5A;
constexpr std::uint8_t kCommandArgumentKey = 0xC3;

// Null for a character that is not in a player's seat. The seat is checked before it indexes the
// mutes, and the callers take null as not muted.
Flags<MuteFlag>* mutesOf(const WorldObject& player)
{
    const bool seated = player.has(ObjectFlag::PlayerControlled) && player.seat >= 0 && player.seat < kMaxSeats;
    return seated ? &client_State.mutes[player.seat] : nullptr;
}

std::string_view withoutLeadingBlanks(std::string_view text)
{
    // For an empty or blank text find_first_not_of gives npos. Limiting that to the size makes
    // substr return an empty view instead of throwing.
    return text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
}

bool beginsWith(std::string_view line, const CommandWordRow& row)
{
    // An empty word would match every line, so it is refused. The stored characters start at index
    // 1 and are capitals XORed with the mask: 'A' is 0x41, is stored as 0x1B, and matches "A" and
    // "a" alike.
    if (row.length() == 0 || row.length() > line.size())
        return false;
    for (std::size_t i = 0; i < row.length(); ++i)
        if (std::uint8_t(str_UpperChar(line[i])) != (row.maskedWord[i + 1] ^ kCommandWordMask))
            return false;
    return true;
}

// Swaps the halves of each byte and then XORs it: 'A', 0x41, becomes 0x14 and then 0xD7. Undoing
// it takes the XOR first and the swap second. The zero at the end is added unmasked, so empty
// arguments still give one byte.
Bytes maskArguments(std::string_view text)
{
    Bytes masked;
    for (char c : text)
        masked.push_back(std::byte(std::rotl(std::uint8_t(c), 4) ^ kCommandArgumentKey));
    masked.push_back({});
    return masked;
}

} // namespace

bool client_SendMessage(ToServer type, Delivery delivery, ByteSpan payload)
{
    return net_QueueMessage(client_State.connection, std::uint8_t(type), delivery, payload);
}

ByteSpan client_PackObjectState(std::span<std::byte> buffer, WorldObject& object, int part)
{
    return objdata_PackClientState(object, buffer.first(std::min(buffer.size(), kMaxPayload)), part);
}

void client_SendFire(const PosAngles& launch, WorldObject& shooter, const WorldObject* target, Flags<ShotFlag> mode,
                     int weaponOrAmmo)
{
    to_server::Fire shot{.shooter = obj_IndexOf(&shooter),
                         .flags = mode,
                         .weaponOrAmmo = weaponOrAmmo,
                         .muzzle = launch.position,
                         .heading = launch.heading,
                         .pitch = launch.pitch,
                         .target = obj_IndexOf(target),
                         .posture = shooter.weaponCategory};
    if (net_Session.hosting) {
        server_ClientFiredRound(nullptr, shot);
        return;
    }

    // The computer's soldiers go through their motions here too, but their rounds come from the host.
    if (!shooter.has(ObjectFlag::PlayerControlled))
        return;
    const bool byAmmunition = mode.has(ShotFlag::Ammunition);
    if (!byAmmunition && !weapon_GetByIndex(weaponOrAmmo))
        return;
    PosAngles aimed = launch;
    // The lob goes into both copies of the pitch, so that the round made here and the one
    // described to the host leave at the same angle.
    if (Angle lob = 0; !byAmmunition && charattr_AutoLobAim(shooter, lob))
        shot.pitch = aimed.pitch = lob;
    // Spawned before the message is sent, because the message carries the round's id. When no
    // round comes of it, the shot still goes out, with kNoRoundId.
    const WorldObject* round =
        rounds_Spawn(aimed, &shooter, byAmmunition ? weaponOrAmmo : weapon_GetRoundType(weaponOrAmmo));
    shot.roundId = round ? round->round.id : kNoRoundId;
    client_SendMessage(shot, net_RepeatedFor(kPumpsPerSecond));
}

void client_SendReload(const WorldObject& object, int slot)
{
    const bool hasOneWeapon = obj_HasAttribute(object, ItemAttribute::EmplacedWeapon);
    client_SendMessage(to_server::Reload{obj_IndexOf(&object), hasOneWeapon ? kOwnWeaponSlot : slot});
}

void client_SendRequest24(WorldObject& dropper, int itemId, int weapon, const DroppedAmmo& ammo,
                          const to_server::Throw& motion)
{
    PendingDrop& pending = client_State.pendingDrop;
    pending = {dropper.weaponCategory, 0};
    // Draws until the token is not 0, since onDropAnswer refuses 0. When the category is kNoAnswer
    // the token stays 0.
    while (pending.category != to_server::DropWeapon::kNoAnswer && pending.token == 0)
        pending.token = std::uint32_t(math_Rand());

    to_server::DropWeapon drop{.itemId = itemId,
                               .weapon = weapon,
                               .dropper = obj_IndexOf(&dropper),
                               .answerCategory = pending.category,
                               .answerToken = pending.token,
                               .motion = motion,
                               .lifetime = net_Session.multiplayer ? kDroppedLifeInMultiplayer : kDroppedLifeAlone};
    std::ranges::transform(ammo, drop.ammo.begin(), [](auto count) { return std::max<std::int16_t>(count, 0); });
    client_SendMessage(drop);
}

void client_RequestWeaponReload(int first, int second, int third)
{
    // In multiplayer one negative argument is enough to hold the request back: 2, -1 and 0 ask for
    // nothing. Otherwise the three numbers do not matter.
    if (!net_Session.multiplayer || std::min({first, second, third}) >= 0)
        client_RequestWeaponReloadMap();
}

void client_RequestWeaponReloadMap()
{
    if (net_Session.multiplayer)
        client_SendMessage(to_server::ReloadWeaponSet{});
    else
        player_LoadAllWeapons();
}

void client_KillObject(int objectIndex, int killer)
{
    // A slot that is free here keeps nothing, or the object that the host later puts there would inherit it.
    WorldObject* object = client_FindObject(objectIndex);
    if (!object)
        return;
    object->health = 0;
    // An object that is already dead keeps its first killer, and its hook is not run again. For
    // the others the killer is set before the hook, which can then read it.
    if (object->has(ObjectFlag::Dead))
        return;
    object->killer = client_FindObject(killer);
    obj_RunHook(*object, HookReason::KilledByHost);
}

void client_RequestMute(int seat, bool waypoints)
{
    if (seat < 1 || seat >= kMaxSeats)
        return;
    const MuteFlag kind = waypoints ? MuteFlag::Waypoints : MuteFlag::Chat;
    client_State.mutes[seat].toggle(kind);
    client_SendMessage(to_server::Mute{seat, kind});
}

bool client_IsTextChatMuted(const WorldObject& player)
{
    const Flags<MuteFlag>* mutes = mutesOf(player);
    return mutes && mutes->has(MuteFlag::Chat);
}

bool client_IsWaypointMuted(const WorldObject& player)
{
    const Flags<MuteFlag>* mutes = mutesOf(player);
    return mutes && mutes->has(MuteFlag::Waypoints);
}

void client_ClearMute(const WorldObject& player)
{
    if (Flags<MuteFlag>* mutes = mutesOf(player))
        *mutes = {};
}

bool net_ConsoleServerCommand(std::string_view line)
{
    line = withoutLeadingBlanks(line);
    // With "  server kick 3" the word is "server" and "kick 3" is sent. A line without a further
    // blank is all word, so a bare "SERVER" sends an empty command and still counts as handled.
    const std::string_view word = line.substr(0, line.find_first_of(" \t"));
    if (!str_EqualNoCase(word, "SERVER"))
        return false;
    client_SendMessage(to_server::ConsoleCommand{withoutLeadingBlanks(line.substr(word.size()))});
    return true;
}

bool client_SendCommandWord(std::string_view line)
{
    line = withoutLeadingBlanks(line);
    // The first row that fits wins. beginsWith compares only the start of the line, so the order
    // of the rows matters where one word begins another.
    for (const CommandWordRow& row : client_State.commandWords) {
        if (!beginsWith(line, row))
            continue;
        const Bytes arguments = maskArguments(withoutLeadingBlanks(line.substr(row.length())));
        client_SendMessage(to_server::CommandWord{row.command, arguments}, net_RepeatedFor());
        return true;
    }
    return false;
}

void client_SendAudioMacro(int macro)
{
    client_SendMessage(to_server::AudioMacro{macro}, kSendOnce);
}

void client_SetMapCursor(MouseEvent event)
{
    const Screen2D& screen = hud2d_Screen;
    if (event == MouseEvent::LeftDown) {
        client_MapCursor.pressed = true;
    } else if (event == MouseEvent::Move) {
        // The outer max comes last on purpose: at a width of 640, 700 becomes 639 and -5 becomes
        // 0, and at a width of 0 the result is 0, not -1.
        client_MapCursor.x = std::max(std::min(mouse_State.x, screen.width - 1), 0);
        client_MapCursor.y = std::max(std::min(mouse_State.y, screen.height - 1), 0);
    }
}
