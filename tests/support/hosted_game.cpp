/*
 * Drives the server code in the test's own process by calling its functions and callbacks
 * directly. The server's state is global, so one game should exist at a time; the constructor and
 * reset() put that state back to a known start. The usual order is add(), start(), enter() and
 * run(), with say() and queued() in between.
 */
#include "tests/support/hosted_game.h"

#include "characters/char_attr.h"
#include "core/base/format.h"
#include "core/files/scramble.h"
#include "net/provider.h"
#include "net/server/rules.h"
#include "net/server/update.h"
#include "tests/support/game_files.h"
#include "weapons/ammodef.h"
#include "weapons/rounds.h"
#include "weapons/weapon_def.h"
#include "world/behaviour_tables.h"
#include "world/local_player.h"
#include "world/objdata.h"
#include "world/play_state.h"

namespace {

void loadDefinitions()
{
    std::string items = "begin Nothing\nend\n"
                        "begin Player\nid 105304\ntype person\nai_function plyr\nattrib: aidata\nhp 100\nend\n"
                        "begin Target\nid 100700\ntype object\nhp 10\nend\n"
                        "begin Charge\nid 104133\ntype object\nhp 10\nend\n";
    // The file's ids are 100000 above the numbers used in code: 4091 becomes 104091 here, and the
    // Target's 100700 is found as kTargetId, 700.
    for (int flag : {4091, 4093, 4095})
        items += str_Format("begin Flag\nid 10%i\ntype object\nattrib: aidata\nhp 10\nend\n", flag);
    for (int marker : {6002, 6003, 6004, 6006, 6094, 6095, 6096, 6097})
        items += str_Format("begin Marker\nid 10%i\ntype marker\nend\n", marker);
    writePackedText("items.def", items);
    item_LoadDefs("items.def", kDefinitionKey);
    itemdef_BindHandlers();
    item_Get(item_FindById(HostedGame::kTargetId))->attributes.set(ItemAttribute::Objective);

    std::string classes;
    for (int number = 1; number <= 5; ++number)
        classes += str_Format("[CHARACTER%i]\nJUNGLE_CAMMO = 5304\n", number);
    writePackedText("charattr.def", classes);
    charattr_Load();

    // The ammunition comes before the weapon, whose round_type names BULLET.
    writePackedText("ammo.def", "ammo DEFAULTS\nend\nammo BULLET\nvelocity 600\nmax_age 1\nend\n");
    ammodef_Load("ammo.def");
    writePackedText("weapon.def", "ammoclass_max_carry CLASS_556MM 100\nweapon WPN_CAR15\ncategory 3\nclipsize 3\n"
                                  "startrounds 9\nammoclass CLASS_556MM 1\nround_type BULLET\nend\n");
    weapon_InitTable();
    weapon_LoadDefs("weapon.def");
}

} // namespace

HostedGame::HostedGame(GameType type) : gameType(type)
{
    setUpSession();
    // Remembered for the destructor, which frees the arrays only if they were allocated here.
    ownsArrays = obj_Store.block.empty();
    if (ownsArrays)
        obj_AllocArrays();
    mission_ResetWorld();
    loadDefinitions();
    rounds_Clear();
}

HostedGame::~HostedGame()
{
    server_ResetSlotsForNextMission();
    server_Close();
    rounds_Clear();
    mission_ResetWorld();
    ammodef_Free();
    if (ownsArrays)
        obj_FreeArrays();
}

void HostedGame::reset()
{
    server_ResetSlotsForNextMission();
    server_Close();
    setUpSession();
    mission_ResetWorld();
    rounds_Clear();
    // The next connect() gives out 101 again, as in a new game.
    lastId = kFirstNetworkId;
}

// Whole structures are assigned, so a field that is not named returns to its default and nothing a
// test changed survives.
void HostedGame::setUpSession() const
{
    net_Session = {
        .multiplayer = true, .hosting = true, .networkMode = NetworkMode::LocalNetwork, .gameType = gameType};
    game_Settings = {.maxPlayers = kMaxSeats, .deathMessages = true, .attributes = GameAttribute::TeamChoice};
    gameloop_State = {};
    player_State = {};
    server_Games = {};
}

WorldObject& HostedGame::add(int itemId, int x, int y, int team)
{
    WorldObject prepared;
    prepared.itemIndex = item_FindById(itemId);
    prepared.pose.position = {fixed_FromUnits(x), fixed_FromUnits(y), 0};
    prepared.team = std::uint8_t(team);
    item_BindObject(prepared);
    // Markers have a list of their own. In both cases the reference is to the stored object, so
    // later changes to it reach the world.
    if (obj_Category(prepared) == ItemCategory::Marker)
        return obj_Store.markers[obj_Store.markers.count++] = prepared;
    return *obj_AddToList(prepared);
}

void HostedGame::start()
{
    server_Init();
    server_StartMission();
    server_SpawnPlayers();
    server_SetFlushEnabled(true);
}

// Builds the join block as password, zero byte, requested team and padding, then reports the
// player as the network provider would. A seat must be free, since the lookup by id has to find
// the newcomer.
PlayerSlot& HostedGame::connect(std::string_view password, int requestedTeam)
{
    ByteWriter block;
    block.text(password, 12);
    block.u8(0);
    block.u8(std::uint8_t(requestedTeam));
    block.padTo(kJoinBlockSize);
    server_PlayerAddedCB(++lastId, block.written());
    return *server_FindPlayerById(lastId);
}

PlayerSlot& HostedGame::enter(int requestedTeam)
{
    PlayerSlot& seat = connect("", requestedTeam);
    say(seat, to_server::JoinRequest{});
    say(seat, to_server::Ready{});
    // Empties every seat's queue, not just the new one, so queued() then shows only what is sent
    // after the entry.
    clearQueues();
    return seat;
}

void HostedGame::run(int pumps)
{
    while (pumps-- > 0) {
        ++gameloop_State.frameCounter;
        server_Update();
        // What the last pump sent is gone as well when run() returns; to see it, a test has to
        // call server_Update() itself.
        clearQueues();
    }
}

void HostedGame::clearQueues()
{
    for (PlayerSlot& seat : server_Seats())
        seat.connection.pending.clear();
}
