/*
 * Owns the item definitions and addresses them by their index in one deque. The definition reader
 * appends records, after which separate passes replace names with game texts and resolve sound
 * names to sets. Models load later, type by type, through dcb_EnableItemType, and
 * item_ClearModelRefs takes the records back to the state before that.
 */
#include "world/item_table.h"

#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/text_table.h"
#include "models/model_cache.h"
#include "world/behaviour_tables.h"
#include "world/game_sound.h"
#include "world/item_def.h"
#include "world/item_ids.h"
#include "world/sim_link.h"

#include <deque>

namespace {

constexpr int kPlannedRecords = 1000;
constexpr int kGrowthStep = 50;
constexpr int kLoadedEffectValue = 60;
constexpr std::array<int, 2> kFixedTypeIds = {7037, 7038};
constexpr int kPrecachedIds[] = {4500, 4501, 4502, 4503, 4504, kItemPrimaryMuzzleFlash, kItemSecondaryMuzzleFlash};

struct ItemTable {
    // A deque keeps references valid while records are appended, so the one from item_NewDef can
    // be held while more are added.
    std::deque<ItemDef> records;
    // Drives the log message alone; the deque grows regardless of it.
    int plannedCount = kPlannedRecords;
    std::array<int, 2> fixedTypes{};
} table;

ModelObject* loadModel(std::string_view name)
{
    if (name.empty())
        return nullptr;
    bool loadedNow = false;
    ModelObject* model = model_LoadCached(name, &loadedNow);
    // A cached model may have been loaded without its draw functions, so it is bound here too; one
    // that already has them keeps its binding.
    if (model && (loadedNow || !model->drawFunctions[0]))
        drawtype_BindModel(*model);
    return model;
}

// Needs item.model, which decides between the two shadow types, so the main graphic has to be
// loaded first. A shadow already in the cache keeps the binding of the item that loaded it.
ModelObject* loadHuskShadow(const ItemDef& item)
{
    if (item.huskShadow.empty())
        return nullptr;
    bool loadedNow = false;
    ModelObject* model = model_LoadCached(item.huskShadow, &loadedNow);
    if (model && loadedNow) {
        const bool ofPerson = item.model && item.model->drawCodes[0] == drawtype_Code("org0");
        const DrawTypeRow& row = drawtype_Bind(drawtype_Code(ofPerson ? "shd2" : "shdw"));
        model->drawFunctions.fill(row.draw);
        model->nodeMatrixFunction = row.nodeMatrices;
    }
    return model;
}

// "barnxa" is followed by "barnxb"; other husks have no second stage.
std::string secondHuskName(std::string_view husk)
{
    const std::string_view base = str_WithoutExtension(husk);
    if (!str_EndsWithNoCase(base, "xa"))
        return {};
    std::string name(husk);
    // Changes just the last letter before the extension, so any extension is kept. In "barnxa"
    // that is index 5.
    name[base.size() - 1] = 'b';
    return name;
}

void resolve(ItemSound& sound)
{
    sound.set = sound.name.empty() ? nullptr : sound_FindSet(sound.name);
}

} // namespace

// Ends the life of the records, so references to them must not be kept across this call. Indexes
// start again from 0.
void item_ResetTable()
{
    table = {};
}

int item_NewRecord()
{
    const int index = item_Count();
    table.records.emplace_back().index = index;
    // The 1000th record raises the plan to 1050 and logs once; the next message comes at 1050.
    if (item_Count() >= table.plannedCount) {
        table.plannedCount += kGrowthStep;
        errlog_Write(
            str_Format("Items: item memory expanded, allocated %i, used %i", table.plannedCount, item_Count()));
    }
    return index;
}

ItemDef& item_NewDef()
{
    return table.records[item_NewRecord()];
}

int item_Count()
{
    return int(table.records.size());
}

ItemDef* item_Get(int index)
{
    return index >= 0 && index < item_Count() ? &table.records[index] : nullptr;
}

int item_FindByName(std::string_view name)
{
    for (const ItemDef& item : table.records)
        if (str_EqualNoCase(item.name, name))
            return item.index;
    return -1;
}

// A miss gives 0, which is also the index of the first record, whereas item_FindByName gives -1.
// With duplicate ids the earliest record wins.
int item_FindById(int id)
{
    for (const ItemDef& item : table.records)
        if (item.id == id)
            return item.index;
    return 0;
}

void item_LoadNames(const TextTable* gameTexts)
{
    for (ItemDef& item : table.records)
        if (const char* name = textmgr_Find(gameTexts, "Item Names", str_Format("STR_ITM%04i", item.id)))
            item.name = name;
}

// Call after the definitions are loaded, since it works from the names they stored. An empty name
// clears the set.
void item_ResolveSounds()
{
    for (ItemDef& item : table.records) {
        for (ItemSound& sound : item.loopSounds)
            resolve(sound);
        for (ItemSound& sound : item.bodySounds)
            resolve(sound);
        resolve(item.deathSound);
        resolve(item.interruptSound);
        resolve(item.interruptSound2);
    }
}

void dcb_EnableItemType(int index)
{
    ItemDef* item = item_Get(index);
    if (!item) {
        errlog_Write("Illegal Item Type, dcb_EnableItemType");
        return;
    }
    // The main model marks a type as enabled, so repeated calls cost little. A type without one
    // goes through the loading again, where the model cache is asked for its other models.
    if (item->model)
        return;

    const std::string secondHusk = secondHuskName(item->husk);
    if (item->category == ItemCategory::Person && !item->graphic.empty())
        model_SetTextureLimit(true);
    item->model = loadModel(item->graphic);
    // A model found in the cache leaves the allowance standing for whatever loads next.
    model_SetTextureLimit(false);
    item->huskModel = loadModel(item->husk);
    item->secondHuskModel = loadModel(secondHusk);
    item->huskShadowModel = loadHuskShadow(*item);
    item->virtualDisplayModel = loadModel(item->virtualDisplay);
    if (item->category == ItemCategory::Effect && item->model)
        item->effectValue = kLoadedEffectValue;

    const auto missing = [](std::string_view name, const ModelObject* model) { return !name.empty() && !model; };
    // A missing husk is reported only for items with hit points, while a missing graphic or
    // virtual display is reported regardless. An empty name never counts as missing.
    const bool huskMissing = missing(item->husk, item->huskModel) || missing(secondHusk, item->secondHuskModel);
    if (missing(item->graphic, item->model) || (huskMissing && item->hp != 0) ||
        missing(item->virtualDisplay, item->virtualDisplayModel))
        errlog_Write(str_Format("Missing 3di(s) from %s/n", item->name));
}

void item_EnableFixedTypes()
{
    for (std::size_t i = 0; i < kFixedTypeIds.size(); ++i) {
        // The indexes are kept for item_FixedTypes, so this must run after the definitions are
        // loaded, and again after a table reset.
        table.fixedTypes[i] = item_FindById(kFixedTypeIds[i]);
        dcb_EnableItemType(table.fixedTypes[i]);
    }
}

const std::array<int, 2>& item_FixedTypes()
{
    return table.fixedTypes;
}

void item_PrecacheModels()
{
    for (int id : kPrecachedIds)
        dcb_EnableItemType(item_FindById(id));
    simlink_Sim().loadGunshipControls();
    simlink_Sim().loadArmingPoint();
}

// Drops the pointers without freeing the models. With item.model null again, dcb_EnableItemType
// will load the type anew instead of returning early.
void item_ClearModelRefs()
{
    for (ItemDef& item : table.records) {
        item.model = item.huskModel = item.secondHuskModel = nullptr;
        item.huskShadowModel = item.virtualDisplayModel = nullptr;
        item.shadow.material = nullptr;
    }
}
