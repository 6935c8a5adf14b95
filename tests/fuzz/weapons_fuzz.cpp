#include "core/files/def_reader.h"
#include "graphics/brelk/ghw.h"
#include "graphics/brelk/material.h"
#include "models/animmap.h"
#include "tests/fuzz/harness.h"
#include "weapons/actions.h"
#include "weapons/ammo_pools.h"
#include "weapons/ammodef.h"
#include "weapons/powerup.h"
#include "weapons/weapon_def.h"
#include "weapons/weapon_slots.h"
#include "world/world_object.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// The inputs are plain text, since a change to a scrambled file garbles all that follows it.
std::vector<Bytes> plainSeeds(std::string_view fileName)
{
    std::vector<Bytes> seeds = fuzzSampleFiles(fileName);
    for (Bytes& seed : seeds) {
        const ByteSpan text = bytes_OfText(def_RestoreText(seed, kDefinitionKey));
        seed = Bytes(text.begin(), text.end());
    }
    return seeds;
}

// What comes before the first weapon, followed by each weapon alone: every input reads all of its weapons, and one is
// enough to reach what the file can. A file without weapons is kept whole.
std::vector<Bytes> weaponSeeds()
{
    std::vector<Bytes> seeds = plainSeeds("weapon.def");
    const std::string whole(bytes_AsText(seeds.at(0)));
    constexpr std::string_view kWeaponLine = "\nweapon ";
    std::vector<std::size_t> starts;
    for (std::size_t at = whole.find(kWeaponLine); at != whole.npos; at = whole.find(kWeaponLine, at + 1))
        starts.push_back(at + 1);
    if (starts.empty())
        return seeds;
    const std::string_view head = std::string_view(whole).substr(0, starts.front());
    starts.push_back(whole.size());
    seeds.clear();
    for (std::size_t index = 0; index + 1 < starts.size(); ++index) {
        const std::string seed = std::string(head) + whole.substr(starts[index], starts[index + 1] - starts[index]);
        const ByteSpan bytes = bytes_OfText(seed);
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    return seeds;
}

std::string_view scrambledFile(ByteSpan text)
{
    Bytes file(kScrambledPrefixSize + text.size());
    std::ranges::copy(text, file.begin() + kScrambledPrefixSize);
    data_Scramble(std::span(file).subspan(kScrambledPrefixSize), kDefinitionKey);
    return fuzzFile("input.def", file);
}

// The game loads its weapons once and never releases the materials of their pictures and sights, and a record that is
// read twice makes them again. Releasing every material that an input made keeps it from leaving memory behind, which
// would have libFuzzer run it again and search the heap for a leak. Nothing else that the target runs makes materials.
std::uint32_t newestMaterial()
{
    const GMaterial* newest = GObject::Find<GMaterial>([](const GMaterial&) { return true; });
    return newest ? newest->serial() : 0;
}

void releaseMaterialsAfter(std::uint32_t serial)
{
    std::vector<GMaterial*> made;
    GObject::ForEach<GMaterial>([&](GMaterial& material) {
        if (material.serial() > serial)
            made.push_back(&material);
    });
    for (GMaterial* material : made)
        Ghw.ReleaseMaterial(material);
}

// The animation maps that the weapons name are the sample's, and reading them took most of each input's time, so they
// stay loaded from one input to the next. An input that names a map not seen before adds a player to them; then they
// are freed after it, and now and then in any case, so that they cannot grow for as long as the fuzzing goes on.
class WarmAnimationMaps {
public:
    void begin() { animmap_Init(); }

    void end()
    {
        std::set<const AnimPlayer*> players;
        for (int index = 0; index < kMaxWeaponDefs; ++index) {
            if (const WeaponDef* weapon = weapon_GetByIndex(index); weapon && weapon->animPlayer)
                players.insert(weapon->animPlayer);
        }
        const bool grew = !fresh && !std::ranges::includes(known, players);
        if (fresh)
            known = std::move(players);
        fresh = false;
        if (grew || ++inputs == kInputsBetweenReloads) {
            animmap_Free();
            known.clear();
            fresh = true;
            inputs = 0;
        }
    }

private:
    static constexpr int kInputsBetweenReloads = 1000;
    std::set<const AnimPlayer*> known;
    bool fresh = true;
    int inputs = 0;
};

} // namespace

FUZZ_TARGET(ammunition, [] { return plainSeeds("ammo.def"); })
{
    ammodef_Load(scrambledFile(input));
    for (int index = 0; index < ammodef_Count(); ++index)
        ammodef_ComputeCRC(index);
    ammodef_Free();
}

FUZZ_TARGET(weapons, weaponSeeds)
{
    static WarmAnimationMaps animationMaps;
    const std::uint32_t lastMaterial = newestMaterial();
    animationMaps.begin();
    action_FreeAll();
    weapon_InitTable();
    weapon_LoadDefs(scrambledFile(input));
    weapon_FindScopePoints();

    WeaponList list;
    WeaponSlotTable slots;
    WorldObject owner;
    AmmoPools pools;
    weapon_ListAllNames(list);
    wpnslots_loadall(slots, &owner, list);
    wpnslots_SumAmmoByClass(slots, pools);
    weapon_RefillAllClips(slots, owner);
    releaseMaterialsAfter(lastMaterial);
    animationMaps.end();
    // The models stay cached for the next input: they are the sample's and not the input's, and loading them would take
    // most of the time.
}

FUZZ_TARGET(power_ups, [] { return plainSeeds("powerup.def"); })
{
    action_FreeAll();
    powerup_AllocDefs(scrambledFile(input));
    powerup_FreeDefs();
}
