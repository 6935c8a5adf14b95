#pragma once

// An animation map (".adm") says which bones files play each animation number for one kind of character or weapon.
// This module keeps a mission's maps, gives each animated object a player, steps the players, and turns their
// skeletons into the node matrices of models.

#include "core/base/fixed.h"
#include "models/anim_id.h"
#include "models/bone.h"

#include <span>
#include <string_view>

struct AnimMap;
struct CollisionModel;
struct DefTokens;
struct ModelObject;
struct RenderModel;
struct WorldObject;

// One file of a map. The alternatives for one animation number form a ring and play in turn.
struct AnimSlot {
    FixedText<64> fileName;
    const BonesFile* bones = nullptr;
    AnimSlot* next = nullptr;
};

struct AnimPlayer {
    BoneChannel channel;
    WorldObject* owner = nullptr;
    AnimId currentId = AnimId::Reset;
    Fixed previousStepHeight = 0;
    const AnimSlot* currentSlot = nullptr;
    AnimMap* map = nullptr;
};

// What one pump of its animation does to a character, along its body heading.
struct AnimMotion {
    Fixed forward = 0;
    Fixed sideways = 0; // To the left.
    Fixed up = 0;
    Fixed stepHeight = 0; // Of the character's position above its feet.
    Fixed bodyHeight = 0;
};

void animmap_Init();

// Frees every map and player; the objects that point at players go with the mission.
void animmap_Free();

// Loads or finds a map and makes a player of it the current one. False when a stand-in had to be used for the file;
// the player is null only before animmap_Init or for an empty name.
bool animmap_Load(std::string_view name, std::uint32_t scrambleKey, AnimPlayer** player = nullptr);

// The steps of loading. A slot lives as long as the maps do.
int animmap_ParseLine(const DefTokens* line, int lineNumber);
AnimSlot* animmap_LoadAnimFile(std::string_view fileName);
void animmap_AddSlotAnim(AnimSlot* slot, AnimPlayer* player, AnimId id);

// Whether the maps are loaded; characters get players, and models skeletons, only then.
bool animmap_IsReady();

// A fresh player on the map that was loaded last, owned by the character; null while the maps are not loaded.
AnimPlayer* animmap_TakePlayer(WorldObject& owner);
void animmap_DropPlayer(const AnimPlayer& player);

// Whether the player's map has an animation of its own for the number, rather than its default.
bool animmap_HasAnim(const AnimPlayer* player, AnimId id);

// The alternative that plays next for the number. A number out of range counts as the default.
const AnimSlot& animmap_NextSlot(const AnimPlayer& player, AnimId id);

// Starts an animation at once, without a cross-fade.
void animmap_PlayAnim(AnimPlayer& player, AnimId id);

// One pump of a channel, without motion.
void animmap_StepBlend(BoneChannel& channel);

// One pump of a character's player: follows the animation asked for, and the queued one once the playing one has
// stopped, which moves it into the animation asked for.
AnimMotion animmap_StepPlayer(AnimPlayer& player, AnimId& animation, AnimId& queuedAnimation);

// The events of the last character that was updated.
Flags<AnimEvent> animmap_LastEvents();

MotionRecord animmap_SampleMotion(const BonePlayback& playback);
bool animmap_WrapChannel(BoneChannel& channel, float wrappedTime);

// Poses the nodes of a model and returns the number of bones. The palette has room for kMaxBones matrices; a node that
// no bone drives starts from what the palette held.
int animmap_BuildBonePalette(const AnimPlayer& player, std::span<Mat4> palette, const RenderModel& model);
int animmap_BuildBonePaletteEx(const AnimPlayer& player, std::span<Mat4> palette, const CollisionModel& model);
