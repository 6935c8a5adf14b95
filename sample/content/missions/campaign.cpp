// The campaign's mission: from the landing beach up the road to the camp and the village.

#include "sample/content/content.h"
#include "sample/content/maps.h"
#include "sample/kit/mission_builder.h"

namespace sample {

void addCampaignMission(DataSet& data)
{
    MissionBuilder mission("First Light", island::kName, [](double x, double y) {
        return island::map().groundAt(float(x), float(y)).z / double(kFixedOne);
    });
    mission.file.header.environmentName = kDayEnvironment;
    mission.playerStart({island::kLanding.x, island::kLanding.y});
    mission.soldier(5310, {island::kLanding.x + 3, island::kLanding.y + 8, 200}, 1);
    data.add("C04M01.bms", mission.write());
}

} // namespace sample
