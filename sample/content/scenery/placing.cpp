#include "sample/content/scenery.h"
#include "sample/kit/landscape.h"
#include "sample/kit/picture.h"

#include <cmath>
#include <numbers>

namespace sample {

void placeInLine(MissionBuilder& mission, Decoration piece, const Spot& start, int count, double spacing)
{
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

    const auto seed = std::uint32_t(std::abs(centre.x * 31 + centre.y));
    for (int attempt = 0, planted = 0; planted < count && attempt < count * kTriesPerTree; ++attempt) {
        const auto roll = [&](int purpose) { return whiteNoise(attempt, purpose, seed); };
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

} // namespace sample
