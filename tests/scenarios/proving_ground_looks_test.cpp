#include "tests/scenarios/proving_ground.h"

#include "models/model_draw.h"
#include "models/model_object.h"

#include <algorithm>

namespace {

using namespace sample;

constexpr int kRangerRifleman = 5310;

TEST_F(ProvingGround, RangersBendAtTheirJointsBetweenTwoBones)
{
    const WorldObject& ranger = exhibit(kRangerRifleman);
    EXPECT_EQ(ranger.model->vertexKind, VertexKind::TwoBone);
    const Frame shown = photograph(ranger, "ranger_two_bones", 0);
    model_ToggleSkinnedDraw();
    const Frame hidden = photograph(ranger, "ranger_two_bones_left_out", 0);
    model_ToggleSkinnedDraw();
    EXPECT_GT(countDifferences(shown, hidden, 8), 2000) << "the soldier fills a good part of the picture";
}

} // namespace
