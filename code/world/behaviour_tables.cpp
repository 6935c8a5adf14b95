/*
 * Looks up behaviour codes in the registered rows and hands the functions found to items, models
 * and objects. The order matters: the tables are set first, then itemdef_BindHandlers writes the
 * functions into each item, and only then can item_BindObject copy them from an item to an object.
 * An object keeps its own copies, so binding an item again does not reach objects that already
 * exist.
 */
#include "world/behaviour_tables.h"

#include "core/base/strings.h"
#include "models/control_registers.h"
#include "models/model_object.h"
#include "world/geometry.h"
#include "world/item_def.h"
#include "world/world_object.h"

#include <cassert>

namespace {

BehaviourTables tables;

// The two overloads let findRow serve both kinds of code: text is compared without regard to case,
// draw codes as numbers.
bool sameCode(std::string_view a, std::string_view b)
{
    return str_EqualNoCase(a, b);
}

bool sameCode(std::uint32_t a, std::uint32_t b)
{
    return a == b;
}

// The first match wins, so a code found in both lists gives the vehicle's row. The result refers
// to a registered row or to the fallback, not to a copy.
template <typename Row>
const Row& findRow(decltype(Row::code) code, std::span<const Row> vehicleRows, std::span<const Row> objectRows,
                   const Row& fallback)
{
    assert(!tables.objectClasses.empty() && "the behaviour tables are registered at start-up");
    for (std::span<const Row> rows : {vehicleRows, objectRows})
        for (const Row& row : rows)
            if (sameCode(row.code, code))
                return row;
    return fallback;
}

// An item that leaves a code out is looked up as "Null", like any other code, and reaches the
// fallback only if no row has that name.
std::string_view orNull(std::string_view code)
{
    return code.empty() ? "Null" : code;
}

} // namespace

void objtype_SetBehaviourTables(const BehaviourTables& rows)
{
    // Copies the spans and not the rows, so the arrays behind them must live as long as the tables
    // are used.
    tables = rows;
}

void objtype_AssignHandlers(std::string_view code, ItemDef& item)
{
    const auto& row =
        findRow<ClassHandlerRow>(code, tables.vehicleClasses, tables.objectClasses, tables.objectClasses[0]);
    item.periodicHook = row.periodicHook;
    item.initHook = row.initHook;
    item.targetQuery = row.targetQuery;
    item.serialiser = row.serialiser;
}

void objctl_BindController(std::string_view code, ItemDef& item)
{
    const auto& row =
        findRow<ControllerRow>(code, tables.vehicleControllers, tables.objectControllers, tables.objectControllers[0]);
    item.think = row.think;
    item.subStepThink = row.subStepThink;
}

void cmd_ResolveInputFunction(std::string_view code, ItemDef& item)
{
    // Here the fallback is the first vehicle row, while the other three lookups use the first
    // object row.
    const auto& row =
        findRow<InputHandlerRow>(code, tables.vehicleInputs, tables.objectInputs, tables.vehicleInputs[0]);
    item.handleCommand = row.handleCommand;
    item.handleMoveKeys = row.handleMoveKeys;
    item.eyePoint = row.eyePoint;
}

const DrawTypeRow& drawtype_Bind(std::uint32_t code)
{
    return findRow<DrawTypeRow>(code, tables.vehicleDrawTypes, tables.objectDrawTypes, tables.objectDrawTypes[0]);
}

NodeMatrixFn drawtype_GetMatrixFn(std::uint32_t code)
{
    return drawtype_Bind(code).nodeMatrices;
}

void drawtype_BindModel(ModelObject& model)
{
    for (int level = 0; level < kMaxDetailLevels; ++level)
        model.drawFunctions[level] = drawtype_Bind(model.drawCodes[level]).draw;
    // Detail levels can be drawn by different functions, but they share one matrix function,
    // chosen by the code of level 0.
    model.nodeMatrixFunction = drawtype_GetMatrixFn(model.drawCodes[0]);
}

void itemdef_BindHandlers()
{
    for (int index = 0; index < item_Count(); ++index) {
        ItemDef& item = *item_Get(index);
        objtype_AssignHandlers(orNull(item.classCode), item);
        // An empty draw code means no drawing at all, whereas an unknown one gets the fallback
        // row.
        if (!item.drawCode.empty()) {
            const DrawTypeRow& row = drawtype_Bind(drawtype_Code(item.drawCode));
            item.draw = row.draw;
            item.setControlRegisters = row.setControlRegisters;
        } else {
            item.draw = nullptr;
            item.setControlRegisters = nullptr;
        }
        objctl_BindController(orNull(item.controllerCode), item);
        cmd_ResolveInputFunction(orNull(item.inputCode), item);
    }
}

void item_GiveModelsAndCondition(WorldObject& object, ItemDef& item)
{
    object.item = &item;
    object.model = item.model;
    object.huskModel = item.huskModel;
    object.secondHuskModel = item.secondHuskModel;
    object.destroyDelay = item.destroyTiming.delay;
    // Sets the full health of the item, so a damaged object that passes through here is whole
    // again.
    object.health = item.hp;
    object.secondCondition = item.mana;
}

void item_GiveHooks(WorldObject& object, const ItemDef& item)
{
    object.periodicHook = item.periodicHook;
    object.think = item.think;
    object.subStepThink = item.subStepThink;
}

bool item_BindObject(WorldObject& object)
{
    ItemDef* item = object.inUse() ? item_Get(object.itemIndex) : nullptr;
    if (!item)
        return false;
    object.periodicHook = item->periodicHook;
    object.think = item->think;
    item_GiveModelsAndCondition(object, *item);
    object.inList = true;
    // Runs last, so that the hook finds models, health and think function in place and can change
    // them.
    if (item->initHook)
        item->initHook(object);
    return true;
}

// The scale is 0 up to the still speed and then grows with speed: 678614 gives (678614 - 2114) /
// 1353001, about a half. The register is shared, so the value holds only until the next tracer
// sets it.
void drawtype_TracerSetCtrlRegs(WorldObject& round)
{
    constexpr Fixed kStillSpeed = 2114;
    constexpr Fixed kFullSpeed = 1353001;
    constexpr Fixed kFullScale = 0xFFFF;

    const Fixed speed = geo_Length(round.velocity);
    Fixed& scale = ctrlreg_Values[ControlRegister::TracerScale];
    if (speed <= kStillSpeed)
        scale = 0;
    else
        scale = speed >= kFullSpeed ? kFullScale : fixed_Div(speed - kStillSpeed, kFullSpeed);
}
