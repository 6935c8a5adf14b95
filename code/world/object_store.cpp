/*
 * Owns the one zeroed block of memory behind all world objects and hands out its slots.
 * obj_AllocArrays cuts the block into five arrays, obj_AddToList copies a prepared record into the
 * first free slot, and obj_Delete unties an object from the other systems before it blanks the
 * slot. A record stays at its address for its whole life, so pointers and block indices hold until
 * it is deleted. The rest answers questions about one object: its matrix, and the points at which
 * to aim or from which to look.
 */
#include "world/object_store.h"
#include "world/effects_link.h"
#include "world/sim_link.h"

#include "characters/ai/ai_block.h"
#include "models/animmap.h"
#include "models/dynamic_lights.h"
#include "models/model_object.h"
#include "platform/clock.h"
#include "world/attach.h"
#include "world/carrying.h"
#include "world/character_animation.h"
#include "world/character_hooks.h"
#include "world/game_link.h"
#include "world/game_settings.h"
#include "world/local_player.h"
#include "world/net_link.h"
#include "world/node_matrices.h"
#include "world/objdata.h"
#include "world/object_references.h"
#include "world/object_sieve.h"
#include "world/render_link.h"
#include "world/sound_emitters.h"
#include "world/unit_state.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

ObjectStore obj_Store;

namespace {

// Counts the calls to obj_AddToList, refused ones included. A reader that sees it change may
// rebuild for nothing, but does not miss an addition made there.
std::uint32_t additionCount = 0;

constexpr Fixed kDefaultLookHeight = fixed_FromFloat(0.75);
constexpr int kEasyHealthFactor = 3;

// A block this large comes straight from the system, in pages that read as zeros and take no memory until they are
// written, and calloc leaves them so. The slots that no mission takes then cost nothing.
struct FreeStorage {
    void operator()(std::byte* bytes) const { std::free(bytes); }
};
std::unique_ptr<std::byte, FreeStorage> storage;

// An empty slot holds only zeros: a free record whose matrix is not yet made.
bool isBlank(const WorldObject& slot)
{
    // Zero at the start, and each byte equal to the one before it.
    const auto* bytes = reinterpret_cast<const std::byte*>(&slot);
    // The two ranges overlap by all but one byte, so equality carries the zero of the first byte
    // through to the last.
    return bytes[0] == std::byte(0) && std::memcmp(bytes, bytes + 1, sizeof slot - 1) == 0;
}

int indexIn(std::span<WorldObject> slots, const WorldObject* object)
{
    // An address below the slots wraps round to a huge unsigned offset, so the single comparison
    // rejects both sides. The division rounds down, so an address inside a record gives that
    // record's index.
    const std::uintptr_t offset = std::uintptr_t(object) - std::uintptr_t(slots.data());
    return object && offset < slots.size_bytes() ? int(offset / sizeof(WorldObject)) : -1;
}

// The copy gets the mind of the original, but neither its place in a squad nor its claims on path nodes.
bool copyUnitState(WorldObject& copy, const UnitState* original)
{
    // The new unit has to be made first, because its own squad member is put back after the
    // original is copied over it.
    UnitState* unit = obj_CreateAIMember(copy);
    if (!unit)
        return false;
    if (obj_Category(copy) == ItemCategory::Person)
        simlink_Sim().deleteSquadMember(copy);
    if (original) {
        SquadMember* member = unit->squadMember;
        *unit = *original;
        // The plain copy above also brought the original's owner, squad member and path state,
        // which would tie two objects to one mind.
        unit->owner = &copy;
        unit->squadMember = member;
        unit->nav = {};
    }
    return true;
}

// The answer to the detach request would find the rider gone; the mount is freed with the other ties to it.
void letGoOfEverything(WorldObject& character)
{
    obj_DropCarried(character);
    if (WorldObject* mount = character.mountedObject)
        attach_SendDetach(character, *mount, attach_KindOf(*mount));
}

const ModelObject* aimedModel(const WorldObject& object)
{
    // Goes by the Dead flag, where obj_GetCurrentModel goes by Husk. Without a husk model the
    // ordinary one still serves.
    return object.has(ObjectFlag::Dead) && object.huskModel ? object.huskModel : object.model;
}

const ModelUserPoint* numberedPoint(const ModelObject& model, int number)
{
    // Points are numbered from 1, and 0 names none. With three points, 3 gives points[2] and 4
    // gives null.
    return number >= 1 && number <= std::ssize(model.points) ? &model.points[number - 1] : nullptr;
}

// The stored centre includes the scale, and so does the matrix that places it.
FixedVec3 unscaledCentre(const WorldObject& object)
{
    const Fixed scale = obj_Scale(object);
    const FixedVec3& centre = object.centre;
    // Zero stands for unscaled, and dividing by it must be avoided. At scale 2 a stored centre of
    // 6 becomes 3, which the matrix doubles again.
    if (scale == 0)
        return centre;
    return {fixed_Div(centre.x, scale), fixed_Div(centre.y, scale), fixed_Div(centre.z, scale)};
}

} // namespace

int ObjectArray::indexOf(const WorldObject& object) const
{
    return indexIn(slots, &object);
}

void objctl_NoThink(WorldObject&) {}

ObjectArray* obj_ArrayFor(ItemCategory category)
{
    switch (category) {
    case ItemCategory::Person: return &obj_Store.characters;
    case ItemCategory::Vehicle:
    case ItemCategory::Object: return &obj_Store.items;
    case ItemCategory::Decoration:
    case ItemCategory::Building: return &obj_Store.decorations;
    default: return nullptr;
    }
}

// Makes the block and fixes where each array lies in it. The order of the take calls decides every
// block index: characters have 0 to 255, items 256 to 1455, decorations 1456 to 2655, markers 2656
// to 3167 and special objects 3168 to 3295. Changing the order or a size changes what an index in
// a message means.
void obj_AllocArrays()
{
    // The records start at a different address in each run, which spoils fixed memory patches.
    constexpr std::size_t kOffsetStep = 8;
    constexpr std::size_t kOffsetChoices = 16;
    static_assert(alignof(WorldObject) <= kOffsetStep);
    // The shift binds before the mask, so the choice changes every 4 ticks. Tick 1000 gives 250,
    // then 10, then an offset of 80 bytes; the largest is 120. Steps of 8 keep the records
    // aligned.
    const std::size_t offset = (platform::tickCount() >> 2 & (kOffsetChoices - 1)) * kOffsetStep;
    // Records begin as raw zeros and are cleared with memset, which is sound only for a type
    // without constructors or owned resources to run.
    static_assert(std::is_aggregate_v<WorldObject> && std::is_trivially_copyable_v<WorldObject>);
    storage.reset(static_cast<std::byte*>(std::calloc(offset + kMaxObjects * sizeof(WorldObject), 1)));
    if (!storage)
        throw std::bad_alloc();
    auto* first = reinterpret_cast<WorldObject*>(storage.get() + offset);

    std::span<WorldObject> rest(first, kMaxObjects);
    const auto take = [&rest](int count) {
        const ObjectArray array{rest.first(count)};
        rest = rest.subspan(count);
        return array;
    };
    // Must come before the first take, since each take shortens what is left.
    obj_Store.block = rest;
    obj_Store.characters = take(kMaxCharacters);
    obj_Store.items = take(kMaxItems);
    obj_Store.decorations = take(kMaxDecorations);
    obj_Store.markers = take(kMaxMarkers);
    obj_Store.special = take(kMaxSpecialObjects);
}

void obj_FreeArrays()
{
    // The spans go before the memory, so that the store does not point into a freed block.
    obj_Store = {};
    storage.reset();
}

void obj_ClearArrays()
{
    // Only the slots that were written are written again, so that the others still take no memory.
    for (WorldObject& slot : obj_Store.block) {
        // A slot that obj_Delete has emptied still holds a seat of -1, so it is not blank and is
        // written here.
        if (!isBlank(slot))
            std::memset(static_cast<void*>(&slot), 0, sizeof slot);
    }
    for (ObjectArray* array :
         {&obj_Store.characters, &obj_Store.items, &obj_Store.decorations, &obj_Store.markers, &obj_Store.special})
        array->count = 0;
}

int obj_IndexOf(const WorldObject* object)
{
    return indexIn(obj_Store.block, object);
}

WorldObject* obj_AtIndex(int index)
{
    return index >= 0 && index < std::ssize(obj_Store.block) ? &obj_Store.block[index] : nullptr;
}

WorldObject* obj_BuildingOf(ZoneRef room)
{
    // The room carries an index into the whole block, not into the decorations.
    return room ? obj_AtIndex(room.building()) : nullptr;
}

std::uint32_t obj_AdditionCount()
{
    return additionCount;
}

// Fills the first free slot, which may be one that a deleted object left behind, so a new object
// can have a lower index than older ones. The caller's record is only read; the world's copy gets
// its own unit and animation.
WorldObject* obj_AddToList(const WorldObject& prepared)
{
    ++additionCount;
    ItemDef* item = prepared.inUse() ? item_Get(prepared.itemIndex) : nullptr;
    ObjectArray* array = item ? obj_ArrayFor(item->category) : nullptr;
    if (!array)
        return nullptr;
    const auto slot = std::ranges::find_if_not(array->slots, &WorldObject::inUse);
    if (slot == array->slots.end())
        return nullptr;

    WorldObject& object = *slot;
    object = prepared;
    object.item = item;
    // The copied pointer still names the prepared record's unit, which must not be shared.
    object.unit = nullptr;
    // A record that the caller is told was refused must not stay in the world without its mind.
    if (item->has(ItemAttribute::AiData) && !copyUnitState(object, prepared.unit)) {
        object = {};
        return nullptr;
    }
    if (item->category == ItemCategory::Person) {
        // Cleared for the same reason, before a player of its own is attached.
        object.animPlayer = nullptr;
        obj_AttachAnimation(object);
    }
    // Only now does a slot past the old count become visible to those who walk the array.
    array->include(array->indexOf(object));
    object.inList = true;
    return &object;
}

// Unties the object from every system first and blanks the record last, because the steps between
// read its item, flags, light handle, unit and AI block. The array's count stays as it was, so
// walkers must skip the free slot. Null is ignored.
void obj_Delete(WorldObject* doomed)
{
    if (!doomed)
        return;
    WorldObject& object = *doomed;

    animmap_ReleaseCharacter(object);
    gamelink_Game().untrackObject(object);
    if (obj_Category(object) == ItemCategory::Person)
        letGoOfEverything(object);
    fxlink_Effects().removeScars(object);
    fxlink_Effects().detachObjectEffect(object);
    renderlink_Scene().removeShadowCaster(object);
    dynlight_Delete(object.lightHandle);
    simlink_Sim().forgetObject(object);
    obj_DropReferencesTo(object);
    if (object.aiBlock)
        *object.aiBlock = {};
    if (object.has(ObjectFlag::PlayerControlled))
        netlink_Client().clearMute(object);
    simlink_Sim().deleteSquadMember(object);
    if (object.unit)
        *object.unit = {};

    object = {};
    // Set after the wipe, which would otherwise leave seat at its default.
    object.seat = -1;
    sound_DropObjectSounds(object);
    // Only the address is compared, so this still works on the emptied record.
    if (player_State.currentObjective == &object)
        player_State.currentObjective = nullptr;
}

void obj_SetInList(WorldObject* object)
{
    if (object)
        object->inList = true;
}

void obj_ClearInList(WorldObject* object)
{
    if (object)
        object->inList = false;
}

void obj_ResetHealth(WorldObject& object)
{
    object.health = object.item ? object.item->hp : 0;
}

void obj_InitHealth(WorldObject& object)
{
    // The product is formed as an int and then capped: 12000 becomes 36000, which is stored as
    // 32767.
    obj_ResetHealth(object);
    // A tough type would wrap round to negative health and start the mission dead.
    if (!net_Session.multiplayer && game_Settings.difficulty == Difficulty::Easy)
        object.health = std::int16_t(std::min(object.health * kEasyHealthFactor, int(INT16_MAX)));
}

FixedMatrix obj_BuildMatrix(const WorldObject& object)
{
    const Fixed scale = obj_Scale(object);
    return scale != 0 ? math_BuildObjectMatrixScaled(object.pose, scale) : math_BuildObjectMatrix(object.pose);
}

const FixedMatrix& obj_UpdateMatrix(WorldObject& object)
{
    // A static object keeps the matrix it was last given, so changing its pose has no effect here
    // until obj_RefreshStaticMatrix is called.
    if (!object.has(ObjectFlag::StaticMatrix))
        object.matrix = obj_BuildMatrix(object);
    return object.matrix;
}

void obj_RefreshStaticMatrix(WorldObject& object)
{
    if (object.has(ObjectFlag::StaticMatrix))
        object.matrix = obj_BuildMatrix(object);
}

// Refreshes the object's stored matrix on the way, unless it is static, which is why the object is
// not const.
FixedVec3 obj_GetTargetPoint(WorldObject& object)
{
    const ModelObject* model = aimedModel(object);
    if (!model)
        return object.pose.position;
    const ModelUserPoint* point = object.item ? numberedPoint(*model, object.item->targetPoint) : nullptr;
    const FixedMatrix& matrix = obj_UpdateMatrix(object);
    return math_TransformPoint(matrix, point ? point->position : unscaledCentre(object));
}

FixedVec3 obj_GetLookPoint(WorldObject& object)
{
    const ModelObject* model = aimedModel(object);
    if (!model)
        return object.pose.position;
    if (const ModelUserPoint* point = object.item ? numberedPoint(*model, object.item->lookPoint) : nullptr)
        return math_TransformPoint(obj_UpdateMatrix(object), point->position);
    // The height is added along the world's vertical axis, so neither the object's tilt nor its
    // scale changes it.
    return object.pose.position + FixedVec3{0, 0, kDefaultLookHeight};
}

FixedVec3 obj_GetCentrePoint(const WorldObject& object)
{
    // Builds a matrix of its own from the current pose and leaves the stored one alone, so a
    // static object that has moved is placed rightly even before its refresh.
    return object.model ? math_TransformPoint(obj_BuildMatrix(object), unscaledCentre(object)) : object.pose.position;
}

ObjectMotion obj_GetMotionRecord(WorldObject& object)
{
    // The pose and speeds are copies and outlast the object's next move; the two pointers still
    // refer to live records.
    return {object.pose, object.velocity, object.turnRates, &object, object.owner};
}

std::span<const FixedMatrix> obj_GetNodeMatrices(const ModelObject& model, WorldObject& object)
{
    const FixedMatrix* matrices = model.nodeMatrixFunction ? model.nodeMatrixFunction(model, object) : nullptr;
    if (!matrices)
        return {};
    // The span only views the function's matrices and holds no copy. Its length is capped, so a
    // model with more nodes than kMaxModelNodes has no matrix for the rest.
    return {matrices, std::min<std::size_t>(model.collision.nodes.size(), kMaxModelNodes)};
}

FixedMatrix obj_InvertNodeMatrix(const WorldObject& object, const FixedMatrix& node)
{
    const Fixed scale = obj_Scale(object);
    // Zero means unscaled, as in obj_Scale, so the node then takes the rigid inverse.
    return scale > 0 ? math_FixedInvertScaled(node, scale) : math_FixedInvertRigid(node);
}
