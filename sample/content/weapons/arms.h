#pragma once

// The hand weapons, described once for the model in the player's view, the one in other hands, and the HUD's icon.
// The origin is the middle of the grip.

#include "sample/data_set.h"
#include "sample/kit/color.h"
#include "sample/kit/shapes.h"

#include <optional>

namespace sample {

// The nodes of a first-person model, which are the bones of its animations. All hang from Body, with the right hand.
enum ArmBone { kViewRoot, kBody, kMagazine, kSlide, kLeftHand, kArmBoneCount };

struct ArmPiece {
    Shape shape;
    Color color;
    ArmBone bone = kBody;
};

struct Arm {
    std::string_view name; // Its models are this with "1" and with "3".
    std::vector<ArmPiece> pieces;
    Vec3 muzzle;
    std::optional<Vec3> leftHand = {}; // Where it is held from below.
    std::optional<Vec3> eyepiece = {};
    // Seen in the player's view as one unanimated piece in a gloved fist, with a flash at the muzzle while it fires.
    bool rigidView = false;
    // Which of the two flashes of a rigid view its rounds light: the first muzzle's, or the second's. The other node
    // stays empty.
    int flashNode = 1;
    float flashReach = 0.04f; // From the middle of the flash to its tips.
};

std::vector<Arm> handWeapons();

void addWeaponModels(DataSet& data);
void addWeaponAnimations(DataSet& data);
void addWeaponPictures(DataSet& data);
void addOrdnanceModels(DataSet& data);

} // namespace sample
