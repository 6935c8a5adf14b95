// The gunship, its wreck, its cockpit and its stores. The origin is just under the rotor's hub. The game knows the
// exterior's nodes and points by number, so their order matters.

#include "sample/content/content.h"
#include "sample/formats/tga.h"
#include "sample/kit/mesh.h"
#include "sample/kit/palette.h"
#include "sample/kit/picture.h"
#include "weapons/gunship/stations.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace sample {
namespace {

using namespace palette;
using Reg = ControlRegister;

// The hull is node 0, which a mesh has from the start; addNodes creates the rest in this order.
// kNodeCount must stay last, since it sizes the pivot table and ends that loop.
enum Node {
    kHull,
    kPilotHead,
    kCopilotHead,
    kLeftGearDoor,
    kLeftLeg,
    kRightLeg,
    kRightGearDoor,
    kTailLeg,
    kTailGearDoor,
    kTailWheel,
    kLeftBay,
    kRightBay,
    kLeftWing,
    kRightWing,
    kSlowRotor,
    kFastRotor,
    kSlowFan,
    kFastFan,
    kBarrel,
    kTurret,
    kNodeCount,
};

// Points run from 0 to 38. The first four are fixed, and addPoints fills the others from
// kLaunchPlaces.
constexpr int kPointCount = 39;

// Seekers aim here. The flares leave from the same place, since only one right before its nose draws a seeker off.
constexpr Vec3 kHotSpot{0, 0, -1.3f};
constexpr std::string_view kFlashPicture = "gsflash.tga";

// In these coordinates x runs forward, y to the left and z up. Shapes are given in them too, even
// those on a node with a pivot, so a part and its pivot must be moved together.
constexpr Vec3 kPilot{2.7f, 0, -0.72f};
constexpr Vec3 kCopilot{1.7f, 0, -0.52f};
constexpr Vec3 kHub{0, 0, 0.25f};
constexpr Vec3 kFan{-7.5f, 0, -1.15f};
constexpr Vec3 kGun{4.1f, 0, -2.02f};
constexpr Vec3 kMuzzle{5.7f, 0, -2.02f};
constexpr Vec3 kLeftHip{1.9f, 0.55f, -1.75f};
constexpr Vec3 kTailHip{-5.6f, 0, -1.45f};
constexpr Vec3 kLeftHinge{0, 0.9f, -1.2f};
// The lowest height that the main wheels reach: their axles are 0.26 above it, which is also their
// radius.
constexpr float kWheelsDown = -2.6f;
constexpr float kRotorRadius = 5.6f;

// A side of 1 keeps the left-hand place and -1 gives its mirror image on the right.
constexpr Vec3 onSide(Vec3 left, float side)
{
    return {left.x, left.y * side, left.z};
}

Outline rib(float x, float z, float halfWidth, float halfHeight)
{
    return ring({x, 0, z}, kForward, halfWidth, halfHeight);
}

// The first rib equals the last one of the tail boom, at x = -3.2, so that the two shapes meet
// without a step. Change both together.
Shape hull()
{
    return loft({rib(-3.2f, -1.2f, 0.42f, 0.45f), rib(-1.7f, -1.3f, 0.85f, 0.72f), rib(1.4f, -1.4f, 0.85f, 0.62f),
                 rib(3.7f, -1.48f, 0.58f, 0.42f), rib(5.2f, -1.6f, 0.2f, 0.18f)});
}

Shape engineHump()
{
    return loft({rib(-3, -0.8f, 0.2f, 0.12f), rib(-1.6f, -0.55f, 0.62f, 0.36f), rib(0.6f, -0.55f, 0.55f, 0.42f),
                 rib(1.15f, -0.62f, 0.42f, 0.36f)});
}

Shape tailBoom()
{
    return loft({rib(-6.9f, -1.2f, 0.16f, 0.24f), rib(-3.2f, -1.2f, 0.42f, 0.45f)});
}

Shape tailFin()
{
    return prism({{-7.3f, -0.07f, -0.55f}, {-8.3f, -0.07f, -0.7f}, {-8.9f, -0.07f, 0.75f}, {-8.35f, -0.07f, 0.75f}},
                 {0, 0.14f, 0}) +
           boxAt({-8.6f, 0, 0.78f}, {0.65f, 2.4f, 0.07f});
}

// The blades start at the origin and lie flat, so callers turn them first and move them to their
// hub last. Five blades stand 72 degrees apart.
Shape blades(int count, float length, float width)
{
    Shape all;
    for (int blade = 0; blade < count; ++blade)
        all = all + box({0, -width / 2, -0.02f}, {length, width / 2, 0.02f}).turned(turn(360.0f * blade / count));
    return all;
}

void addNodes(Mesh& mesh)
{
    // Nodes without an entry here keep a pivot at the origin. That does for the wings and the gear
    // doors, as nothing in this model swings them.
    std::array<Vec3, kNodeCount> pivots{};
    pivots[kPilotHead] = kPilot;
    pivots[kCopilotHead] = kCopilot;
    pivots[kLeftLeg] = kLeftHip;
    pivots[kRightLeg] = onSide(kLeftHip, -1);
    pivots[kTailLeg] = kTailHip;
    pivots[kTailWheel] = {kTailHip.x - 0.5f, 0, kWheelsDown + 0.3f};
    pivots[kLeftBay] = kLeftHinge;
    pivots[kRightBay] = onSide(kLeftHinge, -1);
    pivots[kSlowRotor] = pivots[kFastRotor] = kHub;
    pivots[kSlowFan] = pivots[kFastFan] = kFan;
    pivots[kBarrel] = pivots[kTurret] = kGun;
    // Starting at 1 skips the hull's own node. The tail wheel hangs on the tail leg so that it
    // folds away with it; its parent has the lower number and so exists by then.
    for (int node = 1; node < kNodeCount; ++node)
        mesh.node(pivots[node], node == kTailWheel ? kTailLeg : kHull);
}

void addAirframe(Mesh& mesh)
{
    mesh.add(hull(), kOlive);
    mesh.add(engineHump(), shade(kOlive, 0.85f));
    mesh.add(tailBoom(), kOlive);
    mesh.add(tailFin(), shade(kOlive, 0.85f));
    mesh.add(cylinder(kFan - kLeft * 0.16f, kFan + kLeft * 0.16f, 0.85f, 0.85f, 10), kOlive);
    // The dark disc is 0.01 proud of the shroud on each side, and the fan lies a further 0.02 out,
    // at 0.19. Any change to one of these widths has to keep that order, or the fan vanishes
    // inside.
    mesh.add(cylinder(kFan - kLeft * 0.17f, kFan + kLeft * 0.17f, 0.6f, 0.6f, 10), kSoot).ghost();
    mesh.add(boxAt({0.55f, 0.55f, -0.62f}, {0.5f, 0.16f, 0.3f}).withMirror(), kSoot).detail();
    mesh.add(cylinder({-2.3f, 0.5f, -0.8f}, {-1.5f, 0.55f, -0.72f}, 0.17f).withMirror(), kGunmetal).detail();
    mesh.add(cylinder({0, 0, -0.3f}, kHub, 0.14f), kGunmetal);
    mesh.add(ellipsoid({5.15f, 0, -1.55f}, {0.32f, 0.26f, 0.26f}), kGunmetal);
    mesh.add(boxAt({-4.6f, 0, -1.2f}, {0.35f, 0.66f, 0.4f}), kAccent).detail();
    mesh.add(loft({rib(1.15f, -0.68f, 0.46f, 0.42f), rib(2.1f, -0.72f, 0.5f, 0.44f), rib(3.1f, -0.9f, 0.44f, 0.4f),
                   rib(3.9f, -1.16f, 0.28f, 0.1f)}),
             mesh.glass(shade(kGlass, 0.6f), 0.7f));
}

// The head and visor go on the swinging node, while the body is left on the hull and stays still
// as the head turns.
void addCrewMember(Mesh& mesh, Node head, Vec3 place, Reg yaw, Reg pitch)
{
    mesh.swing(head, Axis::Z, yaw, 0, 360);
    mesh.swing(head, Axis::Y, pitch, 0, 360);
    mesh.add(ellipsoid(place, {0.14f, 0.13f, 0.14f}, 6, 4), kKhaki, head).detail();
    mesh.add(boxAt(place + kForward * 0.1f, {0.1f, 0.18f, 0.08f}), kRubber, head).detail();
    mesh.add(boxAt(place - kUp * 0.32f, {0.24f, 0.44f, 0.4f}), kPine).detail();
}

Shape wheel(Vec3 axle, float radius)
{
    return cylinder(axle - kLeft * 0.08f, axle + kLeft * 0.08f, radius);
}

void addGear(Mesh& mesh)
{
    for (const auto& [leg, door, side] : {std::tuple{kLeftLeg, kLeftGearDoor, 1.0f}, {kRightLeg, kRightGearDoor, -1}}) {
        const Vec3 hip = onSide(kLeftHip, side);
        const Vec3 axle{hip.x, 0.68f * side, kWheelsDown + 0.26f};
        // The leg is modelled extended, so 0 degrees is the lowered pose and -115 the folded one.
        // Both legs take the same angles, because mirroring left and right does not reverse a turn
        // about the y axis.
        mesh.swing(leg, Axis::Y, Reg::HeloGear, -115, 0);
        mesh.add(cylinder(hip, axle, 0.06f), kSteel, leg).ghost();
        mesh.add(wheel(axle, 0.26f), kRubber, leg);
        mesh.add(boxAt({1.5f, 0.42f * side, -2.15f}, {0.9f, 0.03f, 0.3f}), kOlive, door).detail();
    }
    // This must equal the pivot that addNodes gives the tail wheel, or the wheel would swing
    // around a point beside its axle.
    const Vec3 axle{kTailHip.x - 0.5f, 0, kWheelsDown + 0.3f};
    mesh.swing(kTailLeg, Axis::Y, Reg::HeloGearB, -72, 0);
    mesh.swing(kTailWheel, Axis::Z, Reg::HeloRearGear, 40, -40);
    mesh.add(cylinder(kTailHip, axle, 0.05f), kSteel, kTailLeg).ghost();
    mesh.add(wheel(axle, 0.16f), kRubber, kTailWheel).ghost();
    mesh.add(boxAt({-5.9f, 0.14f, -1.6f}, {0.7f, 0.03f, 0.25f}).withMirror(), kOlive, kTailGearDoor).detail();
}

void addBaysAndWings(Mesh& mesh)
{
    for (const auto& [bay, wing, side] : {std::tuple{kLeftBay, kLeftWing, 1.0f}, {kRightBay, kRightWing, -1}}) {
        const bool mirrored = side < 0;
        // Shapes below are written for the left side only and pass through here to be mirrored for
        // the right.
        const auto sided = [mirrored](const Shape& left) { return mirrored ? left.mirrored() : left; };
        // The door is modelled closed, at 0 degrees, and hinged at its upper edge. Mirroring
        // reverses a turn about the x axis, so the angle takes the sign of its side: 80 on the
        // left and -80 on the right.
        mesh.swing(bay, Axis::X, Reg::HeloBayDoors, 80 * side, 0);
        mesh.add(sided(box({-1.5f, 0.87f, -1.98f}, {1, 0.92f, -1.2f})), shade(kOlive, 1.1f), bay).ghost();
        mesh.add(sided(prism({{0.5f, 0.6f, -0.9f}, {-0.8f, 0.6f, -0.9f}, {-0.6f, 3.5f, -0.9f}, {0.2f, 3.5f, -0.9f}},
                             kUp * 0.1f)),
                 kOlive, wing);
        for (float span : {2.3f, 3.2f})
            mesh.add(sided(boxAt({-0.2f, span, -1.05f}, {0.7f, 0.4f, 0.3f})), kGunmetal, wing).ghost();
    }
}

// The nodes are parameters because the exterior and the cockpit number them differently. Both must
// have their pivot at kHub. The slow node carries narrow solid blades, the fast one broad glassy
// blades and a disc; the hub cap belongs to neither and does not turn.
void addRotor(Mesh& mesh, int slow, int fast)
{
    for (int node : {slow, fast})
        mesh.swing(node, Axis::Z, Reg::HeloRotor, 0, 360);
    mesh.add(blades(5, kRotorRadius, 0.36f).moved(kHub), kRubber, slow).ghost();
    mesh.add(blades(5, kRotorRadius, 0.9f).moved(kHub), mesh.glass(kRubber, 0.2f), fast).ghost();
    mesh.add(cylinder(kHub, kHub + kUp * 0.01f, kRotorRadius, kRotorRadius, 20), mesh.glass(kRubber, 0.12f), fast)
        .ghost();
    mesh.add(ellipsoid(kHub, {0.45f, 0.45f, 0.14f}), kGunmetal).ghost();
}

void addFan(Mesh& mesh)
{
    // The order matters: the lift along z becomes a shift to the side once the shape is turned
    // upright, and the mirror then makes the copy for the other face of the tail.
    const auto upright = [](const Shape& flat) {
        return flat.moved(kUp * 0.19f).turned(turn(0, 0, 90)).withMirror().moved(kFan);
    };
    mesh.swing(kSlowFan, Axis::Y, Reg::HeloRotor, 0, 360);
    mesh.add(upright(blades(6, 0.56f, 0.12f)), kSteel, kSlowFan).detail();
    // The fast fan has no swing, since a plain disc looks the same at any angle.
    mesh.add(upright(cylinder({}, kUp * 0.01f, 0.56f)), mesh.glass(kSteel, 0.35f), kFastFan).detail();
}

// The flash is a flip-book whose first frame is dark.
void addGun(Mesh& mesh)
{
    // The barrel and the turret both hang on the hull, so the barrel does not inherit the turret's
    // yaw and needs the same swing itself. Only the barrel has pitch as well.
    for (Node node : {kBarrel, kTurret})
        mesh.swing(node, Axis::Z, Reg::HeloGunYaw, 0, 360);
    mesh.swing(kBarrel, Axis::Y, Reg::HeloGunPitch, 0, 360);
    mesh.add(cylinder(kGun - kUp * 0.14f, kGun + kUp * 0.25f, 0.26f), kGunmetal, kTurret).ghost();
    mesh.add(cylinder(kGun, kMuzzle, 0.07f, 0.05f, 6), kRubber, kBarrel).ghost();

    const Paint flash = mesh.flare("gsdark.tga");
    mesh.material(flash).flags.set(ModelMaterialFlag::FlipBook);
    mesh.material(flash).frameCount = 4;
    // The results of these calls are dropped, so the frames are known only by following the first
    // material. Make no other material in between, and keep the loop's limit equal to frameCount.
    for (int frame = 1; frame < 4; ++frame)
        mesh.flare(kFlashPicture);
    // Two crossed panels, the second turned a quarter about the barrel's line, keep the flame
    // visible from the side as well as from above.
    const Shape flame = panel({{-0.2f, 0, -0.4f}, {1.6f, 0, -0.4f}, {1.6f, 0, 0.4f}, {-0.2f, 0, 0.4f}});
    mesh.add((flame + flame.turned(turn(0, 0, 90))).moved(kMuzzle), flash, kBarrel).ghost();
}

// The slot is an index into kLaunchPlaces: bay stations come first, then wing stations, then the
// flare slot and the gun.
Vec3 launchPosition(int slot)
{
    // The side comes from the node in the table and not from the slot's parity. Since slots share
    // a row in pairs, two of one pair on the same side would get the same position.
    const int node = kLaunchPlaces[slot].node;
    const float side = node == kLeftBay || node == kLeftWing ? 1 : -1;
    // Halving the slot gives the row: slots 0 and 1 are at z = -1.36, and each further pair is
    // 0.27 lower.
    if (slot < kBayStations)
        return {-0.2f, 0.68f * side, -1.36f - 0.27f * float(slot / 2)};
    // Wing pairs are counted from the first wing station, and step outward: 2.12 from the middle,
    // then 2.54, and so on.
    if (slot < kGunshipStations)
        return {-0.1f, (2.12f + 0.42f * float((slot - kBayStations) / 2)) * side, -1.36f};
    return slot == kFlareSlot ? kHotSpot : kMuzzle;
}

void addPoints(Mesh& mesh)
{
    // These four calls make points 0 to 3, which is why the loop below starts at 4.
    mesh.point("TARGET", kHotSpot);
    mesh.point("LOOK", kPilot);
    mesh.point("EYE2", kCopilot);
    mesh.point("EYE1", kPilot);
    for (int point = 4; point < kPointCount; ++point) {
        // Looks for the launch place that claims this point number; if two claim it, the first
        // wins. A number that none claims still gets a spare point, because skipping it would
        // shift the numbers of all that follow.
        const auto place = std::ranges::find(kLaunchPlaces, point, &ModelPlace::point);
        if (place == std::end(kLaunchPlaces))
            mesh.point("SPARE", {});
        else
            mesh.point(place->node == kBarrel ? "MUZZLE" : "STATION", launchPosition(int(place - kLaunchPlaces)),
                       kForward, place->node);
    }
}

void addExterior(DataSet& data)
{
    Mesh mesh("gunship", "ptwx");
    mesh.setSurface(SurfaceType::Metal);
    // The nodes have to exist before anything else is added, as the later steps refer to them by
    // their enum values.
    addNodes(mesh);
    addAirframe(mesh);
    addCrewMember(mesh, kPilotHead, kPilot, Reg::HeloPilotYaw, Reg::HeloPilotPitch);
    addCrewMember(mesh, kCopilotHead, kCopilot, Reg::HeloCPilotYaw, Reg::HeloCPilotPitch);
    addGear(mesh);
    addBaysAndWings(mesh);
    addRotor(mesh, kSlowRotor, kFastRotor);
    addFan(mesh);
    addGun(mesh);
    addPoints(mesh);
    mesh.addTo(data);
}

void addWreck(DataSet& data)
{
    const Color charred = mix(kOlive, kSoot, 0.75f);
    Mesh mesh("gunshipx");
    mesh.setSurface(SurfaceType::Metal);
    mesh.add(hull(), charred);
    mesh.add(engineHump(), kSoot);
    mesh.add(blades(3, 2.2f, 0.36f).turned(turn(20, 10, 8)), kSoot).ghost();
    // The tail gets a node of its own here, numbered separately from the exterior's enum, with its
    // pivot in the boom at x = -5.
    mesh.add(tailBoom() + tailFin(), charred, mesh.node({-5, 0, -1.2f}));
    mesh.point("FIRE", {-0.8f, 0, -0.3f}, kUp);
    mesh.point("OTHER", {-1.6f, 0, -0.3f}, kUp);
    mesh.addTo(data);
}

// The board stays between the HUD's health bar and its weapon plate, which lie over the lower corners of the view.
void addInstruments(Mesh& mesh)
{
    const Vec3 board = kPilot + Vec3{0.75f, 0, -0.4f};
    mesh.add(bevelledBox(board, {0.2f, 0.52f, 0.26f}, 0.03f), kGunmetal).ghost();
    mesh.add(boxAt(board + kUp * 0.135f, {0.26f, 0.48f, 0.015f}), kRubber).ghost();
    for (const auto& [left, colour] : {std::pair{0.15f, kGood}, {0.0f, kSky}, {-0.15f, kAccent}}) {
        // The screen's centre lies on the rear face of the board, 0.1 behind its middle. The
        // screen stands out by 0.005 and its lines by 0.007, so the lines are not hidden.
        const Vec3 screen = board + Vec3{-0.1f, left, 0.03f};
        mesh.add(boxAt(screen, {0.01f, 0.12f, 0.14f}), mesh.lamp(shade(colour, 0.25f))).ghost();
        // Each line is 0.018 shorter than the one above and shifted left by half of that, which
        // keeps the left ends level: 0 + 0.045, 0.009 + 0.036 and 0.018 + 0.027 are all 0.045.
        for (int line = 0; line < 3; ++line)
            mesh.add(boxAt(screen + Vec3{0, 0.009f * float(line), 0.04f - 0.03f * float(line)},
                           {0.014f, 0.09f - 0.018f * float(line), 0.006f}),
                     mesh.lamp(colour))
                .ghost();
    }
}

void addCockpit(DataSet& data)
{
    Mesh mesh("gscockpit");
    // Both pivots are at kHub, as addRotor needs, and the slow node is made first, as in the
    // exterior.
    const int slow = mesh.node(kHub);
    const int fast = mesh.node(kHub);
    addRotor(mesh, slow, fast);
    addInstruments(mesh);

    // The posts of the windscreen rise from the corners of the board and the sills lie low, so that the HUD's
    // mini-map, over the right of the view below the middle, looks out through clear canopy.
    const Vec3 foot = kPilot + Vec3{0.8f, 0.25f, -0.27f};
    const Vec3 sill = kPilot + Vec3{0.8f, 0.46f, -0.46f};
    const Vec3 top = kPilot + Vec3{0.35f, 0.42f, 0.3f};
    const Vec3 aft = kCopilot + Vec3{-0.5f, 0.46f, 0.3f};
    for (const Shape& bar :
         {beam(foot, top, 0.03f, 0.03f), beam(top, aft, 0.03f, 0.03f), beam(sill, {aft.x, 0.52f, sill.z}, 0.1f, 0.1f)})
        mesh.add(bar.withMirror(), shade(kOlive, 0.6f)).ghost();
    mesh.add(beam(top, onSide(top, -1), 0.03f, 0.03f), shade(kOlive, 0.6f)).ghost();
    mesh.add(loft({rib(1, -1.55f, 0.85f, 0.42f), rib(3.7f, -1.52f, 0.58f, 0.38f), rib(5.2f, -1.6f, 0.2f, 0.18f)}),
             shade(kOlive, 0.7f));

    // The names come in the same order as the exterior's first four points, so the eyes have the
    // same numbers in both models.
    mesh.point("TARGET", {});
    mesh.point("LOOK", kPilot);
    mesh.point("EYE2", kCopilot);
    mesh.point("EYE1", kPilot);
    mesh.addTo(data);
}

// The length is that of the body alone; the tip adds three radii in front. With 1.4 and 0.09 the
// body ends at 0.7 and the point at 0.97.
void addRound(Mesh& mesh, Vec3 centre, float length, float radius, Color body, Color tip, int node)
{
    const Vec3 nose = centre + kForward * (length / 2);
    mesh.add(cylinder(centre - kForward * (length / 2), nose, radius, radius, 6), body, node);
    mesh.add(cylinder(nose, nose + kForward * (3 * radius), radius, 0, 6), tip, node).ghost();
}

// Node k of a launcher is its round k.
void addStores(DataSet& data)
{
    Mesh hellfire("gshellfire");
    addRound(hellfire, {}, 1.4f, 0.09f, kGunmetal, kGlass, 0);
    hellfire.add(blades(4, 0.18f, 0.2f).turned(turn(0, 90)).moved(kForward * -0.6f), kAccent).ghost();
    hellfire.addTo(data);

    Mesh hydra("gshydra");
    hydra.add(cylinder(kForward * -0.7f, kForward * 0.6f, 0.13f), kPine);
    // Each tube is about 0.074 from the axis, so with its radius of 0.04 it stays within the pod's
    // 0.13.
    for (const Vec3 tube : {Vec3{0, 1, 1}, Vec3{0, -1, 1}, Vec3{0, 1, -1}, Vec3{0, -1, -1}})
        addRound(hydra, tube * 0.052f + kForward * 0.2f, 0.9f, 0.04f, kOlive, kAccent, hydra.node());
    hydra.addTo(data);

    Mesh stinger("gsstinger");
    stinger.add(boxAt(kUp * 0.08f, {1, 0.22f, 0.08f}), kGunmetal);
    // The left round is made first and therefore gets the lower node number.
    for (float side : {1.0f, -1.0f})
        addRound(stinger, kLeft * (0.07f * side), 1.4f, 0.045f, kSnow, kTeamRed, stinger.node());
    stinger.addTo(data);
}

} // namespace

void addGunshipModels(DataSet& data)
{
    data.add("gsdark.tga", writeTga(Picture(8, 8, kBlack)));
    data.add(kFlashPicture, writeTga(Picture::generate(32, 32, [](float u, float v) {
                 // The heat is 1 in the middle and falls to 0 at half the picture's width. Shading
                 // by it makes the edges and corners black, so no outline of the square shows
                 // against the dark frame.
                 const float heat = smoothStep(0.5f, 0, std::hypot(u - 0.5f, v - 0.5f));
                 return shade(mix(kFlame, kFlash, heat), heat);
             })));
    addExterior(data);
    addWreck(data);
    addCockpit(data);
    addStores(data);
}

} // namespace sample
