/*
 * Sets out scenery in a mission and marks the larger pieces as obstacles for navigation. Lines and
 * woods are placed one decoration at a time, with woods consulting the landscape for each spot.
 * The obstacle pass then reads the mission's decoration and item records, so it must run once they
 * are all there; it knows nothing of later ones.
 */
#include "sample/content/scenery.h"
#include "sample/kit/landscape.h"
#include "sample/kit/nav_builder.h"
#include "sample/kit/picture.h"

#include <cmath>
#include <numbers>

namespace sample {

void placeInLine(MissionBuilder& mission, Decoration piece, const Spot& start, int count, double spacing)
{
    // Headings run clockwise from +y, so 90 steps along +x. The first piece stands on the start
    // itself.
    const double bearing = start.heading * std::numbers::pi / 180;
    for (int i = 0; i < count; ++i) {
        Spot spot = start;
        spot.x += std::sin(bearing) * spacing * i;
        spot.y += std::cos(bearing) * spacing * i;
        mission.decoration(piece, spot);
    }
}

void plantWoods(MissionBuilder& mission, const Landscape& map, const Spot& centre, double radius, int count)
{
    constexpr int kTriesPerTree = 8;
    constexpr float kShoreHeight = 3;
    constexpr Decoration kInland[] = {kPineTree, kPineTree, kPineTree, kOakTree, kOakTree, kOakTree, kCopse, kBoulder};

    // The seed comes from the centre, so a wood grows the same way each time. abs matters, as
    // converting a negative double to unsigned is undefined.
    const auto seed = std::uint32_t(std::abs(centre.x * 31 + centre.y));
    // The limit on attempts ends the loop where little ground is wild; fewer trees are then
    // planted.
    for (int attempt = 0, planted = 0; planted < count && attempt < count * kTriesPerTree; ++attempt) {
        const auto roll = [&](int purpose) { return whiteNoise(attempt, purpose, seed); };
        // The square root spreads trees evenly by area; without it they would crowd the centre.
        const double distance = radius * std::sqrt(roll(0));
        const double bearing = 2 * std::numbers::pi * roll(1);
        const auto x = float(centre.x + distance * std::sin(bearing));
        const auto y = float(centre.y + distance * std::cos(bearing));
        if (!map.isWild(x, y))
            continue;
        const bool onShore = map.heightAt(x, y) < map.waterHeight() + kShoreHeight;
        const Decoration kind = onShore ? kPalmTree : kInland[std::size_t(roll(2) * 1000) % std::size(kInland)];
        mission.decoration(kind, {x, y, int(roll(3) * 360)});
        ++planted;
    }
}

void steerRoundScenery(NavBuilder& nav, const MissionBuilder& mission)
{
    // Length lies along the piece's heading. Kinds that are not listed, such as trees, add no
    // obstacle.
    constexpr struct {
        int itemId;
        double length;
        double width;
    } kFootprints[] = {
        {kGuardhouse, 13, 8}, {kHut, 6, 5},        {kHouse, 7, 10},          {kBarn, 14, 9},
        {kShed, 4, 3},        {kTent, 5, 4},       {kWatchtower, 3.5, 3.5},  {kFence, 4, 0.3},
        {kSandbags, 1, 3},    {kFuelTank, 6, 2.5}, {kParkedTruck, 6.5, 2.4}, {kCrate, 1.2, 1.2},
        {kSignalBox, 3.4, 3},
    };
    for (const auto* records : {&mission.file.decorations, &mission.file.items})
        for (const MissionRecord& record : *records)
            for (const auto& [itemId, length, width] : kFootprints)
                if (record.itemId == itemId)
                    nav.obstacle({fixed_ToFloat(record.position.x), fixed_ToFloat(record.position.y), record.heading},
                                 length, width);
}

} // namespace sample
