/*
 * Builds the soldiers' meshes in the pose their skeleton is built in, and paints the two
 * camouflage pictures that their clothes use. The constructor of SoldierMesh sets up the bones and
 * then hangs the parts on them, with the joints from pivots() fixing where the limbs go. Because
 * the animations turn the bones from that same pose, model and skeleton must change together. A
 * Uniform picks the colours and the headgear, and withRifle adds the weapon before addTo stores
 * the mesh.
 */
#include "sample/content/content.h"
#include "sample/content/soldier_skeleton.h"
#include "sample/formats/tga.h"
#include "sample/kit/mesh.h"
#include "sample/kit/palette.h"

namespace sample {
namespace {

using namespace soldier;
using namespace palette;

// The picture names both the file that addSoldierModels writes and the texture that the mesh asks
// for. The badge colours the armband, and the scarf if there is one.
struct Uniform {
    std::string_view picture;
    Color cloth;
    Color patches;
    Color webbing;
    Color stock;
    Color badge;
    bool irregular; // Wears a cap and a scarf, and carries no pack.
};

constexpr Uniform kRanger{"camo_olive.tga", shade(kOlive, 1.3f), kKhaki, shade(kOlive, 0.72f),
                          kGunmetal,        kTeamBlue,           false};
constexpr Uniform kRaider{"camo_brown.tga", kEnemyCloth, kMud, shade(kMud, 0.7f), kWood, kTeamRed, true};

constexpr Color kLeather = shade(kBark, 0.62f);

Picture camouflage(const Uniform& uniform)
{
    Picture picture = Picture::generate(64, 64, [&](float u, float v) {
        // The narrow range, 0.6 to 0.64, turns smooth noise into patches with a short soft edge.
        const float light = smoothStep(0.6f, 0.64f, fractalNoise(u, v, 4, 2, 11));
        const float dark = smoothStep(0.58f, 0.62f, fractalNoise(u, v, 5, 2, 23));
        // The dark patches are mixed in last, so they cover the light ones where both fall. The
        // light ones keep at least 45 percent of the cloth's colour.
        return mix(mix(uniform.cloth, uniform.patches, 0.55f * light), shade(uniform.cloth, 0.62f), dark);
    });
    picture.roughen(0.05f, 32, 5);
    return picture;
}

// A slice of the upright body.
Outline slice(float x, float z, float halfWidth, float halfDepth)
{
    return ring({x, 0, z}, kUp, halfWidth, halfDepth);
}

// Holds the uniform by reference, so it must outlive the mesh; the two constants do.
class SoldierMesh {
public:
    SoldierMesh(std::string_view name, const Uniform& dress, Mesh::Skin skin = Mesh::Skin::Palette)
        : mesh(name, "org0"), uniform(dress), cloth(mesh.texture(dress.picture, 0.55f))
    {
        mesh.setSkinned(skin);
        mesh.setSurface(SurfaceType::Flesh);
        // Starts at 1 because the pelvis is the root, which kParents lists as its own parent.
        // Every other bone has a higher number than its parent, so a parent's node is made before
        // its children's.
        for (int bone = 1; bone < BoneCount; ++bone)
            mesh.node(at[bone], kParents[bone]);

        addTrunk();
        addWebbing();
        addHead();
        if (uniform.irregular)
            addCapAndScarf();
        else
            addHelmetAndPack();
        addArm(RightArm, RightHand, {0.035f, 0, 0});
        addArm(LeftArm, LeftHand, {0.03f, -0.03f, 0.01f});
        addLeg(RightThigh, RightFoot);
        addLeg(LeftThigh, LeftFoot);

        mesh.setHitRadius(Chest, 0.22f);
        mesh.setHitRadius(Head, 0.13f);
        mesh.point("TARGET", at[Chest]);
        mesh.point("LOOK", at[Head] + Vec3{0.1f, 0, 0.1f}, kForward, Head);
        // The offset is the front end of the barrel in withRifle; move both together. Soldiers
        // without the rifle have the point too.
        mesh.point("MUZZLE", at[RightHand] + Vec3{0.66f, 0, 0.085f}, kForward, RightHand);
    }

    // Players are drawn with whichever weapon they hold instead.
    SoldierMesh& withRifle()
    {
        // The rifle's shapes are laid out around the right hand's joint, with the barrel along x;
        // this moves each one to the hand and binds it there.
        const auto add = [this](const Shape& shape, Color color) -> Mesh::Part& {
            return mesh.add(shape.moved(at[RightHand]), color, RightHand).ghost();
        };
        add(box({-0.04f, -0.02f, 0.045f}, {0.22f, 0.02f, 0.115f}), kGunmetal);
        add(prism(
                {{-0.04f, -0.018f, 0.105f}, {-0.04f, -0.018f, 0.06f}, {-0.24f, -0.018f, 0}, {-0.24f, -0.018f, 0.105f}},
                kLeft * 0.036f),
            uniform.stock);
        add(cylinder({0.22f, 0, 0.08f}, {0.44f, 0, 0.083f}, 0.027f, 0.022f, 6), uniform.stock);
        add(cylinder({0.44f, 0, 0.085f}, {0.66f, 0, 0.085f}, 0.009f, 0.009f, 4), kRubber);
        add(beam({0.14f, 0, 0.05f}, {0.18f, 0, -0.1f}, 0.025f, 0.06f), kRubber);
        add(boxAt({0.07f, 0, 0.135f}, {0.13f, 0.022f, 0.03f}) + boxAt({0.5f, 0, 0.115f}, {0.015f, 0.01f, 0.05f}),
            kRubber)
            .detail();
        return *this;
    }

    void addTo(DataSet& data) const { mesh.addTo(data); }

private:
    // The sections overlap around the joints, so that bending opens no gap: the waist starts at
    // 0.06 inside a pelvis that ends at 0.08, and ends at 0.26 inside a chest that starts at 0.22.
    void addTrunk()
    {
        mesh.add(loft({slice(0, -0.13f, 0.15f, 0.085f), slice(-0.005f, -0.03f, 0.175f, 0.115f),
                       slice(0, 0.08f, 0.155f, 0.105f)}),
                 cloth, Pelvis)
            .smooth();
        mesh.add(loft({slice(0, 0.06f, 0.15f, 0.1f), slice(0, 0.26f, 0.16f, 0.11f)}), cloth, Waist)
            .smooth()
            .bend(0.17f);
        mesh.add(loft({slice(0, 0.22f, 0.16f, 0.11f), slice(0.005f, 0.4f, 0.185f, 0.12f), slice(0, 0.49f, 0.17f, 0.09f),
                       slice(0, 0.535f, 0.07f, 0.06f)}),
                 cloth, Chest)
            .smooth()
            .bend(0.18f);
        // The shoulder caps hang on the collars, not on the arms, so they stay put and cover the
        // joint as the arm swings.
        for (Bone arm : {RightArm, LeftArm})
            mesh.add(ellipsoid(at[arm], {0.068f, 0.066f, 0.066f}, 6, 4), cloth, kParents[arm]).smooth();
    }

    void addWebbing()
    {
        const Color pouch = shade(uniform.webbing, 1.3f);
        // Slightly wider than the body beneath, or the cloth would show through: at a height of
        // 0.03 the belt is 0.172 and the pelvis about 0.164.
        mesh.add(loft({slice(0, 0.03f, 0.172f, 0.118f), slice(0, 0.085f, 0.165f, 0.114f)}), kLeather, Pelvis).ghost();
        mesh.add(bevelledBox({-0.04f, 0.19f, 0}, {0.11f, 0.06f, 0.14f}, 0.015f).withMirror(), pouch, Pelvis).detail();
        mesh.add(loft({slice(0.005f, 0.17f, 0.17f, 0.128f), slice(0.008f, 0.36f, 0.186f, 0.138f),
                       slice(0, 0.45f, 0.14f, 0.122f)}),
                 uniform.webbing, Chest)
            .ghost();
        mesh.add(box({-0.1f, 0.075f, 0.42f}, {0.1f, 0.13f, 0.525f}).withMirror(), uniform.webbing, Chest).detail();
        for (float y : {-0.085f, 0.0f, 0.085f})
            mesh.add(boxAt({0.145f, y, 0.25f}, {0.05f, 0.07f, 0.12f}), pouch, Chest).detail();
    }

    // Unlike the rifle and the boots, the head and its gear are laid out in the model's own
    // coordinates. Moving the head's joint would shift the neck's cylinder but not them.
    void addHead()
    {
        mesh.add(cylinder(at[Neck] - kUp * 0.02f, at[Head] + kUp * 0.03f, 0.05f, 0.047f, 6), kSkin, Neck).smooth();
        mesh.add(loft({slice(0.04f, 0.575f, 0.035f, 0.045f), slice(0.02f, 0.62f, 0.066f, 0.08f),
                       slice(0.012f, 0.7f, 0.076f, 0.093f), slice(0.008f, 0.77f, 0.066f, 0.08f)}),
                 kSkin, Head)
            .smooth();
        mesh.add(prism({{0.1f, -0.012f, 0.7f}, {0.124f, -0.012f, 0.655f}, {0.098f, -0.012f, 0.65f}}, kLeft * 0.024f),
                 shade(kSkin, 0.93f), Head)
            .detail();
        mesh.add(boxAt({0.097f, 0.032f, 0.695f}, {0.02f, 0.026f, 0.012f}).withMirror(), kSoot, Head).detail();
        mesh.add(boxAt({0.094f, 0, 0.625f}, {0.02f, 0.04f, 0.006f}), shade(kSkin, 0.6f), Head).detail();
    }

    void addHelmetAndPack()
    {
        const Shape dome = loft({slice(0, 0.69f, 0.108f, 0.128f), slice(0, 0.76f, 0.1f, 0.118f),
                                 slice(0, 0.805f, 0.072f, 0.086f), slice(0, 0.822f, 0.03f, 0.036f)});
        mesh.add(dome.turned(turn(0, 13), {0, 0, 0.7f}).moved({0.012f, 0, 0.005f}), cloth, Head).smooth().ghost();
        mesh.add(beam({0.015f, 0.079f, 0.7f}, {0.05f, 0.05f, 0.59f}, 0.008f, 0.016f).withMirror(), kLeather, Head)
            .detail();
        mesh.add(bevelledBox({-0.195f, 0, 0.33f}, {0.15f, 0.27f, 0.31f}, 0.03f), shade(kCanvas, 0.72f), Chest).ghost();
        mesh.add(cylinder({-0.2f, -0.16f, 0.52f}, {-0.2f, 0.16f, 0.52f}, 0.045f, 0.045f, 6), kKhaki, Chest).detail();
    }

    void addCapAndScarf()
    {
        mesh.add(loft({slice(0.008f, 0.725f, 0.084f, 0.1f), slice(0.012f, 0.8f, 0.08f, 0.094f)}), uniform.webbing, Head)
            .ghost();
        mesh.add(beam({0.09f, 0, 0.735f}, {0.175f, 0, 0.72f}, 0.13f, 0.012f), uniform.webbing, Head).detail();
        mesh.add(loft({slice(0.02f, 0.5f, 0.095f, 0.1f), slice(0.025f, 0.575f, 0.075f, 0.088f)}), uniform.badge, Neck)
            .smooth()
            .ghost();
        mesh.add(loft({slice(0.045f, 0.568f, 0.042f, 0.05f), slice(0.024f, 0.642f, 0.074f, 0.088f)}), kLeather, Head)
            .detail();
    }

    void addArm(Bone arm, Bone hand, Vec3 palm)
    {
        const Bone forearm = kParents[hand];
        const Vec3 down = at[forearm] - at[arm];
        mesh.add(cylinder(at[arm], at[forearm], 0.06f, 0.05f, 6), cloth, arm).smooth();
        // The armband has to clear the sleeve, which tapers from 0.06 to 0.05: at 30 percent of
        // the way the sleeve is 0.057 and the band 0.061.
        mesh.add(cylinder(at[arm] + down * 0.3f, at[arm] + down * 0.5f, 0.061f, 0.059f, 6), uniform.badge, arm).ghost();
        mesh.add(ellipsoid(at[forearm], {0.052f, 0.052f, 0.054f}, 6, 3), cloth, forearm).smooth().ghost();
        mesh.add(cylinder(at[forearm], at[hand], 0.05f, 0.035f, 6), cloth, forearm).smooth();
        mesh.add(bevelledBox(at[hand] + palm, {0.1f, 0.065f, 0.075f}, 0.015f), uniform.irregular ? kSkin : kLeather,
                 hand);
    }

    void addLeg(Bone thigh, Bone foot)
    {
        const Bone calf = kParents[foot];
        // A third of the way up from the ankle to the knee. The cloth ends here at 0.06 and the
        // leather starts at 0.052, so the trouser overhangs the boot.
        const Vec3 bootTop = at[foot] + (at[calf] - at[foot]) * 0.33f;
        mesh.add(cylinder(at[thigh] + kUp * 0.02f, at[calf], 0.092f, 0.066f), cloth, thigh).smooth().bend(0.11f);
        mesh.add(ellipsoid(at[calf], {0.069f, 0.067f, 0.075f}, 6, 4), cloth, calf).smooth().ghost();
        mesh.add(bevelledBox(at[calf] + kForward * 0.055f, {0.05f, 0.09f, 0.12f}, 0.018f), uniform.webbing, calf)
            .detail();
        mesh.add(cylinder(at[calf], bootTop, 0.066f, 0.06f), cloth, calf).smooth();
        mesh.add(cylinder(bootTop, at[foot] - kUp * 0.02f, 0.052f, 0.046f, 6), kLeather, calf).smooth();

        // Each ring rests on the ground, kAnkleHeight below the ankle: with a height of 0.1 the
        // centre is at -0.04 and the ring spans -0.09 to 0.01.
        const auto across = [](float x, float halfWidth, float height) {
            return ring({x, 0, height / 2 - kAnkleHeight}, kForward, halfWidth, height / 2, 4);
        };
        const Shape boot = loft({across(-0.07f, 0.04f, 0.1f), across(0.05f, 0.05f, 0.11f),
                                 across(0.14f, 0.052f, 0.065f), across(0.2f, 0.035f, 0.045f)});
        mesh.add(boot.moved(at[foot]), kLeather, foot);
    }

    // Must be declared before the cloth, which is made with mesh.texture; members are built in the
    // order of declaration.
    Mesh mesh;
    const Uniform& uniform;
    const Paint cloth;
    const std::array<Vec3, BoneCount>& at = pivots();
};

} // namespace

void addSoldierModels(DataSet& data)
{
    // Each picture is stored once, though several meshes share it.
    for (const Uniform* uniform : {&kRanger, &kRaider})
        data.add(uniform->picture, writeTga(camouflage(*uniform)));
    SoldierMesh("ranger", kRanger).withRifle().addTo(data);
    // The teammates' joints bend between two bones each, so that both kinds of skin are seen in the field. Only the
    // proving ground has them: such a soldier is drawn in many more batches, which the campaign's frame cannot spare.
    SoldierMesh("ranger2", kRanger, Mesh::Skin::TwoBones).withRifle().addTo(data);
    SoldierMesh("raider", kRaider).withRifle().addTo(data);
    SoldierMesh("player1", kRanger).addTo(data);
    SoldierMesh("player2", kRaider).addTo(data);
}

} // namespace sample
