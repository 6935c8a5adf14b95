/*
 * Holds the weapon records in one fixed table and turns a parsed definition into a usable weapon.
 * weapon_InitTable empties the table and sets up record 0; weapon_OpenRecord then hands out a
 * cleared record, weapon_BindAnims completes it once its fields are filled, and
 * weapon_FindScopePoints resolves names after the last one. Binding supplies missing actions,
 * automatic delays and a pick-up item. A record is in use exactly while it has a name, so clearing
 * it also frees it. The lookups and the checksum all read this same table.
 */
#include "weapons/weapon_def.h"

#include "core/base/byte_writer.h"
#include "core/base/crc32.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/files/scramble.h"
#include "models/anim_map_record.h"
#include "models/model_object.h"
#include "weapons/actions.h"
#include "weapons/def_report.h"
#include "weapons/powerup.h"
#include "weapons/standard_actions.h"
#include "weapons/weapon_setup.h"
#include "world/game_sound.h"
#include "world/item_def.h"
#include "world/local_player.h"
#include "world/objdata.h"
#include "world/world_object.h"

#include <bit>

AmmoPools weapon_MaxCarry{};

namespace {

// With 25 records and an unshifted base, weapons ask for ids 4400 to 4424 first. The rest of the
// range is room for moving past ids that are already taken.
constexpr int kFirstPickUpId = 4400;
constexpr int kLastPickUpId = 4500;
constexpr std::uint32_t kTableVersion = 0x4B57A1E3;
// The sum of what weapon_ComputeCRC writes: 83 words are 332 bytes, then come 3 single bytes and
// 97 bytes of text. A field added there changes this size.
constexpr std::size_t kRecordImageSize = 432;

// The position is the class number, so CLASS_MANA and CLASS_HP have to stay at 1 and 2 to agree
// with kManaClass and kHealthClass. Entry 0 stands for no class.
constexpr std::string_view kAmmoClassNames[kAmmoClasses] = {
    "",
    "CLASS_MANA",
    "CLASS_HP",
    "CLASS_45cal",
    "CLASS_RGRENADE",
    "CLASS_SGSHELL",
    "CLASS_556MM",
    "CLASS_762HPBT",
    "CLASS_9mm",
    "CLASS_GRENADEHE",
    "CLASS_GRENADEFB",
    "CLASS_GRENADESM",
    "CLASS_GRENADECS",
    "CLASS_POWER1",
    "CLASS_POWER2",
    "CLASS_POWER3",
    "CLASS_POWER4",
    "CLASS_POWER5",
    "CLASS_POWER6",
    "CLASS_POWER7",
    "CLASS_POWER8",
};

// In the order of WeaponAction.
constexpr NamedValue<WeaponActionFn> kDefaultActions[kWeaponActionCount] = {
    {"idle", wpn_std_idle},         {"emptyidle", wpn_std_emptyidle},   {"fire", wpn_std_fire},
    {"recoil", wpn_std_recoil},     {"reload", wpn_std_reload},         {"empty", wpn_std_empty},
    {"switchto", wpn_std_switchto}, {"switchfrom", wpn_std_switchfrom}, {"switchrank", wpn_std_switchrank},
};

struct WeaponTable {
    std::array<WeaponDef, kMaxWeaponDefs> records;
    // Grows by one for each taken id that choosePickUpId steps over, and returns to the first id
    // when the table is emptied.
    int pickUpBaseId = kFirstPickUpId;
    bool reporting = false;
} table;

bool isIndex(int index)
{
    return index >= 0 && index < kMaxWeaponDefs;
}

void loadAnimations(WeaponDef& weapon, std::string_view mapName)
{
    if (weapon.animPlayer)
        weapon_ReportDefError(weapon.name, "animadm", {}, "Bad Parser State while initializing anim object");
    if (!animmap_Load(mapName, kWeaponAnimationKey, &weapon.animPlayer))
        weapon_ReportDefError(weapon.name, "animadm", {}, "failed to initialiaze anim object");
}

// Keeps whatever the definition supplied and fills only the gaps: an absent action is found or
// added under a name such as "null_idle", and an absent function becomes the standard one. False
// means that no action could be had, and the caller must then drop the weapon.
bool completeAction(WeaponDef& weapon, int which)
{
    const auto& [name, function] = kDefaultActions[which];
    // A reference to the pointer in the record, so the assignment below stores the new action in
    // the weapon.
    ActionDef*& action = weapon.actions[which];
    if (!action) {
        action = action_FindOrAdd(str_Format("%s_%s", weapon.name, name));
        if (!action)
            return false;
        weapon_ReportDefError(weapon.name, name, {}, "generating default action");
    }
    if (!action->weaponFunction) {
        action->weaponFunction = function;
        weapon_ReportDefError(weapon.name, name, {}, "assigning default fcn");
    }
    return true;
}

// In pumps. Asking passes the turn on to the animation's next variant.
int takeAnimationLength(AnimPlayer& player, AnimId anim)
{
    AnimSlot*& current = player.map->head(anim);
    if (anim == AnimId::Reset || !current)
        return 0;
    // Read before the head moves on, so the length belongs to the variant whose turn it was. A
    // variant with no successor stays at the head and is used again.
    const BonesFile* bones = current->bones;
    if (current->next)
        current = current->next;
    // 30 frames at 15 frames a second last 2 * kPumpsPerSecond pumps. The product is taken in 64
    // bits so that it cannot overflow, and a fraction of a pump is dropped.
    return bones && bones->framesPerSecond != 0
               ? int(std::uint64_t(bones->frameCount) * kPumpsPerSecond / bones->framesPerSecond)
               : 0;
}

// Resolves the action's animation name and replaces an automatic delay by a number of pumps. The
// delay becomes 0 when there is no name, no animation player or no such animation; a delay given
// in the definition is left alone.
void bindAnimation(const WeaponDef& weapon, ActionDef& action)
{
    const auto report = [&](std::string_view message) {
        weapon_ReportDefError(weapon.name, action.name, action.animName, message);
    };
    int length = 0;
    if (action.animName.empty()) {
        // Nothing to look up.
    } else if (!weapon.animPlayer) {
        report("Error, need to define a anim adm");
    } else if (action.anim = animmap_AnimIdFromName(action.animName); action.anim == AnimId::None) {
        report("could not find anim");
    } else {
        // Only an automatic delay asks for the length, so an action with its own delay does not
        // use up a variant's turn.
        if (action.delay == kAutomaticDelay)
            length = takeAnimationLength(*weapon.animPlayer, action.anim);
        report("anim for action found");
    }
    if (action.delay == kAutomaticDelay)
        action.delay = length;
}

// 0 when the range is used up. An id that is taken shifts all later weapons too.
int choosePickUpId(const WeaponDef& weapon)
{
    // Record 3 first asks for 4403. If that is taken it gets 4404 and the base becomes 4401, so
    // record 4 asks for 4405 and not for the id just given out.
    int id = table.pickUpBaseId + weapon_IndexOf(&weapon);
    if (id > kLastPickUpId) {
        weapon_ReportDefError(weapon.name, {}, {}, "weapon2: error, exceeded allocated item.def range for weapons");
        return 0;
    }
    for (int other = item_FindById(id); other != 0; other = item_FindById(id)) {
        errlog_Write(str_Format("weapon2: %s unable to assign type_id %i, item %s was there, trying higher",
                                weapon.name, id, item_Get(other)->name));
        ++id;
        ++table.pickUpBaseId;
        if (id >= kLastPickUpId) {
            weapon_ReportDefError(weapon.name, {}, {}, "weapon2: gave up trying to find a type id");
            return 0;
        }
    }
    return id;
}

// Items outlast a mission and models do not, so a later mission finds the item again and renews its models.
void weapon_CreatePickupItem(WeaponDef& weapon)
{
    // Built in the type of the item's own name, so that the search compares the same form that is
    // stored below.
    const decltype(ItemDef::name) name(str_Format("%s-pwrup", weapon.name));
    ItemDef* item = item_Get(item_FindByName(name));
    if (!item) {
        // Chosen before an item is made, so running out of ids leaves no half-filled item behind.
        // The weapon then keeps 0 as its pickUpItemId.
        const int id = choosePickUpId(weapon);
        if (id == 0)
            return;
        item = &item_NewDef();
        powerup_InitItemDef(*item);
        item->name = name;
        item->id = id;
    }
    // Done for found and new items alike. A weapon without a third-person model lies on the ground
    // as its first-person one.
    item->model = item->huskModel = weapon.thirdPersonModel ? weapon.thirdPersonModel : weapon.firstPersonModel;
    weapon.pickUpItemId = item->id;
}

} // namespace

void weapon_InitTable()
{
    // This also turns the reports off and resets the pick-up base, so completing "null" below with
    // nine default actions logs nothing.
    table = {};
    table.records[0].name = "null";
    weapon_BindAnims(table.records[0], {});
}

// A name already in the table gets its old record back, emptied, so a later definition replaces an
// earlier one. Null means that the table is full or that the name is that of record 0.
WeaponDef* weapon_OpenRecord(std::string_view name)
{
    // Converted first, so that a name too long for the record is compared in the form in which it
    // would be stored.
    const decltype(WeaponDef::name) stored = name;
    int index = weapon_FindByName(stored);
    // Starts at 1 because record 0 is reserved, and runs only when the name was not found.
    for (int free = 1; index < 0 && free < kMaxWeaponDefs; ++free)
        if (!table.records[free].inUse())
            index = free;
    if (index <= 0)
        return nullptr;
    WeaponDef& weapon = table.records[index] = {};
    weapon.name = stored;
    return &weapon;
}

std::optional<WeaponAction> weapon_ActionByName(std::string_view name)
{
    // The position found is cast straight to WeaponAction, which is why kDefaultActions must keep
    // the order of the enumeration.
    for (int which = 0; which < kWeaponActionCount; ++which)
        if (str_EqualNoCase(kDefaultActions[which].name, name))
            return WeaponAction(which);
    return std::nullopt;
}

// Call this once the definition's fields and actions are filled in. The animations load first,
// because bindAnimation needs the player to look up lengths.
void weapon_BindAnims(WeaponDef& weapon, std::string_view animMapName)
{
    if (!animMapName.empty())
        loadAnimations(weapon, animMapName);
    for (int which = 0; which < kWeaponActionCount; ++which) {
        if (!completeAction(weapon, which)) {
            // Reported before the record is cleared, since the message needs its name. Clearing
            // frees the record, and the return keeps a dropped weapon from getting a pick-up item.
            weapon_ReportDefError(weapon.name, kDefaultActions[which].name, {}, "ran out of action table space");
            weapon = {};
            return;
        }
        bindAnimation(weapon, *weapon.actions[which]);
    }
    if (weapon.animPlayer)
        animmap_PlayAnim(*weapon.animPlayer, AnimId::WpnIdle);
    weapon_CreatePickupItem(weapon);
}

void weapon_EnableReports()
{
    table.reporting = true;
}

void weapon_ReportDefError(std::string_view weaponName, std::string_view item, std::string_view parameter,
                           std::string_view message)
{
    if (!table.reporting)
        return;
    // A rank of 9 on a weapon "rifle" could read "weapon.def: rifle in item rank with param 9:
    // rank out of range, reset to zero". Empty parts are left out together with their lead-in
    // words.
    std::string text = weaponName.empty() ? "weapon.def" : str_Format("weapon.def: %s", weaponName);
    if (!item.empty())
        text.append(" in item ").append(item);
    if (!parameter.empty())
        text.append(" with param ").append(parameter);
    errlog_Write(text.append(": ").append(message));
}

void weapon_FindScopePoints()
{
    player_State.clips = {};
    for (WeaponDef& weapon : table.records) {
        if (!weapon.inUse())
            continue;
        weapon.launchPoint = obj_FindPointNumber(weapon.thirdPersonModel, weapon.launchPointName);
        weapon.scopePoint = obj_FindPointNumber(weapon.thirdPersonModel, "scope");
        // The pointers are used unchecked. That holds because weapon_BindAnims either fills all
        // nine or clears the record, and a weapon left open at the end of the reading is cleared
        // too.
        for (ActionDef* action : weapon.actions) {
            action->thirdPersonPoint = obj_FindPointNumber(weapon.thirdPersonModel, action->particlePointName);
            action->firstPersonPoint = obj_FindPointNumber(weapon.firstPersonModel, action->particlePointName);
        }
        weapon.fireLoopSound = sound_FindSet(weapon.fireLoopName);
        weapon.trailOffSound = sound_FindSet(weapon.trailOffName);
    }
}

WeaponDef* weapon_GetByIndex(int index)
{
    return index != 0 && isIndex(index) && table.records[index].inUse() ? &table.records[index] : nullptr;
}

int weapon_FindByName(std::string_view name)
{
    // A null pointer matches no record's address, so a name that is not found comes out as -1. The
    // name of record 0 gives 0.
    return weapon_IndexOf(weapon_FindByNameOrZero(name));
}

WeaponDef* weapon_FindByNameOrZero(std::string_view name)
{
    for (WeaponDef& weapon : table.records)
        if (weapon.inUse() && str_EqualNoCase(weapon.name, name))
            return &weapon;
    return nullptr;
}

int weapon_IndexOf(const WeaponDef* weapon)
{
    // Compares addresses instead of subtracting, so null and pointers from elsewhere can be
    // passed.
    for (int index = 0; index < kMaxWeaponDefs; ++index)
        if (weapon == &table.records[index])
            return index;
    return -1;
}

int weapon_GetRoundType(int index)
{
    // Only the range is checked, not whether the record is in use: an unused record answers with
    // the default of -1.
    return isIndex(index) ? table.records[index].roundType : 0;
}

Flags<WeaponFlag> weapon_GetFlags(int index)
{
    return isIndex(index) ? table.records[index].flags : Flags<WeaponFlag>{};
}

int weapon_AmmoClassByName(std::string_view name)
{
    // A failed search is raised to 0, the number that callers test for as no class.
    return std::max(def_FindName(kAmmoClassNames, name), 0);
}

int weapon_ListAllNames(WeaponList& list)
{
    list = {};
    int count = 0;
    // The list is packed from its start, so a place in it is not a weapon's index.
    for (int index = 1; index < kMaxWeaponDefs; ++index)
        if (const WeaponDef* weapon = weapon_GetByIndex(index))
            list[count++] = {true, weapon->name};
    return count;
}

// Models, pictures, sounds and actions count as zero, since they differ from machine to machine.
std::uint32_t weapon_ComputeCRC(int index)
{
    const WeaponDef* weapon = weapon_GetByIndex(index);
    if (!weapon)
        return 0;
    const WeaponDef& def = *weapon;
    // Starts as zeros, so the image has no stray bytes. The order and widths below decide the
    // result and must be the same on every machine that compares it.
    std::array<std::byte, kRecordImageSize> image{};
    ByteWriter out(image);
    const auto words = [&out](std::initializer_list<std::int32_t> values) {
        for (const std::int32_t value : values)
            out.i32(value);
    };
    const auto blank = [&out](std::size_t wordCount) { out.zeros(wordCount * 4); };
    constexpr std::size_t kModelWords = 5;
    constexpr std::size_t kPictureWords = 3;
    constexpr std::size_t kSoundWords = 2;

    const PosAngles& view = def.viewPose;
    words({def.category, def.rank, def.clipSize, def.startRounds, def.roundType, int(def.flags.bits), 0, 0});
    // The pick-up id counts, so machines agree only if their items led choosePickUpId to the same
    // ids.
    words({def.recoilBobble, def.pickUpItemId, def.ammoClass, def.clipSlot, def.unitsPerRound});
    words({view.position.x, view.position.y, view.position.z, view.heading, view.pitch, view.roll});
    words({def.maxPitch, def.minPitch, def.maxYaw, def.minYaw, std::bit_cast<std::int32_t>(def.renderFov)});
    blank(kModelWords + 2 * kPictureWords);
    // All four sights are written, used or not, which keeps the image at a fixed size. The two
    // zeros stand in for the texture and material pointers.
    for (const WeaponSight& sight : def.sights)
        words({0, 0, sight.left, sight.top, sight.right, sight.bottom});
    words({def.sightCount});
    blank(kPictureWords);
    words({def.clipOffset.x, def.clipOffset.y});
    blank(kPictureWords);
    words({def.firstRoundOffset.x, def.firstRoundOffset.y, def.roundStep.x, def.roundStep.y});
    blank(kSoundWords + kWeaponActionCount);
    // These two numbers are filled in by weapon_FindScopePoints, so a checksum taken before that
    // call can differ from one taken after it.
    out.u8(def.launchPoint);
    out.u8(def.scopePoint);
    out.u8(std::uint8_t(def.clipStyle));
    out.text(def.name, 32);
    out.text(def.launchPointName, 16);
    out.text(def.fireLoopName, 24);
    out.text(def.trailOffName, 25);
    return crc32_Compute(image);
}

std::uint32_t weapon_GetTableVersion()
{
    return kTableVersion;
}

const ModelUserPoint* weapon_ModelPoint(const ModelObject* model, int number)
{
    // In a model of three points, 1 gives points[0] and 3 gives points[2], while 0 and 4 give
    // null. A point number still at its default of 0 therefore means no point.
    return model && number >= 1 && number <= std::ssize(model->points) ? &model->points[number - 1] : nullptr;
}
