#pragma once

// The server's seats, one for each player, and the server's start and stop. The server also runs in single player,
// where seat 0 is the only one.

#include "core/base/fixed_matrix.h"
#include "net/connection.h"
#include "net/messages/to_server.h"
#include "world/weapon_list.h"
#include "world/weapon_slot.h"

#include <span>

struct WorldObject;

// The server's slow timers count periods of this many pumps, about a second.
constexpr int kPumpsPerPeriod = 63;

constexpr int kSpawnProtectionPumps = 620;

enum class SeatState : std::int8_t {
    Wiped = 0,
    Idle = 1,
    AwaitingJoin = 2,
    GameOver = 3, // It waits for the next mission.
    SendingMission = 4,
    SendingObjects = 5,
    InGame = 6,
};

enum class ObjectTransferStep { Start, Decorations, Items, Characters, Markers, Tiles, Finish };

// Why the player may have moved in a way that the speed check must not judge.
enum class PlacedFlag : std::uint32_t { Added = 0x1, Respawned = 0x2, NewMission = 0x4 };

enum class DeathFlag : std::uint32_t {
    HeadShot = 0x1,
    Knifed = 0x2,
    ByTeammate = 0x4,
    CarriedFlag = 0x8,
    Suicide = 0x10,
    Drowned = 0x20,
    Fell = 0x40,
};

// What players and teams both count.
struct ScoreCounters {
    int points = 0;
    int suicides = 0;
    int teamKills = 0;
    int kills = 0;
    int deaths = 0;
    int pointValueSum = 0;
    int shots = 0;

    int netPoints() const { return points - 4 * teamKills - suicides; }
};

struct SeatScore : ScoreCounters {
    int hillTime = 0; // Periods.
    int hillSnapshot = 0;
    bool inHill = false;
    int flagDeliveries = 0;
    int flagReturns = 0;
    int targetsDestroyed = 0;

    // See server_GetPlayerScore.
    int value = 0;
    std::int64_t sortKey = 0;
};

// What starts afresh with each life.
struct SeatLife {
    int respawnWait = 0; // Periods.
    int deadValue = 0;
    int deadPeriods = 0;
    int underwaterPumps = 0;
    int flagHoldPeriods = 0;
    bool deathCounted = false;
};

struct SeatTransfer {
    int missionStep = 0;
    ObjectTransferStep objectStep = ObjectTransferStep::Start;
    std::int16_t cursor = 0;
};

// The comparison of a client's clock with the host's, in milliseconds. 0 is "not yet".
struct SeatClock {
    std::uint32_t firstRequestTick = 0;
    std::uint32_t openRequestTick = 0;
    std::uint32_t firstClientTime = 0;
    std::uint32_t secondClientTime = 0;
    std::uint32_t stamp = 0;
    int requestsPending = 0;
};

struct SeatChecks {
    int countdown = 0;
    int characterChecksPending = 0;
    std::uint32_t characterSeed = 0;
    std::uint32_t weaponSeed = 0;
    SeatClock clock;

    PosAngles recordedPose;
    std::uint32_t recordedFrame = 0;
    int fastCount = 0;
    std::uint32_t lastShotPump = 0;
};

// Where the passes that take turns go on for this seat.
struct SeatRotation {
    int player = 0;
    int object = 0;
    int blipCountdown = 0;
    int blipPhase = 0;
};

struct PlayerSlot {
    bool inGame() const { return inUse && state == SeatState::InGame; }

    int index = 0;
    bool inUse = false;
    bool isHost = false;
    SeatState state = SeatState::Wiped;
    int accessLevel = 0;
    int freeAge = 0; // Serving passes for which it has stood free.
    int pumpsInGame = 0;
    int pumpsAwaitingJoin = 0;
    std::optional<to_server::JoinRequest> heldJoin; // Judged once its address has waited long enough.

    // Nothing that a dismissed player sends is heeded, and its peer is dropped once it has heard why.
    bool kicked = false;
    bool dismissed = false;
    int dropCountdown = 0;

    // Who sits here.
    std::uint32_t networkId = 0;
    PlayerName name;
    IdentityValues identity;
    std::uint32_t timeAdded = 0;
    int team = 0; // 1 to 4, or the index plus 5 when everybody plays alone.
    int side = 0;
    bool teamAccepted = false;
    int appearance = 0;
    bool female = false;
    int characterClass = 0;
    FixedText<32> settingsText;
    OrderText orderText;

    // The character. Null between missions, and when there was no room for one.
    WorldObject* object = nullptr;
    Fixed height = 0; // From the player's last two state records.
    Fixed previousHeight = 0;
    Flags<PlacedFlag> placed;
    Flags<DeathFlag> lastDeath;
    SeatLife life;
    SeatScore score;

    WeaponList weaponList; // Outlasts the character.
    WeaponSlotTable weaponSlots;
    AmmoPools ammoPools{};
    SharedClips clips{};

    // The traffic.
    std::array<Flags<to_server::MuteFlag>, kMaxSeats> mutes{}; // What it does not want from each other seat.
    int voiceThrottle = 0;
    int relaysUsed = 0;
    int silentPeriods = 0;
    SeatTransfer transfer;
    SeatRotation rotation;
    SeatChecks checks;
    NetTraffic traffic;
    NetConnection connection;
};

struct ServerState {
    bool missionRunning = false; // Players are given characters and sent the world only while it is.
    bool locked = false;
    bool lastGame = false;
    bool showPlayerList = false;
    bool showTraffic = false;
    bool sessionEnded = false; // The provider has lost the server.
    int delay = 0;
    std::uint32_t scrambleKey = 0;
    std::uint32_t startTick = 0;

    // In periods.
    int startCountdown = 0;
    int movementGrace = 0;

    int endCountdown = 0; // Pumps from the end of a game to the next mission.
    std::uint32_t pumps = 0;
};
extern ServerState server_State;

void server_Init();
void server_Close();

// All of them, used or not.
std::span<PlayerSlot> server_Seats();
PlayerSlot& server_HostSeat();

// These are null unless the seat is in use.
PlayerSlot* server_GetSeat(int index);
PlayerSlot* server_FindPlayerById(std::uint32_t networkId);
PlayerSlot* server_FindPlayerByObject(const WorldObject& object);
WeaponSlotTable* server_GetPlayerWeaponSlots(const WorldObject& object);

// The object itself, if this process hosts and a seat holds it.
WorldObject* server_FindSlotByObject(const WorldObject& object);

// The seats of two objects, either of which may be null.
std::array<PlayerSlot*, 2> server_FindPlayerPair(const WorldObject* first, const WorldObject* second);

// False for the seat of a dedicated host, which is in use with nobody in it.
bool server_SeatHasPlayer(const PlayerSlot& seat);

// In use and past the join check: a seat awaiting its join request is nobody's yet.
bool server_IsPlayer(const PlayerSlot& seat);

// A later arrival whose name is taken, whatever its letter case, gets a number after it.
void server_GiveDistinctName(PlayerSlot& seat);

// Once the join is accepted: the player gets a character in a running mission, and everyone hears of him.
void server_SeatAcceptedPlayer(PlayerSlot& seat);

void server_SetPlayerState(PlayerSlot& seat, SeatState state);

// The provider's notices.
void server_PlayerAddedCB(std::uint32_t networkId, ByteSpan description);
void PlayerRemovedCB(std::uint32_t networkId);

// The host's own seat gives no password. False when no team will have the player.
bool server_AssignTeam(PlayerSlot& seat, std::optional<std::string_view> password, int requestedTeam);
void server_LoadTeamNames();

// Each ability switch of the game settings that is on takes one attribute from the character classes.
void server_ApplyCharAbilityOptions();
void server_SendCharAbilityOptions(const PlayerSlot& seat);

// From the slots to the weapon list, and back with each weapon's ammunition.
void server_CachePlayerWeapons(PlayerSlot& seat);
void server_UncachePlayerWeapons(PlayerSlot& seat);

void server_SetDefaultWeapons(PlayerSlot& seat);

// Empties the slots and fills them from the weapon list.
void server_SetPlayerWeapons(PlayerSlot& seat);

// The same with fresh pools and empty clips, which server_LoadClips then fills.
void server_IssueWeapons(PlayerSlot& seat);
void server_LoadClips(PlayerSlot& seat);

// Prepares the host's own seat for a mission.
void server_ClearCachePlayerWeapons(std::string_view name, int appearance, bool female, int characterClass);

void server_SpawnPlayers();
void server_FreeLists();
void server_ResetSlotsForNextMission();
