/*
 * Keeps what a gunship carries: one byte per station holding a kind and its rounds, beside
 * separate counts for cannon and flares. Loadouts from presets, definition lines or memory go
 * through hang, which fits the wings where needed, and on to heli_SetHardpoint, which fills a
 * station to capacity. Firing and counting go through weighRacks, which sums the stations by the
 * model node they hang on. The permissions are applied afterwards, by clearing what they forbid.
 * After a spawn the remembered kinds are hung, refilled and then confirmed, in that order.
 */
#include "weapons/gunship/stations.h"

#include "core/files/def_reader.h"
#include "net/client/state.h"
#include "weapons/gunship/gunship.h"
#include "weapons/gunship/net_state.h"
#include "world/local_player.h"
#include "world/net_link.h"
#include "world/world_object.h"

#include <algorithm>

// Holds kinds but no rounds; until its remembered flag is set, a spawn falls back on
// loadout_ApplyReceivedWeapons.
LoadoutMemory loadout_Memory;
GunshipPermissions loadout_ReceivedPermissions;

namespace {

using enum HeliWeapon;

constexpr std::uint16_t kFullCannon = 500;
constexpr std::uint16_t kFullCannonWhenEasy = 999;

// The position in this table is the station number, which loadout_ParseLine gets by subtraction.
// The bays must come first, since stations from kBayStations up count as wings.
constexpr std::string_view kStationNames[kGunshipStations] = {
    "BAY_L1",  "BAY_R1",  "BAY_L2",  "BAY_R2",  "BAY_L3",  "BAY_R3",  "EFAM_R1",
    "EFAM_L2", "EFAM_R3", "EFAM_L4", "EFAM_L1", "EFAM_R2", "EFAM_L3", "EFAM_R4",
};

// In the order in which an empty station takes them.
constexpr HeliWeapon kStores[] = {Stinger, Hydra, Hellfire};

// Read against kStationNames, the bays get Hydras, places 1 and 2 of both wings Hellfires, and
// places 3 and 4 Stingers.
constexpr StationKinds kMixedLoad{Hydra,    Hydra,   Hydra,   Hydra,    Hydra,    Hydra,   Hellfire,
                                  Hellfire, Stinger, Stinger, Hellfire, Hellfire, Stinger, Stinger};

// The group lets a request for a wider kind match as well: AnyStinger finds Stinger stations, but
// Stinger doesn't find AnyStinger ones.
struct KindRow {
    HeliWeapon group;
    int weightPerRound = 0;
    int baseWeight = 0;
};

// A loaded station weighs its rounds plus a base: four Hellfires come to 3 * 4 + 4 = 16. Kinds
// without a row of their own weigh nothing and match only themselves.
constexpr KindRow kindRow(HeliWeapon kind)
{
    switch (kind) {
    case Stinger: return {AnyStinger, 2, 4};
    case AnyStinger: return {AnyStinger, 2, 2};
    case Hydra: return {AnyHydra, 1, 4};
    case AnyHydra: return {AnyHydra, 1, 0};
    case Hellfire: return {Hellfire, 3, 4};
    default: return {kind};
    }
}

// What hangs on one node of the model.
struct Rack {
    int weight = 0;
    int wantedRounds = 0;
    int firstWanted = kNoStation;
    int lastWanted = kNoStation;
};

// The order must follow the node numbers in kLaunchPlaces, counted from the node of station 0, and
// the names that pickStation unpacks.
enum RackIndex { kLeftBay, kRightBay, kLeftWing, kRightWing, kRackCount };

std::array<Rack, kRackCount> weighRacks(const GunshipState& gunship, HeliWeapon wanted)
{
    std::array<Rack, kRackCount> racks;
    for (int index = 0; index < kGunshipStations; ++index) {
        const HeliWeapon kind = station_Kind(gunship.stations[index]);
        const int rounds = station_Rounds(gunship.stations[index]);
        // A station without rounds adds no weight, not even its base weight, and can't be picked.
        if (rounds == 0)
            continue;
        const KindRow row = kindRow(kind);
        Rack& rack = racks[kLaunchPlaces[index].node - kLaunchPlaces[0].node];
        rack.weight += row.weightPerRound * rounds + row.baseWeight;
        if (kind != wanted && row.group != wanted)
            continue;
        // Must come before the rounds are added, as a sum of 0 is the sign that no wanted station
        // has been seen yet on this rack.
        if (rack.wantedRounds == 0)
            rack.firstWanted = index;
        rack.lastWanted = index;
        rack.wantedRounds += rounds;
    }
    return racks;
}

// The wings go first, and the heavier side before the lighter.
int pickStation(const GunshipState& gunship, HeliWeapon kind)
{
    const auto [leftBay, rightBay, leftWing, rightWing] = weighRacks(gunship, kind);
    // Above 0 when the left side is heavier. All loaded stations count here, not just those of the
    // wanted kind, because firing is meant to even out the whole load.
    const int leftExcess = leftBay.weight + leftWing.weight - rightBay.weight - rightWing.weight;
    const auto choose = [](const Rack& left, const Rack& right, bool preferLeft) -> const Rack& {
        // A side without wanted rounds never wins over one that has them. If neither has any, the
        // left rack comes back with kNoStation, which is how pickStation reports that nothing is
        // left.
        return right.wantedRounds == 0 || (left.wantedRounds > 0 && preferLeft) ? left : right;
    };
    // Level sides give the right wing. A wing gives up its lowest station first, a bay its
    // highest.
    if (leftWing.wantedRounds + rightWing.wantedRounds > 0)
        return choose(leftWing, rightWing, leftExcess > 0).firstWanted;
    // With level sides the bay holding more wanted rounds goes first, and the right one if those
    // are equal too.
    const bool preferLeft = leftExcess != 0 ? leftExcess > 0 : leftBay.wantedRounds > rightBay.wantedRounds;
    return choose(leftBay, rightBay, preferLeft).lastWanted;
}

std::span<std::uint8_t> wingStations(WorldObject& heli)
{
    return std::span(heli.gunship.stations).subspan(kBayStations);
}

// A wing station brings the wings with it.
void hang(WorldObject& heli, HeliWeapon kind, int station)
{
    // The flag has to be set first, or heli_SetHardpoint would refuse the wing station. Bays are
    // not fitted here: without BaysFitted a bay station stays as it was.
    if (station >= kBayStations)
        heli.gunship.heliFlags.set(HeliFlag::EfamWings);
    heli_SetHardpoint(heli, kind, station);
}

void fillCannonAndFlares(WorldObject& heli)
{
    heli_SetHardpoint(heli, Cannon);
    heli_SetHardpoint(heli, Flare, kFullFlares);
}

} // namespace

const GunshipPermissions& loadout_Permissions()
{
    // A client goes by what it was sent; a host or a single player goes by the game's own
    // settings.
    return net_Session.isNetworkClient() ? loadout_ReceivedPermissions : game_Settings.allowed;
}

bool loadout_Allows(const GunshipPermissions& permissions, HeliWeapon kind)
{
    switch (kind) {
    case Stinger: return permissions.stinger;
    case Hydra: return permissions.hydra;
    case Hellfire: return permissions.hellfire;
    case Cannon: return permissions.cannon;
    // Flares can't be forbidden. Every other kind not listed, None included, counts as not
    // allowed.
    default: return kind == Flare;
    }
}

std::string_view heli_WeaponName(HeliWeapon kind)
{
    switch (kind) {
    case Stinger: return "WPN_STINGER";
    case Hydra: return "WPN_HYDRA70";
    case Hellfire: return "WPN_HELLFIRE";
    case Artillery: return "WPN_ARTY";
    case Flare: return "WPN_FLARE";
    default: return "WPN_20MM";
    }
}

int heli_StationCount(const WorldObject& heli)
{
    return heli.gunship.heliFlags.has(HeliFlag::EfamWings) ? kGunshipStations : kBayStations;
}

int heli_RoundsIn(const WorldObject& heli, int launchSlot)
{
    // A slot is either one of the special values or a station number, which indexes the array
    // unchecked. Fire missions are not stored on the gunship but in the network state, on the
    // host's or the client's side.
    switch (launchSlot) {
    case kNoStation: return 0;
    case kCannonSlot: return heli.gunship.gunRounds;
    case kFlareSlot: return heli.gunship.flareCount;
    case kArtillerySlot:
        return net_Session.hosting ? netlink_Server().fireMissionCount() : netlink_Client().state().fireMissionsLeft;
    default: return station_Rounds(heli.gunship.stations[launchSlot]);
    }
}

int heli_RoundsLeft(const WorldObject& heli, HeliWeapon kind)
{
    // Kinds that no station can hold are counted through their slot; an empty one comes back as
    // kNoStation, which counts as 0.
    if (station_Capacity(kind) == 0)
        return heli_RoundsIn(heli, heli_PickWeaponSlot(heli, kind));
    int rounds = 0;
    for (const Rack& rack : weighRacks(heli.gunship, kind))
        rounds += rack.wantedRounds;
    return rounds;
}

// Needs at least one mission left, which heli_PickWeaponSlot ensures by giving out kArtillerySlot
// only for a count above 0.
void heli_TakeFireMission()
{
    if (net_Session.hosting)
        netlink_Server().setFireMissionCount(netlink_Server().fireMissionCount() - 1);
    else
        --netlink_Client().state().fireMissionsLeft;
}

std::uint16_t heli_FullCannonRounds()
{
    return game_Settings.difficulty == Difficulty::Easy ? kFullCannonWhenEasy : kFullCannon;
}

bool heli_SetHardpoint(WorldObject& heli, HeliWeapon kind, int station)
{
    GunshipState& gunship = heli.gunship;
    if (kind == Cannon) {
        gunship.gunRounds = heli_FullCannonRounds();
        return true;
    }
    // For flares the station argument is the number of flares, and it must fit in 8 bits.
    if (kind == Flare) {
        gunship.flareCount = std::uint8_t(station);
        return true;
    }
    const HeliFlag carrier = station < kBayStations ? HeliFlag::BaysFitted : HeliFlag::EfamWings;
    // False means that nothing was changed: the kind doesn't go on stations, the number is out of
    // range, or the bays or wings that would carry it aren't fitted.
    if (station_Capacity(kind) == 0 || station < 0 || station >= kGunshipStations || !gunship.heliFlags.has(carrier))
        return false;
    gunship.stations[station] = station_Make(kind, station_Capacity(kind));
    return true;
}

// Loadouts that hang one kind on every station; any other preset is the mixed load.
constexpr int kAllHydrasPreset = 2;
constexpr int kAllHellfiresPreset = 3;
constexpr int kAllStingersPreset = 4;

// Hanging a store on each station also fits the wings, whatever the gunship had before. Preset 3
// puts Hellfires everywhere; preset 0 gives the mixed load.
void heli_SetPresetLoadout(WorldObject& heli, int preset)
{
    const HeliWeapon only = preset == kAllHydrasPreset      ? Hydra
                            : preset == kAllHellfiresPreset ? Hellfire
                            : preset == kAllStingersPreset  ? Stinger
                                                            : None;
    fillCannonAndFlares(heli);
    for (int station = 0; station < kGunshipStations; ++station)
        hang(heli, only != None ? only : kMixedLoad[station], station);
}

// Fills each station that has a kind, even one with no rounds left, and leaves the others empty. A
// kind on a wing station brings the wings back.
void heli_ValidateLoadout(WorldObject& heli)
{
    for (int station = 0; station < kGunshipStations; ++station)
        if (const HeliWeapon kind = station_Kind(heli.gunship.stations[station]); kind != None)
            hang(heli, kind, station);
    fillCannonAndFlares(heli);
}

void heli_GetLoadout(const WorldObject& heli, LoadoutMemory& memory)
{
    // Replaces the whole memory, so wing kinds from an earlier call don't linger when the wings
    // are off now.
    memory = {.remembered = true};
    for (int station = 0; station < heli_StationCount(heli); ++station)
        memory.kinds[station] = station_Kind(heli.gunship.stations[station]);
}

void heli_SetLoadout(WorldObject& heli, const StationKinds& kinds)
{
    // Starting without wings means that they return only if the loadout has something for a wing
    // station.
    heli.gunship.heliFlags.clear(HeliFlag::EfamWings);
    for (int station = 0; station < kGunshipStations; ++station) {
        if (kinds[station] == None)
            heli_ClearStation(heli, station);
        else
            hang(heli, kinds[station], station);
    }
}

void heli_ClearStations(WorldObject& heli)
{
    heli.gunship.stations = {};
}

void heli_ClearStation(WorldObject& heli, int station)
{
    heli.gunship.stations[station] = 0;
}

int heli_FindFreeStation(const WorldObject& heli)
{
    for (int station = 0; station < heli_StationCount(heli); ++station)
        if (heli.gunship.stations[station] == 0)
            return station;
    return kNoStation;
}

int heli_FindStationOfKind(const WorldObject& heli, HeliWeapon kind)
{
    // Searches from the top, so wing stores are found before those in the bays, while
    // heli_FindFreeStation fills from the bottom. Only the exact kind matches, not its group.
    for (int station = heli_StationCount(heli) - 1; station >= 0; --station)
        if (station_Kind(heli.gunship.stations[station]) == kind)
            return station;
    return kNoStation;
}

// Returns whether the wings are on now. Taking them off drops their rounds; with keepKinds the
// kinds stay, so that heli_ValidateLoadout can fill them again.
bool heli_ToggleEfams(WorldObject& heli, bool keepKinds)
{
    heli.gunship.heliFlags.toggle(HeliFlag::EfamWings);
    if (heli.gunship.heliFlags.has(HeliFlag::EfamWings))
        return true;
    for (std::uint8_t& station : wingStations(heli))
        station = station_Make(keepKinds ? station_Kind(station) : None, 0);
    return false;
}

int heli_PickWeaponSlot(const WorldObject& heli, HeliWeapon kind)
{
    const auto ifLoaded = [&heli](int slot) { return heli_RoundsIn(heli, slot) > 0 ? slot : kNoStation; };
    switch (kind) {
    case Cannon: return ifLoaded(kCannonSlot);
    case Artillery: return ifLoaded(kArtillerySlot);
    case Flare: return ifLoaded(kFlareSlot);
    default: return pickStation(heli.gunship, kind);
    }
}

// Returns 1 only for an unknown station or weapon; a missing line or player object gives 0.
// "EFAM_R1 WPN_HELLFIRE" finds the name at index 6 and hangs a full load of Hellfires there,
// fitting the wings.
int loadout_ParseLine(const DefTokens* line)
{
    WorldObject* heli = player_State.object;
    if (!line || !heli)
        return 0;
    if (line->is(0, heli_WeaponName(Cannon))) {
        heli_SetHardpoint(*heli, Cannon);
        return 0;
    }
    const auto name = std::ranges::find_if(kStationNames, [line](std::string_view each) { return line->is(0, each); });
    const auto kind =
        std::ranges::find_if(kStores, [line](HeliWeapon each) { return line->is(1, heli_WeaponName(each)); });
    if (name == std::end(kStationNames) || kind == std::end(kStores))
        return 1;
    hang(*heli, *kind, int(name - kStationNames));
    return 0;
}

void loadout_ApplyServerWeapons(WorldObject& heli)
{
    const GunshipPermissions& permissions = loadout_Permissions();
    if (!permissions.efams) {
        heli.gunship.heliFlags.clear(HeliFlag::EfamWings);
        std::ranges::fill(wingStations(heli), 0);
    }
    heli.gunship.gunRounds = 0;
    if (permissions.cannon)
        heli_SetHardpoint(heli, Cannon);
    // Clears each kind that isn't permitted; a station that is already 0 stays 0 either way.
    for (std::uint8_t& station : heli.gunship.stations)
        if (!loadout_Allows(permissions, station_Kind(station)))
            station = 0;
}

void loadout_ApplyReceivedWeapons(WorldObject& heli)
{
    const GunshipPermissions& permissions = loadout_Permissions();
    const auto kind = std::ranges::find_if(kStores, [&](HeliWeapon each) { return loadout_Allows(permissions, each); });
    // The first permitted kind in the order of kStores goes on the empty stations only. Wing
    // stations are refused unless the wings are fitted, and if no kind is permitted nothing is
    // hung.
    for (int station = 0; kind != std::end(kStores) && station < kGunshipStations; ++station)
        if (heli.gunship.stations[station] == 0)
            heli_SetHardpoint(heli, *kind, station);
    if (!permissions.efams)
        std::ranges::fill(wingStations(heli), 0);
}

void loadout_RestoreAfterSpawn(WorldObject& heli)
{
    if (!net_Session.multiplayer || !heli_IsLocal(heli))
        return;
    if (!loadout_Memory.remembered)
        return loadout_ApplyReceivedWeapons(heli);
    // heli_SetLoadout brings back the stations only; heli_ValidateLoadout adds cannon and flares.
    // Confirming comes last, so that the permissions are applied to the finished loadout.
    heli_SetLoadout(heli, loadout_Memory.kinds);
    heli_ValidateLoadout(heli);
    heli_ConfirmStores(heli);
}
