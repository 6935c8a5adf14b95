#pragma once

// The types of object, read once from "items.def". A record never moves, so objects point at theirs.

#include "core/base/fixed.h"
#include "core/base/fixed_text.h"
#include "core/base/flags.h"
#include "world/item_kind_block.h"
#include "world/object_hooks.h"

#include <array>
#include <cstdint>
#include <string_view>

struct DefTokens;
class GMaterial;
struct ModelObject;
struct SoundSet;
struct TextTable;

enum class ItemCategory {
    None = 0,
    Vehicle = 1,
    Decoration = 2,
    Person = 3,
    Marker = 4,
    Building = 5,
    Object = 6, // Power-ups too.
    Waypoint = 7,
    Effect = 8,
};

enum class ItemAttribute : std::uint32_t {
    Good = 0x1,
    Evil = 0x2,
    AiData = 0x4,
    Watchable = 0x8,
    TouchCallback = 0x10,
    PowerUp = 0x20,
    Flesh = 0x40,
    NoAk = 0x80,
    NoTool = 0x100,
    Snap = 0x200,
    PFoil = 0x400,
    Train = 0x800,
    Objective = 0x1000, // A target of search and destroy, which its own team cannot harm.
    NoCTool = 0x2000,
    FourTeam = 0x4000,
    EmplacedWeapon = 0x8000,
    PlayerControl = 0x10000,
    Door = 0x20000,
    NoTarget = 0x40000,
    Landable = 0x80000,
    Reflect = 0x100000,
    Missile = 0x200000,
    NoShadow = 0x400000,
    Tire = 0x800000,
    Easy = 0x1000000,
    Armory = 0x2000000,
    LeaveCorpse = 0x4000000,
    NoDismember = 0x8000000,
};
using ItemAttributes = Flags<ItemAttribute>;

// Indices of ItemDef::bodySounds.
enum BodySound {
    kSoundFallDead,
    kSoundFallAlive,
    kSoundLeftFootGround,
    kSoundRightFootGround,
    kSoundLeftFootObject,
    kSoundRightFootObject,
    kSoundFirstCue,
    kBodySoundCount = kSoundFirstCue + 6,
};

// The set is looked up at each mission's start, and stays null when the library lacks it.
struct ItemSound {
    FixedText<32> name;
    SoundSet* set = nullptr;
};

// An object created with its parent and mounted on a point of the parent's model.
struct SubItem {
    FixedText<11> pointName;
    int id = 0;
    std::uint8_t point = 0; // 1-based.
};

struct DeathEffect {
    bool used = false;
    FixedText<32> pointName;
    FixedText<19> effectName;
    float progress = 0; // It fires when the destruction has come this far.
};

struct BlobShadow {
    FixedText<16> texture;
    float width = 0;
    float length = 0;
    float uOffset = 0;
    float vOffset = 0;
    GMaterial* material = nullptr;
};

// In pumps.
struct DestroyTiming {
    int delay = 0;
    int stageLength = 0;
    int stageStagger = 0;
};

constexpr int kItemLoopSounds = 7;
constexpr int kSubItemSlots = 4;
constexpr int kHuskSubParts = 16;

struct ItemDef {
    bool has(ItemAttributes mask) const { return attributes.has(mask); }

    int index = 0; // Its place in the table.
    int id = 0;    // What missions, messages and code call it: the file's number less 100000.
    ItemCategory category = ItemCategory::None;
    ItemAttributes attributes;
    bool parent = false; // It carries turrets.
    FixedText<32> name;
    FixedText<9> sid;
    FixedText<32> textId;

    // The behaviour codes and what they are bound to.
    FixedText<9> classCode;
    FixedText<5> drawCode;
    FixedText<9> controllerCode;
    FixedText<9> inputCode;
    PeriodicHook periodicHook = nullptr;
    InitHook initHook = nullptr;
    TargetQueryFn targetQuery = nullptr;
    NetStateFn serialiser = nullptr;
    DrawFn draw = nullptr; // Null leaves the drawing to the model's own draw codes.
    ControlRegisterFn setControlRegisters = nullptr;
    ThinkFn think = nullptr;
    ThinkFn subStepThink = nullptr;
    CommandFn handleCommand = nullptr;
    MoveKeysFn handleMoveKeys = nullptr;
    EyePointFn eyePoint = nullptr;

    // Models, which are loaded for the missions that use the type.
    FixedText<16> graphic;
    FixedText<16> husk;
    FixedText<16> huskShadow;
    FixedText<16> virtualDisplay;
    FixedText<16> animationMap;
    ModelObject* model = nullptr;
    ModelObject* huskModel = nullptr;
    ModelObject* secondHuskModel = nullptr;
    ModelObject* huskShadowModel = nullptr;
    ModelObject* virtualDisplayModel = nullptr; // A gunship's cockpit.
    BlobShadow shadow;
    Fixed scale = 0;              // 0 for unscaled.
    std::uint8_t targetPoint = 0; // 1-based model points.
    std::uint8_t lookPoint = 0;
    std::array<SubItem, kSubItemSlots> subItems{};
    int effectValue = 0;

    // Combat.
    std::int16_t hp = 0;
    std::int16_t mana = 0;
    std::int16_t roundArmor = 0; // The least damage that counts; -1 makes it immune.
    std::int16_t blastArmor = 0;
    std::uint16_t score = 0;
    std::uint16_t heatSignature = 0;
    std::uint16_t radarSignature = 0;
    FixedText<16> primaryWeapon;
    FixedText<16> closeAttackAmmo;
    FixedText<16> markerAmmo;
    FixedText<16> easyRocketAmmo;
    FixedText<16> advancedRocketAmmo;
    FixedText<16> closeAttackPoint;
    FixedText<16> rocketPoint;
    FixedText<16> markerPoint;

    // Destruction.
    std::uint8_t unitType = 0; // Picks the kind of wreck.
    std::uint8_t huskSubPartCount = 0;
    std::array<std::uint8_t, kHuskSubParts> huskSubPartTypes{}; // Debris types.
    int foliageDebris = 0;
    float huskSwapAt = 0; // A share of the destruction, or pumps when there is a swap delay.
    float huskSwapDelay = 0;
    DestroyTiming destroyTiming;
    std::array<DeathEffect, 5> deathEffects{};

    // Effects, by name.
    FixedText<32> effect;
    FixedText<16> effectPoint;
    FixedText<32> deathEffect;
    FixedText<32> fireEffect;
    FixedText<32> otherEffect;
    FixedText<32> finaleEffect;
    FixedText<32> spawnEffect;
    FixedText<55> powerUpEffect;

    // Sound.
    std::array<ItemSound, kItemLoopSounds> loopSounds{};
    std::array<ItemSound, kBodySoundCount> bodySounds{};
    ItemSound deathSound;
    ItemSound interruptSound;
    ItemSound interruptSound2;
    std::uint16_t reverb = 0;
    std::uint16_t music = 0;

    ItemKindBlock kind;
};

// Replaces the table. With loose files first, the "*.nsi" files of the current folder come before the named one.
void item_LoadDefs(std::string_view fileName, std::uint32_t scrambleKey);

// Takes one line; false for a keyword it does not know.
bool item_ParseKeyword(const DefTokens& line);

// Append an empty record.
int item_NewRecord();
ItemDef& item_NewDef();

int item_Count();

// Null outside the table.
ItemDef* item_Get(int index);

// -1 when there is none.
int item_FindByName(std::string_view name);

// 0 when there is none; the first record is a dummy that no object can have.
int item_FindById(int id);

// Gives the items their display names.
void item_LoadNames(const TextTable* gameTexts);

void item_ResolveSounds();

// Loads a type's models, once per mission.
void dcb_EnableItemType(int index);

// The two types that are enabled in every mission, and their indices.
void item_EnableFixedTypes();
const std::array<int, 2>& item_FixedTypes();

void item_PrecacheModels();

// Forgets the models at a mission's end; the table stays.
void item_ClearModelRefs();
