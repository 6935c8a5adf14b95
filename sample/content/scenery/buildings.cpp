// Buildings that are seen only from outside, and what is left of them.

#include "sample/content/scenery.h"
#include "sample/kit/draft.h"
#include "sample/kit/palette.h"
#include "sample/kit/picture.h"

#include <optional>

namespace sample {
namespace {

using namespace palette;

// These tones are shared by the builders below. The signal box and the models in addBuildingModels
// also pass some of them to rubble, so a heap keeps the colours of what stood there.
constexpr Color kWhitewash = shade(kPlaster, 0.85f);
constexpr Color kFooting = shade(kConcrete, 0.65f);
constexpr Color kDarkPane = mix(kGlass, kInk, 0.65f);
constexpr Color kPlanks = shade(kWood, 0.8f);

// Half the length, half the width, and the height of the eaves.
struct Plan {
    float x, y, eaves;
};

// It reaches into the ground, for where that slopes.
Draft walls(Plan plan, Color color, SurfaceType surface)
{
    // The footing is 0.08 wider than the walls on each side, so its faces do not coincide with
    // theirs. It runs from 1.5 below the ground to 0.35 above it.
    return Draft(surface)
        .solid(box({-plan.x, -plan.y, 0}, {plan.x, plan.y, plan.eaves}), color)
        .add(box({-plan.x - 0.08f, -plan.y - 0.08f, -1.5f}, {plan.x + 0.08f, plan.y + 0.08f, 0.35f}), kFooting);
}

// The ridge runs along x.
Draft roof(Plan plan, float rise, Color gable, Color tiles)
{
    constexpr float kOverhang = 0.45f;
    const float ridge = plan.eaves + rise;
    // The tiles carry the slope of the gable on past the wall, so the edge lies lower than the
    // eaves. For the hut the rise is 1.7 over a half width of 2.5, so 0.45 of overhang drops
    // 0.306, from 2.6 to 2.294. The half width must not be zero.
    const float edge = plan.eaves - kOverhang * rise / plan.y;
    const float x = plan.x + kOverhang;
    const float y = plan.y + kOverhang;
    // The gable prism fills the space between the eaves and the ridge and is as long as the walls.
    // The tiles are a slab 0.18 thick that is drawn for the +y slope; the mirror supplies the
    // other.
    return Draft(SurfaceType::Wood)
        .solid(prism({{-plan.x, -plan.y, plan.eaves}, {-plan.x, plan.y, plan.eaves}, {-plan.x, 0, ridge}},
                     {2 * plan.x, 0, 0}),
               gable)
        .add(prism({{-x, 0, ridge}, {-x, y, edge}, {-x, y, edge + 0.18f}, {-x, 0, ridge + 0.18f}}, {2 * x, 0, 0})
                 .withMirror(),
             tiles);
}

// On a wall that faces +x at that distance.
Draft window(float wall, float along, float height, Color shutters)
{
    const Vec3 centre{wall, along, height};
    // The layers have different depths about the wall's plane, so that none hides another: the
    // pane stands out by 0.05, the glazing bars by 0.07 and the sill by 0.15. The shutters are
    // mirrored about y = 0 before they are moved, because mirroring them afterwards would reflect
    // them about the middle of the building instead of the window.
    return Draft(SurfaceType::Glass)
        .add(boxAt(centre, {0.1f, 0.9f, 1.1f}), kDarkPane)
        .trim(boxAt(centre, {0.14f, 0.06f, 1.1f}) + boxAt(centre, {0.14f, 0.9f, 0.06f}), kWhitewash)
        .trim(boxAt(centre - Vec3{0, 0, 0.6f}, {0.3f, 1.1f, 0.1f}), kFooting)
        .trim(boxAt({0, 0.66f, 0}, {0.14f, 0.4f, 1.1f}).withMirror().moved(centre), shutters);
}

Draft door(float wall, float along, float width, float height, Color color)
{
    return Draft(SurfaceType::Wood)
        .add(boxAt({wall, along, height / 2}, {0.24f, width, height}), color)
        .trim(boxAt({wall, along, height + 0.08f}, {0.32f, width + 0.3f, 0.16f}), kBark);
}

// Takes a piece that faces +x and returns two copies that face +y and -y, without the original. A
// wall distance given to the piece must therefore be the plan's y, since that is where the copies
// end up.
Draft onBothSides(const Draft& front)
{
    return front.turned(turn(90)).add(front.turned(turn(-90)));
}

// The door and the front window share the +x wall, at fixed offsets of 1 from its middle. The side
// windows are built at plan.y for onBothSides, and the back stays blank.
Draft hut(Plan plan)
{
    return walls(plan, mix(kWhitewash, kEarth, 0.3f), SurfaceType::Stone)
        .add(roof(plan, 1.7f, kPlanks, shade(kKhaki, 0.8f)))
        .add(door(plan.x, -1, 1, 2, kBark))
        .add(window(plan.x, 1, 1.5f, kOlive))
        .add(onBothSides(window(plan.y, 0, 1.5f, kOlive)));
}

// The centre of the stack, which reaches from 6.1 to 8.3. With the house's plan the ridge is at
// 7.6 and the roof at x = -1 is near 7, so the foot is hidden under the tiles and the top clears
// the ridge. These numbers do not follow the plan, so a change to kHousePlan means checking them.
constexpr Vec3 kHouseChimney{-1, 3, 7.2f};
constexpr Vec3 kHouseChimneySize{0.7f, 0.9f, 2.2f};
// Boxes are placed by their centre, so the top is half the height further up: 7.2 + 1.1 = 8.3. The
// smoke starts here.
constexpr Vec3 kHouseChimneyTop = kHouseChimney + Vec3{0, 0, kHouseChimneySize.z / 2};

// The front has a door with a window above it, between two columns of windows. The back has the
// two columns, and each end has one.
Draft house(Plan plan)
{
    constexpr Color kShutters = shade(kWater, 0.9f);
    Draft building = walls(plan, kWhitewash, SurfaceType::Stone);
    // roof lays its ridge along x, but this house is longer along y. So the plan's length and
    // width are swapped for the roof, and the result is turned by a quarter to lie over the walls.
    building.add(roof({plan.y, plan.x, plan.eaves}, 2.2f, kWhitewash, kBrick).turned(turn(90)))
        .add(boxAt(kHouseChimney, kHouseChimneySize), kRust)
        .add(door(plan.x, 0, 1.2f, 2.3f, kShutters));
    // One pass for each storey. The row of two goes on the front as it is and on the back by a
    // half turn; the end windows use plan.y as their distance.
    for (const float height : {1.7f, 4.2f}) {
        Draft row = window(plan.x, -3, height, kShutters).add(window(plan.x, 3, height, kShutters));
        building.add(row).add(row.turned(turn(180))).add(onBothSides(window(plan.y, 0, height, kShutters)));
    }
    // The middle of the front gets a window on the upper storey alone, because the door takes that
    // place below.
    return building.add(window(plan.x, 0, 4.2f, kShutters));
}

Draft barn(Plan plan)
{
    Draft building = walls(plan, kRust, SurfaceType::Wood);
    // The crossed beams decorate one leaf of the door, which is 4 wide, from y = 0.1 to 1.9, and
    // the mirror covers the other leaf. One beam lies 0.01 further out than the other, so their
    // faces do not share a plane where they cross.
    building.add(roof(plan, 3, kRust, shade(kSteel, 0.7f)))
        .add(door(plan.x, 0, 4, 3.3f, kBark))
        .add(boxAt({plan.x, 0, 5}, {0.1f, 1.2f, 1.1f}), kSoot)
        .trim((beam({plan.x + 0.14f, 0.1f, 0.4f}, {plan.x + 0.14f, 1.9f, 3.2f}, 0.1f, 0.16f) +
               beam({plan.x + 0.15f, 1.9f, 0.4f}, {plan.x + 0.15f, 0.1f, 3.2f}, 0.1f, 0.16f))
                  .withMirror(),
              kWhitewash);
    // Five posts along each long wall, evenly spaced from corner to corner: at -7, -3.5, 0, 3.5
    // and 7 for a half length of 7.
    for (int post = -2; post <= 2; ++post) {
        const float x = plan.x * float(post) / 2;
        building.trim(boxAt({x, plan.y, plan.eaves / 2}, {0.25f, 0.2f, plan.eaves}).withMirror(), kBark);
    }
    return building;
}

// Four legs that lean together, with braces between them.
Draft trestle(float foot, float top, float height, int bays, Color color, SurfaceType surface)
{
    // A point on a corner leg, where share runs from 0 at the foot to 1 at the top and side picks
    // the +y or -y leg of the +x face. With foot 1.9, top 1.3 and height 6.5, a share of 0.5 gives
    // 1.6 outwards and 3.25 up.
    const auto leg = [&](float share, float side) {
        const float out = foot + (top - foot) * share;
        return Vec3{out, out * side, height * share};
    };
    Draft face(surface);
    // A face holds just one of its two legs, since the turned copies bring the others; with both,
    // each corner would have two legs in one place. The share of -0.05 carries the leg a little
    // into the ground.
    face.solid(beam(leg(-0.05f, 1), leg(1, 1), 0.24f, 0.24f), color);
    // The diagonals change direction from bay to bay, so each starts at the leg where the one
    // below it ended. A level brace closes the top of each bay. The divisions are done in float,
    // as integers would give 0 for most shares.
    for (int bay = 0; bay < bays; ++bay) {
        const float low = float(bay) / float(bays);
        const float high = float(bay + 1) / float(bays);
        const float side = bay % 2 ? 1 : -1;
        face.add(beam(leg(low, side), leg(high, -side), 0.12f, 0.12f) + beam(leg(high, 1), leg(high, -1), 0.12f, 0.12f),
                 color);
    }
    // onBothSides leaves out the face itself and its opposite, so these are added to complete the
    // four.
    return onBothSides(face).add(face).add(face.turned(turn(180)));
}

// The cabin is built about its own floor at z = 0 and then lifted to plan.eaves, which here is the
// height of the legs. plan.x sets how far the feet stand apart, and plan.y is not used.
Draft watchtower(Plan plan)
{
    Draft tower = trestle(plan.x, 1.3f, plan.eaves, 3, kBark, SurfaceType::Wood);
    Draft cabin(SurfaceType::Wood);
    // A cone with four sides and a top radius of 0 makes the pyramid roof.
    cabin.solid(boxAt({0, 0, 0}, {3.4f, 3.4f, 0.2f}), kPlanks)
        .add(cylinder({0, 0, 2.5f}, {0, 0, 3.5f}, 2.9f, 0, 4), kOlive);
    // Each turn adds one side and one corner post. The sides end 1 above the cabin's origin and
    // the roof starts at 2.5, which leaves an open lookout between them. The posts reach 2.55,
    // just into the roof.
    for (const float heading : {0.0f, 90.0f, 180.0f, 270.0f})
        cabin.solid(boxAt({1.65f, 0, 0.55f}, {0.1f, 3.4f, 0.9f}).turned(turn(heading)), kPlanks)
            .add(boxAt({1.4f, 1.4f, 1.3f}, {0.14f, 0.14f, 2.5f}).turned(turn(heading)), kBark);
    return tower.add(cabin.moved({0, 0, plan.eaves}));
}

Draft shed(Plan plan)
{
    return walls(plan, kPlanks, SurfaceType::Wood)
        .add(roof(plan, 0.6f, kPlanks, kRust))
        .add(door(plan.x, 0, 1, 1.9f, kOlive));
}

// Builds a low mound that covers the plan and scatters broken pieces over it. The same arguments
// give the same heap, because the scatter comes from numbered noise with a fixed seed.
Draft rubble(Plan plan, Color walling, Color roofing)
{
    Draft heap(SurfaceType::Stone);
    // The mound starts 0.5 below the ground and 0.8 outside the walls, and narrows to 0.6 of the
    // plan at a height of 0.35.
    heap.solid(loft({ring({0, 0, -0.5f}, kUp, plan.y + 0.8f, plan.x + 0.8f),
                     ring({0, 0, 0.35f}, kUp, plan.y * 0.6f, plan.x * 0.6f)}),
               mix(kFooting, kSoot, 0.4f));
    // Larger plans get more pieces: 15 for the hut, from 8 + int(7.5), and 39 for the barn, from 8
    // + int(31.5).
    const int chunks = 8 + int(plan.x * plan.y);
    for (int i = 0; i < chunks; ++i) {
        // Stretches noise from 0..1 to -1..1. Each purpose number gives the piece a separate
        // value; using one twice would tie, say, its tilt to its position.
        const auto spread = [i](int purpose) { return 2 * whiteNoise(i, purpose, 7) - 1; };
        // Every third piece is a long thin beam. The others are slabs between 0.7 and 1.7 long,
        // which take the colours of the walls and the roof by turns.
        const Vec3 size = i % 3 == 0 ? Vec3{2.6f, 0.18f, 0.18f} : Vec3{1.2f + spread(5) / 2, 0.9f, 0.3f};
        // Each piece is turned while it is still at the origin and moved afterwards, so it tilts
        // about its own middle by 22 degrees at most. The other order would swing it round the
        // middle of the heap.
        heap.add(boxAt({}, size)
                     .turned(turn(180 * spread(0), 22 * spread(1), 22 * spread(2)))
                     .moved({plan.x * 0.85f * spread(3), plan.y * 0.85f * spread(4), 0.35f}),
                 i % 3 == 0 ? kBark : shade(i % 3 == 1 ? walling : roofing, 0.75f));
    }
    return heap;
}

// The game shows a husk named "...xa" while the destruction runs, and "...xb" from then on.
// A standing building with a chimney smokes from its top.
// A lamp that shines on the standing building and still does on its heap, where the game gives it a glow.
struct Beacon {
    Vec3 standing;
    Vec3 fallen;
};

constexpr float kBeaconRadius = 0.14f;
constexpr Color kBeaconRed = 0xFFFF3020;

void addBeacon(Mesh& mesh, Vec3 place)
{
    // The ball is centred on the place, so its top is kBeaconRadius higher. The glow point on the
    // heap counts on that.
    mesh.add(ellipsoid(place, {kBeaconRadius, kBeaconRadius, kBeaconRadius}, 8, 5), mesh.lamp(kBeaconRed));
}

// Adds three models for one building: it standing, it sinking into its ruin, and the ruin alone.
// The ruin is the same draft in the last two, so nothing jumps when one replaces the other. The
// chimney top and the beacon are in the building's coordinates and may be left out.
void addCollapsible(DataSet& data, const std::string& name, const Draft& building, const Draft& ruin,
                    std::optional<Vec3> chimneyTop = {}, std::optional<Beacon> beacon = {})
{
    Mesh standing(name, "bldg");
    building.into(standing);
    if (chimneyTop)
        standing.point("pfx0", *chimneyTop, kUp);
    if (beacon)
        addBeacon(standing, beacon->standing);
    standing.addTo(data);

    Mesh falling(name + "xa", "bldg");
    // The ruin goes into the first node, which does not move, and is there from the start; the
    // shell comes down around it.
    ruin.into(falling);
    const int shell = falling.node();
    // As the destruction runs, the shell is squashed to 2 % of its height and leans by up to 4
    // degrees. The house's chimney top then ends near 0.17, below the 0.35 of the mound's top.
    falling.stretch(shell, Axis::Z, ControlRegister::ObjectDestroy, 1, 0.02f);
    falling.swing(shell, Axis::X, ControlRegister::ObjectDestroy, 0, 4);
    building.ghostly().into(falling, shell);
    falling.point("DUST", {0, 0, 1}, kUp);
    falling.addTo(data);

    Mesh heap(name + "xb", "bldg");
    ruin.into(heap);
    if (beacon) {
        addBeacon(heap, beacon->fallen);
        // The point sits on top of the ball and not at its centre: for the signal box at 0.45 +
        // 0.14 = 0.59.
        heap.point("L", beacon->fallen + Vec3{0, 0, kBeaconRadius});
    }
    heap.addTo(data);
}

// The range's signal box, with a red lamp on a mast above its roof that stays lit when the box falls.
void addSignalBox(DataSet& data)
{
    constexpr Plan kPlan{1.6f, 1.4f, 2.4f};
    // The lamp stands at 2.4 + 2.6 = 5, while the hut's ridge is at 2.4 + 1.7 = 4.1. Both masts
    // below end at these points, so the lamp stays on the tip of its mast if either point is
    // moved.
    constexpr Beacon kLamp{{0.9f, 0, kPlan.eaves + 2.6f}, {2.2f, 0.9f, 0.45f}};
    Draft box = hut(kPlan).add(
        Draft(SurfaceType::Metal).add(cylinder({0.9f, 0, kPlan.eaves}, kLamp.standing, 0.05f), kGunmetal));
    Draft heap = rubble(kPlan, kWhitewash, kTeamRed);
    heap.add(Draft(SurfaceType::Metal).add(cylinder({-0.4f, -0.5f, 0.3f}, kLamp.fallen, 0.05f), kGunmetal));
    addCollapsible(data, "sigbox", box, heap, {}, kLamp);
}

// The game knows this model by name, and breaks the glass about each of its points.
void addOffice(DataSet& data)
{
    constexpr Plan kPlan{4, 6.5f, 8.6f};
    Mesh office("eurhr2", "bldg");
    Draft block = walls(kPlan, shade(kConcrete, 0.85f), SurfaceType::Cement);
    // The roof slab repeats the plan's numbers with 0.3 of overhang, so it must be changed along
    // with kPlan.
    block.add(box({-4.3f, -6.8f, 8.6f}, {4.3f, 6.8f, 8.9f}), kFooting)
        .add(boxAt({-1, 3, 9.5f}, {2.4f, 3, 1.2f}), kSteel)
        .add(onBothSides(door(kPlan.y, 0, 1.8f, 2.4f, kGunmetal)));
    for (const float side : {1.0f, -1.0f}) {
        for (const float height : {2.3f, 6.4f}) {
            for (const float along : {-4.2f, 0.0f, 4.2f}) {
                const Vec3 centre{side * kPlan.x, along, height};
                // The pane is a draft of its own so that it has a glass surface within a block of
                // cement. The ledge lies directly under it: 1.5 for half the pane and 0.06 for
                // half the ledge.
                block.add(Draft(SurfaceType::Glass).add(boxAt(centre, {0.1f, 3.6f, 3}), shade(kGlass, 0.7f)))
                    .trim(boxAt(centre - Vec3{0, 0, 1.56f}, {0.4f, 3.8f, 0.12f}), kGunmetal);
                // One point for each of the twelve panes, at the pane's centre and directed out of
                // its wall. A pane that is moved must take its point along, which is why both use
                // the same centre.
                office.point("GLASS", centre, kForward * side);
            }
        }
    }
    block.into(office);
    office.addTo(data);
}

// Each node above the first is a section that can be shot off.
void addChimney(DataSet& data)
{
    constexpr float kSection = 5;
    constexpr float kPlinth = 2;
    Mesh chimney("chimney", "bldg");
    // The plinth goes into the first node, so it stays when the sections are shot off.
    walls({1.7f, 1.7f, kPlinth}, shade(kBrick, 0.8f), SurfaceType::Stone).into(chimney);
    for (int section = 0; section < 3; ++section) {
        // The sections stand on each other at 2, 7 and 12, and the last ends at 17. Each gets its
        // own node with the origin at its foot.
        const Vec3 foot{0, 0, kPlinth + kSection * float(section)};
        const Vec3 top = foot + kUp * kSection;
        // A section loses 0.18 of radius towards its top, which is where the next one begins: 1.3,
        // then 1.12, then 0.94.
        const float radius = 1.3f - 0.18f * float(section);
        Draft(SurfaceType::Stone)
            .solid(cylinder(foot, top, radius, radius - 0.18f), kBrick)
            .add(cylinder(top - kUp * 0.5f, top + kUp * 0.01f, radius - 0.08f), section == 2 ? kSoot : kWhitewash)
            .into(chimney, chimney.node(foot));
    }
    chimney.addTo(data);
}

// The game pairs these two models by name.
void addCrane(DataSet& data)
{
    constexpr float kHeight = 14;
    constexpr Color kYellow = shade(kAccent, 0.8f);
    const Draft footing = Draft(SurfaceType::Cement).solid(boxAt({0, 0, 0.25f}, {3.4f, 3.4f, 0.5f}), kFooting);
    trestle(0.9f, 0.9f, kHeight, 6, kYellow, SurfaceType::Metal).add(footing).addTo(data, "scrane", "bldg");
    // The stump is charred before the footing is added, so the concrete keeps its colour.
    trestle(0.9f, 1.1f, 2.3f, 1, kYellow, SurfaceType::Metal).charred().add(footing).addTo(data, "scranex", "bldg");

    // The jib is a tapering trestle 16 long laid on its side, which reaches from x = -4 behind the
    // mast to x = 12.
    Draft jib = trestle(0.5f, 0.25f, 16, 8, kYellow, SurfaceType::Metal).turned(turn(0, -90)).moved({-4, 0, 0.6f});
    jib.add(bevelledBox({1.2f, 1.3f, 0.8f}, {1.8f, 1.4f, 1.6f}, 0.15f), kYellow)
        .add(boxAt({1.6f, 1.3f, 1}, {1.05f, 1.45f, 0.7f}), kDarkPane)
        .add(boxAt({-3.6f, 0, 0.7f}, {1.6f, 1.6f, 1.4f}), kFooting)
        .add(beam({0, 0, 0}, {0, 0, 4}, 0.25f, 0.25f), kYellow)
        .add(beam({0, 0, 4}, {10, 0, 0.9f}, 0.06f, 0.06f) + beam({0, 0, 4}, {-3.6f, 0, 1.4f}, 0.06f, 0.06f), kGunmetal);
    // The burnt jib is written before the next line adds the cable and its hook, so it has
    // neither. It also lies 0.7 lower than the standing one.
    jib.charred().moved({0, 0, kHeight - 0.7f}).addTo(data, "scrane2x", "bldg");
    jib.add(beam({9, 0, 0.3f}, {9, 0, -4}, 0.05f, 0.05f) + boxAt({9, 0, -4.2f}, {0.4f, 0.2f, 0.5f}), kGunmetal);

    // A warning lamp on the mast, which blinks once a second.
    constexpr std::uint8_t kBlinking = 0x30 | std::uint8_t(Waveform::Square);
    // Rates count in 1/256 of a cycle a second.
    constexpr std::uint16_t kOncePerSecond = 256;
    // Masks off the alpha in the top byte, leaving the three colour bytes that the channel is
    // given.
    constexpr Color kColourBits = 0xFFFFFF;
    Mesh standing("scrane2", "bldg");
    jib.moved({0, 0, kHeight}).into(standing);
    const Paint beacon = standing.lamp(kTeamRed);
    // The lamp swings between a quarter of its red and the full red, so it dims but does not go
    // black.
    standing.material(beacon).colorChannel = {
        {kBlinking, 0, kOncePerSecond}, shade(kTeamRed, 0.25f) & kColourBits, kTeamRed & kColourBits};
    // The post of the jib ends at 4, and the ball's radius is 0.15, so at 4.15 it rests on the
    // tip.
    standing.add(ellipsoid({0, 0, kHeight + 4.15f}, {0.15f, 0.15f, 0.15f}, 8, 4), beacon).ghost();
    standing.addTo(data);
}

void addPopUpTarget(DataSet& data)
{
    constexpr Vec3 kHinge{0, 0, 0.3f};
    Mesh target("popup", "door");
    Draft(SurfaceType::Metal).solid(boxAt({0, 0, 0.15f}, {0.5f, 0.9f, 0.3f}), kGunmetal).into(target);
    // The hinge lies on the top of the base. The plate is modelled upright, so it stands when the
    // door register is at its start and is tipped by 85 degrees at its end.
    const int plate = target.node(kHinge);
    target.swing(plate, Axis::Y, ControlRegister::Door00, 0, 85);
    // The rings are discs of falling radius, each 0.01 further out than the last, so that the
    // smaller ones show in front. They stand out from the +x face alone.
    Draft(SurfaceType::Metal)
        .add(box({-0.03f, -0.33f, 0.3f}, {0.03f, 0.33f, 1.45f}) + cylinder({-0.03f, 0, 1.62f}, {0.03f, 0, 1.62f}, 0.2f),
             kWhitewash)
        .trim(cylinder({0, 0, 1.05f}, {0.04f, 0, 1.05f}, 0.26f, 0.26f, 12), kTeamRed)
        .trim(cylinder({0, 0, 1.05f}, {0.05f, 0, 1.05f}, 0.16f, 0.16f, 12), kWhitewash)
        .trim(cylinder({0, 0, 1.05f}, {0.06f, 0, 1.05f}, 0.07f), kTeamRed)
        .into(target, plate);
    target.addTo(data);
}

void addTent(DataSet& data)
{
    // The sides start 0.3 below the ground. The doorway is a dark triangle laid on the closed end,
    // 0.03 thick, and not a hole.
    Draft(SurfaceType::Cloth)
        .solid(
            prism({{-2.5f, -2, -0.3f}, {-2.5f, 2, -0.3f}, {-2.5f, 1.8f, 1.3f}, {-2.5f, 0, 2.6f}, {-2.5f, -1.8f, 1.3f}},
                  {5, 0, 0}),
            mix(kCanvas, kOlive, 0.5f))
        .add(prism({{2.5f, -0.7f, 0}, {2.5f, 0.7f, 0}, {2.5f, 0, 2.1f}}, {0.03f, 0, 0}), kSoot)
        .trim((beam({2.4f, 1.8f, 1.3f}, {2.9f, 3, 0}, 0.03f, 0.03f) +
               beam({-2.4f, 1.8f, 1.3f}, {-2.9f, 3, 0}, 0.03f, 0.03f))
                  .withMirror(),
              kKhaki)
        .addTo(data, "tent");
}

// Open at the end that faces its heading, with the ground for its floor; its walls reach into it.
void addHangar(DataSet& data)
{
    constexpr Plan kPlan{8, 6, 5};
    constexpr float kWall = 0.3f;
    constexpr float kFoot = -1.5f;
    constexpr Color kSheeting = shade(kSteel, 0.9f);
    // Three separate slabs are used because walls() would fill the inside with one solid block.
    // The beam over the entrance leaves a clear height of 4.6.
    Draft(SurfaceType::Metal)
        .solid(box({-kPlan.x, -kPlan.y, kFoot}, {-kPlan.x + kWall, kPlan.y, kPlan.eaves}), kSheeting)
        .solid(box({-kPlan.x, kPlan.y - kWall, kFoot}, {kPlan.x, kPlan.y, kPlan.eaves}), kSheeting)
        .solid(box({-kPlan.x, -kPlan.y, kFoot}, {kPlan.x, -kPlan.y + kWall, kPlan.eaves}), kSheeting)
        .add(roof(kPlan, 2.5f, kSheeting, kRust))
        .trim(boxAt({kPlan.x, 0, kPlan.eaves - 0.2f}, {0.3f, 2 * kPlan.y, 0.4f}), kGunmetal)
        .addTo(data, "hangar");
}

// The lift rises 8 units beside it, and a ladder on the far side climbs to the same deck through a gap in the rail.
// A mirror on the deck shows the lift's user the ladder behind him.
void addLiftTower(DataSet& data)
{
    constexpr float kDeck = 8.2f;
    constexpr float kLadderX = -1.75f;
    constexpr float kLadderTop = kDeck + 1.1f;
    constexpr float kRungSpacing = 0.3f;
    // Half the width of the gap. Each piece of rail beside it runs from 0.45 to 1.6, and the
    // ladder's uprights at 0.3 fit between them.
    constexpr float kRailGap = 0.45f;
    // This is the edge of the deck, which is 3.2 wide.
    constexpr float kMirrorY = 1.6f;
    constexpr float kMirrorHalfWidth = 0.9f;
    // The rail ends 1 above the deck, so the glass begins just over it.
    constexpr float kMirrorBottom = kDeck + 1.05f;
    constexpr float kMirrorTop = kDeck + 2.4f;

    Mesh tower("lifttowr");
    Draft frame = trestle(1.4f, 1.4f, 8, 3, kSteel, SurfaceType::Metal);
    // The deck's slab fills the 0.2 between the legs' top at 8 and kDeck. Rails close both y
    // sides, and the +x side stays open.
    frame.solid(boxAt({0, 0, kDeck - 0.1f}, {3.2f, 3.2f, 0.2f}), kGunmetal)
        .solid(boxAt({0, 1.55f, 8.7f}, {3.2f, 0.08f, 1}), kOlive)
        .solid(boxAt({0, -1.55f, 8.7f}, {3.2f, 0.08f, 1}), kOlive);
    for (const float side : {1.0f, -1.0f})
        frame.solid(boxAt({-1.55f, side * (kRailGap + 1.6f) / 2, 8.7f}, {0.08f, 1.6f - kRailGap, 1}), kOlive)
            .add(beam({kLadderX, side * 0.3f, 0}, {kLadderX, side * 0.3f, kLadderTop}, 0.06f, 0.06f), kGunmetal);
    // The last rung is the 27th, at 8.1, as the next would be at 8.4, above the deck.
    for (int rung = 1; float(rung) * kRungSpacing < kDeck; ++rung)
        frame.add(boxAt({kLadderX, 0, float(rung) * kRungSpacing}, {0.05f, 0.6f, 0.05f}), kGunmetal);
    // What the tower has behind the glass would be reflected in front of it, so the glass stands at the deck's edge.
    constexpr float kFrameWidth = 0.08f;
    // The uprights stand half their width outside the glass, so they border it without covering
    // it.
    for (const float side : {1.0f, -1.0f})
        frame.add(beam({side * (kMirrorHalfWidth + kFrameWidth / 2), kMirrorY, kDeck},
                       {side * (kMirrorHalfWidth + kFrameWidth / 2), kMirrorY, kMirrorTop + kFrameWidth}, kFrameWidth,
                       kFrameWidth),
                  kGunmetal);
    frame.add(boxAt({0, kMirrorY, kMirrorTop + kFrameWidth / 2}, {2 * kMirrorHalfWidth, kFrameWidth, kFrameWidth}),
              kGunmetal);
    frame.into(tower);
    // The corners run counter-clockwise as seen from the deck, so the mirror faces it.
    const Outline glass{{-kMirrorHalfWidth, kMirrorY, kMirrorBottom},
                        {kMirrorHalfWidth, kMirrorY, kMirrorBottom},
                        {kMirrorHalfWidth, kMirrorY, kMirrorTop},
                        {-kMirrorHalfWidth, kMirrorY, kMirrorTop}};
    tower.mirror(panel(glass), shade(kGlass, 0.8f), 0.2f);

    // The rungs stand off a wall that nobody sees, so that whoever climbs is held against the ladder.
    tower.volume(box({-1.62f, -0.6f, 0}, {-1.45f, 0.6f, kDeck - 0.2f}));
    // This covers the ladder up to the top of its uprights, 1.1 above the deck. The wall behind
    // the rungs ends at 8, the underside of the deck, and so does not block the gap in the rail.
    tower.volume(box({-2.2f, -kRailGap, 0}, {-1.45f, kRailGap, kLadderTop}), VolumeKind::StandingSurface);
    tower.addTo(data);
}

} // namespace

void addBuildingModels(DataSet& data)
{
    constexpr Plan kHutPlan{3, 2.5f, 2.6f};
    constexpr Plan kHousePlan{3.5f, 5, 5.4f};
    constexpr Plan kBarnPlan{7, 4.5f, 4};
    // The watchtower takes only the first and last numbers; the heap uses all three.
    constexpr Plan kTowerPlan{1.9f, 1.9f, 6.5f};
    constexpr Plan kShedPlan{2, 1.5f, 2.3f};
    // The building and its rubble get the same plan, so the heap covers the ground where the walls
    // stood.
    addCollapsible(data, "hut", hut(kHutPlan), rubble(kHutPlan, kWhitewash, kKhaki));
    addCollapsible(data, "house", house(kHousePlan), rubble(kHousePlan, kWhitewash, kBrick), kHouseChimneyTop);
    addCollapsible(data, "barn", barn(kBarnPlan), rubble(kBarnPlan, kRust, kSteel));
    addCollapsible(data, "watchtwr", watchtower(kTowerPlan), rubble(kTowerPlan, kPlanks, kOlive));
    // The shed has no falling stage, just a standing model and a heap.
    shed(kShedPlan).addTo(data, "shed", "bldg");
    rubble(kShedPlan, kPlanks, kRust).addTo(data, "shedx", "bldg");

    addSignalBox(data);
    addOffice(data);
    addChimney(data);
    addCrane(data);
    addPopUpTarget(data);
    addTent(data);
    addLiftTower(data);
    addHangar(data);
}

} // namespace sample
