/*
 * Builds the hand weapons as lists of coloured pieces, each tagged with the bone that moves it,
 * together with the points where the muzzle, the left hand and the scope lie. Small helpers turn
 * spans along the weapon into solids, and one function for each weapon puts these together. In
 * their coordinates x runs forward, y to the left and z up, from the middle of the grip. A piece
 * without a bone belongs to the body. handWeapons gathers the results, and the grenades and the
 * launchers come from shared functions that differ in name and colours.
 */
#include "sample/content/weapons/arms.h"

#include "sample/kit/palette.h"

namespace sample {
namespace {

using namespace palette;

// The height of the barrel's axis above the middle of the grip, which tube and postSight assume.
// The pistol, the revolver and the launchers have axes of their own and pass them explicitly.
constexpr float kBore = 0.1f;
constexpr Color kReceiver = shade(kGunmetal, 1.2f);
constexpr Color kFittings = shade(kGunmetal, 0.85f);
constexpr Color kPolymer = shade(kKhaki, 0.62f);
constexpr Color kWalnut = shade(kRust, 0.95f);

Shape tube(float from, float to, float radius, float height = kBore)
{
    return cylinder({from, 0, height}, {to, 0, height}, radius);
}

// Takes the limits along x and z, but a full width that is centred on y. From -0.06 to 0.17 and
// from 0.05 to 0.09 gives a box 0.23 long and 0.04 high, with its middle at x 0.055 and z 0.07.
Shape block(float from, float to, float bottom, float top, float width)
{
    return bevelledBox({(from + to) / 2, 0, (bottom + top) / 2}, {to - from, width, top - bottom}, 0.003f);
}

// One cross-section of a carved part: its place along the weapon, its lower and upper heights, and
// its full width.
struct Section {
    float x;
    float bottom;
    float top;
    float width;
};

// Stocks and handguards.
Shape carved(std::initializer_list<Section> sections)
{
    // Each section becomes a ring around its middle height, with half the width and half the
    // height as radii: a section from 0.072 to 0.128 that is 0.052 wide is centred at 0.1, with
    // radii 0.026 and 0.028. The loft joins the rings in the order given, so list the sections
    // from back to front.
    std::vector<Outline> rings;
    for (const Section& at : sections)
        rings.push_back(ring({at.x, 0, (at.bottom + at.top) / 2}, kForward, at.width / 2, (at.top - at.bottom) / 2));
    return loft(rings);
}

// Centred on the origin and leaning by 14 degrees, with its foot to the rear. The pistol's
// magazine has the same lean, 0.024 back over 0.096 down, so change both together.
Shape grip()
{
    return bevelledBox({}, {0.042f, 0.028f, 0.12f}, 0.007f).turned(turn(0, -14));
}

// A bar below the trigger and a post that joins its front end to the body above.
Shape triggerGuard()
{
    return block(0.02f, 0.075f, 0.02f, 0.027f, 0.012f) + block(0.07f, 0.077f, 0.02f, 0.06f, 0.012f);
}

// Ribs across a rail or a handguard.
Shape ribs(float from, int count, float step, float bottom, float top, float width)
{
    Shape all;
    for (int rib = 0; rib < count; ++rib) {
        // A rib fills half of its step, so the gaps are as wide as the ribs. Twelve ribs from
        // -0.04 with a step of 0.018 end at 0.167. The marksman's rifle uses two long ones as the
        // mounts of its scope.
        const float x = from + float(rib) * step;
        all = all + box({x, -width / 2, bottom}, {x + step / 2, width / 2, top});
    }
    return all;
}

// Two posts with a gap of 0.006 between them, joined below by a bar of half their height, so that
// the line of sight passes through the notch.
Shape notchSight(float x, float bottom, float height)
{
    return box({x, 0.003f, bottom}, {x + 0.008f, 0.011f, bottom + height}).withMirror() +
           box({x, -0.011f, bottom}, {x + 0.008f, 0.011f, bottom + height / 2});
}

// A wedge that narrows from 0.04 at its foot to 0.008 at the top. The foot starts on the bore's
// axis, inside the barrel, so no gap shows beneath it.
Shape postSight(float x, float top)
{
    return prism(
        {{x - 0.025f, -0.004f, kBore}, {x + 0.015f, -0.004f, kBore}, {x + 0.008f, -0.004f, top}, {x, -0.004f, top}},
        kLeft * 0.008f);
}

// The left hand's point lies on the underside of the handguard: at x 0.28 the carved bottom has
// risen from 0.072 to about 0.075. The other long guns follow the same rule, so move the point
// when a handguard changes. The muzzle lies 0.01 ahead of the last tube.
Arm carbine()
{
    return {
        "carbine",
        {{block(-0.06f, 0.17f, 0.05f, 0.09f, 0.032f) + block(0.08f, 0.16f, 0.01f, 0.06f, 0.034f), kFittings},
         {block(-0.065f, 0.18f, 0.085f, 0.124f, 0.038f), kReceiver},
         {ribs(-0.04f, 12, 0.018f, 0.124f, 0.131f, 0.02f) + notchSight(-0.05f, 0.124f, 0.028f), kFittings},
         {block(0.03f, 0.1f, 0.095f, 0.11f, 0.042f) + block(-0.075f, -0.06f, 0.11f, 0.12f, 0.04f), kFittings, kSlide},
         {carved({{0.18f, 0.072f, 0.128f, 0.052f}, {0.39f, 0.078f, 0.124f, 0.044f}}), kPolymer},
         {ribs(0.2f, 6, 0.03f, 0.096f, 0.107f, 0.053f), kRubber},
         {tube(0.39f, 0.56f, 0.008f) + tube(0.54f, 0.59f, 0.012f) + postSight(0.42f, 0.158f), kFittings},
         {tube(-0.2f, -0.06f, 0.015f), kFittings},
         {carved({{-0.29f, 0, 0.122f, 0.036f}, {-0.15f, 0.07f, 0.12f, 0.038f}}) + grip(), kPolymer},
         {triggerGuard(), kFittings},
         {beam({0.118f, 0, 0.02f}, {0.14f, 0, -0.11f}, 0.024f, 0.062f), kSteel, kMagazine}},
        {0.6f, 0, kBore},
        Vec3{0.28f, 0, 0.075f}};
}

// The curved magazine is made of two straight beams. The second starts inside the end of the first
// and leans further forward, which hides the joint.
Arm assaultRifle()
{
    return {"rifle",
            {{block(-0.06f, 0.2f, 0.05f, 0.105f, 0.038f) + triggerGuard(), kFittings},
             {tube(-0.055f, 0.17f, 0.019f, 0.106f) + notchSight(0.18f, 0.12f, 0.024f), kReceiver},
             {block(0.17f, 0.22f, 0.1f, 0.128f, 0.03f), kReceiver},
             {cylinder({0.12f, 0, 0.1f}, {0.12f, -0.045f, 0.104f}, 0.006f), kSteel, kSlide},
             {carved({{0.2f, 0.058f, 0.108f, 0.048f}, {0.37f, 0.072f, 0.108f, 0.04f}}), kWalnut},
             {tube(0.22f, 0.35f, 0.016f, 0.12f), shade(kWalnut, 1.15f)},
             {tube(0.37f, 0.62f, 0.008f) + tube(0.35f, 0.47f, 0.008f, 0.12f) + postSight(0.57f, 0.152f), kFittings},
             {carved({{-0.3f, -0.02f, 0.085f, 0.036f}, {-0.06f, 0.055f, 0.102f, 0.032f}}) + grip(), kWalnut},
             {beam({0.12f, 0, 0.055f}, {0.14f, 0, -0.04f}, 0.024f, 0.062f) +
                  beam({0.137f, 0, -0.03f}, {0.19f, 0, -0.125f}, 0.023f, 0.06f),
              kEmber, kMagazine}},
            {0.63f, 0, kBore},
            Vec3{0.28f, 0, 0.066f}};
}

// The only weapon with an eyepiece point, which lies at x 0.3, clear of the scope's front end at
// 0.27. The glass reaches 0.002 behind the rear tube; if it were flush or shorter, the tube would
// cover it.
Arm marksmanRifle()
{
    constexpr float kScope = 0.155f;
    return {"marksman",
            {{carved({{-0.3f, -0.03f, 0.085f, 0.04f},
                      {-0.1f, 0.02f, 0.085f, 0.036f},
                      {0, 0.04f, 0.092f, 0.042f},
                      {0.46f, 0.068f, 0.102f, 0.038f}}) +
                  grip(),
              kOlive},
             {tube(-0.02f, 0.2f, 0.017f), kReceiver},
             {tube(0.2f, 0.74f, 0.009f) + tube(0.7f, 0.77f, 0.012f) + triggerGuard(), kFittings},
             {cylinder({0.02f, 0, kBore}, {0.02f, -0.05f, 0.09f}, 0.006f), kSteel, kSlide},
             {tube(0, 0.19f, 0.013f, kScope) + tube(-0.05f, 0.01f, 0.019f, kScope) +
                  cylinder({0.17f, 0, kScope}, {0.27f, 0, kScope}, 0.014f, 0.025f),
              kReceiver},
             {ribs(0.025f, 2, 0.07f, 0.11f, kScope, 0.016f) +
                  cylinder({0.08f, 0, kScope}, {0.08f, 0, kScope + 0.026f}, 0.01f) +
                  cylinder({0.08f, 0, kScope}, {0.08f, 0.026f, kScope}, 0.01f),
              kFittings},
             {tube(-0.052f, -0.04f, 0.015f, kScope), kGlass},
             {block(0.1f, 0.175f, -0.03f, 0.06f, 0.026f), kFittings, kMagazine}},
            {0.78f, 0, kBore},
            Vec3{0.3f, 0, 0.06f},
            Vec3{0.3f, 0, kScope}};
}

// The wooden fore-end is the slide here, and a single red shell in the receiver is the magazine.
// The shell's lower edge is at 0.05 and the receiver's at 0.055, so a little of it shows from
// below.
Arm shotgun()
{
    return {"shotgun",
            {{block(-0.05f, 0.16f, 0.055f, 0.118f, 0.036f), kReceiver},
             {tube(0.16f, 0.6f, 0.012f) + tube(0.16f, 0.52f, 0.011f, 0.074f) + postSight(0.58f, 0.122f), kFittings},
             {carved({{0.22f, 0.052f, 0.096f, 0.048f}, {0.37f, 0.055f, 0.096f, 0.046f}}), kWood, kSlide},
             {carved({{-0.29f, -0.02f, 0.09f, 0.038f}, {-0.05f, 0.06f, 0.11f, 0.032f}}) + grip(), kWood},
             {triggerGuard(), kFittings},
             {tube(0.08f, 0.14f, 0.01f, 0.06f), kTeamRed, kMagazine}},
            {0.61f, 0, kBore},
            Vec3{0.29f, 0, 0.054f}};
}

// The left hand closes around the grip, already beside the magazine, which is why the pistol's
// reload passes no offset to magazineChange. The rear sight, the front sight and the ribs carry
// the slide's bone so that they move with it. The ribs are slightly wider than the slide, or they
// would be buried in it.
Arm pistol()
{
    constexpr float kLowBore = 0.075f;
    return {"pistol",
            {{grip(), kWalnut},
             {block(-0.025f, 0.14f, 0.046f, 0.064f, 0.024f) + triggerGuard() + tube(0.1f, 0.178f, 0.007f, kLowBore),
              kFittings},
             {block(-0.028f, 0.172f, 0.062f, 0.09f, 0.026f), kSteel, kSlide},
             {notchSight(-0.022f, 0.089f, 0.009f) + block(0.155f, 0.168f, 0.086f, 0.098f, 0.007f) +
                  ribs(-0.018f, 5, 0.008f, 0.066f, 0.085f, 0.0275f),
              kFittings, kSlide},
             {block(-0.04f, -0.026f, 0.06f, 0.08f, 0.008f), kFittings},
             {beam({0.008f, 0, 0.03f}, {-0.016f, 0, -0.066f}, 0.018f, 0.032f), kSteel, kMagazine}},
            {0.19f, 0, kLowBore},
            Vec3{0.005f, 0.004f, -0.055f}};
}

// A six-shot revolver, seen without the player's arms.
Arm revolver()
{
    constexpr float kDrum = 0.07f, kBarrel = 0.078f;
    // The two empty braces leave out the left hand and the eyepiece, so that true lands on
    // rigidView. The flash keeps its defaults, which light the first muzzle.
    return {
        "revolver",
        {{grip(), kWalnut},
         {block(-0.03f, 0.075f, 0.042f, 0.058f, 0.022f) + triggerGuard() + block(-0.02f, 0.08f, 0.088f, 0.098f, 0.018f),
          kSteel},
         {tube(0.005f, 0.06f, 0.024f, kDrum), kFittings},
         {tube(0.06f, 0.2f, 0.009f, kBarrel) + block(0.06f, 0.2f, 0.084f, 0.092f, 0.008f) +
              block(0.185f, 0.197f, 0.09f, 0.1f, 0.005f),
          kSteel},
         {block(-0.04f, -0.022f, 0.078f, 0.102f, 0.008f) + notchSight(-0.02f, 0.096f, 0.008f), kFittings}},
        {0.21f, 0, kBarrel},
        {},
        {},
        true};
}

// The blade stands along z and is lofted from triangles with a thick back and a sharp front edge.
// Each outline has its three points in the same order, so that the loft joins back to back and
// edge to edge. A blade has no bore, so the muzzle is simply a point ahead of the hand.
Arm knife()
{
    const auto edge = [](float z, float back, float front) {
        return Outline{{back, -0.003f, z}, {front, 0, z}, {back, 0.003f, z}};
    };
    const Shape blade =
        loft({edge(0.062f, -0.014f, 0.018f), edge(0.18f, -0.014f, 0.019f), edge(0.245f, -0.006f, -0.004f)});
    return {
        "knife",
        {{cylinder({0, 0, -0.06f}, {0, 0, 0.056f}, 0.016f), kBark},
         {block(-0.028f, 0.032f, 0.055f, 0.064f, 0.02f) + block(-0.018f, 0.018f, -0.07f, -0.058f, 0.03f), kFittings},
         {blade, kSteel}},
        {0.5f, 0, 0}};
}

// A long blade, broad toward its tip, on a plain grip.
Arm machete()
{
    // From back to edge the blade measures 0.036 at the guard, 0.048 at heights 0.3 and 0.4, and
    // 0.012 at the tip.
    const auto edge = [](float z, float back, float front) {
        return Outline{{back, -0.0025f, z}, {front, 0, z}, {back, 0.0025f, z}};
    };
    const Shape blade = loft({edge(0.062f, -0.016f, 0.02f), edge(0.3f, -0.018f, 0.03f), edge(0.4f, -0.016f, 0.032f),
                              edge(0.45f, -0.008f, 0.004f)});
    return {"machete",
            {{cylinder({0, 0, -0.065f}, {0, 0, 0.058f}, 0.017f), kRubber},
             {block(-0.022f, 0.026f, 0.055f, 0.064f, 0.02f), kFittings},
             {blade, kSteel}},
            {0.5f, 0, 0}};
}

// A canvas bag with a red cross on a white patch, held by its strap.
Arm medicBag()
{
    // The bag's side lies at y 0.06, the patch's face at 0.064 and the cross's at 0.067. Each
    // stands proud of the one beneath, so that no two faces share a plane.
    const Shape patch = boxAt({0, 0.062f, 0.08f}, {0.1f, 0.004f, 0.1f});
    const Shape cross =
        boxAt({0, 0.065f, 0.08f}, {0.07f, 0.004f, 0.022f}) + boxAt({0, 0.065f, 0.08f}, {0.022f, 0.004f, 0.07f});
    return {"medicbag",
            {{bevelledBox({0, 0, 0.08f}, {0.2f, 0.12f, 0.16f}, 0.02f), kOlive},
             {beam({-0.07f, 0, 0.16f}, {0.07f, 0, 0.16f}, 0.02f, 0.01f), kBark},
             {patch.withMirror(), kSnow},
             {cross.withMirror(), kTeamRed}},
            {0.4f, 0, 0.08f}};
}

// Arm keeps the name as a view, so pass a literal or something else that outlives the Arm. The
// band is 0.001 wider in radius than the body, so that it shows.
Arm grenade(std::string_view name, Color body, Color band)
{
    return {
        name,
        {{cylinder({0, 0, -0.045f}, {0, 0, 0.07f}, 0.026f, 0.026f, 10), body},
         {cylinder({0, 0, 0.05f}, {0, 0, 0.061f}, 0.027f, 0.027f, 10), band},
         {cylinder({0, 0, 0.07f}, {0, 0, 0.096f}, 0.011f) + beam({0, 0, 0.098f}, {-0.03f, 0, 0.085f}, 0.012f, 0.004f) +
              beam({-0.03f, 0, 0.086f}, {-0.03f, 0, 0.01f}, 0.012f, 0.003f),
          kSteel},
         {cylinder({0, 0.016f, 0.082f}, {0, 0.018f, 0.082f}, 0.012f), kBrass}},
        {0.3f, 0, 0.3f}};
}

// The sight and its glass sit 0.05 to the left, beside the tube, while the notch in front stands
// on the middle with its foot sunk 0.004 into the tube.
Arm launcher(std::string_view name, Color body, Color band)
{
    constexpr float kAxis = 0.11f;
    return {name,
            {{cylinder({-0.45f, 0, kAxis}, {0.5f, 0, kAxis}, 0.042f, 0.042f, 12), body},
             {cylinder({0.46f, 0, kAxis}, {0.54f, 0, kAxis}, 0.047f, 0.056f, 12) +
                  cylinder({-0.52f, 0, kAxis}, {-0.42f, 0, kAxis}, 0.058f, 0.046f, 12) + grip() + triggerGuard(),
              kFittings},
             {cylinder({0.36f, 0, kAxis}, {0.385f, 0, kAxis}, 0.0435f, 0.0435f, 12), band},
             {block(0.08f, 0.18f, 0.12f, 0.165f, 0.028f).moved({0, 0.05f, 0}) + notchSight(0.42f, 0.148f, 0.04f),
              kReceiver},
             {block(0.077f, 0.085f, 0.13f, 0.157f, 0.02f).moved({0, 0.05f, 0}), kGlass}},
            {0.56f, 0, kAxis},
            Vec3{0.26f, 0, 0.066f}};
}

// A rocket tube that holds one rocket at a time, seen without animations. Its rocket flashes the second muzzle, so its
// view model's flash is node 2.
Arm rocketTube()
{
    // The left hand, the pieces and the muzzle stay as launcher made them; only the way it is
    // viewed and its flash change.
    Arm tube = launcher("rtube", kSand, kTeamRed);
    tube.rigidView = true;
    tube.flashNode = 2;
    tube.flashReach = 0.09f;
    return tube;
}

} // namespace

// The list is built afresh at each call. Keep the names unique, since each one becomes the names
// of two models.
std::vector<Arm> handWeapons()
{
    return {carbine(),
            assaultRifle(),
            marksmanRifle(),
            shotgun(),
            pistol(),
            revolver(),
            knife(),
            machete(),
            medicBag(),
            grenade("grenade", kOlive, kAccent),
            grenade("smoker", kSmoke, kSnow),
            launcher("bazooka", kOlive, kAccent),
            launcher("seeker", kKhaki, kTeamRed),
            rocketTube()};
}

} // namespace sample
