// The creatures and searchlights of a multiplayer map live on the host; a guest sees them as the host sends them.

#include "tests/support/match_play.h"
#include "world/geometry.h"
#include "world/object_store.h"

namespace {

constexpr int kSearchlight = 1649;
constexpr int kGull = 1670;
constexpr int kPenguin = 1671;
constexpr int kPiranha = 1672;

struct Sighting {
    int index = -1;
    FixedVec3 position;
    Angle heading = 0;
};

Sighting sight(int itemId)
{
    const WorldObject* object = findObject(itemId);
    return object ? Sighting{obj_IndexOf(object), object->pose.position, object->pose.heading} : Sighting{};
}

Sighting sightAt(int index)
{
    const WorldObject* object = obj_AtIndex(index);
    return object ? Sighting{index, object->pose.position, object->pose.heading} : Sighting{};
}

double unitsBetween(const Sighting& one, const Sighting& other)
{
    return fixed_ToFloat(geo_Length(one.position - other.position));
}

double degreesBetween(const Sighting& one, const Sighting& other)
{
    return double(geo_AngleSize(one.heading - other.heading)) * 360 / 4294967296.0;
}

TEST(MultiplayerWildlife, AGuestSeesTheHostsCreaturesAndSearchlightWhereTheHostHasThem)
{
    Match match;
    Machine& ada = match.host("Ada", {{"mp_gametype", "2"}}, kSecondMap);
    Machine& ben = match.join("Ben");
    ASSERT_FALSE(HasFailure());

    const struct {
        const char* what;
        int itemId;
        double leastMove; // Units, or degrees for the searchlight, in the time waited.
        double tolerance;
    } kinds[] = {
        {"gull", kGull, 10, 3},
        {"penguin", kPenguin, 1, 1},
        {"searchlight", kSearchlight, 5, 4},
    };
    Sighting first[std::size(kinds)];
    for (std::size_t kind = 0; kind < std::size(kinds); ++kind) {
        first[kind] = ada.run([id = kinds[kind].itemId] { return sight(id); });
        ASSERT_GE(first[kind].index, 0) << kinds[kind].what << " on the map";
    }

    // Close by, where the host sends him the creatures most often and he can see them.
    ben.run([index = first[1].index] { standBefore(obj_AtIndex(index)->pose.position, 14); });
    match.wait(20'000);
    for (std::size_t kind = 0; kind < std::size(kinds); ++kind) {
        const auto& [what, itemId, leastMove, tolerance] = kinds[kind];
        const bool turns = itemId == kSearchlight;
        const Sighting onHost = ada.run([index = first[kind].index] { return sightAt(index); });
        const Sighting onGuest = ben.run([index = first[kind].index] { return sightAt(index); });
        const auto apart = turns ? degreesBetween : unitsBetween;
        EXPECT_GT(apart(onHost, first[kind]), leastMove) << what << " keeps still on the host";
        EXPECT_LT(apart(onGuest, onHost), tolerance) << what;
    }

    // A fish that swims as it always has tells the guests nothing; one that is killed does, and floats up.
    const int fish = ada.run([] { return obj_IndexOf(findObject(kPiranha)); });
    ASSERT_GE(fish, 0) << "piranha on the map";
    ada.run([fish] { obj_AtIndex(fish)->health = 0; });
    match.wait(5000);
    EXPECT_TRUE(ben.run([fish] { return obj_AtIndex(fish)->has(ObjectFlag::Dead); }));
    EXPECT_LT(unitsBetween(ben.run([fish] { return sightAt(fish); }), ada.run([fish] { return sightAt(fish); })), 0.5);
    match.photograph(ben, "multiplayer_harbour_life");
}

} // namespace
