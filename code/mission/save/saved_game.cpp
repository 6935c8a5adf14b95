/*
 * Saves the running mission to a file and loads it again. Saving copies the live world into a
 * SavedGame and encodes it. Loading decodes the file, checks that it belongs to the current
 * mission, restarts that mission so that its objects exist afresh, and then lays the saved values
 * over them. The two commands wrap this with refusals and messages to the player, while the header
 * and readability checks leave the world alone.
 */
#include "mission/save/saved_game.h"

#include "core/base/crc32.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/file.h"
#include "core/files/text_lookup.h"
#include "core/input/message_lines.h"
#include "frontend/profiles.h"
#include "mission/cinematic/cinematic.h"
#include "mission/mission_start.h"
#include "mission/save/save_file.h"
#include "net/client/client.h"
#include "net/provider.h"
#include "net/server/update.h"
#include "world/camera.h"
#include "world/doors.h"
#include "world/game_settings.h"
#include "world/movement.h"
#include "world/object_store.h"
#include "world/object_update.h"
#include "world/play_state.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kFirstSlot = 1;
constexpr int kLastSlot = 9;

constexpr std::uint32_t kFirstMessageColour = 0xFFFFFFFF;
constexpr std::uint32_t kMessageColourToggle = 0x3F3F3F; // White becomes 0xFFC0C0C0 and back.

// Alternates between white and grey, so that a repeated message is seen to be new.
std::uint32_t messageColour = kFirstMessageColour;

void report(std::string_view key)
{
    msg_AddLine(text_Get("Misc", key), messageColour);
    messageColour ^= kMessageColourToggle;
}

// Empty when the mission file yields no bytes. An empty result equals no stored checksum, so a
// load is then refused, and a save is not begun.
std::optional<std::uint32_t> missionCrc()
{
    const std::string_view name = game_Settings.missionFile;
    const HeapBytes file = gameloop_State.missionIsLoose ? file_LoadLoose(name) : file_LoadFileEx(name);
    return file.size() != 0 ? std::optional(crc32_Compute(file.bytes())) : std::nullopt;
}

// Capture and deletion must walk the same arrays: one that only deletion knew would lose its
// recorded objects on every load.
std::array<const ObjectArray*, 3> recordedArrays()
{
    return {&obj_Store.characters, &obj_Store.items, &obj_Store.decorations};
}

// A door that is moving is saved where it is going.
Bytes captureDoors()
{
    Bytes states;
    for (const DoorSlot& door : door_Slots()) {
        const bool open = door.state == DoorState::Opening || door.state == DoorState::Open;
        states.push_back(std::byte(open ? DoorState::Open : DoorState::Closed));
    }
    // Slots beyond the live doors are filled with zero bytes, because restoreDoors accepts only a
    // list of exactly kMaxDoorSlots.
    states.resize(kMaxDoorSlots);
    return states;
}

void captureWorld(SavedGame& game)
{
    game.player = save_CapturePlayer();
    game.playerObject = save_CaptureObject(*player_State.object);
    for (const ObjectArray* array : recordedArrays())
        for (const WorldObject& object : *array)
            if (save_IsRecorded(object))
                game.objects.push_back(save_CaptureObject(object));
    game.bits = trig_Bits;
    game.triggers = trig_State;
    game.pumpCounter = gameloop_State.pumpCounter;
    game.doorStates = captureDoors();
    // The word is cleared in the live table itself, before the copy is taken, so it is 0 both in
    // the save and in the game that runs on.
    for (SideRecord& side : side_Table)
        side.triggerWords[0] = 0;
    game.sides.assign(side_Table.begin(), side_Table.end());
    game.thrown = save_WriteSpecialObjects();
}

bool fitsCurrentMission(const SavedGame& game)
{
    const SaveHeader& header = game.header;
    // The checksum loads the mission file, so the cheaper comparisons come first. All of this must
    // pass before restartMission, which gives up the running game.
    return str_EqualNoCase(header.missionFile, game_Settings.missionFile) &&
           header.missionIndex == profile_Campaign.mission && header.missionCrc == missionCrc() &&
           save_IsSound(game.playerObject) && std::ranges::all_of(game.objects, save_IsSound);
}

// The server's answer to the player's arrival would undo the load, and the opening cinematic would run the world on.
void restartMission()
{
    gameloop_RestartInPlace();
    server_AnswerHost();
    client_ReadPackets();
    cine_Shutdown();
}

void deleteUnrecordedObjects(const SavedGame& game)
{
    std::vector<int> ids;
    // Sorted below for the binary search. With saved ids 7, 3 and 12, a live object with id 5 is
    // deleted: the mission's start made it, but the save has no record of it.
    for (const SaveObjectRecord& record : game.objects)
        ids.push_back(record.object.id);
    std::ranges::sort(ids);
    for (const ObjectArray* array : recordedArrays())
        for (WorldObject& object : *array)
            if (save_IsRecorded(object) && !std::ranges::binary_search(ids, object.id))
                obj_Delete(&object);
}

// The live event keeps its conditions and actions.
void restoreEvent(TrigEvent& live, const TrigEvent& saved)
{
    live.flags = saved.flags;
    live.rearmCountdown = saved.rearmCountdown;
    live.rearmDelay = saved.rearmDelay;
    live.fireCountdown = saved.fireCountdown;
    live.fireDelay = saved.fireDelay;
    // Only the first condition decides. An event that watches for loads comes back as not fired,
    // whatever was saved, so that it can fire after this load.
    const std::span<const TrigCondition> conditions = trig_ConditionsOf(live);
    const bool watchesForLoads = !conditions.empty() && conditions.front().category == TrigCategory::LoadParity;
    live.fired = saved.fired && !watchesForLoads;
}

void restoreTriggers(const TriggerState& saved)
{
    TriggerState& live = trig_State;
    live.winMask = saved.winMask;
    live.loseMask = saved.loseMask;
    live.loadParity = saved.loadParity;
    // Each table is taken only if its length matches the mission's, so 40 saved records against 41
    // live ones leave the live table alone. Conditions go in before events, because restoreEvent
    // looks at them.
    if (saved.conditions.size() == live.conditions.size())
        live.conditions = saved.conditions;
    if (saved.actions.size() == live.actions.size())
        live.actions = saved.actions;
    if (saved.events.size() == live.events.size())
        for (std::size_t index = 0; index < live.events.size(); ++index)
            restoreEvent(live.events[index], saved.events[index]);
}

void restoreDoors(const Bytes& states)
{
    if (states.size() != kMaxDoorSlots)
        return;
    auto state = states.begin();
    // The bytes are walked in step with the slots. Any value other than Open closes the door.
    for (DoorSlot& door : door_Slots())
        door_SetState(door, DoorState(*state++) == DoorState::Open ? DoorState::Open : DoorState::Closed);
}

void restoreWorld(const SavedGame& game, WorldObject& player)
{
    // The order matters: objects the save lacks go first, and the player's object is restored
    // before save_RestorePlayer, which reads the held weapon from it. The remaining records are
    // matched to live objects by id.
    deleteUnrecordedObjects(game);
    save_RestoreObject(game.playerObject, &player);
    save_RestorePlayer(game.player);
    for (const SaveObjectRecord& record : game.objects)
        save_RestoreObject(record, nullptr);

    trig_Bits = game.bits;
    restoreTriggers(game.triggers);
    gameloop_State.pumpCounter = game.pumpCounter;
    restoreDoors(game.doorStates);
    // A shorter saved list, or an empty one, leaves the later sides as the mission started them; a
    // longer one is cut.
    std::copy_n(game.sides.begin(), std::min(game.sides.size(), side_Table.size()), side_Table.begin());
    save_ReadSpecialObjects(game.thrown);

    // These work from the restored world, so they wait until every object has been put back.
    obj_RebuildNeighbourLists();
    obj_UpdateIndoorState(player);
    cam_Reset();
}

} // namespace

std::string save_SlotFileName(int slot)
{
    const std::string_view mission = game_Settings.missionFile;
    // The name is cut at its first dot, or kept whole without one: mission 3 with a file
    // "harbour.x" and slot 2 gives "3harbour2.bmx".
    return str_Format("%d%s%d.bmx", profile_Campaign.mission, mission.substr(0, mission.find('.')), slot);
}

bool save_SaveCommand(int slot, std::string_view label)
{
    // A number of two digits would make a name that another mission's slot may have.
    if (slot < kFirstSlot || slot > kLastSlot)
        return false;
    // These refusals, like a slot out of range, return without a message; only an attempted write
    // is reported.
    if (net_Session.multiplayer || !player_State.object || player_State.object->has(ObjectFlag::Dead))
        return false;
    const bool saved = save_WriteGame(save_SlotFileName(slot), label);
    report(saved ? "STRMIS_SAVE" : "STRMIS_SAVEFAIL");
    return saved;
}

bool save_LoadCommand(std::string_view fileName)
{
    if (net_Session.multiplayer || !file_LooseExists(fileName)) {
        msg_AddLine(text_Get("Misc", "STRMIS_LOADFNF"), messageColour);
        return false;
    }
    const bool loaded = save_ReadGame(fileName);
    report(loaded ? "STRMIS_LOAD" : "STRMIS_LOADFAIL");
    return loaded;
}

bool save_WriteGame(std::string_view fileName, std::string_view label)
{
    // A header with the name cut short would be refused by every load.
    if (game_Settings.missionFile.size() > decltype(SaveHeader::missionFile)::capacity())
        return false;
    const std::optional<std::uint32_t> crc = missionCrc();
    if (!crc)
        return false;
    const auto game = std::make_unique<SavedGame>();
    // The play time is not set here, because decoding derives it from the pump counter.
    game->header = {.missionFile = game_Settings.missionFile.view(),
                    .label = label.empty() ? text_Get("Overlays", "STROVER_SLOT") : label,
                    .missionIndex = profile_Campaign.mission,
                    .missionCrc = *crc};
    captureWorld(*game);
    return file_Save(fileName, save_Encode(*game));
}

bool save_ReadGame(std::string_view fileName)
{
    // A missing or empty file gives too few bytes for a header, so it decodes to null and the
    // running game is untouched.
    const std::unique_ptr<SavedGame> game = save_Decode(file_LoadLoose(fileName).bytes());
    if (!game || !fitsCurrentMission(*game))
        return false;
    restartMission();
    // By now the mission has been restarted, so false here does not mean that the old game goes
    // on.
    if (!player_State.object)
        return false;
    restoreWorld(*game, *player_State.object);
    return true;
}

bool save_ReadHeader(std::string_view fileName, SaveHeader& header)
{
    // The slot panels ask for their slots' headers on every frame that they are drawn.
    std::array<std::byte, kSaveHeaderSize> head{};
    const int length = file_LoadLooseBlock(fileName, head, 0);
    // Only the bytes actually read are passed on, so a file shorter than the header is refused
    // instead of being read with zeros at its end. The caller's header changes only on success.
    const std::optional<SaveHeader> read = length > 0 ? save_DecodeHeader(std::span(head).first(length)) : std::nullopt;
    if (read)
        header = *read;
    return read.has_value();
}

bool save_IsReadable(std::string_view fileName)
{
    // Decodes the whole file, so damage behind the header counts too. It does not ask whether the
    // save fits the current mission.
    return save_Decode(file_LoadLoose(fileName).bytes()) != nullptr;
}
