// A truck, a train and four vessels that nobody drives, and their husks.

#include "sample/content/scenery.h"
#include "sample/kit/draft.h"
#include "sample/kit/palette.h"

namespace sample {
namespace {

using namespace palette;

// Builds still models from primitive solids and stores them in a DataSet. The lorry and the
// vessels are first described as a Wreckable, which addWreckable turns into two meshes: the intact
// one, and a charred husk whose loose parts hang on nodes of their own. The train skips that step
// and goes from Draft to data directly. Lengths run along x with the front at +x, z is up, and
// small builders such as hull, deckhouse and wheel are shared between models.
constexpr Color kDarkPane = mix(kGlass, kInk, 0.6f);
constexpr Color kShipWhite = shade(kSnow, 0.75f);

// What flies off when it blows up, in the order of the item's "husk_sub_part_types".
struct LoosePart {
    // Already moved to its place in the model, so it can go into the intact mesh as it is; pivot
    // repeats that place for the husk's node.
    Draft draft;
    Vec3 pivot;
};

struct Wreckable {
    Draft body{SurfaceType::Metal};
    // Goes into the intact mesh only, so it is gone from the husk.
    Draft burnsAway{SurfaceType::Cloth};
    std::vector<LoosePart> parts;
    // Must hold at least one point, because addWreckable reads the first and the last.
    std::vector<Vec3> fires;

    void addPart(const Draft& aboutOrigin, Vec3 place) { parts.push_back({aboutOrigin.moved(place), place}); }
};

void addWreckable(DataSet& data, const std::string& name, const Wreckable& thing)
{
    Mesh whole(name);
    Mesh husk(name + "x", "bldg"); // That draw type leaves out the parts that have flown off.
    // Works on a copy, since thing.body is needed again, without the burnt-away pieces, for the
    // husk.
    Draft(thing.body).add(thing.burnsAway).into(whole);
    thing.body.charred().into(husk);
    // Nodes are created in the order of the addPart calls, so reordering those calls in a builder
    // breaks the match with "husk_sub_part_types".
    for (const auto& [draft, pivot] : thing.parts) {
        draft.into(whole);
        draft.charred().into(husk, husk.node(pivot));
    }
    for (Vec3 fire : thing.fires)
        husk.point("Fire", fire, kUp);
    // The first fire doubles as "Dead" and the last as "Other", so the order of the list matters;
    // with a single fire both share one spot.
    husk.point("Dead", thing.fires.front(), kUp);
    husk.point("Other", thing.fires.back(), kUp);
    whole.addTo(data);
    husk.addTo(data);
}

// The axle lies along y and the centre is at the origin, so a wheel placed at a height equal to
// its radius touches height 0. The hub sticks out 0.02 on each side to stay visible.
Draft wheel(float radius, float width, Color tyre)
{
    return Draft(SurfaceType::Metal)
        .add(cylinder({0, -width / 2, 0}, {0, width / 2, 0}, radius, radius, 10), tyre)
        .trim(cylinder({0, -width / 2 - 0.02f, 0}, {0, width / 2 + 0.02f, 0}, radius / 2), kOlive);
}

Wreckable truck()
{
    Wreckable truck;
    // The windscreen beam follows the slope of the cab's front, and the side panes are 2.24 wide
    // against the cab's 2.2, so they show on both sides.
    truck.body.solid(box({-3.2f, -0.8f, 0.45f}, {3.1f, 0.8f, 1}), kGunmetal)
        .solid(prism({{0.6f, -1.1f, 0.95f},
                      {2, -1.1f, 0.95f},
                      {2, -1.1f, 1.85f},
                      {1.8f, -1.1f, 2.55f},
                      {0.6f, -1.1f, 2.55f}},
                     {0, 2.2f, 0}),
               kOlive)
        .add(beam({1.98f, 0, 1.95f}, {1.84f, 0, 2.45f}, 1.9f, 0.05f) + boxAt({1.25f, 0, 2.17f}, {0.85f, 2.24f, 0.5f}),
             kDarkPane)
        .solid(box({-3.25f, -1.2f, 1.1f}, {0.45f, 1.2f, 1.75f}), shade(kOlive, 0.85f))
        .add(boxAt({3.2f, 0, 0.75f}, {0.16f, 2.3f, 0.22f}), kGunmetal)
        .add(boxAt({2.45f, 1, 1.15f}, {1.3f, 0.42f, 0.08f}).withMirror(), kOlive)
        .trim(boxAt({3.1f, 0, 1.35f}, {0.06f, 1, 0.55f}), kRubber)
        .trim(cylinder({3, 0.95f, 1.32f}, {3.12f, 0.95f, 1.32f}, 0.12f).withMirror(), kSunlight);
    // Starts at 1.75, the top of the load bed, so the husk is left with an open bed.
    truck.burnsAway.solid(prism({{-3.2f, -1.17f, 1.75f},
                                 {-3.2f, 1.17f, 1.75f},
                                 {-3.2f, 1.17f, 2.7f},
                                 {-3.2f, 0.7f, 3.1f},
                                 {-3.2f, -0.7f, 3.1f},
                                 {-3.2f, -1.17f, 2.7f}},
                                {3.6f, 0, 0}),
                          kCanvas);
    truck.addPart(Draft(SurfaceType::Metal).solid(bevelledBox({}, {1.15f, 1.5f, 0.8f}, 0.1f), kOlive),
                  {2.53f, 0, 1.4f});
    for (const float x : {2.4f, -1.1f, -2.3f})
        for (const float y : {1.0f, -1.0f})
            truck.addPart(wheel(0.53f, 0.38f, kRubber), {x, y, 0.53f});
    // The first burns inside the bonnet, the second just above the bed, where the canvas was.
    truck.fires = {{2.4f, 0, 1.1f}, {-1.4f, 0, 1.8f}};
    return truck;
}

// The waterline is at height 0.
Draft hull(float length, float beam, float freeboard, Color paint, Color deck)
{
    // Length shrinks half as much as width: for a 40 by 9 hull, scale 0.6 gives a half-length of
    // 16 but a half-beam of 2.7. The nine points keep their order at each height, so the outlines
    // correspond corner by corner.
    const auto plan = [&](float height, float scale) {
        const float x = length / 2 * (0.5f + scale / 2);
        const float y = beam / 2 * scale;
        return Outline{{x, 0, height},          {x * 0.72f, y * 0.66f, height}, {x * 0.35f, y, height},
                       {-x * 0.8f, y, height},  {-x, y * 0.7f, height},         {-x, -y * 0.7f, height},
                       {-x * 0.8f, -y, height}, {x * 0.35f, -y, height},        {x * 0.72f, -y * 0.66f, height}};
    };
    // The deck ends up at the freeboard height, so whatever stands on it is placed at that z. A
    // freeboard of 3 puts the bottom at -2.1 and the change from rust to paint at 0.45.
    return Draft(SurfaceType::Metal)
        .solid(loft({plan(-freeboard * 0.7f, 0.6f), plan(freeboard * 0.15f, 0.86f)}), kRust)
        .solid(loft({plan(freeboard * 0.15f, 0.86f), plan(freeboard, 1)}), paint)
        .add(loft({plan(freeboard, 0.92f), plan(freeboard + 0.04f, 0.92f)}), deck);
}

// It stands on its origin.
Draft deckhouse(Vec3 size)
{
    // The first pane box reaches 0.52 of the length forward, just past the wall at 0.5; the second
    // is 0.06 wider than the house. Windows thus show in front and at the sides, but not at the
    // back.
    return Draft(SurfaceType::Metal)
        .solid(boxAt({0, 0, size.z / 2}, size), kShipWhite)
        .add(boxAt({0.12f * size.x, 0, size.z - 0.45f}, {0.8f * size.x, size.y * 0.85f, 0.45f}) +
                 boxAt({0.1f * size.x, 0, size.z - 0.45f}, {0.6f * size.x, size.y + 0.06f, 0.45f}),
             kDarkPane)
        .add(boxAt({0, 0, size.z}, {size.x + 0.3f, size.y + 0.3f, 0.1f}), kSteel);
}

Draft mast(float height)
{
    return Draft(SurfaceType::Metal)
        .add(cylinder({}, {0, 0, height}, height / 40, height / 70, 5) +
                 boxAt({0, 0, height * 0.75f}, {height / 60, height / 3, height / 60}),
             kShipWhite);
}

Draft funnel(float radius, float height)
{
    // The sooty top comes on top of the given height, so the whole is 1.2 times as tall.
    return Draft(SurfaceType::Metal)
        .add(cylinder({}, {0, 0, height}, radius), shade(kAccent, 0.8f))
        .add(cylinder({0, 0, height}, {0, 0, height * 1.2f}, radius), kSoot);
}

Draft cargo(Vec3 size, Color color)
{
    return Draft(SurfaceType::Metal).solid(bevelledBox({0, 0, size.z / 2}, size, 0.08f), color);
}

Wreckable boat()
{
    Wreckable boat;
    boat.body = hull(7, 2.4f, 0.7f, kWater, kWood).add(deckhouse({1.5f, 1.4f, 1.5f}).moved({0.3f, 0, 0.7f}));
    // Stands on the deckhouse roof: 0.7 of freeboard plus 1.5 of house gives 2.2.
    boat.addPart(mast(1.6f), {0, 0, 2.2f});
    boat.addPart(cargo({0.9f, 1.1f, 0.45f}, kGunmetal), {-2.4f, 0, 0.7f});
    boat.fires = {{-1.6f, 0, 0.8f}, {1.6f, 0, 0.8f}};
    return boat;
}

Wreckable trawler()
{
    Wreckable ship;
    ship.body = hull(16, 4.6f, 1.5f, kLeaf, kWood).add(deckhouse({3.6f, 3, 2.6f}).moved({-3, 0, 1.5f}));
    ship.addPart(mast(7), {3, 0, 1.5f});
    // The roof again, 1.5 + 2.6 = 4.1; change the house and this has to follow.
    ship.addPart(funnel(0.4f, 1.2f), {-4, 0, 4.1f});
    ship.addPart(cargo({2.2f, 2.2f, 0.6f}, kSteel), {0.8f, 0, 1.5f});
    ship.fires = {{1, 0, 1.6f}, {-6, 0, 1.6f}};
    return ship;
}

Wreckable largeShip(Color paint, Color deck)
{
    Wreckable ship;
    ship.body = hull(40, 9, 3, paint, deck)
                    .add(deckhouse({7, 7, 2.6f}).moved({-13, 0, 3}))
                    .add(deckhouse({4, 6, 2.4f}).moved({-12, 0, 5.6f}));
    // Stands on the lower house, at 3 + 2.6 = 5.6, behind the upper one. Funnel and mast come
    // first in the part order of both ships built on this hull.
    ship.addPart(funnel(1, 3.2f), {-15.3f, 0, 5.6f});
    ship.addPart(mast(8), {14, 0, 3});
    ship.fires = {{0, 0, 3.1f}, {8, 0, 3.1f}, {-12, 0, 8.1f}};
    return ship;
}

Wreckable freighter()
{
    Wreckable ship = largeShip(kGunmetal, kEarth);
    const Color containers[] = {kRust, kWater, kOlive};
    for (int bay = 0; bay < 3; ++bay) {
        // Boxes 5.8 long every 6.2 leave gaps of 0.4, and the row from -8.4 to 9.8 clears the
        // deckhouse and the mast.
        const Vec3 place{-5.5f + 6.2f * float(bay), 1.4f, 3};
        ship.addPart(cargo({5.8f, 2.5f, 2.4f}, containers[bay]), place);
        // The second row belongs to the body and stays on the wreck. Shifting the colour by one,
        // wrapping from the last bay to the first colour, keeps boxes side by side from matching.
        ship.body.add(cargo({5.8f, 2.5f, 2.4f}, containers[(bay + 1) % 3]).moved(place - kLeft * 2.8f));
    }
    return ship;
}

Wreckable tanker()
{
    Wreckable ship = largeShip(kDeepWater, kLeaf);
    // Its underside, 5.2 - 0.2, rests on the tank tops at 5. Being part of the body, it stays when
    // the tanks fly off.
    ship.body.add(cylinder({-9, 0, 5.2f}, {11, 0, 5.2f}, 0.2f), kAccent);
    for (const float x : {-5.5f, 0.7f, 6.9f})
        ship.addPart(Draft(SurfaceType::Metal).solid(cylinder({}, {0, 0, 2}, 2.8f, 2.2f, 10), kShipWhite), {x, 0, 3});
    return ship;
}

Draft underframe()
{
    Draft frame(SurfaceType::HeavyMetal);
    frame.solid(box({-3.6f, -1.2f, 0.75f}, {3.6f, 1.2f, 1.25f}), kGunmetal)
        .add(cylinder({-4, 0.75f, 1}, {4, 0.75f, 1}, 0.13f).withMirror(), kRubber);
    // Wheel positions mirror in x and y, which keeps the frame the same from both ends. The wheels
    // reach down to 0.62 - 0.42 = 0.2, not to 0.
    for (const float x : {-2.6f, -1.5f, 1.5f, 2.6f})
        for (const float y : {0.72f, -0.72f})
            frame.add(wheel(0.42f, 0.14f, kRubber).moved({x, y, 0.62f}));
    return frame;
}

// A shunter looks the same from both ends, as it must when it reverses on the spot.
void addTrain(DataSet& data)
{
    constexpr Color kLivery = shade(kTeamRed, 0.7f);
    Draft locomotive = underframe();
    // Each piece is centred on x = 0 to keep the ends alike. The lamp cylinder runs right through
    // the body and shows 0.05 at either end, making both lamps at once.
    locomotive.solid(bevelledBox({0, 0, 1.95f}, {6.6f, 1.7f, 1.5f}, 0.2f), kLivery)
        .solid(boxAt({0, 0, 2.4f}, {2.2f, 2.3f, 2.3f}), kLivery)
        .add(boxAt({0, 0, 3.05f}, {2.25f, 1.9f, 0.55f}) + boxAt({0, 0, 3.05f}, {1.6f, 2.35f, 0.55f}), kDarkPane)
        .add(bevelledBox({0, 0, 3.62f}, {2.5f, 2.5f, 0.2f}, 0.08f), kSteel)
        .trim(boxAt({0, 0, 1.7f}, {6.64f, 1.74f, 0.2f}), kAccent)
        .trim(cylinder({-3.35f, 0, 2.25f}, {3.35f, 0, 2.25f}, 0.16f), kSunlight);
    locomotive.addTo(data, "loco");
    // The husk is the whole engine charred in one piece, with no nodes or fire points; the wagon
    // gets no husk at all.
    locomotive.charred().addTo(data, "locox");

    Draft wagon = underframe();
    wagon.solid(box({-3.5f, -1.2f, 1.25f}, {3.5f, 1.2f, 3.3f}), kEarth)
        .add(bevelledBox({0, 0, 3.4f}, {7.2f, 2.6f, 0.3f}, 0.14f), kSteel)
        .add(boxAt({0, 0, 2.2f}, {1.8f, 2.5f, 1.8f}), kMud);
    // The ribs are 2.48 wide against the 2.4 of the walls, so each stands out 0.04 on both sides.
    for (const float x : {-3.4f, -2.1f, 2.1f, 3.4f})
        wagon.trim(boxAt({x, 0, 2.27f}, {0.12f, 2.48f, 2.05f}), kBark);
    wagon.addTo(data, "wagon");
}

} // namespace

void addTransportModels(DataSet& data)
{
    // The names given here are the ones stored, each with a second mesh under the same name plus
    // "x", such as "lorryx".
    addWreckable(data, "lorry", truck());
    addWreckable(data, "launch", boat());
    addWreckable(data, "trawler", trawler());
    addWreckable(data, "freighter", freighter());
    addWreckable(data, "tanker", tanker());
    addTrain(data);
}

} // namespace sample
