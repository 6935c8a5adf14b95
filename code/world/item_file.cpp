// "items.def": records from "begin <name>" to "end", with one keyword and its parameters on each line.

#include "world/item_def.h"

#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/files/def_reader.h"
#include "core/files/file.h"
#include "platform/files.h"
#include "world/effects_link.h"
#include "world/item_table.h"
#include "world/world_object.h"

#include <algorithm>

namespace {

// Ids in the file are higher than those in the program by this amount: 104091 in the file is item
// 4091. Both an item's own id and the ids of its sub-items are shifted.
constexpr int kFileIdOffset = 100000;
constexpr std::size_t kMaxNameLength = 30;
// Door masks use bits 1 to 30, so this limit also keeps them clear of the sign bit of a 32-bit
// word.
constexpr int kMaxDoors = 30;
constexpr int kDefaultDeathSeconds = 8;

// The record that keyword lines write to, null between "end" and the next "begin". It points into
// the item table, whose deque does not move its elements when more are appended, but a table reset
// would leave it dangling.
ItemDef* openRecord = nullptr;

using Line = const DefTokens&;

template <typename Value>
struct Word {
    std::string_view text;
    Value value;
};

// Searches from the top without regard to case and returns a pointer into the table itself, or
// null when no word matches. Of two equal words the first would win.
template <typename Value, std::size_t N>
const Value* lookUp(const Word<Value> (&words)[N], std::string_view text)
{
    for (const Word<Value>& word : words)
        if (str_EqualNoCase(word.text, text))
            return &word.value;
    return nullptr;
}

// Several words may share one category: "foliage" reads as a decoration and "powerup" as a plain
// object. What makes a power-up is its attribute, not its category.
constexpr Word<ItemCategory> kCategories[] = {
    {"person", ItemCategory::Person},      {"vehicle", ItemCategory::Vehicle},
    {"building", ItemCategory::Building},  {"decoration", ItemCategory::Decoration},
    {"foliage", ItemCategory::Decoration}, {"powerup", ItemCategory::Object},
    {"marker", ItemCategory::Marker},      {"object", ItemCategory::Object},
    {"effect", ItemCategory::Effect},
};

constexpr Word<ItemAttribute> kAttributes[] = {
    {"good", ItemAttribute::Good},
    {"evil", ItemAttribute::Evil},
    {"aidata", ItemAttribute::AiData},
    {"fo", ItemAttribute::Watchable},
    {"movecb", ItemAttribute::TouchCallback},
    {"powerup", ItemAttribute::PowerUp},
    {"flesh", ItemAttribute::Flesh},
    {"NoAK", ItemAttribute::NoAk},
    {"NoTool", ItemAttribute::NoTool},
    {"Snap", ItemAttribute::Snap},
    {"PFoil", ItemAttribute::PFoil},
    {"Train", ItemAttribute::Train},
    {"S&D", ItemAttribute::Objective},
    {"NoCTool", ItemAttribute::NoCTool},
    {"4Team", ItemAttribute::FourTeam},
    {"EWeap", ItemAttribute::EmplacedWeapon},
    {"PlayerControl", ItemAttribute::PlayerControl},
    {"Door", ItemAttribute::Door},
    {"NoTarget", ItemAttribute::NoTarget},
    {"Landable", ItemAttribute::Landable},
    {"Reflect", ItemAttribute::Reflect},
    {"Missile", ItemAttribute::Missile},
    {"NoShadow", ItemAttribute::NoShadow},
    {"Tire", ItemAttribute::Tire},
    {"Easy", ItemAttribute::Easy},
    {"armory", ItemAttribute::Armory},
    {"LeaveCorpse", ItemAttribute::LeaveCorpse},
    {"NoDismember", ItemAttribute::NoDismember},
};

constexpr Word<int> kFoliageDebris[] = {
    {"mrshdeb", 1}, {"spindeb", 2}, {"cblsdeb", 3}, {"pinedeb", 4},
    {"banadeb", 5}, {"scrbdeb", 6}, {"palmdeb", 7}, {"cactdeb", 8},
};

// Times in the file are in seconds, while the game counts pumps. The conversion happens in
// floating point first, so fractions of a second survive until the final conversion to an integer.
int pumps(Line line, int index)
{
    return math_FloatToInt(line.asFloat(index) * kPumpsPerSecond);
}

// The field is a template argument, so each instantiation is an ordinary function with the
// KeywordReader signature and can stand in the keyword table. A repeated keyword replaces the
// earlier text.
template <auto field>
void readText(ItemDef& item, Line line)
{
    item.*field = line[1];
}

template <auto field>
void readInteger(ItemDef& item, Line line)
{
    // The value is cast to the field's own type, so a field narrower than int keeps only what
    // fits.
    item.*field = std::remove_reference_t<decltype(item.*field)>(line.asInt(1));
}

// Stores the name alone; item_ResolveSounds looks up the sound set later, once the records are
// loaded.
template <ItemSound ItemDef::*field>
void readSound(ItemDef& item, Line line)
{
    (item.*field).name = line[1];
}

template <int sound>
void readBodySound(ItemDef& item, Line line)
{
    item.bodySounds[sound].name = line[1];
}

template <KindWord field>
void readKindInteger(ItemDef& item, Line line)
{
    item.kind.set(field, line.asInt(1));
}

template <KindWord field>
void readKindTime(ItemDef& item, Line line)
{
    item.kind.set(field, pumps(line, 1));
}

// The fold over the comma operator runs from left to right, so the first parameter goes to the
// first field in the list. "rotor_parts 3 4 5 6" therefore stores StaticRotor 3, BlurredRotor 4,
// SecondStaticRotor 5 and SecondBlurredRotor 6. The order of the template arguments is thus the
// file format.
template <KindByte... fields>
void readNodes(ItemDef& item, Line line)
{
    int index = 0;
    (item.kind.set(fields, line.asInt(++index)), ...);
}

template <KindWord field>
void readDoorMask(ItemDef& item, Line line)
{
    // The parameter's position is its bit number, and bit 0 stays clear because word 0 is the
    // keyword. "door_type 1 0 1" sets bits 1 and 3, which makes 10.
    std::int32_t mask = 0;
    for (int door = 1; door < line.count && door <= kMaxDoors; ++door)
        if (line.asInt(door) != 0)
            mask |= 1 << door;
    item.kind.set(field, mask);
}

void readId(ItemDef& item, Line line)
{
    item.id = line.asInt(1) - kFileIdOffset;
}

void readCategory(ItemDef& item, Line line)
{
    // An unknown word leaves the category as it was.
    if (const ItemCategory* category = lookUp(kCategories, line[1]))
        item.category = *category;
}

void readAttributes(ItemDef& item, Line line)
{
    for (int i = 1; i < line.count; ++i) {
        // "Parent" is a separate field rather than an attribute, so it is tested outside the
        // table; the lookup then finds nothing and moves on to the next word. Unknown words are
        // passed over in the same way, without a log entry.
        if (line.is(i, "Parent"))
            item.parent = true;
        const ItemAttribute* attribute = lookUp(kAttributes, line[i]);
        if (!attribute)
            continue;
        item.attributes.set(*attribute);
        // A door needs at least one leaf. A count that an earlier "num_doors" stored is kept, and
        // a later one replaces this default.
        if (*attribute == ItemAttribute::Door && item.kind.doorCount() == 0)
            item.kind.set(KindByte::DoorCount, 1);
    }
}

void readDefaultProfile(ItemDef& item, Line)
{
    item.attributes.set(ItemAttribute::AiData);
}

void readShadow(ItemDef& item, Line line)
{
    item.shadow = {line[1], float(line.asFloat(2)), float(line.asFloat(3)), float(line.asFloat(4)),
                   float(line.asFloat(5))};
}

void readScale(ItemDef& item, Line line)
{
    item.scale = fixed_FromFloat(line.asFloat(1));
}

void readArmor(ItemDef& item, Line line)
{
    item.roundArmor = std::int16_t(line.asInt(1));
    // One value serves for both kinds: "armor 5" gives 5 and 5. An explicit zero is not an empty
    // word, so "armor 5 0" gives 5 and 0.
    item.blastArmor = line[2].empty() ? item.roundArmor : std::int16_t(line.asInt(2));
}

void readDestroyTiming(ItemDef& item, Line line)
{
    item.destroyTiming = {pumps(line, 1), pumps(line, 2), pumps(line, 3)};
}

void readHuskSwapDelay(ItemDef& item, Line line)
{
    const float delay = float(line.asFloat(1) * kPumpsPerSecond);
    // A zero delay becomes one pump, because readHuskSwapAt takes a nonzero delay as the sign that
    // times are given in seconds.
    item.huskSwapDelay = delay != 0 ? delay : 1;
}

void readHuskSwapAt(ItemDef& item, Line line)
{
    // The meaning depends on the order of the lines. With a delay already set, the value is
    // seconds and is turned into pumps; otherwise it is a percentage, so 50 becomes 0.5.
    // "husk_swap_at_sec" must therefore come before a "husk_swap_at" meant in seconds.
    item.huskSwapAt = item.huskSwapDelay != 0 ? float(line.asFloat(1) * kPumpsPerSecond) : float(line.asInt(1)) / 100;
}

// Each word is like "3_WHEEL".
void readSubPartTypes(ItemDef& item, Line line)
{
    for (int i = 1; i < line.count && i <= kHuskSubParts; ++i) {
        // The number before the underscore is the part, counted from 1, and the rest names the
        // debris type: "3_WHEEL" looks up "WHEEL" and stores the result at index 2. Words without
        // an underscore, or with a part out of range, are skipped.
        const std::size_t separator = line[i].find('_');
        const int part = line.asInt(i);
        if (separator != std::string_view::npos && part >= 1 && part <= kHuskSubParts)
            item.huskSubPartTypes[part - 1] =
                std::uint8_t(fxlink_Effects().findDebrisType(line[i].substr(separator + 1)));
    }
}

void readDeathEffect(ItemDef& item, Line line)
{
    // Each line takes the next unused slot, and lines beyond the last slot are dropped. The third
    // parameter is in hundredths, so 250 is stored as 2.5.
    const auto slot = std::ranges::find(item.deathEffects, false, &DeathEffect::used);
    if (slot != item.deathEffects.end())
        *slot = {true, line[1], line[2], float(line.asFloat(3) / 100)};
}

void readFoliageDebris(ItemDef& item, Line line)
{
    if (const int* kind = lookUp(kFoliageDebris, line[1]))
        item.foliageDebris = *kind;
}

void readPowerUpName(ItemDef& item, Line line)
{
    // The name starts at byte 0 of the shared block, so it overwrites whatever kind fields its
    // text reaches, and a later kind keyword overwrites part of the name.
    item.kind.setPowerUpName(line[1]);
    item.attributes.set(ItemAttribute::PowerUp);
}

void readDoorCount(ItemDef& item, Line line)
{
    item.kind.set(KindByte::DoorCount, std::clamp(line.asInt(1), 0, kMaxDoors));
    item.attributes.set(ItemAttribute::Door);
}

void readFirstDoor(ItemDef& item, Line line)
{
    // The file counts doors from 1 and the block from 0: 1 is stored as 0 and 31 as 30. A 0 in the
    // file also gives the first door.
    item.kind.set(KindByte::FirstDoor, std::clamp(line.asInt(1), 1, kMaxDoors + 1) - 1);
    item.attributes.set(ItemAttribute::Door);
}

// A door that takes no time opens in one pump.
void readOpenRate(ItemDef& item, Line line)
{
    // The rate is the share of the full movement made in one pump: a time of 32 pumps gives a
    // thirty-second of kFixedOne. The floor of one pump also prevents a division by zero.
    item.kind.set(KindWord::OpenRate, math_FloatToInt(kFixedOne / std::max(line.asFloat(1) * kPumpsPerSecond, 1.0)));
}

void readMaxAngle(ItemDef& item, Line line)
{
    // A full circle spans the unsigned 32-bit range, so 90 degrees becomes about 2 to the power of
    // 30.
    item.kind.set(KindWord::MaxAngle, math_FloatToInt(line.asFloat(1) / 360 * UINT32_MAX));
}

void readDeathTime(ItemDef& item, Line line)
{
    const int time = pumps(line, 1);
    // One second is added on top of either time: 5 in the file lasts six seconds, and 0 falls back
    // to the default of eight and lasts nine.
    item.kind.set(KindWord::DeathTime, (time != 0 ? time : kDefaultDeathSeconds * kPumpsPerSecond) + kPumpsPerSecond);
}

void readLoopSound(ItemDef& item, Line line)
{
    // An empty name marks a free slot, so repeated lines fill the array in file order and those
    // beyond its end are dropped.
    const auto slot = std::ranges::find_if(item.loopSounds, [](const ItemSound& sound) { return sound.name.empty(); });
    if (slot != item.loopSounds.end())
        slot->name = line[1];
}

void readSubItem(ItemDef& item, Line line)
{
    // The point name doubles as the mark of a used slot: a line with an empty one would leave its
    // slot free for the next line.
    const auto slot = std::ranges::find_if(item.subItems, [](const SubItem& sub) { return sub.pointName.empty(); });
    if (slot != item.subItems.end())
        *slot = {line[1], line.asInt(2) - kFileIdOffset};
}

void readEffect(ItemDef& item, Line line)
{
    item.effect = line[1];
    item.effectPoint = line[2];
}

// Keeps a keyword known without storing anything, so that its lines are not logged as
// unrecognized.
void ignore(ItemDef&, Line) {}

using KeywordReader = void (*)(ItemDef& item, Line line);

// The whole vocabulary inside a record; a new keyword needs just a row here and a reader. Readers
// run in file order, and those that write to item.kind share its bytes, so a record's later line
// can overwrite what an earlier one stored.
constexpr Word<KeywordReader> kKeywords[] = {
    {"id", readId},
    {"sid", readText<&ItemDef::sid>},
    {"textid", readText<&ItemDef::textId>},
    {"type", readCategory},
    {"attrib:", readAttributes},
    {"default_aip", readDefaultProfile},

    {"ai_function", readText<&ItemDef::classCode>},
    {"render_function", readText<&ItemDef::drawCode>},
    {"move_function", readText<&ItemDef::controllerCode>},
    {"input_function", readText<&ItemDef::inputCode>},

    {"graphic", readText<&ItemDef::graphic>},
    {"husk", readText<&ItemDef::husk>},
    {"shadow", readShadow},
    {"huskshadow", readText<&ItemDef::huskShadow>},
    {"anim_def", readText<&ItemDef::animationMap>},
    {"virtualdisplay", readText<&ItemDef::virtualDisplay>},
    {"scale", readScale},
    {"addeweap", readSubItem},

    {"hp", readInteger<&ItemDef::hp>},
    {"mana", readInteger<&ItemDef::mana>},
    {"score", readInteger<&ItemDef::score>},
    {"armor", readArmor},
    {"heatsig", readInteger<&ItemDef::heatSignature>},
    {"radarsig", readInteger<&ItemDef::radarSignature>},
    {"primary_weapon", readText<&ItemDef::primaryWeapon>},
    {"ammo_closeattack", readText<&ItemDef::closeAttackAmmo>},
    {"ammo_marker3", readText<&ItemDef::markerAmmo>},
    {"ammo_easyrocket", readText<&ItemDef::easyRocketAmmo>},
    {"ammo_advancedrocket", readText<&ItemDef::advancedRocketAmmo>},
    {"launchups_closeattack", readText<&ItemDef::closeAttackPoint>},
    {"launchups_rocket", readText<&ItemDef::rocketPoint>},
    {"launchups_marker3", readText<&ItemDef::markerPoint>},

    {"unit_type", readInteger<&ItemDef::unitType>},
    {"destroy_timing", readDestroyTiming},
    {"husk_swap_at_sec", readHuskSwapDelay},
    {"husk_swap_at", readHuskSwapAt},
    {"husk_sub_parts", readInteger<&ItemDef::huskSubPartCount>},
    {"husk_sub_part_types", readSubPartTypes},
    {"deathfx", readDeathEffect},
    {"foliagedebris", readFoliageDebris},

    {"particlefx", readEffect},
    {"particledeath", readText<&ItemDef::deathEffect>},
    {"particlefire", readText<&ItemDef::fireEffect>},
    {"particleother", readText<&ItemDef::otherEffect>},
    {"particlefinale", readText<&ItemDef::finaleEffect>},
    {"particlespawn", readText<&ItemDef::spawnEffect>},
    {"ups_pfx", readText<&ItemDef::powerUpEffect>},

    {"soundloop", readLoopSound},
    {"sounddeath", readSound<&ItemDef::deathSound>},
    {"interrupt_sound_id", readSound<&ItemDef::interruptSound>},
    {"interrupt_sound_id2", readSound<&ItemDef::interruptSound2>},
    {"SSFallDead", readBodySound<kSoundFallDead>},
    {"SSFallAlive", readBodySound<kSoundFallAlive>},
    {"SSLFootGND", readBodySound<kSoundLeftFootGround>},
    {"SSRFootGND", readBodySound<kSoundRightFootGround>},
    {"SSLFootOBJ", readBodySound<kSoundLeftFootObject>},
    {"SSRFootOBJ", readBodySound<kSoundRightFootObject>},
    {"SSAudio1", readBodySound<kSoundFirstCue>},
    {"SSAudio2", readBodySound<kSoundFirstCue + 1>},
    {"SSAudio3", readBodySound<kSoundFirstCue + 2>},
    {"SSAudio4", readBodySound<kSoundFirstCue + 3>},
    {"SSAudio5", readBodySound<kSoundFirstCue + 4>},
    {"SSAudio6", readBodySound<kSoundFirstCue + 5>},
    {"reverb", readInteger<&ItemDef::reverb>},
    {"music", readInteger<&ItemDef::music>},

    {"rotor_parts", readNodes<KindByte::StaticRotor, KindByte::BlurredRotor, KindByte::SecondStaticRotor,
                              KindByte::SecondBlurredRotor>},
    {"aux_parts",
     readNodes<KindByte::StaticTailRotor, KindByte::BlurredTailRotor, KindByte::Gear, KindByte::StoppedRotor>},
    {"num_doors", readDoorCount},
    {"first_door", readFirstDoor},
    {"door_type", readDoorMask<KindWord::DoorTypes>},
    {"door_dir", readDoorMask<KindWord::DoorDirections>},
    {"open_rate", readOpenRate},
    {"max_angle", readMaxAngle},
    {"powerupdef", readPowerUpName},
    {"basetime", readKindTime<KindWord::BaseTime>},
    {"addtime", readKindTime<KindWord::AddedTime>},
    {"phrase_set", readKindInteger<KindWord::PhraseSet>},
    {"deathtime", readDeathTime},
    {"clipsize", readKindInteger<KindWord::ClipSize>},

    {"random_size", ignore},
    {"max_attack_dist", ignore},
    {"max_engagement_dist", ignore},
    {"min_engagement_dist", ignore},
    {"fire_timer", ignore},
};

// An unknown keyword costs its own line only, not the rest of the file.
auto lineReader(std::string_view fileName)
{
    // A record that the previous file left open is closed here, so the first lines of the next
    // file cannot spill into it.
    openRecord = nullptr;
    // The lambda keeps a view of the file name, so the name must outlive the reading.
    return [fileName](const DefTokens* line, int number) {
        if (line && !item_ParseKeyword(*line))
            errlog_Write(str_Format("%s(%i): %s at %s", fileName, number, "unrecognized token", (*line)[0]));
        return 0;
    };
}

bool looseFilesComeFirst()
{
    // The setting is learned by changing it: the setter returns the previous value, which the next
    // line puts back.
    const bool looseFirst = file_SetLooseFirst(true);
    file_SetLooseFirst(looseFirst);
    return looseFirst;
}

} // namespace

// Returns false only for an unknown keyword inside a record. Lines outside "begin" and "end" are
// accepted and have no effect.
bool item_ParseKeyword(const DefTokens& line)
{
    if (line.is(0, "begin")) {
        // A "begin" without a preceding "end" simply starts another record; the earlier one stays
        // in the table with what it has read so far.
        openRecord = &item_NewDef();
        openRecord->name = line[1].substr(0, kMaxNameLength);
    } else if (line.is(0, "end")) {
        openRecord = nullptr;
    } else if (openRecord) {
        const KeywordReader* read = lookUp(kKeywords, line[0]);
        if (!read)
            return false;
        (*read)(*openRecord, line);
    }
    return true;
}

// Replaces the whole table. Loose "*.nsi" files are read before the main file, and item_FindById
// returns the first match, so a loose record takes precedence over one with the same id in the
// main file. Both remain in the table.
void item_LoadDefs(std::string_view fileName, std::uint32_t scrambleKey)
{
    item_ResetTable();
    if (looseFilesComeFirst())
        for (const platform::FolderEntry& entry : platform::listFolder("", "*.nsi"))
            file_ReadLines(entry.name, lineReader(entry.name));
    def_ReadFile(fileName, lineReader(fileName), scrambleKey);
    // A missing last "end" must not leave a pointer that a later table reset would make dangle.
    openRecord = nullptr;
}
