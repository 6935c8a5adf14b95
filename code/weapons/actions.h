#pragma once

// Named actions: the small behaviours of weapons and power-ups, each a function with a sound, a particle effect, an
// animation and a ramp on a control register. They are written as "action" ... "end" blocks in the definition files.

#include "core/base/fixed_text.h"
#include "models/anim_id.h"
#include "models/control_registers.h"

#include <cstdint>

struct ActionDef;
struct DefTokens;
struct EffectInstance;
struct EffectSpawn;
struct FixedVec3;
struct ModelUserPoint;
struct SoundSet;
struct WeaponDef;
struct WeaponSlot;
struct WorldObject;

enum class ActionKind { Weapon, PowerUp };

using WeaponActionFn = void (*)(const ActionDef& action, WeaponSlot& slot, WorldObject* owner);
using PowerUpActionFn = void (*)(const ActionDef& action, WorldObject& powerUp, WorldObject& toucher);

// The delay that stands for the length of the action's animation.
constexpr int kAutomaticDelay = -1;

struct ActionDef {
    FixedText<64> name; // Empty in a free record.

    // An action without a function of its kind does what action_Run does.
    WeaponActionFn weaponFunction = nullptr;
    PowerUpActionFn powerUpFunction = nullptr;
    std::int32_t arguments = 0;
    int delay = 0; // Pumps.

    SoundSet* sound = nullptr;

    FixedText<64> animName;
    AnimId anim = AnimId::None;

    ControlRegister rampRegister{}; // The first register stands for no ramp.
    int rampStep = 8192;

    int particle = 0;
    FixedText<18> particlePointName;
    std::uint8_t firstPersonPoint = 0; // 1-based points of the weapon's two models.
    std::uint8_t thirdPersonPoint = 0;
};

// Records keep their place for the whole run. These give null when there is no such name, or no room.
ActionDef* action_Find(std::string_view name);
ActionDef* action_FindFree();
ActionDef* action_FindOrAdd(std::string_view name);
void action_Reset(ActionDef& action);

// Frees every record and stops every ramp, before the definitions that name them are read anew.
void action_FreeAll();

// Takes one line of an action block. False after an error, which is logged.
bool action_ParseLine(const DefTokens& line, std::string_view ownerName, ActionKind kind);

// The action whose block is open.
ActionDef* action_GetCurrent();

// For a file that ends inside a block.
void action_AbandonBlock();

// Ramp, sound and particle. The slot is null for the shot of somebody else's player.
void action_Run(const ActionDef& action, WeaponSlot* slot, WorldObject* owner);

// For a slot the ramp falls from the top; without one it rises first.
void action_StartRamp(const ActionDef& action, const WeaponSlot* slot);
void action_PlaySound(const ActionDef& action, const WorldObject* owner, const FixedVec3& position);

// With an end callback, whose argument is the slot, the effect stays on the weapon as that moves.
void action_EmitParticle(const ActionDef& action, WeaponSlot* slot, WorldObject& owner,
                         void (*onEnd)(EffectInstance* effect, void* slot) = nullptr);

// Fills in where the particle comes out, and which way. Without a point, that is the owner's position.
const ModelUserPoint* action_GetEmitterPoint(EffectSpawn& request, WorldObject& owner, const ActionDef& action,
                                             const WeaponDef* weapon);

// Steps the running ramps, once a pump.
void action_UpdateCtrlRegs();
