#pragma once

// What controllers call to move an object against the world, and the small services that go with moving characters.

#include "core/base/fixed.h"
#include "world/contacts.h"

#include <string_view>

struct AmmoDef;
struct RayHit;
struct WorldObject;

// The step of a character whose position is at its feet, with its hips and its head at these heights above them.
// It is pushed out of its neighbours and touches them. The result is its height above whatever holds it up.
Fixed obj_MoveAndCollide(WorldObject& character, Fixed hipHeight, Fixed headHeight);

enum class Supports { Landable, All };

// The ground or the top of a neighbour, at an offset from the object. It is felt for in steps, down from `top` above
// the object. The neighbour that gave it becomes the support object.
Fixed obj_GetSupportHeight(WorldObject& object, Fixed dx, Fixed dy, Fixed top, Fixed step, Supports supports);

// How a vehicle would rest where it is.
struct GroundPose {
    Fixed height = 0;
    Angle pitch = 0;
    Angle roll = 0;
};
GroundPose obj_GetGroundPose(WorldObject& object, Supports supports);

// The think of a thrown or dropped object, until it comes to rest.
void obj_ThinkBallistic(WorldObject& object);
void obj_BounceOffPolygon(WorldObject& object, const RayHit& hit);

// The enemy that a soldier sees, if any. The mission's triggers learn of it.
WorldObject* obj_ScanForward(WorldObject& object, Fixed range);

// Whether something as wide as the object could go that way without meeting a neighbour.
bool los_SegmentClearForObject(WorldObject& object, const FixedVec3& start, const FixedVec3& end);

// With the model's animation applied; the position when there is no such point.
FixedVec3 obj_GetNamedPointWorld(WorldObject& object, std::string_view name);

// An ammunition's "kz_physics".
enum class ImpactKind : std::uint8_t { None = 0, Throw = 1, Shove = 2, Blind = 3 };

void obj_ApplyImpact(WorldObject& character, std::uint8_t burnKind, ImpactKind kind, const FixedVec3& origin);
void obj_AddDamageFlash(WorldObject& character, const AmmoDef* ammunition);

void obj_ClearNavState(WorldObject& character);
void obj_FinishTeleport(WorldObject& character);

// Sets what the character holds on to: the item with that id, or nothing for 0.
void obj_SetTargetById(WorldObject& character, int id);

// Sits a character down at its first neighbour, or stands it up.
void obj_ToggleNoClip(WorldObject& character);

// The local player's view, eased over steps in the ground.
struct ViewBob {
    Fixed offset = 0;
    Fixed speed = 0;
    Fixed rate = 0;
    Fixed lastRise = 0;
    FixedVec3 lastPosition;
    bool hasDipped = false;
};
extern ViewBob obj_ViewBob;

void obj_UpdateViewBob();

enum class Lean { Upright, Left, Right };

struct LeanState {
    bool turnBlocked = false;
    std::optional<Lean> request;
    Lean lean = Lean::Upright;
};
extern LeanState obj_Lean;

// Turns the local player by the turning keys, keeps him on his mount, and takes a request to lean.
void obj_UpdateLean();
