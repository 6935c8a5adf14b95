#pragma once

// The two maps, for those who lay out missions on them. A mission's header names a map and one of the environments.
// Anything inside a Place stands at `place.at(east, north)`; anywhere else, ask the map: `island::map().groundAt(x,
// y)`. North is +y. The sun stands in the west.

#include "sample/data_set.h"
#include "sample/kit/landscape.h"

namespace sample {

constexpr std::string_view kDayEnvironment = "day";
constexpr std::string_view kDuskEnvironment = "dusk";
constexpr std::string_view kNightEnvironment = "night"; // Goes with the mission's dark flag, which shows the stars.

// A green island with a bay in the south and a range of hills across the north. The road runs from the landing north
// through the camp, east along y = -552 through the village, and north along x = 712 up to the outpost. A lane leads
// from the village south and east to the harbour.
namespace island {

constexpr std::string_view kName = "island";
constexpr float kWaterHeight = 10;

// The same island, drawn from a map of its heights in half units, which the game smooths. Only the proving ground is
// laid out on it.
constexpr std::string_view kDepthMapName = "island_d";

constexpr Place kLanding{248, -728, 20, 11.5f}; // A beach, with the sea to the south-west.
constexpr Place kCamp{248, -616, 34, 15};       // Has a helipad 16 units west of its middle.
constexpr Place kVillage{488, -552, 60, 17};    // Around the fork in the road.
constexpr Place kHarbour{584, -680, 24, 11.5f}; // The bay lies to its south-east.
constexpr Place kOutpost{712, -376, 44, 30};    // Has a helipad 16 units east and 16 north of its middle.
constexpr Place kLookout{408, -392, 12, 48};    // A hilltop above the village.

const Landscape& map();

} // namespace island

// Dry rolling country around a lake. Two bases face each other across a low hill, joined by a road along y = -520; a
// branch along x = 408 leads north to the airfield and south to the lake.
namespace highland {

constexpr std::string_view kName = "highland";
constexpr float kWaterHeight = 16;

constexpr Place kBlueBase{328, -520, 40, 26}; // Has a helipad 16 units west and 16 north of its middle.
constexpr Place kRedBase{696, -520, 40, 26};  // Has a helipad 16 units east and 16 south of its middle.
constexpr Place kHill{512, -464, 22, 38};
constexpr Place kFarm{568, -600, 34, 24};
constexpr Place kLakeside{408, -680, 22, 17.5f}; // The lake lies to its south.
constexpr Place kAirfield{456, -232, 110, 28};   // A runway along y = -200 from x = 368 to 544, an apron south of it.

const Landscape& map();

} // namespace highland

void addMaps(DataSet& data);

// The pictures that both maps share: ground detail, tiles, scorches and clouds.
void addLandscapePictures(DataSet& data);

// The small plants, and the sun, the moon, the stars and their glare.
void addLandscapeModels(DataSet& data);

} // namespace sample
