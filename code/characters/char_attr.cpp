/*
 * Reads the character classes from a definition file into one shared table and answers questions
 * about them through a set of on/off switches. charattr_Load must run first, since until then no
 * class is defined and lookups find nothing. The switches are kept beside the table, not in it, so
 * loading again leaves them as they were. charattr_PackFlags and charattr_UnpackFlags carry a
 * chosen set of switches across the network as one 16-bit mask. charattr_Checksum condenses the
 * values of a class into a number, so that two sides can compare tables without sending them.
 */
#include "characters/char_attr.h"

#include "core/base/byte_writer.h"
#include "core/base/crc32.h"
#include "core/base/error_log.h"
#include "core/base/flags.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/cfg_file.h"
#include "core/files/file.h"
#include "net/server/seats.h"
#include "world/item_def.h"
#include "world/mission_header.h"
#include "world/net_link.h"
#include "world/session.h"

#include <algorithm>
#include <array>
#include <optional>
#include <ranges>
#include <string>

namespace {

using enum CharAttribute;

constexpr std::string_view kFileName = "charattr.def";
// Also the modulus by which findClass wraps class numbers.
constexpr int kMaxClasses = 8;
constexpr int kPlayerClasses = 5; // The classes that a profile can choose.
// The fields come to 96 bytes: 8 for the two leading numbers, 52 for thirteen floats, 4 for the
// abilities, 12 for three item ids and 20 for five weapons. The other 64 are padding that the
// checksum covers too, so changing this size changes the result.
constexpr std::size_t kImageSize = 160;
constexpr int kAttributeCount = int(LastPreferredWeapon) + 1;
// Must agree with the span from FirstPreferredWeapon to LastPreferredWeapon in CharAttribute.
constexpr int kPreferredWeapons = 5;
constexpr int kItemFirstSkin = 5304;
constexpr int kItemSecondSkin = 5307;

// In the order in which the checksum takes them.
constexpr struct {
    std::string_view key;
    // Says where the value is stored, so the rows need not follow the enumeration: RELOAD_MUTE is
    // tenth here, yet goes to slot 13.
    CharAttribute attribute;
} kNumberKeys[] = {
    {"STRENGTH", Strength},      {"STEALTH", Stealth},          {"HPBONUS", HpBonus},
    {"MANABONUS", ManaBonus},    {"CRAWL_SPEED", CrawlSpeed},   {"RUN_SPEED", RunSpeed},
    {"WALK_SPEED", WalkSpeed},   {"SWIM_SPEED", SwimSpeed},     {"RECOIL_MUTE", RecoilMute},
    {"RELOAD_MUTE", ReloadMute}, {"XHAIR_MUTE", CrosshairMute}, {"XHAIRDX_MUTE", CrosshairDxMute},
    {"SCOPE_MUTE", ScopeMute},
};

// The position is the climate number, and also the offset from JungleCamouflage; both orders must
// stay the same.
constexpr std::string_view kCamouflageKeys[] = {"JUNGLE_CAMMO", "DESERT_CAMMO", "ARCTIC_CAMMO"};
constexpr int kClimates = std::ssize(kCamouflageKeys);

// In the order of their bits.
constexpr std::string_view kAbilityNames[] = {"AutoScope", "SpreadBonus", "KnifeBonus",
                                              "Medic",     "AutoLob",     "WaterGirl"};

constexpr CharAttribute preferredWeapon(int index)
{
    return CharAttribute(int(FirstPreferredWeapon) + index);
}

// In the order of their bits in the mask.
constexpr CharAttribute kSentSwitches[] = {
    RunSpeed,
    All,
    CrosshairMute,
    RecoilMute,
    ScopeMute,
    ReloadMute,
    Strength,
    preferredWeapon(0),
    preferredWeapon(1),
    preferredWeapon(2),
    preferredWeapon(3),
    preferredWeapon(4),
    HpBonus,
    ManaBonus,
};

// The slot of numbers that belongs to All stays unused, because the abilities have a field of
// their own.
struct CharAttr {
    int number = 0;                                   // 0 for a class that is not defined.
    std::array<float, int(ReloadMute) + 1> numbers{}; // By attribute.
    Flags<CharAbility> abilities;
    std::array<std::uint32_t, kClimates> camouflage{};
    std::array<int, kPreferredWeapons> preferredWeapons{};
};

// The switches start out false, which means that everything is on.
struct CharacterClasses {
    std::array<CharAttr, kMaxClasses> table;
    std::array<bool, kAttributeCount> switchedOff{};
} classes;

// Null when it is not defined. The numbers wrap round the table.
CharAttr* findClass(int characterClass)
{
    // Class 1 is at index 0 and class 8 at index 7. Class 9 comes back to index 0, and class 0
    // becomes a huge unsigned number that lands on index 7. A caller that needs the exact class
    // must compare the record's number, as charattr_Checksum does.
    CharAttr& record = classes.table[unsigned(characterClass - 1) % kMaxClasses];
    return record.number != 0 ? &record : nullptr;
}

// Looks at the attribute's own switch and not at the one for All, so callers that want both must
// ask twice. The range check comes first because the value is used as an index.
bool isOn(CharAttribute attribute)
{
    return attribute >= All && attribute <= LastPreferredWeapon && !classes.switchedOff[int(attribute)];
}

// The items of the section's first line with that key.
std::span<const CfgItem> itemsOf(const CfgLabel& section, std::string_view key)
{
    for (const CfgElement& line : section.elements) {
        if (str_EqualNoCase(line.key, key))
            return line.items;
    }
    // A missing key and a key without values look the same to the caller.
    return {};
}

// A default item stands in for a missing key or a position past the end, so a short PREF_WEAP line
// simply leaves the later weapons at the default.
CfgItem itemAt(const CfgLabel& section, std::string_view key, std::size_t position = 0)
{
    const auto items = itemsOf(section, key);
    return position < items.size() ? items[position] : CfgItem{};
}

// Reads without judging: an unknown ability name adds no bit and an unknown key is passed over.
// Finding those is left to damageInClass.
CharAttr readClass(const CfgLabel& section, int number)
{
    CharAttr record;
    record.number = number;
    for (const auto& [key, attribute] : kNumberKeys)
        record.numbers[int(attribute)] = itemAt(section, key).real;
    for (int climate = 0; climate < kClimates; ++climate)
        record.camouflage[climate] = std::uint32_t(itemAt(section, kCamouflageKeys[climate]).integer);
    for (int index = 0; index < kPreferredWeapons; ++index)
        record.preferredWeapons[index] = itemAt(section, "PREF_WEAP", index).integer;
    for (const CfgItem& name : itemsOf(section, "ATTRIBUTES")) {
        // The comparison gives 0 or 1, shifted to the place of the name: "Medic" is at index 3 and
        // so sets 0x8, the value of CharAbility::Medic.
        for (int bit = 0; bit < std::ssize(kAbilityNames); ++bit)
            record.abilities.bits |= std::uint32_t(str_EqualNoCase(name.text, kAbilityNames[bit])) << bit;
    }
    return record;
}

// Uses the same key tables as readClass, so a key added to either table is accepted here as well,
// while a key read by a literal name must be added by hand.
bool isKnownKey(std::string_view key)
{
    const auto named = [key](std::string_view name) { return str_EqualNoCase(name, key); };
    return std::ranges::any_of(kNumberKeys, [&](const auto& row) { return named(row.key); }) ||
           std::ranges::any_of(kCamouflageKeys, named) || named("PREF_WEAP") || named("ATTRIBUTES");
}

bool isNumeric(const CfgItem& item)
{
    return item.type == CfgType::Integer || item.type == CfgType::Float;
}

// What in a class's section the game did not write: its keys, their values and its abilities are all known.
std::optional<std::string> damageInClass(const CfgLabel& section)
{
    for (const CfgElement& line : section.elements) {
        if (!isKnownKey(line.key))
            return str_Format("[%s] holds the unknown key \"%s\"", section.name, line.key);
        // ATTRIBUTES takes ability names; the other keys take numbers.
        const bool names = str_EqualNoCase(line.key, "ATTRIBUTES");
        for (const CfgItem& item : line.items) {
            const bool known =
                names
                    ? std::ranges::any_of(kAbilityNames,
                                          [&](std::string_view ability) { return str_EqualNoCase(ability, item.text); })
                    : isNumeric(item);
            if (!known)
                return str_Format("[%s] gives %s a value that it cannot take", section.name, line.key);
        }
    }
    // The climate keys are the ones that must be present, since charattr_GetItemId finds a
    // player's body through them.
    for (const std::string_view climate : kCamouflageKeys)
        if (itemsOf(section, climate).empty())
            return str_Format("[%s] lacks %s", section.name, climate);
    return std::nullopt;
}

// The classes that players choose between must all be there, and every section must be a class.
std::optional<std::string> damageIn(CfgFile& file)
{
    // Looks for classes 1 to 5; classes 6 to 8 may be absent, but the loop below accepts them if
    // they are there.
    for (int number = 1; number <= kPlayerClasses; ++number)
        if (!cfg_FindLabel(str_Format("CHARACTER%d", number), file))
            return str_Format("character class %d is missing", number);
    for (const CfgLabel& section : file.labels) {
        const bool isClass = std::ranges::any_of(std::views::iota(1, kMaxClasses + 1), [&](int number) {
            return str_EqualNoCase(section.name, str_Format("CHARACTER%d", number));
        });
        if (!isClass)
            return str_Format("it holds the unknown section [%s]", section.name);
        if (std::optional<std::string> damage = damageInClass(section))
            return damage;
    }
    return std::nullopt;
}

} // namespace

bool charattr_Load()
{
    classes.table = {};
    CfgFile file;
    if (!cfg_LoadFile(kFileName, file)) {
        errlog_Write("Server ERROR! Could not load charattr definitions.");
        file_ReportDamaged(kFileName, file_Exists(kFileName) ? "it is damaged" : "it is missing");
        return false;
    }
    // cfg_FindLabel has to succeed before the body runs, because the body follows the currentLabel
    // that it sets. The loop ends at the first number without a section, so classes after a gap
    // are not read.
    for (int number = 1; number <= kMaxClasses && cfg_FindLabel(str_Format("CHARACTER%d", number), file); ++number)
        classes.table[number - 1] = readClass(file.labels[*file.currentLabel], number);
    // Runs after the classes are read, since its own searches use the same file's labels.
    if (const std::optional<std::string> damage = damageIn(file))
        file_ReportDamaged(kFileName, *damage);
    return true;
}

std::optional<float> charattr_GetAttr(int characterClass, CharAttribute attribute)
{
    const CharAttr* record = findClass(characterClass);
    // All has no single number to return; abilities are asked for through charattr_HasAbility.
    // isOn also rejects values outside the enumeration before they become an index.
    if (!record || attribute == All || !isOn(All) || !isOn(attribute))
        return std::nullopt;
    // The ranges are tested from the top down: DesertCamouflage, 15, passes this test and becomes
    // camouflage[1], while ScopeMute, 11, falls through to numbers[11].
    if (attribute >= FirstPreferredWeapon)
        return float(record->preferredWeapons[int(attribute) - int(FirstPreferredWeapon)]);
    if (attribute >= JungleCamouflage)
        return float(record->camouflage[int(attribute) - int(JungleCamouflage)]);
    return record->numbers[int(attribute)];
}

// Writes into the shared table, so the new value also enters charattr_Checksum and lasts until the
// next charattr_Load. Except when All itself is being set, its switch is not consulted.
void charattr_SetAttr(int characterClass, CharAttribute attribute, float value)
{
    CharAttr* record = findClass(characterClass);
    if (!record || attribute > ReloadMute || !isOn(attribute))
        return;
    // The value is the whole ability mask, replacing the old one: 24 gives 0x18, which is Medic
    // and AutoLob.
    if (attribute == All)
        record->abilities.bits = std::uint32_t(math_FloatToInt(value));
    else
        record->numbers[int(attribute)] = value;
}

bool charattr_HasAbility(int characterClass, CharAbility ability)
{
    const CharAttr* record = findClass(characterClass);
    return record && isOn(All) && record->abilities.has(ability);
}

// Not through charattr_GetAttr: a player needs a body even in a game without attributes.
int charattr_GetItemId(int characterClass, int climate)
{
    const CharAttr* record = findClass(characterClass);
    // A climate outside 0 to 2 gets the jungle item.
    return record ? int(record->camouflage[climate >= 0 && climate < kClimates ? climate : 0]) : 0;
}

void charattr_SetAttrEnabled(CharAttribute attribute, bool on)
{
    if (attribute >= All && attribute <= LastPreferredWeapon)
        classes.switchedOff[int(attribute)] = !on;
}

// Asks about recoil's own switch alone, so it can be true while All is off.
bool charattr_RecoilEnabled()
{
    return isOn(RecoilMute);
}

bool charattr_AttrsEnabled()
{
    return isOn(All);
}

// A set bit means switched off, so 0 says that everything sent is on. With RunSpeed and Strength
// off, bits 0 and 6 are set and the mask is 65. Both sides must share the order of kSentSwitches,
// and 16 bits leave room for two more entries.
std::uint16_t charattr_PackFlags()
{
    int mask = 0;
    for (int bit = 0; bit < std::ssize(kSentSwitches); ++bit)
        mask |= !isOn(kSentSwitches[bit]) << bit;
    return std::uint16_t(mask);
}

// Sets the listed switches both ways, on as well as off; attributes missing from the list, such as
// Stealth, keep their local state.
void charattr_UnpackFlags(std::uint16_t mask)
{
    for (int bit = 0; bit < std::ssize(kSentSwitches); ++bit)
        charattr_SetAttrEnabled(kSentSwitches[bit], (mask >> bit & 1) == 0);
}

// Taken over: u32 1, u32 number, the thirteen floats, u32 abilities, three item ids, five weapons, and zeros.
std::uint32_t charattr_Checksum(int characterClass, std::uint32_t challenge)
{
    const CharAttr* record = findClass(characterClass);
    // Turns away wrapped numbers: 9 would find the record of class 1.
    if (!record || record->number != characterClass)
        return 0;
    ByteWriter image;
    image.u32(1);
    image.i32(record->number);
    for (const auto& row : kNumberKeys)
        image.f32(record->numbers[int(row.attribute)]);
    image.u32(record->abilities.bits);
    for (std::uint32_t itemId : record->camouflage)
        image.u32(itemId);
    for (int weapon : record->preferredWeapons)
        image.i32(weapon);
    image.padTo(kImageSize);
    // The challenge is mixed in last, so one table gives different answers to different
    // challenges. The switches play no part.
    return crc32_Compute(image.written()) ^ challenge;
}

void player_EnableClassSkins()
{
    if (!net_Session.hosting)
        return;
    for (const PlayerSlot& seat : netlink_Server().seats()) {
        if (!seat.inUse)
            continue;
        const int skin = seat.female ? kItemSecondSkin : kItemFirstSkin;
        // Multiplayer picks one of two fixed skins and ignores the class; otherwise the class and
        // the mission's climate decide, which needs a loaded table.
        const int itemId =
            net_Session.multiplayer ? skin : charattr_GetItemId(seat.characterClass, mission_Header.modelVariant);
        dcb_EnableItemType(item_FindById(itemId));
    }
}
