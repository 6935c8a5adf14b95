/*
 * Keeps a fixed table of named actions, fills it from definition lines and plays what an action
 * holds. action_ParseLine opens a record at "action", writes the following lines into it and
 * closes it at "end", so the open record is state carried between calls. action_Run then starts
 * the ramp, the sound and the particle. Ramps outlive that call: they keep a pointer to their
 * action, and action_UpdateCtrlRegs moves them on until they fall below zero.
 */
#include "weapons/actions.h"

#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/files/def_reader.h"
#include "effects/effect.h"
#include "weapons/emplaced.h"
#include "weapons/gunship/gunnery.h"
#include "weapons/powerup.h"
#include "weapons/standard_actions.h"
#include "weapons/weapon_def.h"
#include "world/camera.h"
#include "world/character_hooks.h"
#include "world/game_sound.h"
#include "world/local_player.h"
#include "world/model_points.h"
#include "world/render_link.h"
#include "world/world_object.h"

#include <algorithm>

namespace {

constexpr int kMaxActions = 255;
constexpr int kMaxRamps = 30;
constexpr int kRampTop = 65535;

struct Ramp {
    const ActionDef* action = nullptr; // Null when free.
    int value = 0;
    int step = 0;
};

// Ramps point into the actions array and callers hold pointers to its records, so records are
// reused in place and never moved.
struct ActionTable {
    std::array<ActionDef, kMaxActions> actions;
    std::array<Ramp, kMaxRamps> ramps;
    ActionDef* open = nullptr;
} table;

struct FunctionRow {
    std::string_view name;
    WeaponActionFn forWeapons;
    PowerUpActionFn forPowerUps;

    // The row without a function suits both kinds.
    bool suits(ActionKind kind) const { return kind == ActionKind::Weapon ? !forPowerUps : !forWeapons; }
};

constexpr FunctionRow kFunctions[] = {
    {"null", nullptr, nullptr},
    {"wpn_std_null", wpn_std_null, nullptr},
    {"wpn_std_idle", wpn_std_idle, nullptr},
    {"wpn_std_emptyidle", wpn_std_emptyidle, nullptr},
    {"wpn_std_fire", wpn_std_fire, nullptr},
    {"wpn_std_recoil", wpn_std_recoil, nullptr},
    {"wpn_std_reload", wpn_std_reload, nullptr},
    {"wpn_std_empty", wpn_std_empty, nullptr},
    {"wpn_std_switchto", wpn_std_switchto, nullptr},
    {"wpn_std_switchfrom", wpn_std_switchfrom, nullptr},
    {"wpn_std_switchrank", wpn_std_switchrank, nullptr},
    {"ptwx_fire", ptwx_fire, nullptr},
    {"ptwx_fireflare", ptwx_fireflare, nullptr},
    {"powerup_pickup", nullptr, powerup_pickup},
    {"powerup_respawn", nullptr, powerup_respawn},
};

bool refuseBlock(std::string_view name, std::string_view reason)
{
    errlog_Write(str_Format("Error parsing action %s: %s", name, reason));
    return false;
}

void reportMissing(std::string_view what, const DefTokens& line, const ActionDef& action)
{
    errlog_Write(str_Format("Couldn't find %s (%s) for action (%s)", what, line[1], action.name));
}

bool openBlock(std::string_view name, std::string_view ownerName)
{
    // A block that begins inside another is refused, and the first one stays open.
    if (table.open)
        return refuseBlock(name, "forgot an end");
    // The owner's name goes in front, so "fire" read for "rifle" becomes "rifle_fire" and
    // different owners can use the same short name.
    ActionDef* action = action_FindOrAdd(ownerName.empty() ? std::string(name) : str_Format("%s_%s", ownerName, name));
    if (!action)
        return refuseBlock(name, "ran out of action table space");
    // action_Reset also empties the name, which would mark the record as free, so the name is
    // saved and put back. A name defined twice thus starts again from the defaults in the same
    // record.
    const auto fullName = action->name;
    action_Reset(*action);
    action->name = fullName;
    table.open = action;
    return true;
}

// Up to four numbers share one word.
void packArguments(ActionDef& action, const DefTokens& line)
{
    const auto byte = [&line](int token) { return line.asInt(token) & 0xFF; };
    const std::int32_t first = line.asInt(2);
    // The count includes the keyword and the function's name, so a count of 3 means one number,
    // kept in full. Two numbers get 16 bits each: 5 and 7 give 0x00050007. Three numbers 1, 2, 3
    // give 0x010203, and four get a byte each. With other counts the arguments stay as they were.
    switch (line.count) {
    case 3: action.arguments = first; break;
    case 4: action.arguments = first << 16 | (line.asInt(3) & 0xFFFF); break;
    case 5: action.arguments = first << 16 | byte(3) << 8 | byte(4); break;
    case 6: action.arguments = first << 24 | byte(3) << 16 | byte(4) << 8 | byte(5); break;
    }
}

bool readFunction(ActionDef& action, const DefTokens& line, ActionKind kind)
{
    const FunctionRow* row = std::ranges::find_if(
        kFunctions, [&](const FunctionRow& candidate) { return line.is(1, candidate.name) && candidate.suits(kind); });
    // A function of the other kind counts as not found too. The action then gets the "null" row,
    // which clears both pointers, and the line is still accepted if it has a name.
    if (row == std::end(kFunctions)) {
        reportMissing("function", line, action);
        row = &kFunctions[0];
    }
    action.weaponFunction = row->forWeapons;
    action.powerUpFunction = row->forPowerUps;
    if (line.count < 2) {
        reportMissing("bad function params", line, action);
        return false;
    }
    packArguments(action, line);
    return true;
}

// What was not found leaves the field as it is.
template <typename T>
bool storeFound(T& field, T found, const DefTokens& line, const ActionDef& action)
{
    // The lookups' zero value means "not found", so effect 0, a null sound set and the first
    // control register can't be chosen by name.
    if (found == T{}) {
        reportMissing(line[0], line, action);
        return false;
    }
    field = found;
    return true;
}

// True only for the local player's own object, seen in first person while the scope view is not
// allowed.
bool seesViewWeapon(const WorldObject& owner)
{
    return &owner == player_State.object && cam_State.mode == CameraMode::FirstPerson &&
           !renderlink_Scene().scopeViewAllowed();
}

// With a step of 8192 a ramp from 0 writes 8192, 16384 and so on up to 57344, then is cut to 65535
// and turns round. It falls to 8191, and the next sum, -1, frees it without writing, so the
// register keeps 8191.
void stepRamp(Ramp& ramp)
{
    const std::int64_t sum = std::int64_t(ramp.value) + ramp.step;
    if (sum < 0) {
        ramp = {};
        return;
    }
    if (sum > kRampTop)
        ramp.step = -ramp.step;
    ramp.value = int(std::min<std::int64_t>(sum, kRampTop));
    ctrlreg_Values[ramp.action->rampRegister] = ramp.value;
}

} // namespace

ActionDef* action_Find(std::string_view name)
{
    for (ActionDef& action : table.actions)
        if (!action.name.empty() && str_EqualNoCase(action.name, name))
            return &action;
    return nullptr;
}

ActionDef* action_FindFree()
{
    for (ActionDef& action : table.actions)
        if (action.name.empty())
            return &action;
    return nullptr;
}

ActionDef* action_FindOrAdd(std::string_view name)
{
    // Converted to the record's own text type first, so that the search compares the name in the
    // form in which it would be stored.
    const decltype(ActionDef::name) stored = name;
    if (ActionDef* known = action_Find(stored))
        return known;
    ActionDef* added = action_FindFree();
    if (added)
        added->name = stored;
    return added;
}

void action_Reset(ActionDef& action)
{
    action = {};
}

void action_FreeAll()
{
    // Actions and ramps are cleared together, since a ramp left running would point to an emptied
    // record.
    table.actions.fill({});
    table.ramps.fill({});
    table.open = nullptr;
}

ActionDef* action_GetCurrent()
{
    return table.open;
}

void action_AbandonBlock()
{
    table.open = nullptr;
}

bool action_ParseLine(const DefTokens& line, std::string_view ownerName, ActionKind kind)
{
    if (line.is(0, "action"))
        return openBlock(line[1], ownerName);
    // Lines outside a block are passed over without an error, as are unknown keywords inside one.
    if (!table.open)
        return true;

    ActionDef& action = *table.open;
    if (line.is(0, "particle"))
        return storeFound(action.particle, ptcl_GetEffectIndex(line[1]), line, action);
    if (line.is(0, "soundset"))
        return storeFound(action.sound, sound_FindSet(line[1]), line, action);
    if (line.is(0, "ctrlreg"))
        return storeFound(action.rampRegister, ctrlreg_FindByName(line[1]), line, action);
    if (line.is(0, "function"))
        return readFunction(action, line, kind);

    // The animation and the emitter point are kept only as names here; the parser leaves the
    // animation id and both point numbers at their defaults.
    if (line.is(0, "end"))
        table.open = nullptr;
    else if (line.is(0, "particleuserpoint"))
        action.particlePointName = line[1];
    else if (line.is(0, "delay"))
        action.delay = line.is(1, "auto") ? kAutomaticDelay : line.asInt(1);
    else if (line.is(0, "ctrlreginc"))
        action.rampStep = line.asInt(1);
    else if (line.is(0, "anim"))
        action.animName = line[1];
    return true;
}

void action_Run(const ActionDef& action, WeaponSlot* slot, WorldObject* owner)
{
    // Comes before the owner is checked, because a ramp needs no object.
    action_StartRamp(action, slot);
    if (!owner)
        return;
    action_PlaySound(action, owner, owner->pose.position);
    action_EmitParticle(action, slot, *owner);
}

void action_StartRamp(const ActionDef& action, const WeaponSlot* slot)
{
    if (action.rampRegister == ControlRegister{})
        return;
    // Takes the first free ramp; when all are running, the new one is dropped silently. With a
    // slot and a positive step, the first pump overshoots the top, which turns the step round and
    // holds 65535 once before the fall. If two ramps share a register, the later one in the table
    // writes last.
    if (const auto ramp = std::ranges::find(table.ramps, nullptr, &Ramp::action); ramp != table.ramps.end())
        *ramp = {&action, slot ? kRampTop : 0, action.rampStep};
}

void action_PlaySound(const ActionDef& action, const WorldObject* owner, const FixedVec3& position)
{
    if (action.sound)
        sound_PlayAtObject(action.sound, position, owner);
}

void action_EmitParticle(const ActionDef& action, WeaponSlot* slot, WorldObject& owner, EffectEndCallback onEnd)
{
    if (action.particle == 0)
        return;
    EffectSpawn request;
    action_GetEmitterPoint(request, owner, action,
                           slot && slot->weapon ? slot->weapon : weapon_GetByIndex(owner.currentWeapon));
    // Set here as well, because action_GetEmitterPoint leaves the effect unset when it finds no
    // point.
    request.effect = action.particle;
    request.onEnd = onEnd;
    request.argument = slot;
    EffectInstance* effect = ptcl_SpawnEffect(request);
    // The slot remembers the effect only when there is a callback to report its end.
    if (onEnd && slot) {
        slot->effect = effect;
        slot->effectAction = slot->currentAction;
    }
}

const ModelUserPoint* action_GetEmitterPoint(EffectSpawn& request, WorldObject& owner, const ActionDef& action,
                                             const WeaponDef* weapon)
{
    const bool firstPerson = seesViewWeapon(owner);
    const ModelObject* model = weapon ? weapon->thirdPersonModel : nullptr;
    const ModelUserPoint* point = weapon_ModelPoint(model, action.thirdPersonPoint);
    // The third-person point stays as the fallback when the view model has no point of its own.
    // Someone at a mounted object never uses the view model.
    if (firstPerson && !owner.mountedObject && weapon && weapon->firstPersonModel) {
        model = weapon->firstPersonModel;
        if (const ModelUserPoint* inView = weapon_ModelPoint(model, action.firstPersonPoint))
            point = inView;
    }
    // The node is checked against the model finally chosen; a model with no nodes still accepts
    // node 0.
    if (!point || !model || point->node >= std::max(model->nodeCount(), 1)) {
        request.position = owner.pose.position;
        return nullptr;
    }

    request.effect = action.particle;
    if (owner.mountedObject) {
        request.position = weapon_GetModelPointWorld(*owner.mountedObject, nullptr, point, &request.velocity).position;
    } else {
        const FixedMatrix held =
            objcls_GetBoneMatrix(owner, point, firstPerson ? Viewpoint::FirstPerson : Viewpoint::ThirdPerson);
        request.position = model_GetNodeTransform(held, &request.velocity, owner, *point, *model).position;
    }
    return point;
}

void action_UpdateCtrlRegs()
{
    for (Ramp& ramp : table.ramps)
        if (ramp.action)
            stepRamp(ramp);
}
