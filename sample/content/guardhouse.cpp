// A house of two rooms that is drawn room by room, and a stack of stores with a blob shadow.

#include "sample/content/content.h"
#include "sample/formats/dds.h"
#include "sample/formats/tga.h"
#include "sample/kit/mesh.h"
#include "sample/kit/palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace sample {
namespace {

// A cell is the node that holds it. The door comes after the last of them.
enum Cell { kOutside, kFrontRoom, kBackRoom };

// To the middle of the walls, whose outer half belongs to the outside and inner half to a room.
constexpr float kHalfLength = 6;
constexpr float kHalfWidth = 3.5f;
constexpr float kSkin = 0.15f;
constexpr float kFloor = 0.1f;
constexpr float kCeiling = 3.1f;
constexpr float kRidge = 5;

struct Opening {
    float from = 0; // Along its wall.
    float to = 0;
    float bottom = 1.1f;
    float top = 2.3f;
};

// As seen from the cell that it faces, a wall runs from left to right.
struct Wall {
    Vec3 start;
    Vec3 end;
    Cell behind;
    Cell facing;
    std::optional<Opening> opening;

    Vec3 along() const { return normalize(end - start); }
    Vec3 front() const { return cross(along(), {0, 0, 1}); }
    Vec3 at(float distance, float height) const { return start + along() * distance + Vec3{0, 0, height}; }
};

constexpr Opening kDoorway{2.2f, 3.8f, kFloor, 2.5f};
constexpr Opening kWindow{2.2f, 3.8f};

constexpr Wall kWalls[] = {
    {{-kHalfLength, -kHalfWidth, 0}, {0, -kHalfWidth, 0}, kFrontRoom, kOutside, kDoorway},
    {{0, -kHalfWidth, 0}, {kHalfLength, -kHalfWidth, 0}, kBackRoom, kOutside, kWindow},
    {{kHalfLength, -kHalfWidth, 0}, {kHalfLength, kHalfWidth, 0}, kBackRoom, kOutside, {}},
    {{kHalfLength, kHalfWidth, 0}, {0, kHalfWidth, 0}, kBackRoom, kOutside, {}},
    {{0, kHalfWidth, 0}, {-kHalfLength, kHalfWidth, 0}, kFrontRoom, kOutside, kWindow},
    {{-kHalfLength, kHalfWidth, 0}, {-kHalfLength, -kHalfWidth, 0}, kFrontRoom, kOutside, Opening{2.7f, 4.3f}},
    {{0, -kHalfWidth, 0}, {0, kHalfWidth, 0}, kFrontRoom, kBackRoom, Opening{4.4f, 6, kFloor, 2.5f}},
};

void addWallHalf(Mesh& house, const Wall& wall, Cell cell, Paint paint)
{
    const Vec3 thickness = wall.front() * (cell == wall.facing ? kSkin : -kSkin);
    const auto piece = [&](float from, float to, float bottom, float top) {
        if (top > bottom)
            house.add(box(wall.at(from, bottom), wall.at(to, top) + thickness), paint, cell).solid();
    };
    const float span = length(wall.end - wall.start);
    if (!wall.opening)
        return piece(0, span, kFloor, kCeiling);
    const Opening& hole = *wall.opening;
    piece(0, hole.from, kFloor, kCeiling);
    piece(hole.to, span, kFloor, kCeiling);
    piece(hole.from, hole.to, kFloor, hole.bottom);
    piece(hole.from, hole.to, hole.top, kCeiling);
}

void addWall(Mesh& house, const Wall& wall, Paint brick, Paint plaster)
{
    addWallHalf(house, wall, wall.behind, plaster);
    addWallHalf(house, wall, wall.facing, wall.facing == kOutside ? brick : plaster);
    if (const auto& hole = wall.opening)
        house.portal({wall.at(hole->from, hole->bottom), wall.at(hole->to, hole->bottom), wall.at(hole->to, hole->top),
                      wall.at(hole->from, hole->top)},
                     wall.behind, wall.facing);
}

void addShell(Mesh& house, Paint roofing)
{
    constexpr float kEaves = 0.5f;
    const float x = kHalfLength + kEaves;
    const float y = kHalfWidth + kEaves;
    house.add(box({-x, -y, -1}, {x, y, kFloor - 0.02f}), shade(palette::kConcrete, 0.65f)).solid();
    house.add(prism({{-x, -y, kCeiling + 0.02f}, {-x, y, kCeiling + 0.02f}, {-x, 0, kRidge}}, {2 * x, 0, 0}), roofing)
        .solid();
    for (const float endX : {-kHalfLength - kSkin, kHalfLength + kSkin})
        house.add(boxAt({endX, kHalfWidth + kSkin, 1.6f}, {0.45f, 0.45f, 3.1f}).withMirror(), palette::kConcrete);
    house.occluder(box({-kHalfLength, -kHalfWidth, 0}, {kHalfLength, kHalfWidth, kCeiling}),
                   OccluderType::WithOpenings);
}

void addRoom(Mesh& house, Cell room, float west, float east, Flags<VolumeFlag> flags)
{
    house.add(box({west, -kHalfWidth, 0}, {east, kHalfWidth, kFloor}), palette::kMud, room)
        .solid()
        .surface(SurfaceType::Wood);
    house.add(box({west, -kHalfWidth, kCeiling}, {east, kHalfWidth, kCeiling + 0.01f}), palette::kPlaster, room);
    house.volume(box({west, -kHalfWidth, 0}, {east, kHalfWidth, kCeiling}), VolumeKind::Indoor, room, flags);
}

void addFurniture(Mesh& house)
{
    house.setSurface(SurfaceType::Wood);
    house.add(box({-5.4f, 1.9f, 0.8f}, {-3.4f, 3, 0.9f}), palette::kBark, kFrontRoom).solid();
    for (const float x : {-5.3f, -3.6f})
        house.add(box({x, 2, kFloor}, {x + 0.1f, 2.9f, 0.8f}), palette::kBark, kFrontRoom);
    for (const float y : {-2.6f, 0.2f, 2.2f}) {
        house.add(boxAt({4.7f, y, 0.3f}, {2.1f, 1, 0.4f}), palette::kGunmetal, kBackRoom).solid();
        house.add(boxAt({4.7f, y, 0.57f}, {2, 0.9f, 0.14f}), palette::kOlive, kBackRoom);
    }
}

// A texture channel that adds a sine wave to its coordinate, at this many 1/256 swings a second, over this many 1/256
// of the picture to each side.
constexpr std::uint8_t kSwayingCoordinate = 0x42;
constexpr std::uint16_t kSwayRate = 128;
constexpr std::int16_t kSwayReach = 16;

// The bulb's light wavers a little with the camp's generator, along a smooth random wave.
constexpr std::uint8_t kSmoothRandomWave = 0x37;
constexpr ColorWave kWaveringBulb{{.kind = kSmoothRandomWave, .rate = 3 * 256}, 0xD8D0C0, 0xFFFFF4};

// The back room has no sun of its own, so a lamp over the cots lights it and casts a pool of light on them. The shade
// carries the pool's picture, which sways as the lamp does in the draught from the door.
void addCeilingLamp(Mesh& house, Paint shade)
{
    house.material(shade).channelU = {{.kind = kSwayingCoordinate, .rate = kSwayRate}, -kSwayReach, kSwayReach};
    constexpr Vec3 kBulb{3, -0.3f, kCeiling - 0.45f};
    constexpr float kReach = 5;
    constexpr float kPool = 2.5f;
    house.add(cylinder(kBulb + Vec3{0, 0, 0.08f}, {kBulb.x, kBulb.y, kCeiling}, 0.015f), palette::kGunmetal, kBackRoom)
        .detail();
    house.add(cylinder(kBulb + Vec3{0, 0, 0.05f}, kBulb + Vec3{0, 0, 0.2f}, 0.28f, 0.06f, 10), shade, kBackRoom)
        .detail();
    house.add(ellipsoid(kBulb, {0.08f, 0.08f, 0.08f}, 6, 4), house.lamp(palette::kFlash), kBackRoom).detail();
    house.light(kBulb, kReach, kWaveringBulb);
    house.castLight(shade, kBulb, kPool);
}

void addDoor(Mesh& house)
{
    const Wall& wall = kWalls[0];
    const Vec3 hinge = wall.at(kDoorway.from, kDoorway.bottom);
    const int door = house.node(hinge);
    house.swing(door, Axis::Z, ControlRegister::Door00, 0, 100);
    house.add(box(hinge, wall.at(kDoorway.to, kDoorway.top) + Vec3{0, 0.08f, 0}), palette::kOlive, door).solid();
    house.add(boxAt(wall.at(kDoorway.to - 0.2f, 1.2f) + Vec3{0, 0.04f, 0}, {0.14f, 0.2f, 0.05f}), palette::kBrass, door)
        .detail();
    house.volume(box(hinge - Vec3{0, 0.5f, 0}, wall.at(kDoorway.to, kDoorway.top) + Vec3{0, 0.6f, 0}),
                 VolumeKind::DoorTrigger, door);
}

Picture brickPicture()
{
    constexpr int kCourse = 16;
    constexpr int kBrick = 32;
    Picture picture(128, 128, palette::kConcrete);
    for (int row = 0; row < picture.height() / kCourse; ++row) {
        for (int column = -1; column < picture.width() / kBrick; ++column) {
            const Color fired = mix(palette::kBrick, palette::kEarth, whiteNoise(column & 3, row, 41));
            picture.fill({column * kBrick + row % 2 * kBrick / 2, row * kCourse, kBrick - 2, kCourse - 2}, fired);
        }
    }
    picture.roughen(0.1f, 32, 42);
    return picture;
}

void addHouse(DataSet& data)
{
    Picture plasterPicture(64, 64, shade(palette::kPlaster, 0.62f));
    plasterPicture.roughen(0.05f, 8, 43);
    data.add("gh_brick.tga", writeTga(brickPicture()));
    data.add("gh_plast.tga", writeTga(plasterPicture));
    Picture roofPicture = Picture::generate(64, 64, [](float u, float) {
        return shade(palette::kRust, 0.85f + 0.15f * std::cos(u * 8 * std::numbers::pi_v<float>));
    });
    roofPicture.roughen(0.06f, 8, 44);
    // Compressed, as its model names the picture that it stands in for.
    data.add("gh_roof.dds", writeDds(roofPicture, DdsFormat::Dxt1));
    // Pictures of few colours, and of long runs of one, are written as such.
    data.add("gh_shade.tga", writeTga(Picture(8, 8, palette::kOlive), TgaLayout::Palette));
    const Picture pool = Picture::generate(64, 64, [](float u, float v) {
        const float out = std::hypot(2 * u - 1, 2 * v - 1);
        return mix(shade(palette::kFlash, 0.55f), palette::kBlack, std::clamp(out * 1.15f, 0.0f, 1.0f));
    });
    data.add("gh_pool.tga", writeTga(pool, TgaLayout::RunLength));

    Mesh house("guardhse", "door");
    house.node();
    house.node();
    house.setSurface(SurfaceType::Stone);
    const Paint brick = house.texture("gh_brick.tga", 1.6f);
    const Paint plaster = house.texture("gh_plast.tga", 3);
    for (const Wall& wall : kWalls)
        addWall(house, wall, brick, plaster);

    // The roof stays out of the lamp's light, which would shine through it.
    const Paint roofing = house.texture("gh_roof.tga", 2);
    house.material(roofing).flags.set(ModelMaterialFlag::AfterModelLights);
    addShell(house, roofing);

    // The first room decides the light on the whole building, so that one stays in the sun's.
    addRoom(house, kFrontRoom, -kHalfLength, 0, {});
    addRoom(house, kBackRoom, 0, kHalfLength, VolumeFlag::InteriorLight);
    addFurniture(house);
    const Paint shade = house.texture("gh_shade.tga", 1);
    house.setSecondPicture(shade, "gh_pool.tga");
    addCeilingLamp(house, shade);
    addDoor(house);
    house.addTo(data);
}

// Painted planks, with the heights of their faces and of the grooves between them in the alpha channel.
Picture cratePicture(Color paint)
{
    constexpr int kPlank = 16;
    constexpr int kGroove = 2;
    constexpr int kGrooveHeight = 40;
    Picture picture = Picture::generate(64, 64, [&](float u, float v) {
        const float grain = fractalNoise(u * 0.25f, v * 4, 6, 3, 51);
        return shade(paint, 0.85f + 0.25f * grain);
    });
    for (int y = 0; y < picture.height(); ++y) {
        const bool groove = y % kPlank >= kPlank - kGroove;
        for (int x = 0; x < picture.width(); ++x) {
            Color& pixel = picture.at(x, y);
            const Color colour = groove ? shade(pixel, 0.55f) : pixel;
            pixel = rgba(redOf(colour), greenOf(colour), blueOf(colour), groove ? kGrooveHeight : 255);
        }
    }
    return picture;
}

void addStores(DataSet& data)
{
    data.add("crate_olive.tga", writeTga(cratePicture(palette::kOlive)));
    data.add("crate_khaki.tga", writeTga(cratePicture(palette::kKhaki)));
    Mesh stores("stores");
    stores.setSurface(SurfaceType::Wood);
    const Paint olive = stores.texture("crate_olive.tga", 0.6f);
    const Paint khaki = stores.texture("crate_khaki.tga", 0.6f);
    for (const Paint paint : {olive, khaki})
        stores.bump(paint);
    stores.add(boxAt({0, 0, 0.08f}, {2.4f, 1.4f, 0.16f}), palette::kWood);
    stores.add(bevelledBox({-0.55f, 0, 0.61f}, {1.05f, 1.2f, 0.9f}, 0.04f), olive).solid();
    stores.add(bevelledBox({0.55f, 0, 0.61f}, {1.05f, 1.2f, 0.9f}, 0.04f), olive).solid();
    stores.add(bevelledBox({-0.3f, 0, 1.31f}, {1.2f, 0.8f, 0.5f}, 0.04f), khaki).solid();
    // Whoever stands at the crates may draw weapons from them through the command map.
    stores.volume(boxAt({0, 0, 0.9f}, {3.4f, 2.4f, 1.8f}), VolumeKind::Marked);
    stores.addTo(data);

    // The edge must be white, since it is stretched over the ground around.
    data.add("blobbox.tga", writeTga(Picture::generate(32, 32, [](float u, float v) {
                 const float out = std::pow(std::pow(2 * u - 1, 4.0f) + std::pow(2 * v - 1, 4.0f), 0.25f);
                 return mix(palette::kWhite, palette::kBlack, std::clamp((0.92f - out) * 2, 0.0f, 0.6f));
             })));
}

} // namespace

void addGuardhouse(DataSet& data)
{
    addHouse(data);
    addStores(data);
}

} // namespace sample
