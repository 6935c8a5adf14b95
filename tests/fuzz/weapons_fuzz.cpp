#include "core/files/def_reader.h"
#include "graphics/brelk/ghw.h"
#include "graphics/brelk/material.h"
#include "models/animmap.h"
#include "tests/fuzz/harness.h"
#include "weapons/ammo_pools.h"
#include "weapons/ammodef.h"
#include "weapons/powerup.h"
#include "weapons/weapon_def.h"
#include "weapons/weapon_slots.h"
#include "world/world_object.h"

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

} // namespace

FUZZ_TARGET(ammunition, [] { return plainSeeds("ammo.def"); })
{
    ammodef_Load(scrambledFile(input));
    for (int index = 0; index < ammodef_Count(); ++index)
        ammodef_ComputeCRC(index);
    ammodef_Free();
}

FUZZ_TARGET(weapons, [] { return plainSeeds("weapon.def"); })
{
    const std::uint32_t lastMaterial = newestMaterial();
    animmap_Init();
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
    animmap_Free();
    // The models stay cached for the next input: they are the sample's and not the input's, and loading them would take
    // most of the time.
}

FUZZ_TARGET(power_ups, [] { return plainSeeds("powerup.def"); })
{
    powerup_AllocDefs(scrambledFile(input));
    powerup_FreeDefs();
}
