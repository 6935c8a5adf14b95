#pragma once

// The gunship's weapon stations and what may be loaded onto them: six in the two bays and eight under the detachable
// wings. A station is one byte, with the kind of weapon in its low half and the rounds left in its high half.

#include "world/game_settings.h"
#include "world/kinds/gunship_state.h"

struct DefTokens;

enum class HeliWeapon : int {
    None = 0,
    Stinger = 1,
    AnyStinger = 2, // These two only ever ask for a station.
    Hydra = 3,
    AnyHydra = 4,
    Hellfire = 5,
    Cannon = 6,
    Artillery = 7,
    Wingman = 8, // The trigger gives the wingman his orders.
    Flare = 9,
};

using StationKinds = std::array<HeliWeapon, kGunshipStations>;

constexpr int kBayStations = 6;
constexpr int kNoStation = -1;
constexpr std::uint8_t kFullFlares = 200;
constexpr int kDefaultPreset = 0;

// The launch slots are the stations and then these.
constexpr int kArtillerySlot = 14;
constexpr int kFlareSlot = 15;
constexpr int kCannonSlot = 16;

// A point of the gunship's model and the node that carries it.
struct ModelPlace {
    int node = 0;
    int point = 0;
};

inline constexpr ModelPlace kLaunchPlaces[] = {
    {10, 27}, {11, 24}, {10, 28}, {11, 25}, {10, 29}, {11, 26},                     // The bays.
    {12, 31}, {13, 34}, {12, 30}, {13, 35}, {12, 32}, {13, 37}, {12, 33}, {13, 36}, // The wings.
    {18, 38}, {3, 21},  {18, 38},
};

constexpr HeliWeapon station_Kind(std::uint8_t station)
{
    return HeliWeapon(station & 0xF);
}

constexpr int station_Rounds(std::uint8_t station)
{
    return station >> 4;
}

constexpr std::uint8_t station_Make(HeliWeapon kind, int rounds)
{
    return std::uint8_t(rounds << 4 | int(kind));
}

// 0 for what does not hang on a station.
constexpr int station_Capacity(HeliWeapon kind)
{
    return kind == HeliWeapon::Stinger ? 2 : kind == HeliWeapon::Hydra ? 4 : kind == HeliWeapon::Hellfire ? 1 : 0;
}

// What the player last left an arming point with.
struct LoadoutMemory {
    bool remembered = false;
    StationKinds kinds{};
};
extern LoadoutMemory loadout_Memory;

// What the host allows, as a client last heard it.
extern GunshipPermissions loadout_ReceivedPermissions;

// The host's own, or on a client the received ones.
const GunshipPermissions& loadout_Permissions();
bool loadout_Allows(const GunshipPermissions& permissions, HeliWeapon kind);

// Its name in the weapon table.
std::string_view heli_WeaponName(HeliWeapon kind);

// 6, or 14 with the wings.
int heli_StationCount(const WorldObject& heli);

// 0 for kNoStation.
int heli_RoundsIn(const WorldObject& heli, int launchSlot);
int heli_RoundsLeft(const WorldObject& heli, HeliWeapon kind);
void heli_TakeFireMission();

// Fills a station, or the cannon; for flares the last argument is their number. False when it cannot be done.
bool heli_SetHardpoint(WorldObject& heli, HeliWeapon kind, int station = 0);

// What a full cannon holds at the game's difficulty.
std::uint16_t heli_FullCannonRounds();

void heli_SetPresetLoadout(WorldObject& heli, int preset);

// Refills the cannon, the flares and every station that has a kind.
void heli_ValidateLoadout(WorldObject& heli);

// Remembers the present kinds.
void heli_GetLoadout(const WorldObject& heli, LoadoutMemory& memory);
void heli_SetLoadout(WorldObject& heli, const StationKinds& kinds);

void heli_ClearStations(WorldObject& heli);
void heli_ClearStation(WorldObject& heli, int station);

// The lowest free station and the highest of a kind; kNoStation when there is none.
int heli_FindFreeStation(const WorldObject& heli);
int heli_FindStationOfKind(const WorldObject& heli, HeliWeapon kind);

// True when the wings are fitted afterwards.
bool heli_ToggleEfams(WorldObject& heli, bool keepKinds);

// The launch slot that fires next, chosen to keep the load balanced; kNoStation when that kind has run out.
int heli_PickWeaponSlot(const WorldObject& heli, HeliWeapon kind);

// A line of a loadout file, "<station> <weapon>", for the local player's gunship. 1 when it is rejected.
int loadout_ParseLine(const DefTokens* line);

// Takes off what the game does not allow, and fills the cannon if that is allowed.
void loadout_ApplyServerWeapons(WorldObject& heli);

// Fills the empty stations with something that is allowed.
void loadout_ApplyReceivedWeapons(WorldObject& heli);
void loadout_RestoreAfterSpawn(WorldObject& heli);
