#pragma once

// The character classes of "charattr.def": their attributes and abilities, and the host's switches that turn those off.
// Classes count from 1.

#include "core/base/fixed.h"

#include <cstdint>
#include <optional>

struct WorldObject;

enum class CharAttribute {
    All = 0, // As a switch, every attribute and ability; as a value to set, the abilities.
    Strength,
    Stealth,
    HpBonus,
    ManaBonus,
    CrawlSpeed,
    RunSpeed,
    WalkSpeed,
    SwimSpeed,
    RecoilMute,
    CrosshairMute,
    ScopeMute,
    CrosshairDxMute,
    ReloadMute,
    JungleCamouflage, // These three are item ids.
    DesertCamouflage,
    ArcticCamouflage,
    FirstPreferredWeapon,
    LastPreferredWeapon = FirstPreferredWeapon + 4,
};

enum class CharAbility : std::uint32_t {
    AutoScope = 0x1,
    SpreadBonus = 0x2,
    KnifeBonus = 0x4,
    Medic = 0x8,
    AutoLob = 0x10,
    WaterGirl = 0x20,
};

// False, with an empty table, when the file is missing.
bool charattr_Load();

// Nothing for a class that is not defined or an attribute that is switched off.
std::optional<float> charattr_GetAttr(int characterClass, CharAttribute attribute);

// Only up to ReloadMute, and not while the attribute is switched off.
void charattr_SetAttr(int characterClass, CharAttribute attribute, float value);
bool charattr_HasAbility(int characterClass, CharAbility ability);

// The id of the item that a class's players are in a climate; 0 when it has none.
int charattr_GetItemId(int characterClass, int climate = 0);

void charattr_SetAttrEnabled(CharAttribute attribute, bool on);
bool charattr_RecoilEnabled();
bool charattr_AttrsEnabled();

// The switches as they are sent to the clients.
std::uint16_t charattr_PackFlags();
void charattr_UnpackFlags(std::uint16_t mask);

// What the host and a client compare; 0 for a class that is not defined.
std::uint32_t charattr_Checksum(int characterClass, std::uint32_t challenge);

// Loads the models of the seated players' classes.
void player_EnableClassSkins();
