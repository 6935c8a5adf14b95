// What is seen in flight, and the flashes on the guns of vehicles.

#include "sample/content/weapons/arms.h"
#include "sample/formats/tga.h"
#include "sample/kit/mesh.h"
#include "sample/kit/palette.h"

#include <cmath>

namespace sample {
namespace {

using namespace palette;

constexpr std::string_view kFlamePicture = "gunflame.tga";

// Two crossed faces along x.
Shape cross(float from, float to, float halfWidth)
{
    const Shape level = panel({{from, -halfWidth, 0}, {to, -halfWidth, 0}, {to, halfWidth, 0}, {from, halfWidth, 0}});
    return level + level.turned(turn(0, 0, 90));
}

void addMissile(DataSet& data, std::string_view name, float length, float radius, Color body, Color nose)
{
    const float tail = -length;
    const float shoulder = -3 * radius;
    Mesh mesh(name);
    mesh.add(cylinder({tail, 0, 0}, {shoulder, 0, 0}, radius), body).smooth().ghost();
    mesh.add(cylinder({shoulder, 0, 0}, {}, radius, radius / 5), nose).smooth().ghost();
    const Shape fin = prism({{tail, 0, radius}, {tail + 4 * radius, 0, radius}, {tail, 0, 3 * radius}}, kLeft * 0.01f);
    for (const float roll : {45.0f, 135.0f, 225.0f, 315.0f})
        mesh.add(fin.turned(turn(0, 0, roll)), kGunmetal).ghost();
    mesh.add(cross(tail - 10 * radius, tail + radius, 2.5f * radius), mesh.flare(kFlamePicture)).ghost();
    mesh.addTo(data);
}

void addFlash(DataSet& data, std::string_view name, float length)
{
    Mesh mesh(name);
    mesh.add(cross(0, length, length / 3), mesh.flare(kFlamePicture)).ghost();
    mesh.addTo(data);
}

// The streak trails the round over the ground it has just covered and thins out behind it, so a round on its way to
// the viewer does not reach him before it arrives, and one that passes close by is a thin line.
void addTracer(DataSet& data)
{
    Mesh mesh("tracer", "trcr");
    const int streak = mesh.node();
    mesh.stretch(streak, Axis::X, ControlRegister::TracerScale, 0.1f, 1);
    mesh.add(cylinder({-8, 0, 0}, {}, 0.002f, 0.012f, 4), mesh.lamp(mix(kFlash, kFlame, 0.4f)), streak).ghost();
    mesh.addTo(data);
}

} // namespace

void addOrdnanceModels(DataSet& data)
{
    data.add(kFlamePicture, writeTga(Picture::generate(32, 32, [](float u, float v) {
                 const float heat = smoothStep(0.5f, 0, std::hypot(u - 0.5f, v - 0.5f));
                 return shade(mix(kFlame, kFlash, heat), heat);
             })));
    addMissile(data, "rocket", 0.9f, 0.04f, kOlive, kAccent);
    addMissile(data, "heatseek", 1.4f, 0.04f, kSnow, kTeamRed);
    addMissile(data, "guided", 1.6f, 0.09f, kGunmetal, kGlass);
    addFlash(data, "gunflash", 1.2f);
    addFlash(data, "bigflash", 3);
    addTracer(data);

    Mesh flare("decoy");
    flare.add(ellipsoid({}, {0.15f, 0.15f, 0.15f}, 6, 4), flare.lamp(kFlash)).ghost();
    flare.addTo(data);
}

} // namespace sample
