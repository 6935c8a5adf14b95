// Collecting a model's description.

#include "sample/kit/mesh.h"

#include "sample/data_set.h"
#include "sample/formats/model.h"
#include "sample/formats/tga.h"
#include "world/behaviour_tables.h"

#include <algorithm>
#include <cmath>

namespace sample {
namespace {

constexpr int kSwatchPixels = 8;
constexpr std::uint8_t kCutoutAlpha = 0x60;
constexpr std::uint8_t kSineWave = 0x30 | int(Waveform::Sine);
constexpr std::uint8_t kRampWave = 0x30 | int(Waveform::RampUp);
constexpr Color kRgbMask = 0xFFFFFF;

// Turns in game axes run against the same turns in device axes.
std::int16_t waveAngle(float degrees)
{
    // A full turn is 16384 steps, so 90 degrees becomes -4096. Sixteen bits hold anything short of
    // two turns either way.
    return std::int16_t(-degrees / 360 * 16384);
}

// Scales are stored in steps of 1/256: 1.5 becomes 384. They must stay below 128 to fit.
WaveParam scaleWave(ControlRegister input, float from, float to)
{
    return {{kWaveRegister, std::uint8_t(input), 0}, std::int16_t(from * 256), std::int16_t(to * 256)};
}

// 0, 1 and 2 for the device's X, Y and Z.
int deviceAxis(Axis axis)
{
    // Axis values 0, 1 and 2 become 2, 0 and 1, so a roll about the game's forward axis is a turn
    // about the device's Z.
    return (int(axis) + 2) % 3;
}

// Both ends of the colour wave are the same, which holds the glow steady. The flag is added to
// those already there, so a caller that assigns flags has to do it before this call.
void makeUnlit(ModelMaterial& material, Color glow)
{
    material.flags.set(ModelMaterialFlag::NoSceneLight);
    material.colorChannel = {{kWaveConstant, 0, 0}, glow & kRgbMask, glow & kRgbMask};
}

// Corners closer than 1e-4 become one vertex, so that neighbouring faces refer to the same numbers
// and their edges can match. The index is a byte, which limits an occluder to 256 vertices.
std::uint8_t vertexIndex(Occluder& occluder, Vec3 corner)
{
    const Vec3 vertex = toDeviceAxes(corner);
    const auto found = std::ranges::find_if(occluder.vertices, [&](Vec3 v) { return length(v - vertex) < 1e-4f; });
    // Taken before the push, which may invalidate the iterator. For a new corner this is the old
    // size, the very place it is about to get.
    const auto index = std::uint8_t(found - occluder.vertices.begin());
    if (found == occluder.vertices.end())
        occluder.vertices.push_back(vertex);
    return index;
}

// Two faces must spell their common edge alike, so the lower vertex comes first.
OccluderEdge edgeBetween(std::uint8_t from, std::uint8_t to, bool flipped)
{
    // An edge walked from 5 to 2 is stored as 2, 5, true, and the neighbour that walks it from 2
    // to 5 stores 2, 5, false. Flipping inverts both, so they still differ.
    return {std::min(from, to), std::max(from, to), (from > to) != flipped};
}

// The planes through the edges have to face inward, and occluders and portals work them out in opposite senses.
Occluder makeOccluder(const Shape& shape, OccluderType type)
{
    const bool flipped = type == OccluderType::Solid || type == OccluderType::WithOpenings;
    Occluder occluder;
    occluder.type = type;
    for (const Outline& face : shape.faces) {
        const auto plane = std::uint8_t(occluder.planes.size());
        // The distance makes dot(normal, p) plus it zero for a point on the face: level ground
        // facing up at height 3 gives -3. It is worked out in game axes, so it relies on
        // toDeviceAxes() keeping lengths and angles.
        occluder.planes.push_back({toDeviceAxes(normalOf(face)), -dot(normalOf(face), face[0])});
        // A face is cut into a fan around its first corner, all on one plane: four corners give
        // the triangles 0 1 2 and 0 2 3. This is right only for convex faces.
        for (std::size_t i = 2; i < face.size(); ++i) {
            const std::uint8_t a = vertexIndex(occluder, face[0]);
            const std::uint8_t b = vertexIndex(occluder, face[i - 1]);
            const std::uint8_t c = vertexIndex(occluder, face[i]);
            occluder.faces.push_back(
                {a, plane, {edgeBetween(a, b, flipped), edgeBetween(b, c, flipped), edgeBetween(c, a, flipped)}});
        }
    }
    return occluder;
}

} // namespace

Mesh::Mesh(std::string_view modelName, std::string_view code) : name(modelName), drawCode(drawtype_Code(code)) {}

// Every other kind of paint starts here. The looks are in a deque, so a reference from material()
// stays good when more paints are made.
Paint Mesh::plain(Color color)
{
    ModelMaterial& look = looks.emplace_back().material;
    look.color = color & kRgbMask;
    look.colorSource = ModelColorSource::Plain;
    look.blend = ModelBlend::Opaque;
    return {int(looks.size()) - 1};
}

Paint Mesh::texture(std::string_view pictureFile, float tileSize)
{
    const Paint paint = plain(kRgbMask);
    material(paint).colorSource = ModelColorSource::Texture;
    // The last look is the one plain() has just made, so no other paint may be made in between.
    looks.back().picture = pictureFile;
    looks.back().tileSize = tileSize;
    return paint;
}

void Mesh::bump(Paint paint, ModelEffect effect)
{
    ModelMaterial& look = material(paint);
    look.flags.set(ModelMaterialFlag::ShaderLit);
    look.effect = effect;
}

Paint Mesh::cutout(std::string_view pictureFile)
{
    const Paint paint = texture(pictureFile);
    ModelMaterial& look = material(paint);
    // Replaces the whole set of flags. The clamping keeps opposite edges of the picture from
    // bleeding into each other where it is stretched once over a face.
    look.flags = {ModelMaterialFlag::TwoSided, ModelMaterialFlag::AlphaTestAbove, ModelMaterialFlag::ClampCoordinates};
    look.alphaSource = ModelAlphaSource::Texture;
    // The reference is 96 of 255, so texels below about three eighths of full alpha drop out.
    look.alphaReference = kCutoutAlpha;
    return paint;
}

Paint Mesh::flare(std::string_view pictureFile)
{
    const Paint paint = texture(pictureFile);
    ModelMaterial& look = material(paint);
    // Assigned before makeUnlit(), whose flag this would otherwise wipe out.
    look.flags = {ModelMaterialFlag::TwoSided, ModelMaterialFlag::ClampCoordinates};
    look.blend = ModelBlend::Add;
    makeUnlit(look, grey(0.5f)); // A texture is doubled.
    return paint;
}

// Keeps the alpha test and flags of a cutout, but the alpha tested now comes from the second
// picture.
Paint Mesh::flame(std::string_view colorPicture, std::string_view greyPicture)
{
    const Paint paint = cutout(colorPicture);
    makeUnlit(material(paint), grey(0.5f));
    looks.back().secondPicture = greyPicture;
    looks.back().pictureFlags.set(ModelTextureFlag::AlphaFromSecondName);
    return paint;
}

Paint Mesh::glass(Color color, float opacity)
{
    const Paint paint = plain(color);
    ModelMaterial& look = material(paint);
    look.flags = ModelMaterialFlag::TwoSided;
    look.alphaSource = ModelAlphaSource::Plain;
    look.alpha = std::uint8_t(channelOf(opacity));
    look.blend = ModelBlend::Blend;
    return paint;
}

Paint Mesh::lamp(Color color)
{
    const Paint paint = plain(color);
    // The full colour, not the half that textured paints use, since there is no texture to double
    // it.
    makeUnlit(material(paint), color);
    return paint;
}

void Mesh::setFlipBook(int frames, int milliseconds)
{
    flipBookFrames = frames;
    flipBookTime = milliseconds;
}

Mesh::Part& Mesh::add(const Shape& shape, Paint paint, int node)
{
    // Parts are in a deque too, so the reference returned for chaining outlives later additions.
    Part& part = parts.emplace_back();
    part.shape = shape;
    part.paint = paint;
    part.node = node;
    return part.surface(defaultSurface);
}

// The first plain colour also makes the shared paint, which takes the next paint number. Make the
// frames of a flip-book in one go, so that it can't land among them.
Mesh::Part& Mesh::add(const Shape& shape, Color color, int node)
{
    if (swatchPaint < 0)
        swatchPaint = texture(swatchFile()).index;
    Part& part = add(shape, Paint{swatchPaint}, node);
    // An unknown colour gets the current count as its number, then is appended at that place; a
    // repeated one finds its old number. The texture has room for 64 colours.
    part.swatch = int(std::ranges::find(swatches, color) - swatches.begin());
    if (part.swatch == std::ssize(swatches))
        swatches.push_back(color);
    return part;
}

// Node 0 is there already, so the first call returns 1.
int Mesh::node(Vec3 pivot, int parent)
{
    Joint& joint = joints.emplace_back();
    joint.pivot = pivot;
    joint.parent = parent;
    return int(joints.size()) - 1;
}

// Flags add up, so one node can carry several kinds of motion. The reference is good only until
// the next node() call, because the joints are in a vector.
AnimNode& Mesh::animate(int node, AnimNodeFlag how)
{
    AnimNode& animation = joints[node].animation;
    animation.flags.set({AnimNodeFlag::Animated, how});
    return animation;
}

// There is one wave for each axis of a node: a later turn, swing or sway about the same axis
// replaces the earlier one, while those about other axes combine.
WaveParam& Mesh::rotationChannel(int node, Axis axis)
{
    AnimNode& animation = animate(node, AnimNodeFlag::WaveRotation);
    animation.flags.set(AnimNodeFlag::OrderZXY); // Roll, pitch, heading.
    return *std::array{&animation.rotationX, &animation.rotationY, &animation.rotationZ}[deviceAxis(axis)];
}

void Mesh::spin(int node, Axis axis, float turnsPerSecond)
{
    // Only the chosen axis is written, so spins about the others remain. The sign changes for the
    // same reason as in waveAngle().
    Vec3& rate = animate(node, AnimNodeFlag::Spin).spinRate;
    *std::array{&rate.x, &rate.y, &rate.z}[deviceAxis(axis)] = -turnsPerSecond;
}

void Mesh::turn(int node, Axis axis, float turnsPerSecond)
{
    // The rate counts 1/256 turns a second and has no sign, so the direction goes into the end of
    // the ramp. At -0.5 turns the rate is 128 and the ramp runs from 0 to 16384.
    const auto rate = std::uint16_t(std::lround(std::abs(turnsPerSecond) * 256));
    rotationChannel(node, axis) = {{kRampWave, 0, rate}, 0, waveAngle(turnsPerSecond < 0 ? -360 : 360)};
}

void Mesh::swing(int node, Axis axis, ControlRegister input, float fromDegrees, float toDegrees)
{
    rotationChannel(node,
                    axis) = {{kWaveRegister, std::uint8_t(input), 0}, waveAngle(fromDegrees), waveAngle(toDegrees)};
}

// Swings equally far to both sides of rest: 10 degrees run from 455 to -455. The rate is cut off,
// not rounded, so 0.3 cycles a second become 76/256.
void Mesh::sway(int node, Axis axis, float degrees, float cyclesPerSecond)
{
    const auto rate = std::uint16_t(cyclesPerSecond * 256);
    rotationChannel(node, axis) = {{kSineWave, 0, rate}, waveAngle(-degrees), waveAngle(degrees)};
}

void Mesh::stretch(int node, Axis axis, ControlRegister input, float fromScale, float toScale)
{
    animate(node, AnimNodeFlag::AxisScale).scale[deviceAxis(axis)] = scaleWave(input, fromScale, toScale);
}

// Uses the first scale wave, the same one that stretch() takes for the game's Y axis, so a node
// should have one or the other.
void Mesh::grow(int node, ControlRegister input, float fromScale, float toScale)
{
    animate(node, AnimNodeFlag::UniformScale).scale[0] = scaleWave(input, fromScale, toScale);
}

void Mesh::faceCamera(int node, bool upright)
{
    animate(node, upright ? AnimNodeFlag::FacesCameraUpright : AnimNodeFlag::FacesCamera);
}

void Mesh::volume(const Shape& shape, VolumeKind kind, int node, Flags<VolumeFlag> flags)
{
    volumes.push_back({shape, kind, node, flags});
}

// The position does not go through toDeviceAxes(), unlike that of a light. The direction may have
// any length but zero.
void Mesh::point(std::string_view pointName, Vec3 position, Vec3 direction, int node)
{
    points.push_back({toFixed(position), toFixed(normalize(direction)), node, pointName});
}

void Mesh::light(Vec3 position, float radius, const ColorWave& color)
{
    lights.push_back({color, toDeviceAxes(position), radius});
}

// Kept apart from the ordinary parts. Making the glass adds a look but no mirror, so the reference
// to the new part holds.
void Mesh::mirror(const Shape& shape, Color tint, float opacity)
{
    Part& part = mirrors.emplace_back();
    part.shape = shape;
    part.paint = glass(tint, opacity);
    // Assigned outright, which also drops the two-sidedness that glass() gave it.
    material(part.paint).flags = {ModelMaterialFlag::OnlyWhenAsked, ModelMaterialFlag::NotReflected};
}

void Mesh::castLight(Paint paint, Vec3 centre, float reach)
{
    castLights.push_back({paint, centre, reach});
}

void Mesh::occluder(const Shape& shape, OccluderType type)
{
    occluders.push_back(makeOccluder(shape, type));
}

// An opening is a one-panel occluder with two cell numbers added. Only the second cell is compared
// with 0, so an opening to the outside has to name the outside as toCell.
void Mesh::portal(const Outline& opening, int fromCell, int toCell)
{
    occluder(panel(opening), toCell == 0 ? OccluderType::PortalToOutside : OccluderType::PortalBetweenCells);
    occluders.back().cellA = std::uint8_t(fromCell);
    occluders.back().cellB = std::uint8_t(toCell);
}

Bytes Mesh::write() const
{
    ModelObject model;
    build(model);
    return writeModel(model);
}

void Mesh::addTo(DataSet& data) const
{
    data.add(name + ".3di", write());
    // Without plain colours no paint refers to the swatch file, so none is written.
    if (swatches.empty())
        return;
    // Starts out filled with the first colour, so that unused swatches hold a colour of the model.
    Picture picture(kSwatchesPerRow * kSwatchPixels, kSwatchesPerRow * kSwatchPixels, swatches.front());
    for (int i = 0; i < std::ssize(swatches); ++i) {
        // Swatch 10 is in column 2 of row 1, at x 16 and y 8. Parts keep only the swatch number,
        // so this order has to agree with the texture coordinates built from it.
        const int x = i % kSwatchesPerRow * kSwatchPixels;
        const int y = i / kSwatchesPerRow * kSwatchPixels;
        picture.fill({x, y, kSwatchPixels, kSwatchPixels}, swatches[i]);
    }
    data.add(swatchFile(), writeTga(picture, TgaLayout::RunLength));
}

} // namespace sample
