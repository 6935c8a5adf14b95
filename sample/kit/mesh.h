#pragma once

// Describes a model in a few lines, in game axes (x forward, y left, z up), world units and degrees:
//
//     Mesh mill("mill", "bldg");
//     mill.add(cylinder({0, 0, 0}, {0, 0, 6}, 2, 1.4f), mill.texture("brick.tga",
//     2)).solid().surface(SurfaceType::Stone); const int sails = mill.node({1.6f, 0, 5}); mill.spin(sails, Axis::X,
//     0.2f); mill.add(boxAt({1.7f, 0, 5}, {0.1f, 7, 0.8f}), palette::kCanvas, sails); mill.point("TARGET", {0, 0, 3});
//     mill.addTo(data);
//
// A part is drawn and stops rounds; solid() also makes it stop whoever walks into it. All the plain colours of a model
// share one small texture, and so one batch for each node. See sample/content/soldier_models.cpp for a skinned model.

#include "core/base/bytes.h"
#include "models/model_object.h"
#include "sample/kit/color.h"
#include "sample/kit/shapes.h"
#include "world/terrain/terrain_query.h"

#include <deque>
#include <string>

namespace sample {

class DataSet;

// A material of one mesh.
struct Paint {
    int index = 0;
};

class Mesh {
public:
    struct Part {
        // The shape must be convex.
        Part& solid() { return isSolid = true, *this; }
        Part& smooth() { return isSmooth = true, *this; }
        Part& surface(SurfaceType kind) { return hitSurface = kind, *this; }
        Part& flags(Flags<PolygonFlag> bits) { return polygonFlags = bits, *this; }

        // Only drawn: nothing hits it.
        Part& ghost() { return isHit = false, *this; }

        // A ghost that is also left out from afar.
        Part& detail() { return isDetail = true, ghost(); }

        // In a skinned model, corners this near the node's pivot follow its parent in part, so that the joint bends.
        Part& bend(float reach) { return bendReach = reach, *this; }

        Shape shape;
        Paint paint;
        int swatch = -1; // Of a plain colour.
        int node = 0;
        SurfaceType hitSurface = SurfaceType::Null;
        Flags<PolygonFlag> polygonFlags;
        float bendReach = 0;
        bool isSolid = false;
        bool isSmooth = false;
        bool isHit = true;
        bool isDetail = false;
    };

    // The name has at most ten characters and no extension.
    explicit Mesh(std::string_view name, std::string_view drawCode = "gnrc");

    // The picture repeats every `tileSize` units; with 0 it is stretched once over each face, upright. The caller adds
    // the picture to the data.
    Paint texture(std::string_view pictureFile, float tileSize = 0);
    Paint cutout(std::string_view pictureFile); // Two-sided, and absent where its alpha is low: leaves, fences.
    Paint flare(std::string_view pictureFile);  // Unlit, two-sided and added to what is behind: flashes, glows.
    Paint glass(Color color, float opacity);
    Paint lamp(Color color); // Shines whatever the light.
    // A cutout that shines whatever the light, for a colour picture without alpha: its alpha comes from the greys of
    // the second picture. Flames.
    Paint flame(std::string_view colorPicture, std::string_view greyPicture);

    // For whatever else a material can do: waves, effects, flip-books (whose frames are the paints made next).
    ModelMaterial& material(Paint paint) { return looks[paint.index].material; }
    void setSecondPicture(Paint paint, std::string_view pictureFile) { looks[paint.index].secondPicture = pictureFile; }
    void setFlipBook(int frames, int milliseconds);

    // Lights a textured paint through a normal map made from the heights in its picture's alpha channel.
    void bump(Paint paint, ModelEffect effect = ModelEffect::Bump);

    Part& add(const Shape& shape, Paint paint, int node = 0);
    Part& add(const Shape& shape, Color color, int node = 0);

    // The surface of the parts added from now on.
    void setSurface(SurfaceType kind) { defaultSurface = kind; }

    // Node 0 exists from the start. Returns the new node's number; a parent comes before its children.
    int node(Vec3 pivot = {}, int parent = 0);
    void setBreakable(int node) { joints[node].breakable = true; }
    void setHitRadius(int node, float radius) { joints[node].hitRadius = radius; }

    // Turns about Z, Y and X are a world object's heading, pitch and roll. A node follows its parent's pivot but not
    // its turn, so a barrel repeats the swing of its turret.
    void spin(int node, Axis axis, float turnsPerSecond);
    // A steady turn like a spin, but made of a wave, so that it adds to the node's swings and sways; a spin on a
    // node overrides them.
    void turn(int node, Axis axis, float turnsPerSecond);
    void swing(int node, Axis axis, ControlRegister input, float fromDegrees, float toDegrees);
    void sway(int node, Axis axis, float degrees, float cyclesPerSecond);
    void stretch(int node, Axis axis, ControlRegister input, float fromScale, float toScale);
    void grow(int node, ControlRegister input, float fromScale, float toScale);
    void faceCamera(int node, bool upright = false); // The side that faces -x is the one seen.

    // Makes the nodes the bones of a skeleton. A skin of two bones lets each corner follow its own node and that
    // node's parent only, which is all that the bends of a soldier need.
    enum class Skin { Palette, TwoBones };
    void setSkinned(Skin kind = Skin::Palette) { skinned = true, skin = kind; }

    // An unseen convex volume.
    void volume(const Shape& shape, VolumeKind kind = VolumeKind::Solid, int node = 0, Flags<VolumeFlag> flags = {});
    void point(std::string_view name, Vec3 position, Vec3 direction = kForward, int node = 0);
    void light(Vec3 position, float radius, const ColorWave& color = {});
    void setUserPlace(Vec3 offset) { userPlace = offset; }

    // A flat shape on node 0 that reflects the model and the player.
    void mirror(const Shape& shape, Color tint, float opacity);

    // Casts the second picture of a textured paint straight down on the model, over a square that reaches that far to
    // each side of the centre: the pool of a lamp. Parts whose material has AfterModelLights are left out of it.
    void castLight(Paint paint, Vec3 centre, float reach);

    // A convex shape that hides what lies behind it.
    void occluder(const Shape& shape, OccluderType type = OccluderType::Solid);

    // An opening from one cell to another (0 is the outside), counter-clockwise as seen from the second.
    void portal(const Outline& opening, int fromCell, int toCell);

    void build(ModelObject& model) const;
    Bytes write() const;

    // Adds the model and the texture of its plain colours.
    void addTo(DataSet& data) const;

private:
    friend class MeshBuilder;

    struct Look {
        ModelMaterial material;
        std::string picture;
        std::string secondPicture;
        Flags<ModelTextureFlag> pictureFlags;
        float tileSize = 0;
    };

    struct Joint {
        Vec3 pivot;
        int parent = 0;
        AnimNode animation;
        bool breakable = false;
        float hitRadius = 0;
    };

    struct CastLight {
        Paint paint;
        Vec3 centre;
        float reach;
    };

    struct Volume {
        Shape shape;
        VolumeKind kind;
        int node;
        Flags<VolumeFlag> flags;
    };

    Paint plain(Color color);
    AnimNode& animate(int node, AnimNodeFlag how);
    WaveParam& rotationChannel(int node, Axis axis);
    std::string swatchFile() const { return name + "_c.tga"; }
    CollisionModel buildCollision() const;

    std::string name;
    std::uint32_t drawCode;
    bool skinned = false;
    Skin skin = Skin::Palette;
    int flipBookFrames = 1;
    int flipBookTime = 0;
    SurfaceType defaultSurface = SurfaceType::Null;
    Vec3 userPlace;
    std::deque<Look> looks;
    std::vector<Color> swatches;
    int swatchPaint = -1;
    std::vector<Joint> joints{1};
    std::deque<Part> parts;
    std::vector<Part> mirrors;
    std::vector<Volume> volumes;
    std::vector<ModelUserPoint> points;
    std::vector<LightPoint> lights;
    std::vector<CastLight> castLights;
    std::vector<Occluder> occluders;
};

// The texture of plain colours is a square of this many swatches a side.
constexpr int kSwatchesPerRow = 8;

} // namespace sample
