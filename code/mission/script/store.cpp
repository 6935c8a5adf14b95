/*
 * Holds the one wac_Store and translates between what a script can name and what the game holds.
 * Names lead to fixed cells, while texts, sound sets and objects are passed as handles, a base
 * number plus an index. The Add functions make handles for the program's lists, and the lookups
 * turn them back, with a check of the index on the way.
 */
#include "mission/script/store.h"

#include "core/base/strings.h"
#include "world/object_store.h"

#include <algorithm>
#include <bit>

ScriptStore wac_Store;

namespace {

// A handle is one of these plus an index.
constexpr ScriptCell kTextHandles = 0x54000000;
constexpr ScriptCell kSoundHandles = 0x53000000;
constexpr ScriptCell kObjectHandles = 0x4F000000;

constexpr struct {
    std::string_view name;
    ScriptCell* cell;
} kNamedCells[] = {
    {"result", &wac_Store.result},
    {"ticks", &wac_Store.ticks},
    {"wind", &wac_Store.wind},
    {"health", &wac_Store.health},
    {"mana", &wac_Store.mana},
    {"NearID", &wac_Store.near.id},
    {"NearDist", &wac_Store.near.distance},
    {"NearHP", &wac_Store.near.health},
    {"NearType", &wac_Store.near.type},
    {"NearSSN", &wac_Store.near.missionId},
    {"NearBlind", &wac_Store.near.blind},
    {"NearGuard", &wac_Store.near.guard},
    {"NearCoward", &wac_Store.near.coward},
    {"NearFlying", &wac_Store.near.flying},
    {"NearMove", &wac_Store.near.move},
    {"NearMode", &wac_Store.near.mode},
    {"NearWP", &wac_Store.near.route},
    {"NearTID", &wac_Store.near.target},
};

} // namespace

ScriptCell* wac_NamedCell(std::string_view name)
{
    for (const auto& row : kNamedCells) {
        if (str_EqualNoCase(row.name, name))
            return row.cell;
    }
    return nullptr;
}

ScriptCell wac_AddText(std::string_view text)
{
    std::vector<std::string>& texts = wac_Store.program.texts;
    texts.emplace_back(text);
    return kTextHandles + ScriptCell(texts.size() - 1);
}

ScriptCell wac_AddSoundSet(const SoundSet* set)
{
    // A set added twice keeps its first index, whereas wac_AddText stores every text anew.
    std::vector<const SoundSet*>& sets = wac_Store.program.soundSets;
    const auto index = std::ranges::find(sets, set) - sets.begin();
    if (index == std::ssize(sets))
        sets.push_back(set);
    return kSoundHandles + ScriptCell(index);
}

ScriptCell wac_ObjectHandle(const WorldObject* object)
{
    const int index = obj_IndexOf(object);
    return index >= 0 ? kObjectHandles + index : 0;
}

const std::string* wac_Text(ScriptCell handle)
{
    // A number below the base wraps round to a huge index and fails the size check: 5 becomes
    // 0xAC000005. The pointer holds only until another text is added, as the vector may move its
    // strings.
    const auto index = std::uint32_t(handle - kTextHandles);
    return index < wac_Store.program.texts.size() ? &wac_Store.program.texts[index] : nullptr;
}

const SoundSet* wac_SoundSet(ScriptCell handle)
{
    const auto index = std::uint32_t(handle - kSoundHandles);
    return index < wac_Store.program.soundSets.size() ? wac_Store.program.soundSets[index] : nullptr;
}

WorldObject* wac_Object(ScriptCell handle)
{
    WorldObject* object = obj_AtIndex(handle - kObjectHandles);
    // A handle names a slot, so once the slot is reused it leads to the new object.
    return object && object->inUse() ? object : nullptr;
}

std::uint32_t wac_Random()
{
    std::uint32_t& state = wac_Store.random;
    // Zero would stay zero for ever, so the seed must not be 0. From 0x12333333 the first number
    // is 0x66666624; its top bit is clear, so nothing is added.
    state = std::rotl(state, 9);
    if (state >> 31)
        state += 0x1ABB09;
    return state;
}
