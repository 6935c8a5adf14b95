// The pointer of the controls screen, where the mouse is set up: a solid arrow that swings about its upright edge.

#include "sample/content/content.h"
#include "sample/kit/mesh.h"
#include "sample/kit/palette.h"

#include <cmath>
#include <numbers>

namespace sample {
namespace {

// The menu draws a pointer model one unit from its camera, whose view is this wide across the 800 menu pixels.
constexpr float kFieldOfView = 60;
const float kUnitsPerPixel = 2 * std::tan(kFieldOfView * std::numbers::pi_v<float> / 360) / 800;

// A point of the arrow's outline, in menu pixels from its tip: right along the model's y, down along -z.
Vec3 at(float right, float down, float depth = 0)
{
    return Vec3{depth, right, -down} * kUnitsPerPixel;
}

} // namespace

void addMenuPointer(DataSet& data)
{
    using namespace palette;
    constexpr float kThickness = 3; // Menu pixels.
    Mesh pointer("mn_pointer");
    const int arrow = pointer.node();
    pointer.sway(arrow, Axis::Z, 35, 0.4f);
    // The arrow's outline has a notch, so it is made of two convex halves, with a dark rim behind them.
    constexpr struct {
        Color color;
        float grow;
        float depth;
    } kLayers[] = {{kAccent, 0, 0}, {kInk, 1.6f, -1}};
    for (const auto& [color, grow, depth] : kLayers) {
        const Outline head = {at(0, 0, depth), at(13.5f + grow, 12.5f + 0.6f * grow, depth),
                              at(6.5f, 13 + grow, depth)};
        const Outline tail = {at(0, 0, depth), at(6.5f, 13 + grow, depth), at(0, 18.5f + grow, depth)};
        for (const Outline& half : {head, tail})
            pointer.add(prism(half, at(0, 0, -kThickness)), color, arrow).ghost();
    }
    pointer.addTo(data);
}

} // namespace sample
