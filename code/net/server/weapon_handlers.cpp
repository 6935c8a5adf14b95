/*
 * Checks what players ask to do with weapons against the server's own objects and slots, then
 * carries it out and tells the clients. A shot passes through server_ClientFiredRound, which finds
 * the seat, turns a weapon into its ammunition, tests ownership, slot and reach, spawns the round
 * and records it. Charges and dropped weapons share one throwing step that puts a new item into
 * the world. The host is often exempt from the slot tests and changes, while a client's slots are
 * changed here.
 */
#include "net/server/weapon_handlers.h"

#include "characters/auto_lob.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "models/model_object.h"
#include "net/client/requests.h"
#include "net/server/client_updates.h"
#include "net/server/handlers.h"
#include "net/server/records.h"
#include "net/server/seats.h"
#include "net/server/sending.h"
#include "weapons/actions.h"
#include "weapons/ammo_pools.h"
#include "weapons/ammodef.h"
#include "weapons/emplaced.h"
#include "weapons/powerup.h"
#include "weapons/rounds.h"
#include "weapons/weapon_def.h"
#include "weapons/weapon_slots.h"
#include "world/behaviour_tables.h"
#include "world/game_settings.h"
#include "world/geometry.h"
#include "world/item_ids.h"
#include "world/movement.h"
#include "world/object_store.h"
#include "world/object_update.h"
#include "world/terrain/terrain_query.h"

#include <algorithm>
#include <utility>

using to_server::Fire;
using to_server::ThrowFlag;

namespace {

constexpr Fixed kMuzzleReach = fixed_FromUnits(15);
constexpr int kMaxDeadPeriods = 5;
// Leaves serials from 0 to 511 for each seat.
constexpr int kRoundSerialBits = 9;

constexpr Fixed kThrowSpeed = kFixedOne / 8;
constexpr std::int8_t kThrowBounces = 16;
constexpr int kChargeLife = 128;
constexpr int kDroppedWeaponLife = 7936;

// Gives back false so that a caller can log and refuse in one return statement.
template <typename... Arguments>
bool reject(std::string_view format, const Arguments&... arguments)
{
    errlog_Write(str_Format(format, arguments...));
    return false;
}

bool commands(const PlayerSlot& seat, const WorldObject* object)
{
    // The object is tested first, so a null one cannot match an empty mountedObject.
    // server_IsPlaying must come before seat.object is followed, because it rules out a null
    // there.
    return object && server_IsPlaying(seat) && (object == seat.object || object == seat.object->mountedObject);
}

bool isWithinReach(const PlayerSlot& seat, const WorldObject& shooter, const Fire& shot)
{
    // The cube comes first because the distance of points that are very far apart wraps.
    const Fixed distance = math_ApproxDistPoints(shot.muzzle, shooter.pose.position);
    // Both tests must pass: the cube rules out a wrapped distance, and the distance rules out the
    // cube's corners.
    if (geo_WithinCube(shot.muzzle, shooter.pose.position, kMuzzleReach) && distance <= kMuzzleReach)
        return true;
    reject("RoundFired: Rejected - Too far, Player:%s", seat.name);
    return reject("          : Dist:%8.8x DcbIdx: %d", distance, shot.shooter);
}

bool mayFireAs(const PlayerSlot& seat, const WorldObject* shooter, const Fire& shot)
{
    if (!seat.object)
        return reject("NULL dcb in AddRound, server state %i", seat.state);
    // Past this test the shooter is not null, which acceptShot relies on when it passes the
    // shooter on by reference.
    if (!shooter || (shooter != seat.object && shooter != seat.object->mountedObject))
        return reject("player %s bad addround owner NPdcb: %i, addrounddcb: %i", seat.name, obj_IndexOf(seat.object),
                      shot.shooter);
    // Outside multiplayer the state of the character is not asked about here.
    return !net_Session.multiplayer || server_IsPlaying(seat);
}

WeaponSlot* findSlot(PlayerSlot& seat, const WeaponDef& weapon)
{
    // An emplaced weapon keeps its slot in the gun and not with the player, so the result is null
    // when the player is not mounted on such a gun.
    if (!weapon.flags.has(WeaponFlag::Emplaced))
        return &seat.weaponSlots[weapon.slotIndex()];
    WorldObject* gun = seat.object->mountedObject;
    return gun && obj_HasAttribute(*gun, ItemAttribute::EmplacedWeapon) ? &gun->emplaced.slot : nullptr;
}

// A client's own machine has fired the weapon; here its copy makes the noise and loses the round.
void fireForClient(PlayerSlot& seat, WeaponSlot& slot)
{
    const WeaponDef& weapon = *slot.weapon;
    const ActionDef& action = weapon.action(WeaponAction::Fire);
    // The exchange reads the pump of the last shot and stores the present one in a single step.
    const int pumpsSinceLast = int(server_State.pumps - std::exchange(seat.checks.lastShotPump, server_State.pumps));
    // Two servings of slack are allowed. With a delay of 20 and an updateRate of 4, a gap of 12
    // pumps passes and one of 11 is logged. The shot itself goes on in both cases.
    if (action.delay > pumpsSinceLast + 2 * net_Session.updateRate)
        errlog_Write(
            str_Format("Debug: fire rate cheating? - %s Cat: %i Rnk: %i", seat.name, weapon.category, weapon.rank));
    action_Run(action, nullptr, seat.object);
    if (weapon.hasClip())
        weapon_TakeShotAmmo(slot, *seat.object);
}

bool acceptWeaponShot(PlayerSlot& seat, WorldObject& shooter, const Fire& shot, const WeaponDef& weapon)
{
    // A gunship counts its own stores and has no slots.
    const bool hasSlots = obj_Category(*seat.object) == ItemCategory::Person;
    // From here a null slot means a shooter without slots; a person without one is refused just
    // below.
    WeaponSlot* slot = hasSlots ? findSlot(seat, weapon) : nullptr;
    if (hasSlots && !slot)
        return reject("server_ClientFiredRound: Player:%s fired an emplaced wpn but isn't attached to one!!!",
                      seat.name);

    // The host's own weapon has just made the same test itself.
    const bool usesSlot = slot && !seat.isHost;
    // The weapon in the slot is compared before weapon_UseRound is called, so a claim to fire some
    // other weapon does not touch the slot.
    if (seat.life.deadPeriods >= kMaxDeadPeriods ||
        (usesSlot && (slot->weapon != &weapon || !weapon_UseRound(*slot, *seat.object))))
        return reject("server_ClientFiredRound: Player:%s Dead?:%s Type:%d Ammo left:%d Death Clock:%d", seat.name,
                      shooter.has(ObjectFlag::Dead) ? "Yes" : "No", shot.weaponOrAmmo, slot ? slot->clip : 0,
                      seat.life.deadPeriods);

    // A client is measured unless the weapon is exempt. The host is measured just when its shot
    // names no target.
    const bool checksReach = !weapon.flags.has(WeaponFlag::NoRangeCheck) && (!seat.isHost || shot.target == kNoObject);
    if (checksReach && !isWithinReach(seat, shooter, shot))
        return false;

    if (!seat.isHost) {
        // The message sets the weapon in hand on the server's copy. Its posture field carries the
        // weapon category, and a value out of range leaves the old one in place.
        seat.object->currentWeapon = shot.weaponOrAmmo;
        if (shot.posture < kWeaponCategories)
            seat.object->weaponCategory = std::int16_t(shot.posture);
    }
    // This waits until the reach test has passed, so a shot refused there makes no noise.
    if (usesSlot)
        fireForClient(seat, *slot);
    return true;
}

bool acceptShot(PlayerSlot* seat, WorldObject* shooter, const Fire& shot, const WeaponDef* weapon)
{
    // A shot without a seat comes from the world or from the host's side, and the host may also
    // fire bare ammunition. Neither is tested, and the shooter may be null.
    if (!seat || (seat->isHost && !weapon))
        return true;
    if (!mayFireAs(*seat, shooter, shot))
        return false;
    // Bare ammunition has no slot to check, so the reach is what remains to test.
    return weapon ? acceptWeaponShot(*seat, *shooter, shot, *weapon) : isWithinReach(*seat, *shooter, shot);
}

// The result is the id by which every machine knows the round. A client's keeps the serial that the client gave it.
int spawnRound(const PlayerSlot* seat, const PosAngles& launch, WorldObject* shooter, int ammo, int serial)
{
    // The seat number goes above the nine serial bits, so ids of different seats cannot collide.
    // Seat 3 with serial 513 keeps 513 & 511 = 1 and gets 1536 + 1 = 1537.
    if (seat && !seat->isHost)
        net_OverrideRoundId = seat->index << kRoundSerialBits | (serial & ((1 << kRoundSerialBits) - 1));
    const WorldObject* round = rounds_Spawn(launch, shooter, ammo);
    // The override is shared state. If it stayed set, the next round would be spawned under this
    // client's id.
    net_OverrideRoundId = kNoRoundId;
    return round ? round->round.id : kNoRoundId;
}

bool isPlacedCharge(int itemId)
{
    return std::ranges::find(kItemPlacedCharges, itemId) != std::end(kItemPlacedCharges);
}

// Null when there is no such item or no room for it.
WorldObject* throwItem(int itemId, WorldObject& owner, const to_server::Throw& motion, int life)
{
    // The item is prepared in a local object, and its motion is set on the listed one that
    // obj_AddToList returns.
    WorldObject prepared;
    prepared.itemIndex = item_FindById(itemId);
    prepared.pose = {motion.position, motion.heading, motion.pitch};
    prepared.owner = &owner;
    prepared.flags.set(ObjectFlag::Indoors, owner.has(ObjectFlag::Indoors));
    prepared.flags.set(ObjectFlag::StateChanged, motion.flags.has(ThrowFlag::Dropped));
    dcb_EnableItemType(prepared.itemIndex);
    WorldObject* item = item_BindObject(prepared) ? obj_AddToList(prepared) : nullptr;
    if (!item)
        return nullptr;

    // A gentle throw has an eighth of the speed: 1/64 of a unit instead of 1/8.
    const Fixed speed = motion.flags.has(ThrowFlag::Gentle) ? kThrowSpeed / 8 : kThrowSpeed;
    item->velocity = rounds_VelocityAlong(motion.heading, motion.pitch, speed);
    item->bounceCount = kThrowBounces;
    item->periodicCountdown = life;
    obj_SetInList(item);
    obj_BuildNeighbourList(*item);
    return item;
}

bool giveUpWeapon(PlayerSlot& seat, const WeaponDef& weapon)
{
    WeaponSlot& slot = seat.weaponSlots[weapon.slotIndex()];
    // Stops a client from dropping a weapon that its slot does not hold.
    if (slot.weapon != &weapon)
        return false;
    seat.object->currentWeapon = 0;
    wpnslots_Init(slot, nullptr, seat.object);
    return true;
}

// A player leaves one weapon lying at a time.
// Nobody can take a weapon that is still in flight.
void layDown(WorldObject& item)
{
    constexpr Fixed kGripHeight = kFixedOne / 8;
    FixedVec3& position = item.pose.position;
    const Fixed ground = terrain_GetHeight(position.x, position.y);
    // An item 1.5 units above the terrain, or below it, is set 1/8 of a unit over the ground. From
    // 2 units up it keeps its height, and so does one indoors, where the terrain need not be the
    // floor.
    if (!item.has(ObjectFlag::Indoors) && position.z - ground < fixed_FromUnits(2))
        position.z = ground + kGripHeight;
    item.velocity = {};
    item.bounceCount = 0;
    item.radius = item.model ? item.model->radius : 0;
}

void leaveWeapon(WorldObject& dropper, const WeaponDef& weapon, const to_server::DropWeapon& message)
{
    // The item must be the one that belongs to this weapon, and an index of 0 means that it is
    // unknown.
    if (message.itemId != weapon.pickUpItemId || item_FindById(message.itemId) == 0)
        return;
    // Marks the dropper's earlier weapons for removal. It has to run before the new one is made,
    // which would otherwise match too. Owned items whose currentWeapon is 0 are spared.
    for (WorldObject& item : obj_Store.items)
        if (item.inUse() && item.owner == &dropper && item.currentWeapon != 0)
            item.removalCountdown = 1;

    WorldObject* item = throwItem(message.itemId, dropper, message.motion, kDroppedWeaponLife);
    if (!item)
        return;
    powerup_InitObject(*item);
    layDown(*item);
    item->currentWeapon = message.weapon;
    // The lifetime comes from the message, so 0 or less is raised to 1, the value that also marks
    // older weapons above.
    item->removalCountdown = std::max(message.lifetime, 1);
    // Negative counts become 0: a message with 30 and -5 leaves 30 and 0.
    std::ranges::transform(message.ammo, item->powerUp.droppedAmmo.begin(),
                           [](std::int16_t count) { return std::max<std::int16_t>(count, 0); });
    // Sent last, so that the message is built from the finished item with its resting place,
    // weapon and ammunition.
    server_SendToPlayers(kClientsInGame, server_BuildNewObject(*item));
}

} // namespace

bool server_IsPlaying(const PlayerSlot& seat)
{
    return seat.inGame() && seat.object && !seat.object->has(ObjectFlag::Dead);
}

bool server_ClientFiredRound(PlayerSlot* sender, const Fire& shot)
{
    WorldObject* shooter = obj_AtIndex(shot.shooter);
    // Without a sender the seat is looked up by the shooter, and it is kept just when it is the
    // host's. A null shooter leaves the seat null.
    PlayerSlot* seat = sender || !shooter ? sender : server_FindPlayerByObject(*shooter);
    if (!sender && seat && !seat->isHost)
        seat = nullptr; // The host's own doing, in a client's name.

    const WeaponDef* weapon = nullptr;
    int ammo = shot.weaponOrAmmo;
    // The same field holds a weapon or, with the Ammunition flag, a kind of round; from here on
    // `ammo` is the round in both cases.
    if (!shot.flags.has(ShotFlag::Ammunition)) {
        weapon = weapon_GetByIndex(shot.weaponOrAmmo);
        if (!weapon)
            return reject("Tried to fire NULL wpn, %i", shot.weaponOrAmmo);
        ammo = weapon_GetRoundType(shot.weaponOrAmmo);
    }
    // The ammunition is checked first because acceptShot can already take a round from the slot.
    if (!ammodef_Get(ammo) || !acceptShot(seat, shooter, shot, weapon))
        return false;

    PosAngles launch{shot.muzzle, shot.heading, shot.pitch};
    // The lob replaces the pitch of the message, and the record below carries the new one, so
    // clients are told of the launch that was really used.
    if (Angle lob; weapon && shooter && weapon->flags.has(WeaponFlag::AutoLob) && charattr_AutoLobAim(*shooter, lob))
        launch.pitch = lob;
    if (seat) {
        // Counts accepted shots, even if no round can be spawned afterwards.
        ++seat->score.shots;
        if (net_Session.multiplayer && seat->object)
            seat->object->holdWord = 0; // Whoever shoots can be shot.
    }
    const int id = spawnRound(seat, launch, shooter, ammo, shot.roundId);
    server_RecordFiredRound(
        {shot.flags, shot.weaponOrAmmo, shot.muzzle, launch.heading, launch.pitch, shot.shooter, id});
    return true;
}

void server_HandleFire(PlayerSlot& sender, const Fire& shot)
{
    server_ClientFiredRound(&sender, shot);
}

void server_HandleReload(PlayerSlot& sender, const to_server::Reload& message)
{
    WorldObject* object = obj_AtIndex(message.object);
    // The slot number comes from the message and must be checked before weapon_ReloadSlot uses it.
    const bool slotExists = message.slot < kWeaponSlots || message.slot == kOwnWeaponSlot;
    if (!object || !slotExists || (!sender.isHost && !commands(sender, object)))
        return;
    server_SendToPlayers(kEveryoneInGame, to_client::Reload{message.object, message.slot});
    if (!sender.isHost)
        weapon_ReloadSlot(*object, message.slot);
}

void server_HandleWeaponSet(PlayerSlot& sender, const to_server::ReloadWeaponSet&)
{
    // Allowed in an armory, or anywhere while the start countdown runs.
    if (!sender.object || (!sender.object->has(ObjectFlag::InArmory) && server_State.startCountdown == 0))
        return;
    errlog_Write("server_SetPlayerWeapons: loadall");
    // The weapons are issued first, so that the clips are loaded for the new set.
    server_IssueWeapons(sender);
    server_LoadClips(sender);
}

void server_HandleDetonate(PlayerSlot& sender, const to_server::DetonateCharges&)
{
    for (WorldObject& item : obj_Store.items) {
        // The sender's object is tested first, or items without an owner would match a null one.
        if (sender.object && item.owner == sender.object && isPlacedCharge(obj_ItemId(item)) &&
            !item.has({ObjectFlag::Inactive, ObjectFlag::Dead})) {
            // Health is at 0 before the hook runs, so the hook meets a charge that is already
            // spent.
            item.health = 0;
            obj_RunHook(item, HookReason::Hit);
        }
    }
}

void server_HandleDropItem(PlayerSlot& sender, const to_server::DropItem& message)
{
    // The cube alone is used here, so the charge may start up to 15 units away along each axis.
    if (!server_IsPlaying(sender) || !isPlacedCharge(message.itemId) || item_FindById(message.itemId) == 0 ||
        !geo_WithinCube(message.motion.position, sender.object->pose.position, kMuzzleReach))
        return;
    if (WorldObject* charge = throwItem(message.itemId, *sender.object, message.motion, kChargeLife)) {
        // Team and flight are set before the message is built, so that it describes the finished
        // charge.
        charge->team = sender.object->team;
        charge->think = obj_ThinkBallistic;
        server_SendToPlayers(kClientsInGame, server_BuildNewObject(*charge));
    }
}

void server_HandleDropWeapon(PlayerSlot& sender, const to_server::DropWeapon& message)
{
    if (game_Settings.noDropWeapons)
        return;
    const WeaponDef* weapon = weapon_GetByIndex(message.weapon);
    // The null test matters: a bad index also gives null, and the two would compare equal.
    if (sender.object && sender.object == obj_AtIndex(message.dropper)) {
        if (!weapon || (!sender.isHost && !giveUpWeapon(sender, *weapon)))
            return;
        // A living client just loses the weapon from its slot; an item is left lying when the
        // dropper is dead.
        if (sender.object->has(ObjectFlag::Dead))
            leaveWeapon(*sender.object, *weapon, message);
    }
    // The answer goes out even when the dropper is not the sender's object, but not after a failed
    // giveUpWeapon.
    if (message.answerCategory != to_server::DropWeapon::kNoAnswer)
        server_SendToSeat(sender, to_client::DropAnswer{message.answerCategory, message.answerToken});
}

void server_HandlePickUp(PlayerSlot& sender, const to_server::PickUpWeapon& message)
{
    WorldObject* item = obj_AtIndex(message.object);
    // The index may also name a character, so the object must be found in the item array.
    if (!item || !item->inUse() || obj_Store.items.indexOf(*item) < 0)
        return;

    // A power-up of the mission's own gives its weapon when it is touched, and may come back.
    if (item->powerUp.definition)
        return;
    // For a client, wpnslots_AddObjectWeapon runs last, after the tests, and if it fails the item
    // stays. The host's word is enough to remove it.
    if (sender.isHost || (server_IsPlaying(sender) && obj_HasAttribute(*item, ItemAttribute::PowerUp) &&
                          wpnslots_AddObjectWeapon(sender.weaponSlots, sender.object, *item)))
        server_RemoveObject(*item);
}
