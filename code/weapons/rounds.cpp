/*
 * Keeps rounds in a fixed ring of records, from launch to removal. rounds_Spawn sorts ammunition
 * into an instant blast, a shotgun load or a single round; the last two take their records through
 * launchRound and takeRecord, which ends whatever still flies in the next slot. rounds_UpdateAll
 * runs the live slots, and rounds_Remove ends a round and lets go of its light and effect. An
 * ended record keeps its contents until its slot is taken again or the table is cleared, so an id
 * can outlast the flight.
 */
#include "weapons/rounds.h"

#include "core/base/random.h"
#include "effects/effect.h"
#include "models/dynamic_lights.h"
#include "net/client/state.h"
#include "weapons/ammodef.h"
#include "weapons/blasts.h"
#include "weapons/ordnance.h"
#include "weapons/round_flight.h"
#include "world/behaviour_tables.h"
#include "world/explosions.h"
#include "world/geometry.h"
#include "world/net_link.h"
#include "world/sense_events.h"
#include "world/sound_emitters.h"

#include <algorithm>

int net_OverrideRoundId = kNoRoundId;

namespace {

// Gives 512 sequence numbers, as many as there are slots, and leaves seven bits of the 16-bit id
// for the seat.
constexpr int kSequenceBits = 9;
constexpr int kMaxPellets = 32;
constexpr int kFlightSoundLinger = 15;
// A whole turn is 2 to the 32nd, divided here by 360.
constexpr double kAnglesPerDegree = 11930464;

// Rounds fly by the upper halves of their angles, which is all that the network carries.
constexpr Angle kCoarseAngle = ~0xFFFF;

// By team.
constexpr std::uint32_t kTracerColours[] = {0xFFFFFFFF, 0xB9A0A0FF, 0xB9FFA0A0, 0xB9FFFF00, 0xB9FF027F};

// The two arrays run side by side: live[i] tells whether records[i] is in use.
struct RoundTable {
    std::array<WorldObject, kMaxRounds> records;
    std::array<bool, kMaxRounds> live{};
    int lastSlot = 0;
    int sequence = 0;
} table;

std::uint16_t nextRoundId()
{
    // An id that was set from outside is used as it is and does not advance the sequence. It stays
    // in force until the network code changes it.
    if (std::uint16_t(net_OverrideRoundId) != kNoRoundId)
        return std::uint16_t(net_OverrideRoundId);
    table.sequence = (table.sequence + 1) % (1 << kSequenceBits);
    // Seat 3 with sequence 5 gives 3 * 512 + 5 = 1541, so seats do not take each other's ids.
    return std::uint16_t(netlink_Client().state().ownSeat << kSequenceBits | table.sequence);
}

WorldObject& takeRecord()
{
    table.lastSlot = (table.lastSlot + 1) % kMaxRounds;
    WorldObject& round = table.records[table.lastSlot];
    // The old round must be removed before the record is wiped, because its light handle, effect
    // and sense event are found only there.
    if (table.live[table.lastSlot])
        rounds_Remove(round);
    round = {};
    round.round.id = nextRoundId();
    obj_SetInList(&round);
    table.live[table.lastSlot] = true;
    return round;
}

WorldObject& launchRound(const PosAngles& launch, WorldObject* owner, int ammoIndex, Angle yawSpread, Angle pitchSpread)
{
    const AmmoDef& ammunition = *ammodef_Get(ammoIndex);
    WorldObject& round = takeRecord();
    round.pose = launch;
    // The spread is added after the angles are coarsened, so its fine part is kept. The pose keeps
    // the full launch angles.
    round.velocity = rounds_VelocityAlong((launch.heading & kCoarseAngle) + yawSpread,
                                          (launch.pitch & kCoarseAngle) + pitchSpread, ammunition.speed());
    round.owner = owner;
    // The pair has to start equal, since impacts take the difference as the time flown.
    round.periodicCountdown = round.round.initialAge = ammunition.maxAge;
    round.round.ammoIndex = ammoIndex;
    round.round.flags = ammunition.flags;
    round.round.penetration = ammunition.penetration;
    round.round.mass = ammunition.bulletMass;
    if (owner) {
        round.team = owner->team;
        round.indoorRefs = owner->indoorRefs;
        // Must follow the copying of the ammunition's flags, which would overwrite it.
        if (owner->has(ObjectFlag::Indoors))
            round.round.flags.set(AmmoFlag::NoCollide);
    }
    return round;
}

void signalShot(WorldObject* owner, const AmmoDef& ammunition)
{
    if (!owner)
        return;
    if (ammunition.flags.has(AmmoFlag::Muzzle1))
        owner->flags.set(ObjectFlag::PrimaryFlash);
    if (ammunition.flags.has(AmmoFlag::Muzzle2))
        owner->flags.set(ObjectFlag::SecondaryFlash);
    if (!ammunition.flags.has(AmmoFlag::Silenced))
        owner->flags.set(ObjectFlag::Firing);
    owner->flags.set(ObjectFlag::ShotFired);
}

Angle aimError(Fixed degrees)
{
    const float most = float(degrees * kAnglesPerDegree / kFixedOne);
    constexpr double kRandomSpan = 65536; // math_RandB() runs below this.
    // The draw over 65536 is a share below 1 of the greatest error: with 2 degrees, a draw of
    // 32768 gives 1 degree. A second draw picks the side.
    const Angle size = math_FloatToInt(math_RandB() / kRandomSpan * most);
    return math_RandB() & 0x8000 ? -size : size;
}

// Up to 4.2 degrees either way.
Angle pelletSpread()
{
    constexpr int kRandomMiddle = 32768;
    constexpr Angle kDrawnScale = 2048; // Half the random range then spans 5.6 degrees.
    const Angle drawn = (math_RandB() - kRandomMiddle) * kDrawnScale;
    // Three quarters of the drawn angle: a draw of 0 gives -5.6 degrees, and so -4.2.
    return (drawn >> 1) + (drawn >> 2);
}

WorldObject* rounds_SpawnShotgun(const PosAngles& launch, WorldObject* owner, int ammoIndex)
{
    const AmmoDef& ammunition = *ammodef_Get(ammoIndex);
    const int pellets = ammunition.spreadCount == 0 ? 1 : std::min(ammunition.spreadCount, kMaxPellets);
    WorldObject* last = nullptr;
    for (int pellet = 0; pellet < pellets; ++pellet) {
        // Drawn in a statement of its own because C++ leaves the order of evaluating arguments
        // open, and yaw is to use the random sequence before pitch.
        const Angle yawSpread = pelletSpread();
        last = &launchRound(launch, owner, ammoIndex, yawSpread, pelletSpread());
    }
    // Once for the whole load, however many pellets it has.
    signalShot(owner, ammunition);
    return last;
}

void bindRoundItem(WorldObject& round, int itemIndex)
{
    round.itemIndex = itemIndex;
    // Binding comes first, as the flight sound is then read from the round's item.
    item_BindObject(round);
    if (const SoundSet* flightSound = round.item ? round.item->loopSounds[0].set : nullptr)
        sound_StartEmitter({.object = &round,
                            .set = flightSound,
                            .position = round.pose.position,
                            .velocity = round.velocity,
                            .linger = kFlightSoundLinger});
}

} // namespace

FixedVec3 rounds_VelocityAlong(Angle heading, Angle pitch, Fixed speed)
{
    // Heading 0 points along x and a quarter turn along y. Pitch moves speed from the level part
    // into z.
    const SinCos turn = math_SinCos(heading);
    const SinCos rise = math_SinCos(pitch);
    return {math_MulRotation(speed, math_MulRotation(rise.cos, turn.cos)),
            math_MulRotation(speed, math_MulRotation(rise.cos, turn.sin)), math_MulRotation(speed, rise.sin)};
}

WorldObject* rounds_Spawn(const PosAngles& launch, WorldObject* owner, int ammoIndex)
{
    if (ammoIndex < 0 || ammoIndex >= ammodef_Count())
        return nullptr;
    const AmmoDef& ammunition = *ammodef_Get(ammoIndex);
    if (ammunition.flags.has(AmmoFlag::InstantKillZone)) {
        rounds_AddBlast({launch, ammunition.killZone, &ammunition, owner});
        return nullptr;
    }
    // Pellets leave here, so they get no aim error, item, tracer colour or light.
    if (ammunition.flags.has(AmmoFlag::Shotgun))
        return rounds_SpawnShotgun(launch, owner, ammoIndex);

    PosAngles aimed = launch;
    // Only shots by players scatter by the ammunition's error, with heading and pitch drawn apart.
    if (owner && owner->has(ObjectFlag::PlayerControlled) && ammunition.error != 0) {
        aimed.heading += aimError(ammunition.error);
        aimed.pitch += aimError(ammunition.error);
    }
    WorldObject& round = launchRound(aimed, owner, ammoIndex, 0, 0);
    if (ammunition.roundItem > 0)
        bindRoundItem(round, ammunition.roundItem);
    // A team beyond the table takes its first colour.
    if (owner)
        round.round.tracerColour = kTracerColours[owner->team < std::size(kTracerColours) ? owner->team : 0];
    signalShot(owner, ammunition);
    // The light has no end of its own. It lasts until rounds_Remove deletes it by the handle kept
    // in the round.
    if (const AmmoLight& light = ammunition.moveLight; light.radius != 0)
        round.lightHandle = dynlight_Create(geo_Raised(launch.position, light.radius / 2), light.radius, light.colour,
                                            DynLightKind::Steady, kEndlessLight);
    return &round;
}

int rounds_SpawnFragment(const PosAngles&, WorldObject*, int)
{
    return 0;
}

// May be called again for a round that has already ended, as the impact code does, so the handle
// and the event are cleared once used. Id, ammunition and owner stay readable.
void rounds_Remove(WorldObject& round)
{
    if (round.attachedEffect)
        ptcl_DetachObjectEffect(round);
    if (round.round.senseEvent)
        event_Add(round, round.round.senseEvent, 0);
    dynlight_Delete(round.lightHandle);
    round.round.senseEvent = nullptr;
    round.lightHandle = 0;
    round.periodicCountdown = 0;
    obj_ClearInList(&round);

    // An ordnance item that a mission placed as an ordinary object is in no slot of ours.
    const ObjectArray rounds{table.records, kMaxRounds};
    if (const int slot = rounds.indexOf(round); slot >= 0)
        table.live[slot] = false;
}

void rounds_Clear()
{
    // The ring position and the id sequence are not reset, so new rounds carry on from where the
    // last ones stopped.
    table.records.fill({});
    table.live = {};
    dmg_GetLastHit() = {};
    rounds_ClearBlasts();
    event_Clear();
}

void rounds_UpdateAll()
{
    // Made once and shared by all rounds of this pass.
    FlightTargets targets;
    // A round launched during the pass into a later slot is run in the same pass; one put in an
    // earlier slot waits for the next.
    for (int slot = 0; slot < kMaxRounds; ++slot)
        if (table.live[slot])
            rounds_Think(table.records[slot], targets);
    event_AgeAll();
}

std::span<WorldObject> rounds_GetTable()
{
    return table.records;
}

WorldObject* rounds_FindById(int id)
{
    WorldObject* ended = nullptr;
    for (WorldObject& round : table.records) {
        // Ids come round again, so an ended record may share one with a round in flight. The one
        // in flight wins wherever it stands; otherwise the first ended record is given, or null.
        if (round.round.id == id && round.inList)
            return &round;
        if (round.round.id == id && !ended)
            ended = &round;
    }
    return ended;
}

bool rounds_IsAirFlare(const WorldObject* object)
{
    // Flares are known by their think function, not by their ammunition.
    return object && object->think == ordnance_AirFlareControl;
}
