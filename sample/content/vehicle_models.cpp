// The vehicles that the computer drives, and their husks. "items.def" names some of their nodes by number.

#include "sample/content/vehicles.h"
#include "sample/kit/draft.h"
#include "sample/kit/palette.h"

#include <cmath>

namespace sample {
namespace {

using namespace palette;
using enum ControlRegister;

constexpr Color kDarkPane = mix(kGlass, kInk, 0.55f);
constexpr Color kRaiderPaint = mix(kKhaki, kEnemyCloth, 0.45f);

// Each vehicle part starts from a draft of this surface, so a change here reaches all the models
// below.
Draft metal()
{
    return Draft(SurfaceType::Metal);
}

// A body lofted along x.
struct Station {
    // One cross-section: x places it along the body, z is the height of its centre, and the half
    // sizes reach out to the sides and up and down. There is no y, so these bodies are centred on
    // the middle line.
    float x;
    float z;
    float halfWidth;
    float halfHeight;
};

// Joins the stations in the order given. The callers list them from tail to nose, by rising x;
// keep to that, since the loft runs from each ring to the next.
Shape fuselage(std::initializer_list<Station> stations)
{
    std::vector<Outline> rings;
    for (const auto& [x, z, halfWidth, halfHeight] : stations)
        rings.push_back(ring({x, 0, z}, kForward, halfWidth, halfHeight));
    return loft(rings);
}

// The hub is the middle of the wheel, with half the width on either side. A hub at y 1.05 with
// width 0.42 reaches from 0.84 to 1.26.
Shape wheelAt(Vec3 hub, float radius, float width)
{
    return cylinder(hub - kLeft * (width / 2), hub + kLeft * (width / 2), radius, radius, 10);
}

// A part that flies off when the vehicle blows up.
struct Loose {
    // The draft is in the vehicle's own coordinates, not relative to the pivot. A gun, which is
    // drawn about its pivot, must therefore be moved there before it is listed here.
    Draft draft;
    Vec3 pivot;
};

// Builds the burnt model under the live model's name with an "x" added. The body stays on the root
// and each loose part gets a node of its own at its pivot, in list order, so reordering the list
// renumbers the nodes. The three effect points all sit at the fire and face up.
void addHusk(DataSet& data, const std::string& name, const Draft& body, std::initializer_list<Loose> parts, Vec3 fire)
{
    Mesh husk(name + "x", "cveh");
    body.charred().into(husk);
    for (const auto& [draft, pivot] : parts)
        draft.charred().into(husk, husk.node(pivot));
    for (const char* point : {"Dead", "Fire", "Other"})
        husk.point(point, fire, kUp);
    husk.addTo(data);
}

// The hub is in the model's coordinates, and the radius and chord are the length and width of a
// blade. The register gives the angle for the blades and the disc alike.
struct Rotor {
    Vec3 hub;
    Axis axis;
    ControlRegister angle;
    int blades;
    float radius;
    float chord;
};

// Takes two nodes: the blades, and the disc that they blur into.
void addRotor(Mesh& mesh, const Rotor& rotor)
{
    // Blades and disc are drawn flat around the origin with Z as their axle. This turn tips them
    // onto the wanted axis, and only then are they moved to the hub; the other way round, the hub
    // would be swung away as well.
    const Quat upright = rotor.axis == Axis::X ? turn(0, 90) : rotor.axis == Axis::Y ? turn(0, 0, 90) : turn(0);
    const auto placed = [&](const Shape& shape) { return shape.turned(upright).moved(rotor.hub); };
    Shape blades;
    Shape streaks;
    for (int blade = 0; blade < rotor.blades; ++blade) {
        // Spreads the blades evenly: four stand 90 degrees apart, three 120.
        const Quat around = turn(360.0f * float(blade) / float(rotor.blades));
        // The streaks are wedges whose outer corners lie farther from the hub than the middle of
        // their edge. At 0.98 the corners come to about 0.994 of the radius and stay inside it.
        const float tip = rotor.radius * 0.98f;
        blades = blades + box({0, -rotor.chord / 2, -0.03f}, {rotor.radius, rotor.chord / 2, 0.03f}).turned(around);
        // A streak is 0.08 thick and the disc only 0.02, so it stands out on both faces instead of
        // sharing a surface with the disc.
        streaks =
            streaks +
            prism({{0, 0, -0.04f}, {tip, -tip / 6, -0.04f}, {tip, tip / 6, -0.04f}}, {0, 0, 0.08f}).turned(around);
    }
    // The blades take the lower number and the disc the next. Keep this order and the order of the
    // calls to addRotor, because "items.def" refers to nodes by number.
    const int still = mesh.node(rotor.hub);
    const int blurred = mesh.node(rotor.hub);
    mesh.add(placed(blades), kRubber, still).ghost();
    const Paint blur = mesh.glass(kSoot, 0.16f);
    mesh.add(placed(cylinder({0, 0, -0.01f}, {0, 0, 0.01f}, rotor.radius, rotor.radius, 20)), blur, blurred).ghost();
    mesh.add(placed(streaks), blur, blurred).ghost();
    // Both nodes follow the same register through a full turn, so blades and disc stay in step
    // whichever of them is shown.
    for (int node : {still, blurred})
        mesh.swing(node, rotor.axis, rotor.angle, 0, 360);
}

// Drawn about its pivot. The yaw register counts clockwise.
void addGun(Mesh& mesh, const Draft& gun, Vec3 pivot, float length, ControlRegister yaw, ControlRegister pitch)
{
    // The gun is moved to the pivot here, so callers pass it as drawn, about the origin. The
    // muzzle point belongs to the gun's node and follows both swings.
    const int node = mesh.node(pivot);
    gun.moved(pivot).into(mesh, node);
    mesh.swing(node, Axis::Z, yaw, 0, -360);
    mesh.swing(node, Axis::Y, pitch, 0, 360);
    mesh.point("prim", pivot + kForward * length, kForward, node);
}

// The barrel ends 1.3 from the origin, which is the length that addHelicopter passes to addGun.
// Change the two together, or the muzzle point leaves the barrel.
Draft chinGun()
{
    return metal()
        .add(ellipsoid({}, {0.32f, 0.28f, 0.24f}), kGunmetal)
        .trim(cylinder({}, {1.3f, 0, 0}, 0.06f, 0.05f, 6), kRubber);
}

// Shared by the truck and the boat, which differ only in paint. The muzzle ends at 2.05, and both
// callers pass that as the length.
Draft deckGun(Color paint)
{
    return metal()
        .add(prism({{-0.7f, -0.6f, -0.3f}, {0.75f, -0.6f, -0.3f}, {0.45f, -0.6f, 0.35f}, {-0.6f, -0.6f, 0.35f}},
                   {0, 1.2f, 0}),
             paint)
        .add(cylinder({0.4f, 0, 0}, {2, 0, 0}, 0.08f, 0.06f, 6), kGunmetal)
        .trim(cylinder({1.8f, 0, 0}, {2.05f, 0, 0}, 0.1f, 0.1f, 6) +
                  cylinder({-0.2f, 0, 0.3f}, {-0.2f, 0, 0.43f}, 0.3f),
              kRubber);
}

// Makes one live model and its husk; both helicopters share the shape and differ in name and
// colours. The nodes are taken in a set order: main rotor, tail rotor, wheels, then gun. A node
// added between them would shift the numbers of those that follow.
void addHelicopter(DataSet& data, const std::string& name, Color paint, Color marking)
{
    Draft body = metal();
    body.add(fuselage({{-2.6f, 0.3f, 0.45f, 0.5f},
                       {-1.2f, 0.05f, 0.85f, 0.95f},
                       {1.4f, 0, 0.8f, 0.95f},
                       {3.4f, -0.3f, 0.6f, 0.55f},
                       {4.5f, -0.45f, 0.22f, 0.22f}}),
             paint)
        .add(fuselage({{0.9f, 0.6f, 0.55f, 0.6f}, {2.1f, 0.45f, 0.56f, 0.62f}, {3.6f, -0.05f, 0.38f, 0.32f}}),
             kDarkPane)
        .add(fuselage({{-2.2f, 0.85f, 0.25f, 0.2f}, {-0.9f, 1.05f, 0.5f, 0.42f}, {1, 0.95f, 0.42f, 0.36f}}), paint)
        .add(cylinder({-1.9f, 0.85f, 0.7f}, {0.3f, 0.85f, 0.7f}, 0.3f, 0.38f).withMirror(), shade(paint, 0.8f))
        .trim(cylinder({-2.2f, 0.85f, 0.7f}, {0.34f, 0.85f, 0.7f}, 0.22f).withMirror(), kSoot)
        .add(cylinder({0, 0, 1.2f}, {0, 0, 2}, 0.13f) + cylinder({0, 0, 1.8f}, {0, 0, 2.05f}, 0.34f, 0.2f), kGunmetal);

    // Wings and tail are kept as drafts of their own because the live model joins them to the body
    // while the husk throws them off.
    const Draft wings =
        metal()
            .add(prism({{0.6f, 0, 0}, {0.25f, 2.2f, -0.15f}, {-0.5f, 2.2f, -0.15f}, {-0.7f, 0, 0}}, {0, 0, 0.14f})
                     .withMirror(),
                 paint)
            .add(cylinder({-0.8f, 1.7f, -0.42f}, {0.8f, 1.7f, -0.42f}, 0.27f).withMirror(), kGunmetal);
    const Draft tail =
        metal()
            .add(fuselage({{-7.2f, 0.55f, 0.14f, 0.17f}, {-2.6f, 0.3f, 0.45f, 0.5f}}), paint)
            .add(prism({{-6.3f, -0.06f, 0.5f}, {-7.2f, -0.06f, 2.1f}, {-7.8f, -0.06f, 2.1f}, {-7.3f, -0.06f, 0}},
                       {0, 0.12f, 0}),
                 paint)
            .add(boxAt({-6, 0, 0.5f}, {0.65f, 2.4f, 0.07f}), shade(paint, 0.85f))
            .trim(fuselage({{-4.6f, 0.41f, 0.33f, 0.38f}, {-4, 0.38f, 0.37f, 0.42f}}), marking);

    Mesh mesh(name, "chel");
    // Works on a copy, so that body stays bare for the husk below. Adding the wings and tail to
    // body itself would leave them on the wreck as well as flying off it.
    Draft(body).add(wings).add(tail).into(mesh);
    mesh.volume(box({-2.4f, -0.85f, -1.55f}, {4, 0.85f, 1.1f}));
    addRotor(mesh, {{0, 0, 1.9f}, Axis::Z, HeloRotor, 4, 6.2f, 0.38f});
    addRotor(mesh, {{-7.35f, 0.2f, 1.5f}, Axis::Y, HeloTailRotor, 3, 1.05f, 0.2f});
    // All the wheels and their struts share one node, apart from the body, so that they can be
    // handled as a unit.
    metal()
        .add(wheelAt({1.5f, 1.05f, -1.25f}, 0.3f, 0.2f).withMirror() + wheelAt({-2.1f, 0, -1.33f}, 0.22f, 0.16f),
             kRubber)
        .trim(beam({1.7f, 0.6f, -0.6f}, {1.5f, 1, -1.25f}, 0.1f, 0.1f).withMirror() +
                  beam({-1.7f, 0, -0.5f}, {-2.1f, 0, -1.33f}, 0.1f, 0.1f),
              kSteel)
        .into(mesh, mesh.node());
    addGun(mesh, chinGun(), {3.2f, 0, -1}, 1.3f, HeloGunYaw, HeloGunPitch);
    // The "sec" points lie 0.2 in front of the pods under the wings, at the same width and height,
    // so these numbers must follow the pods if they move.
    for (const float side : {1.0f, -1.0f}) {
        mesh.point("sec", {1, 1.7f * side, -0.42f});
        mesh.point("flare", {-2.8f, 0.6f * side, -0.2f}, kLeft * side);
    }
    mesh.point("TARGET", {});
    mesh.addTo(data);
    addHusk(data, name, body, {{tail, {-5, 0, 0.5f}}, {wings, {}}}, {-0.6f, 0, 1});
}

// On the left for a side of 1, and on the right for -1.
Draft aeroplaneWing(float side)
{
    // Cuts a slice of the wing between two shares of its span, 0 at the root and 1 at the tip. The
    // main panel and the red tip both use 0.85 as their border, so they meet exactly, 4.76 out
    // from the middle.
    const auto panel = [side](float from, float to) {
        const auto edge = [side](float rootX, float tipX, float share) {
            return Vec3{std::lerp(rootX, tipX, share), 5.6f * side * share, std::lerp(-0.5f, -0.1f, share)};
        };
        return prism({edge(1.7f, 1, from), edge(1.7f, 1, to), edge(-0.6f, 0, to), edge(-0.6f, 0, from)}, {0, 0, 0.16f});
    };
    return metal()
        .add(panel(0, 0.85f), kRaiderPaint)
        .add(panel(0.85f, 1), kTeamRed)
        .trim(cylinder({0.2f, 2.2f * side, -0.48f}, {2.1f, 2.2f * side, -0.48f}, 0.14f, 0.07f, 6), kGunmetal);
}

void addAeroplane(DataSet& data)
{
    Draft body = metal();
    body.add(fuselage({{-4.8f, 0.3f, 0.1f, 0.16f},
                       {-1.2f, 0.05f, 0.55f, 0.68f},
                       {1.8f, 0, 0.62f, 0.7f},
                       {3.4f, 0, 0.5f, 0.52f}}),
             kRaiderPaint)
        .add(fuselage({{-1.3f, 0.6f, 0.2f, 0.2f}, {0.2f, 0.7f, 0.4f, 0.48f}, {1.5f, 0.55f, 0.3f, 0.2f}}), kDarkPane)
        .add(cylinder({3.4f, 0, 0}, {4.1f, 0, 0}, 0.3f, 0), kTeamRed);
    // The wings are separate drafts because the husk treats them differently: the left one stays
    // on the body and the right one flies off.
    const Draft leftWing = aeroplaneWing(1);
    const Draft rightWing = aeroplaneWing(-1);
    const Draft tail =
        metal()
            .add(prism({{-3.3f, -0.05f, 0.4f}, {-4.3f, -0.05f, 1.9f}, {-4.9f, -0.05f, 1.9f}, {-4.9f, -0.05f, 0.2f}},
                       {0, 0.1f, 0}),
                 kRaiderPaint)
            .add(prism({{-3.6f, 0, 0.3f}, {-4.2f, 1.9f, 0.3f}, {-4.8f, 1.9f, 0.3f}, {-4.8f, 0, 0.3f}}, {0, 0, 0.08f})
                     .withMirror(),
                 shade(kRaiderPaint, 0.85f));

    Mesh mesh("strafer", "cpln");
    Draft(body).add(leftWing).add(rightWing).add(tail).into(mesh);
    mesh.volume(box({-4, -0.6f, -1.6f}, {3.4f, 0.6f, 0.8f}));
    // The propeller is a rotor turned onto the X axis, set inside the nose cone between 3.4 and
    // 4.1. It is driven by the same register as a helicopter's main rotor.
    addRotor(mesh, {{3.6f, 0, 0}, Axis::X, HeloRotor, 3, 1.35f, 0.2f});
    metal()
        .add(wheelAt({0, 1.4f, -1.3f}, 0.3f, 0.2f).withMirror() + wheelAt({2.7f, 0, -1.36f}, 0.24f, 0.16f), kRubber)
        .trim(beam({0, 1.4f, -0.4f}, {0.02f, 1.4f, -1.3f}, 0.1f, 0.1f).withMirror() +
                  beam({2.6f, 0, -0.5f}, {2.7f, 0, -1.36f}, 0.1f, 0.1f),
              kSteel)
        .into(mesh, mesh.node());
    // These guns are fixed, so their points sit on the model itself, just ahead of the barrels
    // under each wing, and there is no gun node to turn.
    for (const float side : {1.0f, -1.0f})
        mesh.point("prim", {2.2f, 2.2f * side, -0.48f});
    mesh.point("flare", {-3, 0, -0.4f}, -kUp);
    mesh.point("TARGET", {});
    mesh.addTo(data);
    addHusk(data, "strafer", Draft(body).add(leftWing), {{tail, {-4.3f, 0, 0.6f}}, {rightWing, {0.5f, -2.8f, -0.3f}}},
            {2, 0, 0.5f});
}

// The hub cap is 0.46 wide and the tyre 0.42, so the cap shows by 0.02 on each side.
Draft truckWheel(Vec3 hub)
{
    return metal()
        .add(wheelAt(hub, 0.58f, 0.42f), kRubber)
        .trim(cylinder(hub - kLeft * 0.23f, hub + kLeft * 0.23f, 0.3f, 0.3f, 5), kRaiderPaint);
}

void addTruck(DataSet& data)
{
    constexpr Vec3 kGunPivot{-1.3f, 0, 2.75f};
    // The order matters: the husk throws off the first two, the front pair, and keeps the rest.
    // The height of 0.58 equals the tyre's radius, so the wheels stand on the ground at 0.
    constexpr Vec3 kHubs[] = {{2.1f, 1.05f, 0.58f},   {2.1f, -1.05f, 0.58f}, {-0.9f, 1.05f, 0.58f},
                              {-0.9f, -1.05f, 0.58f}, {-2.2f, 1.05f, 0.58f}, {-2.2f, -1.05f, 0.58f}};
    Draft body = metal();
    body.solid(box({-3, -0.8f, 0.5f}, {3, 0.8f, 1.2f}), kGunmetal)
        .solid(prism({{0.5f, -1.15f, 1.2f},
                      {3.05f, -1.15f, 1.2f},
                      {2.95f, -1.15f, 1.7f},
                      {1.9f, -1.15f, 1.85f},
                      {0.5f, -1.15f, 1.85f}},
                     {0, 2.3f, 0}),
               kRaiderPaint)
        .solid(prism({{0.5f, -1.1f, 1.85f}, {1.9f, -1.1f, 1.85f}, {1.55f, -1.1f, 2.45f}, {0.5f, -1.1f, 2.45f}},
                     {0, 2.2f, 0}),
               kRaiderPaint)
        .add(beam({1.85f, 0, 1.95f}, {1.6f, 0, 2.38f}, 1.8f, 0.05f) + boxAt({1.05f, 0, 2.15f}, {0.75f, 2.24f, 0.34f}),
             kDarkPane)
        .solid(bevelledBox({-1.35f, 0, 1.65f}, {3.5f, 2.4f, 0.9f}, 0.12f), shade(kRaiderPaint, 0.85f))
        .add(cylinder({-1.3f, 0, 2.1f}, {-1.3f, 0, 2.5f}, 0.7f, 0.55f) + boxAt({3.1f, 0, 0.95f}, {0.18f, 2.3f, 0.26f}),
             kGunmetal)
        .trim(boxAt({-1.35f, 0, 1.65f}, {0.7f, 2.44f, 0.4f}), kTeamRed)
        .trim(cylinder({2.9f, 0.85f, 1.45f}, {3.06f, 0.85f, 1.45f}, 0.12f).withMirror(), kSunlight);

    Mesh mesh("guntruck", "cveh");
    // The body goes in without its wheels, which get their own nodes below so that they can spin.
    body.into(mesh);
    addGun(mesh, deckGun(kRaiderPaint), kGunPivot, 2.05f, VehicleGunYaw, VehicleGunPitch);
    // The tailgate folds down about its foot as the first special register runs up.
    constexpr Vec3 kTailgateFoot{-3.13f, 0, 1.2f};
    // The node's pivot is the foot of the tailgate, and the panel starts at the same height, so it
    // turns on its lower edge. It comes after the gun and before the wheels in the node order.
    const int tailgate = mesh.node(kTailgateFoot);
    metal().add(box({-3.16f, -1.12f, 1.2f}, {-3.1f, 1.12f, 1.95f}), shade(kRaiderPaint, 0.7f)).into(mesh, tailgate);
    mesh.swing(tailgate, Axis::Y, VehicleSpecial1, 0, -90);
    for (const Vec3& hub : kHubs) {
        const int node = mesh.node(hub);
        truckWheel(hub).into(mesh, node);
        mesh.swing(node, Axis::Y, VehicleWheels, 0, -360);
        // The sign and size of x tell the axles apart: the front pair at 2.1 also steers, the rear
        // pair at -2.2 carries the effect points near the ground, and the middle pair at -0.9 does
        // neither. Moving an axle across 0 or -2 changes its part.
        if (hub.x > 0)
            mesh.swing(node, Axis::Z, VehicleSteering, 0, -360);
        else if (hub.x < -2)
            mesh.point("FX01", {hub.x - 0.5f, hub.y, 0.1f}, kUp);
    }
    mesh.point("TARGET", {0, 0, 1.6f});
    mesh.point("LOOK", kGunPivot);
    mesh.addTo(data);

    // The rear four wheels join the body only now, after it has gone into the live model. Done
    // earlier, they would appear there twice, once fixed and once spinning.
    for (const Vec3& hub : std::span(kHubs).subspan(2))
        body.add(truckWheel(hub));
    addHusk(data, "guntruck", body,
            {{deckGun(kRaiderPaint).moved(kGunPivot), kGunPivot},
             {truckWheel(kHubs[0]), kHubs[0]},
             {truckWheel(kHubs[1]), kHubs[1]}},
            {-1.3f, 0, 2.3f});
}

// The waterline is at height 0.
void addBoat(DataSet& data)
{
    constexpr Vec3 kGunPivot{2.2f, 0, 1.65f};
    // Gives the hull's outline at one height, always with the same seven corners, so that two of
    // them can be lofted together. The beam is half the full width. For a bow of 5.6 and a beam of
    // 1.7 the shoulders lie at x 3.6, 1.19 to each side. The bow must stay above 2.5, or the
    // shoulders fall behind the widest point at 0.5.
    const auto plan = [](float height, float bow, float beam) {
        return Outline{{bow, 0, height},
                       {bow - 2, beam * 0.7f, height},
                       {0.5f, beam, height},
                       {-5, beam * 0.9f, height},
                       {-5, -beam * 0.9f, height},
                       {0.5f, -beam, height},
                       {bow - 2, -beam * 0.7f, height}};
    };
    Draft body = metal();
    // The rust-coloured part ends at 0.15 with the very outline on which the steel part begins, so
    // the hull has no step or gap there. Change both calls together.
    body.solid(loft({plan(-0.6f, 4, 0.9f), plan(0.15f, 4.8f, 1.45f)}), kRust)
        .solid(loft({plan(0.15f, 4.8f, 1.45f), plan(1, 5.6f, 1.7f)}), kSteel)
        .add(loft({plan(1, 5.3f, 1.55f), plan(1.04f, 5.3f, 1.55f)}), kGunmetal)
        .solid(prism({{-2.6f, -1, 1}, {0.6f, -1, 1}, {0.1f, -1, 2.5f}, {-2.3f, -1, 2.5f}}, {0, 2, 0}), kConcrete)
        .add(beam({0.3f, 0, 1.95f}, {0.16f, 0, 2.35f}, 1.7f, 0.05f) + boxAt({-0.8f, 0, 2.12f}, {1.5f, 2.04f, 0.38f}),
             kDarkPane)
        .add(cylinder({2.2f, 0, 1}, {2.2f, 0, 1.4f}, 0.65f, 0.5f) +
                 bevelledBox({-3.9f, 0, 1.25f}, {1.5f, 1.8f, 0.5f}, 0.1f),
             kSteel);
    // The mast is apart from the body because it is one of the pieces that the husk throws off.
    const Draft mast = metal()
                           .add(cylinder({-1.5f, 0, 2.5f}, {-1.8f, 0, 4.6f}, 0.08f, 0.04f, 5), kConcrete)
                           .trim(boxAt({-1.3f, 0, 3.2f}, {0.2f, 1.3f, 0.14f}), kSnow)
                           .trim(boxAt({-2.2f, 0, 4.3f}, {0.8f, 0.02f, 0.45f}), kTeamRed);

    Mesh mesh("gunboat", "cveh");
    Draft(body).add(mast).into(mesh);
    addGun(mesh, deckGun(kConcrete), kGunPivot, 2.05f, VehicleGunYaw, VehicleGunPitch);
    // The effect points lie 0.1 above the waterline: this one at the stern facing back, the others
    // on both sides of the bow facing outwards.
    mesh.point("FX00", {-5, 0, 0.1f}, -kForward);
    for (const float side : {1.0f, -1.0f})
        mesh.point("FX01", {3.2f, 1.1f * side, 0.1f}, kLeft * side);
    mesh.point("TARGET", {0, 0, 1.3f});
    mesh.point("LOOK", {0, 0, 3});
    // The height of 1.5 is the top of the bevelled block on the after deck. The turret's origin is
    // its foot, so it stands on the block without any offset.
    mesh.point(kDeckTurretMount, {-3.9f, 0, 1.5f}, kForward); // A gun carried here faces the bow.
    mesh.addTo(data);
    addHusk(data, "gunboat", body, {{deckGun(kConcrete).moved(kGunPivot), kGunPivot}, {mast, {-1.6f, 0, 3.5f}}},
            {-3.5f, 0, 1.5f});
}

// A twin gun behind a shield, on a pedestal whose foot is the model's origin.
void addDeckTurret(DataSet& data)
{
    // The gun is drawn about the origin and needs this height to sit above the pedestal, whose top
    // is at 0.45. addGun applies it for the live model; the husk has to apply it itself.
    constexpr Vec3 kGunPivot{0, 0, 0.6f};
    const Draft pedestal = metal()
                               .solid(cylinder({}, {0, 0, 0.2f}, 0.55f, 0.5f, 10), kSteel)
                               .add(cylinder({0, 0, 0.2f}, {0, 0, 0.45f}, 0.22f, 0.2f, 6), kGunmetal);
    const Draft gun =
        metal()
            .add(boxAt({-0.05f, 0, 0}, {0.5f, 0.6f, 0.34f}), kConcrete)
            .add(prism({{0.2f, -0.45f, -0.2f}, {0.3f, -0.45f, -0.2f}, {0.26f, -0.45f, 0.3f}, {0.16f, -0.45f, 0.26f}},
                       {0, 0.9f, 0}),
                 kSteel)
            .add(cylinder({0.25f, 0.13f, 0}, {1.2f, 0.13f, 0}, 0.05f, 0.04f, 6).withMirror(), kGunmetal)
            .trim(boxAt({0.2f, 0, 0.22f}, {0.12f, 0.92f, 0.06f}), kTeamRed);

    Mesh mesh("deckgun", "cveh");
    pedestal.into(mesh);
    addGun(mesh, gun, kGunPivot, 1.2f, VehicleGunYaw, VehicleGunPitch);
    mesh.point("TARGET", kGunPivot);
    mesh.addTo(data);
    addHusk(data, "deckgun", pedestal, {{gun.moved(kGunPivot), kGunPivot}}, {0, 0, 0.4f});
}

} // namespace

// Adds each vehicle with its husk. The two helicopters come from one function, so a change to the
// shape of one changes the other.
void addVehicleModels(DataSet& data)
{
    addHelicopter(data, "hunter", kRaiderPaint, kTeamRed);
    addHelicopter(data, "wingman", kOlive, kTeamBlue);
    addAeroplane(data);
    addTruck(data);
    addBoat(data);
    addDeckTurret(data);
}

} // namespace sample
