/*
 * Works out where a soldier's bones go in a given pose. The trunk's joints are chained from the
 * pelvis up, and then each arm and leg is bent to reach its target, which needs the shoulders and
 * hips to be in place first. The result is reported as turns away from the default pose, whose
 * joints the models are also built on, so both rest on the same figure. That figure is worked out
 * once and shared.
 */
#include "sample/content/soldier_skeleton.h"

namespace sample::soldier {
namespace {

constexpr Vec3 kWaist{0, 0, 0.08f};
constexpr Vec3 kChest{0, 0, 0.24f};
constexpr Vec3 kShoulders{0, 0, 0.46f};
constexpr Vec3 kNeck{0, 0, 0.52f};
constexpr Vec3 kHead{0.01f, 0, 0.59f};
constexpr float kHipWidth = 0.095f;
constexpr float kCollarWidth = 0.06f;
constexpr float kShoulderWidth = 0.2f;
constexpr float kUpperArm = 0.29f;
constexpr float kForearm = 0.27f;
constexpr float kThigh = 0.44f;
constexpr float kCalf = 0.42f;

// Each bone's place and attitude. A limb's attitude points x along it.
struct Figure {
    std::array<Vec3, BoneCount> joints;
    std::array<Quat, BoneCount> attitudes;

    void limb(Bone upper, Bone end, Vec3 target, float upperLength, float lowerLength, Vec3 outward)
    {
        const Bone lower = kParents[end];
        const Vec3 root = joints[upper];
        joints[lower] = middleJoint(root, target, upperLength, lowerLength, outward);
        joints[end] = target;
        // Both halves of the limb share this one axis, like a real elbow or knee. The outward
        // direction must not lie along the line to the target, or the cross product is zero and
        // there is no axis.
        const Vec3 hinge = cross(target - root, outward);
        attitudes[upper] = turnToward(joints[lower] - root, normalize(hinge));
        attitudes[lower] = turnToward(target - joints[lower], normalize(hinge));
    }
};

Quat attitude(Angles angles)
{
    return turn(angles.x, angles.y, angles.z);
}

void poseTrunk(Figure& figure, const Pose& pose)
{
    auto& [joints, attitudes] = figure;
    attitudes[Pelvis] = attitude(pose.pelvis);
    // Halfway between its neighbours, to spread the bend: a pelvis pitch of -6 and a chest pitch
    // of -10 give -8.
    attitudes[Waist] = attitude((pose.pelvis + pose.chest) / 2);
    attitudes[Chest] = attitudes[RightCollar] = attitudes[LeftCollar] = attitude(pose.chest);
    attitudes[Neck] = attitude((pose.chest + pose.head) / 2);
    attitudes[Head] = attitude(pose.head);

    joints[Waist] = attitudes[Pelvis] * kWaist;
    joints[Chest] = joints[Waist] + attitudes[Waist] * (kChest - kWaist);
    const auto onChest = [&](Vec3 place) { return figure.joints[Chest] + figure.attitudes[Chest] * (place - kChest); };
    joints[RightCollar] = onChest(kShoulders - kLeft * kCollarWidth);
    joints[LeftCollar] = onChest(kShoulders + kLeft * kCollarWidth);
    joints[RightArm] = onChest(kShoulders - kLeft * kShoulderWidth);
    joints[LeftArm] = onChest(kShoulders + kLeft * kShoulderWidth);
    joints[Neck] = onChest(kNeck);
    joints[Head] = joints[Neck] + attitudes[Neck] * (kHead - kNeck);
    joints[RightThigh] = attitudes[Pelvis] * Vec3{0, -kHipWidth, -0.04f};
    joints[LeftThigh] = attitudes[Pelvis] * Vec3{0, kHipWidth, -0.04f};
}

Figure figureOf(const Pose& pose)
{
    Figure figure;
    poseTrunk(figure, pose);

    const Vec3 shoulders = (figure.joints[RightArm] + figure.joints[LeftArm]) / 2;
    figure.limb(RightArm, RightHand, shoulders + pose.rightHand, kUpperArm, kForearm, {-0.3f, -0.6f, -0.8f});
    figure.limb(LeftArm, LeftHand, shoulders + pose.leftHand, kUpperArm, kForearm, {-0.1f, 0.5f, -0.8f});
    figure.attitudes[RightHand] = figure.attitudes[LeftHand] = attitude(pose.rifle);

    // The origin stays at the hips, so crouching raises the ground: a hip height of 0.5 puts it at
    // -0.5, and an ankle 0.09 above it at -0.41.
    const Vec3 ground = -kUp * pose.hipHeight;
    figure.limb(RightThigh, RightFoot, ground + pose.rightFoot, kThigh, kCalf, pose.rightKnee);
    figure.limb(LeftThigh, LeftFoot, ground + pose.leftFoot, kThigh, kCalf, pose.leftKnee);
    figure.attitudes[RightFoot] = attitude(pose.rightSole);
    figure.attitudes[LeftFoot] = attitude(pose.leftSole);
    return figure;
}

const Figure& asBuilt()
{
    static const Figure figure = figureOf({});
    return figure;
}

} // namespace

Pose blend(const Pose& from, const Pose& to, float amount)
{
    Pose pose;
    pose.hipHeight = from.hipHeight + (to.hipHeight - from.hipHeight) * amount;
    // A new member of Pose has to join this list, or a blend resets it to its default. Angles
    // blend as plain numbers, not by the shortest turn.
    for (Vec3 Pose::*member :
         {&Pose::pelvis, &Pose::chest, &Pose::head, &Pose::rifle, &Pose::rightHand, &Pose::leftHand, &Pose::rightFoot,
          &Pose::leftFoot, &Pose::rightSole, &Pose::leftSole, &Pose::rightKnee, &Pose::leftKnee})
        pose.*member = from.*member + (to.*member - from.*member) * amount;
    return pose;
}

const std::array<Vec3, BoneCount>& pivots()
{
    return asBuilt().joints;
}

AnimationFrame solve(const Pose& pose)
{
    const Figure figure = figureOf(pose);
    AnimationFrame frame;
    // The turn from the built attitude to the posed one, in the model's axes and in the order of
    // Bone. The default pose gives no turn at all.
    for (int bone = 0; bone < BoneCount; ++bone)
        frame.turns.push_back(figure.attitudes[bone] * inverse(asBuilt().attitudes[bone]));
    frame.motion.stepHeight = pose.hipHeight;
    // The default pose gives 0.98 + 0.59 = 1.57.
    frame.motion.bodyHeight = pose.hipHeight + figure.joints[Head].z;
    return frame;
}

} // namespace sample::soldier
