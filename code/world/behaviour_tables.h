#pragma once

// An item chooses its behaviour by four short codes. These tables turn each code into functions.

#include "world/object_hooks.h"

#include <cstdint>
#include <span>
#include <string_view>

struct ItemDef;

// The first character is the highest byte. Unlike the other codes, draw codes are matched in their exact case.
constexpr std::uint32_t drawtype_Code(std::string_view text)
{
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < 4; ++i)
        code = code << 8 | (i < text.size() ? std::uint8_t(text[i]) : 0);
    return code;
}

struct ClassHandlerRow {
    std::string_view code;
    PeriodicHook periodicHook;
    InitHook initHook;
    TargetQueryFn targetQuery;
    NetStateFn serialiser;
};

struct ControllerRow {
    std::string_view code;
    ThinkFn think;
    ThinkFn subStepThink = nullptr;
};

struct DrawTypeRow {
    std::uint32_t code;
    DrawFn draw;
    ControlRegisterFn setControlRegisters;
    NodeMatrixFn nodeMatrices;
};

struct InputHandlerRow {
    std::string_view code;
    CommandFn handleCommand;
    MoveKeysFn handleMoveKeys;
    EyePointFn eyePoint;
};

// The rows that the codes are looked up in, filled in once at start-up by the floor that holds the behaviours. A code
// is looked for among the vehicles' rows first.
struct BehaviourTables {
    std::span<const ClassHandlerRow> vehicleClasses;
    std::span<const ClassHandlerRow> objectClasses; // The first row stands for an unknown code.
    std::span<const ControllerRow> vehicleControllers;
    std::span<const ControllerRow> objectControllers; // The first row stands for an unknown code.
    std::span<const DrawTypeRow> vehicleDrawTypes;
    std::span<const DrawTypeRow> objectDrawTypes;   // The first row stands for an unknown code.
    std::span<const InputHandlerRow> vehicleInputs; // The first row stands for an unknown code.
    std::span<const InputHandlerRow> objectInputs;
};

void objtype_SetBehaviourTables(const BehaviourTables& rows);

// An unknown code is no error: it gets the class "null", the controller "null", the draw type "gnrc" or the input
// "pilot".
void objtype_AssignHandlers(std::string_view code, ItemDef& item);
void objctl_BindController(std::string_view code, ItemDef& item);
void cmd_ResolveInputFunction(std::string_view code, ItemDef& item);
const DrawTypeRow& drawtype_Bind(std::uint32_t code);
NodeMatrixFn drawtype_GetMatrixFn(std::uint32_t code);

// Gives a model that has just been loaded the functions of its own draw codes.
void drawtype_BindModel(ModelObject& model);

// Binds the four codes of every item.
void itemdef_BindHandlers();

// The two halves of making an object one of an item.
void item_GiveModelsAndCondition(WorldObject& object, ItemDef& item);
void item_GiveHooks(WorldObject& object, const ItemDef& item);

// Gives an object the models, hooks and health of its item index, and runs the init hook. False for a bad index.
bool item_BindObject(WorldObject& object);

// Stretches a tracer with its speed.
void drawtype_TracerSetCtrlRegs(WorldObject& round);
