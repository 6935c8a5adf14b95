/*
 * Turns an effect's name into a table index while compiling, so that looking up a stock effect at
 * run time costs one array read. The name list fixes the index, and the handle array takes its
 * size from the same list, so the two stay parallel. Code that fills the handles has to keep to
 * the list's order, or a name would start another effect.
 */
#pragma once

// The effects that the game's code starts by name. Their handles are given out in this order.

#include <array>
#include <string_view>

// clang-format off
inline constexpr std::string_view kStockEffectNames[] = {
    "Effect_AirExp", "Effect_BigSplash", "Effect_Bubble", "Effect_BullVArmor", "Effect_BullVCloth", "Effect_BullVDirt",
    "Effect_BullVFlesh", "Effect_BullVFoliage", "Effect_BullVGrass", "Effect_BullVHDirt", "Effect_BullVIce",
    "Effect_BullVMetal", "Effect_BullVMud", "Effect_BullVSand", "Effect_BullVSnow", "Effect_BullVStone",
    "Effect_BullVWood", "Effect_Claymore", "Effect_DirtExp", "Effect_EjectBlast", "Effect_EjectBlast2", "Effect_Flame",
    "Effect_GroundExp", "Effect_PoolOfBlood", "Effect_pover_bana", "Effect_pover_cact", "Effect_pover_cbls",
    "Effect_pover_mrsh", "Effect_pover_palm", "Effect_pover_pine", "Effect_pover_scrb", "Effect_pover_spin",
    "Effect_Shell_Attach", "Effect_Shell_Down", "Effect_Shell_Right", "Effect_SmokeOrg", "Effect_Smoke",
    "Effect_SmkTrail", "Effect_SmokePuff", "Effect_Sploosh", "Effect_TreeFoliageExp", "Effect_TreeWoodExp",
    "Effect_WaterExp", "Effect_sboatwake", "Effect_sboatwakef", "Effect_snowmobilewake", "Effect_DirtWake",
    "Effect_WaterSplash", "Effect_AirBoom", "Effect_Boatexp_Bub2m", "Effect_Boatexp_Bub2s", "Effect_Boatexp_Bubm",
    "Effect_Boatexp_Bubs", "Effect_Boatexp_Lastbubm", "Effect_Boatexp_Lastbubs", "Effect_Boatexp_Oilm",
    "Effect_Boatexp_Shockm", "Effect_Boatexp_Shocks", "Effect_DebrisExp", "Effect_DebrisFlamel", "Effect_DebrisFlamem",
    "Effect_DebrisFlames", "Effect_DebrisSmokel", "Effect_DebrisSmokem", "Effect_DebrisSmokes", "Effect_DemoDust",
    "Effect_DemoDustM", "Effect_DemoDustS", "Effect_GiantExp", "Effect_ManFire", "Effect_ManFires", "Effect_MedSplash",
    "Effect_LargeSplash", "Effect_RwDust", "Effect_RwWater", "Effect_RwSnow", "Effect_RwGrass", "Effect_RwSand",
    "Effect_ShipSmoke", "Effect_ShipSmokeS", "Effect_SmlSplash", "Effect_SmlWatExp", "Effect_VexpS", "Effect_VexpM",
    "Effect_VexpL", "Effect_VexpSL", "Effect_BurnScar", "Effect_DustBounce", "Effect_DustBounceS", "Effect_DustBounceF",
    "Effect_HeloGroundHit", "Effect_EBoat01Exp", "Effect_Type5Bubs", "Effect_Type6Bubs", "Effect_Boat01Steam",
    "Effect_UpsFire", "Effect_BoatExpSec", "Effect_PDust_S", "Effect_PDust_M", "Effect_PDust_L",
};
// clang-format on

// Found while compiling, so that a misspelt name does not build.
struct StockEffectName {
    // Not marked explicit, so a string literal between the brackets converts by itself. Being
    // consteval, it does not accept a name that becomes known at run time.
    consteval StockEffectName(const char* name)
    {
        // Compares text, not pointers. "Effect_BigSplash" differs from entry 0 and stops at index
        // 1. A name that is not listed runs past the end of the array, which constant evaluation
        // forbids, and that is what stops the build.
        while (kStockEffectNames[index] != name)
            ++index;
    }

    std::size_t index = 0;
};

// ptcl_StockEffects["Effect_Smoke"] is 0 until the effect definitions are loaded.
struct StockEffects {
    // Needs no range check, because the name's constructor finishes only on an entry of the list.
    int operator[](StockEffectName name) const { return handles[name.index]; }

    // The braces zero the handles, which gives the 0 seen before loading.
    std::array<int, std::size(kStockEffectNames)> handles{};
};

extern StockEffects ptcl_StockEffects;
