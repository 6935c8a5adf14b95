// The model that turns beside the options: a field radar on its tripod.

#include "sample/content/content.h"
#include "sample/kit/mesh.h"
#include "sample/kit/palette.h"

namespace sample {
namespace {

constexpr float kTurnsPerSecond = 0.15f;

} // namespace

void addMenuModel(DataSet& data)
{
    using namespace palette;
    Mesh radar("mn_radar");
    for (const Vec3 foot : {Vec3{1.1f, 0, 0}, Vec3{-0.55f, 0.95f, 0}, Vec3{-0.55f, -0.95f, 0}}) {
        radar.add(beam({0, 0, 1.1f}, foot, 0.1f, 0.1f), kSteel);
        radar.add(beam({0, 0, 0.45f}, foot * 0.6f + Vec3{0, 0, 0.44f}, 0.05f, 0.05f), kGunmetal);
        radar.add(cylinder(foot, foot + Vec3{0, 0, 0.07f}, 0.17f), kGunmetal);
    }
    radar.add(cylinder({0, 0, 0.35f}, {0, 0, 1.35f}, 0.13f), kGunmetal);

    const int head = radar.node({0, 0, 1.35f});
    radar.turn(head, Axis::Z, kTurnsPerSecond);
    radar.add(bevelledBox({-0.12f, 0, 1.55f}, {0.75f, 0.6f, 0.45f}, 0.06f), kOlive, head);
    radar.add(beam({-0.3f, 0, 1.7f}, {0, 0, 2.2f}, 0.2f, 0.14f), kOlive, head);

    // A node does not follow its parent's turn, so the dish repeats the head's, and nods once when the menu is
    // clicked. Both turns are waves of one clock, which keeps the two together.
    const int dish = radar.node({-0.06f, 0, 2.2f}, head);
    radar.turn(dish, Axis::Z, kTurnsPerSecond);
    radar.swing(dish, Axis::Y, ControlRegister::Swing, 0, -25);
    radar.add(cylinder({-0.06f, 0, 2.17f}, {0.3f, 0, 2.31f}, 0.2f, 0.92f, 12), kKhaki, dish);
    radar.add(cylinder({0.3f, 0, 2.31f}, {0.31f, 0, 2.314f}, 0.8f, 0.8f, 12), kCanvas, dish);
    for (const Vec3 rim : {Vec3{0.02f, 0, 3.05f}, Vec3{0.45f, 0.7f, 1.95f}, Vec3{0.45f, -0.7f, 1.95f}})
        radar.add(beam(rim, {1.0f, 0, 2.58f}, 0.035f, 0.035f), kSteel, dish);
    radar.add(cylinder({0.9f, 0, 2.54f}, {1.12f, 0, 2.63f}, 0.1f), radar.lamp(kAccent), dish);
    radar.addTo(data);
}

} // namespace sample
