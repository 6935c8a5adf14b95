/*
 * Turns the weapon descriptions into models and adds them to the data set, along with a mounted
 * gun and two supply boxes. addWeapons is the way in: it adds the models first and then calls for
 * the animations, pictures and ordnance. Each Arm is built twice, once by ViewModel with hands and
 * nodes for the player's view, and once as a plain model for use elsewhere. The node numbers of an
 * animated view must equal the values of ArmBone, so its nodes are made in that order before any
 * piece is attached.
 */
#include "sample/content/content.h"
#include "sample/content/weapons/arms.h"
#include "sample/kit/mesh.h"
#include "sample/kit/palette.h"

namespace sample {
namespace {

using namespace palette;

constexpr Color kGlove = shade(kBark, 0.9f);
constexpr Color kTan = shade(kSkin, 0.72f);
constexpr float kFingerRadius = 0.0095f;

// Strings cylinders between neighbouring joints and puts a ball, 1.12 times as thick, at the end
// of each to cover the seam and round the tip. The first joint gets none, so start it inside the
// palm. The list must not be empty; four joints make three segments.
Shape finger(std::initializer_list<Vec3> joints)
{
    Shape shape;
    for (const Vec3* joint = joints.begin(); joint + 1 != joints.end(); ++joint)
        shape = shape + cylinder(joint[0], joint[1], kFingerRadius, kFingerRadius, 6) +
                ellipsoid(joint[1], Vec3{1, 1, 1} * (1.12f * kFingerRadius), 8, 6);
    return shape;
}

// A model with arms has one node for each bone of its animations. A rigid one is drawn whole at the view pose,
// except for nodes 1 and 2, which show only while the weapon fires rounds that flash the first or the second muzzle.
class ViewModel {
public:
    explicit ViewModel(const Arm& arm)
        : mesh(std::string(arm.name) + "1"), sleeve(mesh.texture("camo_olive.tga", 0.3f)), rigid(arm.rigidView)
    {
        if (rigid) {
            // Nodes are numbered as they are made, so those before the flash must exist even if
            // they stay empty. With a flashNode of 2, node 1 is made and left bare.
            for (int flash = 1; flash <= arm.flashNode; ++flash)
                mesh.node(arm.muzzle);
            addFlash(arm.muzzle, arm.flashReach, arm.flashNode);
        } else {
            // The first call makes kBody beneath the root, and the loop makes kMagazine, kSlide
            // and kLeftHand beneath kBody. All pivot at the origin, which is the middle of the
            // grip.
            mesh.node({}, kViewRoot);
            for (int bone = kMagazine; bone < kArmBoneCount; ++bone)
                mesh.node({}, kBody);
        }
        for (const ArmPiece& piece : arm.pieces)
            mesh.add(piece.shape, piece.color, nodeOf(piece.bone)).ghost();
        addRightHand();
        if (arm.leftHand)
            addLeftHand(*arm.leftHand);
        mesh.point("MUZZLE", arm.muzzle, kForward, nodeOf(kBody));
        mesh.point("EJECT", {0.08f, -0.03f, arm.muzzle.z}, -kLeft, nodeOf(kBody));
    }

    void addTo(DataSet& data) const { mesh.addTo(data); }

private:
    // A rigid view has no bones, so its pieces, hands and points all go to node 0. The flash does
    // not pass through here, because it needs its own node.
    int nodeOf(ArmBone bone) const { return rigid ? 0 : bone; }

    void addFlesh(const Shape& shape, Color color, ArmBone bone)
    {
        mesh.add(shape, color, nodeOf(bone)).smooth().ghost();
    }

    // An unlit star across the bore, since the player sees the flash from behind the gun. It is solid: the weapon in
    // view is drawn before the world, and a see-through part, which leaves the depth alone, would vanish wherever a
    // building stands behind it.
    void addFlash(Vec3 muzzle, float reach, int node)
    {
        constexpr float kAhead = 0.02f;
        // A diamond whose corners lie at the reach from the middle. Their order gives a normal
        // toward the player by the right-hand rule. A copy rolled by 45 degrees makes a star with
        // eight points.
        const Shape square = panel({{kAhead, -reach, 0}, {kAhead, 0, reach}, {kAhead, reach, 0}, {kAhead, 0, -reach}});
        const Shape star = square + square.turned(turn(0, 0, 45));
        mesh.add(star.moved(muzzle), mesh.lamp(mix(kFlash, kFlame, 0.35f)), node).ghost();
    }

    void addForearm(Vec3 wrist, Vec3 elbow, ArmBone bone)
    {
        // A share of 0 is the wrist and 1 the elbow, and shares beyond them are allowed. The glove
        // starts at -0.05, inside the hand, and the sleeve runs to 1.4, well past the elbow.
        // Neighbouring parts meet or overlap, and the cuff is thicker than the sleeve it covers.
        const auto along = [&](float share) { return wrist + (elbow - wrist) * share; };
        addFlesh(cylinder(along(-0.05f), along(0.05f), 0.027f, 0.028f), kGlove, bone);
        addFlesh(cylinder(along(0.05f), along(0.2f), 0.025f, 0.031f), kTan, bone);
        mesh.add(cylinder(along(0.15f), along(0.23f), 0.04f, 0.042f), sleeve, nodeOf(bone)).smooth().ghost();
        mesh.add(cylinder(along(0.2f), along(1.4f), 0.036f, 0.065f), sleeve, nodeOf(bone)).smooth().ghost();
    }

    // A fist around the grip.
    void addRightHand()
    {
        addFlesh(ellipsoid({-0.018f, -0.018f, -0.008f}, {0.052f, 0.027f, 0.048f}, 8, 6), kGlove, kBody);
        // The fingers are stacked from z 0.026 down to -0.034. Their spacing of 0.02 is just over
        // a finger's thickness of 0.019. Each starts at the right, passes in front of the grip and
        // curls back on the left, with less reach toward the little finger.
        for (int index = 0; index < 4; ++index) {
            const float z = 0.026f - 0.02f * float(index);
            const float x = 0.034f - 0.004f * float(index);
            addFlesh(finger({{0, -0.028f, z}, {x, -0.02f, z}, {x, 0.016f, z}, {x - 0.02f, 0.026f, z}}), kTan, kBody);
        }
        addFlesh(ellipsoid({-0.034f, 0.008f, 0.012f}, {0.026f, 0.02f, 0.03f}), kGlove, kBody);
        addFlesh(finger({{-0.034f, 0.014f, 0.024f}, {-0.008f, 0.027f, 0.04f}, {0.02f, 0.025f, 0.042f}}), kTan, kBody);
        addForearm({-0.06f, -0.016f, -0.02f}, {-0.34f, -0.1f, -0.17f}, kBody);
    }

    // A cup, with the thumb along the left of what it holds and the fingers up its right.
    void addLeftHand(Vec3 at)
    {
        addFlesh(ellipsoid({-0.005f, 0.012f, -0.012f}, {0.05f, 0.038f, 0.022f}, 8, 6).moved(at), kGlove, kLeftHand);
        for (int index = 0; index < 4; ++index) {
            const float x = 0.035f - 0.02f * float(index);
            addFlesh(finger({{x, 0, -0.016f}, {x + 0.008f, -0.031f, -0.002f}, {x + 0.012f, -0.032f, 0.034f}}).moved(at),
                     kTan, kLeftHand);
        }
        addFlesh(ellipsoid({-0.018f, 0.032f, 0}, {0.032f, 0.016f, 0.022f}).moved(at), kGlove, kLeftHand);
        addFlesh(finger({{-0.015f, 0.035f, 0.004f}, {0.012f, 0.035f, 0.026f}, {0.042f, 0.031f, 0.034f}}).moved(at),
                 kTan, kLeftHand);
        addForearm(at + Vec3{-0.04f, 0.028f, -0.026f}, at + Vec3{-0.28f, 0.17f, -0.21f}, kLeftHand);
    }

    // The mesh must stay declared before the sleeve, whose paint is made from it during
    // construction.
    Mesh mesh;
    Paint sleeve;
    bool rigid;
};

// It is also what lies on the ground to be picked up.
void addCarriedModel(DataSet& data, const Arm& arm)
{
    Mesh mesh(std::string(arm.name) + "3");
    // The bones are left out, as this model has no moving parts.
    for (const ArmPiece& piece : arm.pieces)
        mesh.add(piece.shape, piece.color).ghost();
    mesh.volume(box({-0.4f, -0.4f, -0.2f}, {0.5f, 0.4f, 0.6f}));
    mesh.point("MUZZLE", arm.muzzle);
    mesh.point("EJECT", {0.08f, -0.03f, arm.muzzle.z}, -kLeft);
    if (arm.eyepiece)
        mesh.point("scope", *arm.eyepiece);
    mesh.addTo(data);
}

// The tripod stays still, the cradle turns on it, and the gun pitches within the cradle. The
// trunnion is the pivot of both moving nodes.
void addMountedGun(DataSet& data)
{
    constexpr Vec3 kTrunnion{0, 0, 1.25f};
    Mesh mesh("mountgun", "ewep");
    mesh.setSurface(SurfaceType::Metal);
    mesh.add(cylinder({0, 0, 0.3f}, {0, 0, 1.05f}, 0.045f), kOlive).solid();
    for (const float heading : {0.0f, 120.0f, 240.0f})
        mesh.add((beam({0, 0, 0.6f}, {0.7f, 0, 0}, 0.05f, 0.05f) + boxAt({0.7f, 0, 0.01f}, {0.14f, 0.14f, 0.03f}))
                     .turned(turn(heading)),
                 kOlive);

    // The registers hold the gun's angles less its user's, over a whole turn.
    const int cradle = mesh.node(kTrunnion);
    const int gun = mesh.node(kTrunnion, cradle);
    // The cradle follows only the yaw, so its cheeks stay upright while the gun tilts between
    // them.
    mesh.swing(cradle, Axis::Z, ControlRegister::EweapGunYaw, 0, -360);
    mesh.swing(gun, Axis::Z, ControlRegister::EweapGunYaw, 0, -360);
    mesh.swing(gun, Axis::Y, ControlRegister::EweapGunPitch, 0, -360);
    mesh.add(box({-0.07f, 0.06f, 1.05f}, {0.07f, 0.08f, 1.29f}).withMirror() +
                 boxAt({0, 0, 1.06f}, {0.16f, 0.16f, 0.04f}),
             kOlive, cradle);

    // The gun's shapes are written relative to the trunnion and moved up to it here, whereas the
    // cradle's are written in the model's own coordinates.
    const auto add = [&](const Shape& shape, Color color) { mesh.add(shape.moved(kTrunnion), color, gun).ghost(); };
    add(bevelledBox({-0.1f, 0, 0}, {0.55f, 0.1f, 0.13f}, 0.008f), shade(kGunmetal, 1.3f));
    add(bevelledBox({0.02f, 0, 0.07f}, {0.28f, 0.11f, 0.03f}, 0.008f), shade(kGunmetal, 1.7f));
    add(cylinder({0.17f, 0, 0}, {0.5f, 0, 0}, 0.04f) + cylinder({0.5f, 0, 0}, {1.1f, 0, 0}, 0.02f) +
            cylinder({1.05f, 0, 0}, {1.16f, 0, 0}, 0.024f, 0.034f),
        kGunmetal);
    add(boxAt({0.48f, 0, 0.08f}, {0.015f, 0.008f, 0.1f}) +
            boxAt({-0.25f, 0.018f, 0.09f}, {0.01f, 0.008f, 0.06f}).withMirror(),
        kGunmetal);
    add(cylinder({-0.42f, 0.07f, -0.06f}, {-0.42f, 0.07f, 0.06f}, 0.016f).withMirror(), kWood);
    add(bevelledBox({0.03f, 0.22f, -0.06f}, {0.16f, 0.24f, 0.18f}, 0.008f), kOlive);
    // The belt's rounds run from y 0.065, beside the gun, to 0.197, over the ammunition box. Their
    // undersides are at 0.031, just above the box's top at 0.03.
    for (int link = 0; link < 7; ++link) {
        const float y = 0.065f + 0.022f * float(link);
        add(cylinder({-0.03f, y, 0.042f}, {0.1f, y, 0.042f}, 0.011f, 0.006f, 6), kBrass);
    }
    mesh.point("MUZZLE", kTrunnion + Vec3{1.2f, 0, 0}, kForward, gun);
    // The camera hangs from the gun and so tilts with it, while the user's place hangs from the
    // cradle and only turns.
    mesh.point("CAMERA", kTrunnion + Vec3{-0.75f, 0, 0.24f}, kForward, gun);
    mesh.point("USEGUN", {-0.85f, 0, 0.98f}, kForward, cradle);
    mesh.addTo(data);
}

void addSupplies(DataSet& data)
{
    // Larger than either box as drawn, and shared by both.
    const Shape reach = box({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0.8f});

    Mesh kit("medkit");
    kit.add(bevelledBox({0, 0, 0.16f}, {0.4f, 0.55f, 0.32f}, 0.03f), kSnow).ghost();
    // The bars of the cross differ slightly in depth, 0.41 against 0.412 and 0.01 against 0.012,
    // so that their faces do not coincide where they cross. The long ones run right through the
    // box and show at both ends.
    kit.add(boxAt({0, 0, 0.17f}, {0.41f, 0.22f, 0.07f}) + boxAt({0, 0, 0.17f}, {0.412f, 0.07f, 0.22f}) +
                boxAt({0, 0, 0.32f}, {0.22f, 0.07f, 0.01f}) + boxAt({0, 0, 0.32f}, {0.07f, 0.22f, 0.012f}),
            shade(kGood, 0.7f))
        .ghost();

    Mesh crate("ammobox");
    crate.add(bevelledBox({0, 0, 0.16f}, {0.36f, 0.7f, 0.32f}, 0.015f), kOlive).ghost();
    crate.add(boxAt({0, 0.24f, 0.165f}, {0.38f, 0.05f, 0.33f}).withMirror(), kGunmetal).ghost();
    crate.add(boxAt({0, 0, 0.2f}, {0.37f, 0.26f, 0.06f}), kAccent).ghost();

    for (Mesh* mesh : {&kit, &crate}) {
        mesh->volume(reach);
        mesh->point("EFFECT", {0, 0, 0.35f}, kUp);
        mesh->addTo(data);
    }
}

} // namespace

void addWeaponModels(DataSet& data)
{
    for (const Arm& arm : handWeapons()) {
        ViewModel(arm).addTo(data);
        addCarriedModel(data, arm);
    }
    addMountedGun(data);
    addSupplies(data);
}

void addWeapons(DataSet& data)
{
    addWeaponModels(data);
    addWeaponAnimations(data);
    addWeaponPictures(data);
    addOrdnanceModels(data);
}

} // namespace sample
