// The registry: loading maps and handing out players.

#include "models/animmap.h"

#include "core/files/def_reader.h"
#include "core/files/file.h"
#include "models/anim_map_record.h"
#include "models/model_object.h"

#include <algorithm>
#include <deque>
#include <list>
#include <optional>

namespace {

constexpr float kStepsPerSecond = 60;
constexpr std::string_view kFailsafeName = "failsafe.bad";

// None of the containers moves what it holds.
struct AnimRegistry {
    // Slots point at bones in `files` or `failsafe`, and players point at maps and slots, so all
    // of it is freed together.
    std::deque<AnimMap> maps;
    std::deque<AnimSlot> slots;
    std::list<AnimPlayer> players; // The newest first.
    std::vector<std::unique_ptr<BonesFile>> files;
    std::unique_ptr<BonesFile> failsafe;
    // The player of the last animmap_Load. animmap_ParseLine adds to its map, and
    // animmap_TakePlayer hands it out or copies its map.
    AnimPlayer* current = nullptr;
};

std::optional<AnimRegistry> registry;

// Has no bones, so that a model stands as it was built.
const BonesFile& restPose()
{
    static const BonesFile file = [] {
        BonesFile still;
        // animmap_SampleMotion needs at least one record to read.
        still.motion.resize(1);
        return still;
    }();
    return file;
}

// Each use of a file needs a slot of its own, since `next` can belong to one ring only; the bones
// are shared.
AnimSlot* newSlot(std::string_view fileName, const BonesFile* bones)
{
    return &registry->slots.emplace_back(AnimSlot{fileName, bones});
}

AnimSlot* newFailsafeSlot()
{
    return registry->failsafe ? newSlot(kFailsafeName, registry->failsafe.get()) : nullptr;
}

AnimPlayer& newPlayer(AnimMap* map)
{
    AnimPlayer& player = registry->players.emplace_front();
    bone_InitChannel(player.channel, &player);
    player.map = map;
    return player;
}

// Finds a map only through a living player. A map that stands in for a missing file has an empty
// name and is never found, so each load of that name tries the file again.
AnimPlayer* findPlayerOfMap(std::string_view mapName)
{
    for (AnimPlayer& player : registry->players) {
        if (player.map && str_EqualNoCase(player.map->name, mapName))
            return &player;
    }
    return nullptr;
}

void startOnDefault(AnimPlayer& player)
{
    // The slot for Reset also fills every number that is still empty. From here on each number has
    // a head, which taking a turn relies on.
    if (!player.map || !player.map->defaultSlot())
        animmap_AddSlotAnim(newSlot({}, &restPose()), &player, AnimId::Reset);
    player.currentId = AnimId::Reset;
    // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): adding a slot gives the player a map.
    player.currentSlot = player.map->defaultSlot();
    bone_SetChannelField(player.channel, player.currentSlot->bones);
    bone_SetChannel(player.channel, *player.currentSlot->bones, BonesFlag::TakeFromFile, 0);
}

// False when the file is missing or cannot be read.
bool readMap(AnimPlayer& player, std::string_view mapName, std::uint32_t scrambleKey)
{
    if (!file_Exists(mapName)) {
        animmap_AddSlotAnim(newFailsafeSlot(), &player, AnimId::Reset);
        return false;
    }
    // The lines go to registry->current and not to `player`, so the caller must have made this
    // player the current one.
    const int result = def_ReadFile(
        mapName, [](const DefTokens* line, int number) { return animmap_ParseLine(line, number); }, scrambleKey);
    if (player.map)
        player.map->name = mapName;
    return result != kDefOutOfMemory;
}

// Puts the slot between the last one and the head, then makes it the head. Adding A, B and C gives
// the order C, B, A. The head must not be null.
void insertAsHead(AnimSlot*& head, AnimSlot& slot)
{
    AnimSlot* last = head;
    while (last->next != head)
        last = last->next;
    last->next = &slot;
    slot.next = head;
    head = &slot;
}

} // namespace

void animmap_Init()
{
    if (registry) {
        // A repeated call keeps the maps and only puts the players' channels back to the start of
        // their default animation.
        for (AnimPlayer& player : registry->players)
            bone_SetChannel(player.channel, *player.map->defaultSlot()->bones, BonesFlag::TakeFromFile, 0);
        return;
    }
    bone_InitPool(kMaxBones, kStepsPerSecond, animmap_WrapChannel);
    registry = AnimRegistry{};
    registry->failsafe = bonefile_LoadBonesFile(kFailsafeName);
}

void animmap_Free()
{
    registry.reset();
    bone_FreePool();
}

bool animmap_Load(std::string_view name, std::uint32_t scrambleKey, AnimPlayer** player)
{
    if (player)
        *player = nullptr;
    if (!registry || name.empty())
        return false;

    const std::string mapName = str_WithExtension(name, "adm");
    bool loaded = true;
    // The player found may already have an owner; animmap_TakePlayer then makes another one on the
    // same map.
    registry->current = findPlayerOfMap(mapName);
    if (!registry->current) {
        registry->current = &newPlayer(nullptr);
        loaded = readMap(*registry->current, mapName, scrambleKey);
        startOnDefault(*registry->current);
    }
    if (player)
        *player = registry->current;
    return loaded;
}

int animmap_ParseLine(const DefTokens* line, int)
{
    if (!line)
        return 1;
    const AnimId id = animmap_AnimIdFromName((*line)[0]);
    if (id == AnimId::None || !registry)
        return 0;
    // The first token names the animation and the rest are its files, up to one that starts with a
    // slash. Of two files for a number other than the default, the second plays first.
    for (int token = 1; token < line->count && !(*line)[token].starts_with('/'); ++token) {
        if (!(*line)[token].empty())
            animmap_AddSlotAnim(animmap_LoadAnimFile((*line)[token]), registry->current, id);
    }
    return 0;
}

AnimSlot* animmap_LoadAnimFile(std::string_view fileName)
{
    if (!registry)
        return nullptr;
    const std::string name = str_WithExtension(fileName, "bad");
    // A file that some slot already uses is not read again. One that failed to load got a slot
    // under the failsafe's name, so it is tried again when next mentioned.
    for (const AnimSlot& slot : registry->slots) {
        if (str_EqualNoCase(slot.fileName, name))
            return newSlot(name, slot.bones);
    }
    auto file = bonefile_LoadBonesFile(name);
    return file ? newSlot(name, registry->files.emplace_back(std::move(file)).get()) : newFailsafeSlot();
}

// The slot must not be in a ring yet, because its `next` is overwritten. A null slot is ignored,
// which covers a missing failsafe file.
void animmap_AddSlotAnim(AnimSlot* slot, AnimPlayer* player, AnimId id)
{
    if (!registry || !slot || !player)
        return;
    if (!player->map)
        player->map = &registry->maps.emplace_back();
    AnimMap& map = *player->map;

    AnimSlot*& head = map.head(id);
    // A number that only borrowed the default gets a ring of its own here, so the default does not
    // join its alternatives. Reset always takes this branch, so a later default replaces the
    // earlier one.
    if (!head || head == map.defaultSlot())
        head = slot->next = slot;
    else
        insertAsHead(head, *slot);
    ++map.slotCount;

    // Only empty numbers take the default; those that already have their own files keep them.
    if (AnimMap::indexOf(id) == 0)
        std::ranges::replace(map.slots, nullptr, slot);
}

bool animmap_IsReady()
{
    return registry.has_value();
}

AnimPlayer* animmap_TakePlayer(WorldObject& owner)
{
    if (!registry)
        return nullptr;
    AnimPlayer* player = registry->current;
    // The first character gets the loaded player itself, and later ones get new players on the
    // same map. With no current player the new one has no map, and startOnDefault gives it the
    // rest pose.
    if (!player || player->owner)
        player = &newPlayer(player ? player->map : nullptr);

    player->owner = &owner;
    player->previousStepHeight = 0;
    startOnDefault(*player);
    return player;
}

void animmap_DropPlayer(const AnimPlayer& player)
{
    if (!registry)
        return;
    // Otherwise `current` would point at a freed player. Until the next animmap_Load, characters
    // then get the rest pose.
    if (registry->current == &player)
        registry->current = nullptr;
    // Players are told apart by address, since several can share a map. The caller's reference is
    // dead after the removal.
    const AnimPlayer* const dropped = &player;
    registry->players.remove_if([dropped](const AnimPlayer& held) { return &held == dropped; });
}
