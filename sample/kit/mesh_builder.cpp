// Turning a model's description into vertices, batches and materials.

#include "sample/kit/mesh.h"

#include <algorithm>
#include <cmath>

namespace sample {
namespace {

// Vertex colours are light that is added to the scene's.
constexpr Color kNoBakedLight = 0xFF000000;
// Counts the entries of batch.bones for a palette skin. Vertices name bones by their slot in that
// list, so the limit is on different nodes per batch, not on parts.
constexpr std::size_t kBonesPerBatch = 16;
constexpr Fixed kDetailSize = fixed_FromUnits(30); // Pixels of radius.
// Faces turned less than about 66 degrees from each other are shaded as one surface. The square
// edge of a box, with a cosine of 0, stays sharp.
constexpr float kCreaseCosine = 0.4f;
constexpr std::int16_t kNominalPictureSize = 64;

// Sums the normals of the shape's faces that have a corner here and lie within the crease angle of
// the given face. Each face holds its own copy of a corner, so corners are matched by distance,
// with a small tolerance.
Vec3 smoothedNormal(const Shape& shape, Vec3 corner, Vec3 faceNormal)
{
    Vec3 sum;
    for (const Outline& face : shape.faces) {
        const bool touches = std::ranges::any_of(face, [&](Vec3 other) { return length(other - corner) < 1e-4f; });
        if (touches && dot(normalOf(face), faceNormal) > kCreaseCosine)
            sum += normalOf(face);
    }
    return normalize(sum);
}

// How a picture lies on a face.
struct FaceMapping {
    // With a tile size, coordinates are measured from the model's origin, so a pattern runs on
    // across faces that lie in one plane: with tiles of 2, a corner 3 units to the right gets 1.5.
    // Otherwise the picture is stretched once over the face: if that spans 1 to 5, a corner at 2
    // gets (2 - 1) / 4 = 0.25.
    FaceMapping(const Outline& face, float tileSize)
    {
        // The face looks out along its normal, so its own left is to the right of someone looking
        // at it.
        const Quat facing = turnToward(normalOf(face));
        right = facing * kLeft;
        down = facing * -kUp;
        if (tileSize > 0) {
            size = {tileSize, tileSize};
            return;
        }
        // Gives where the face begins along an axis, in x, and how far it extends, in y.
        const auto across = [&](Vec3 axis) {
            const auto [least, most] = std::ranges::minmax(face, {}, [&](Vec3 corner) { return dot(corner, axis); });
            return Vec2{dot(least, axis), dot(most - least, axis)};
        };
        origin = {across(right).x, across(down).x};
        size = {across(right).y, across(down).y};
    }

    Vec2 at(Vec3 corner) const
    {
        return {(dot(corner, right) - origin.x) / size.x, (dot(corner, down) - origin.y) / size.y};
    }

    Vec3 right;
    Vec3 down;
    Vec2 origin;
    Vec2 size;
};

// Swatches are numbered row by row. With 8 in a row, swatch 10 is in column 2 of row 1 and gives
// (0.3125, 0.1875). The added half keeps the point away from the neighbouring swatches.
Vec2 swatchCentre(int swatch)
{
    return {(float(swatch % kSwatchesPerRow) + 0.5f) / kSwatchesPerRow,
            (float(swatch / kSwatchesPerRow) + 0.5f) / kSwatchesPerRow};
}

// The list of bones only grows at its end, so slots already written into vertices keep their
// meaning. With bones {4, 7}, node 7 gives slot 1, and node 9 is appended as slot 2.
std::uint8_t boneSlot(PrimBatch& batch, int node)
{
    const auto slot = std::size_t(std::ranges::find(batch.bones, node) - batch.bones.begin());
    if (slot == batch.bones.size())
        batch.bones.push_back(std::uint8_t(node));
    return std::uint8_t(slot);
}

} // namespace

// Fills one model from one description, keeping references to both, so they must outlive it. All
// levels put their vertices into the one list of the model, and a batch finds its own by
// baseVertex and vertexCount.
class MeshBuilder {
public:
    MeshBuilder(const Mesh& source, ModelObject& result) : mesh(source), model(result) {}

    void build()
    {
        model.vertexKind = !mesh.skinned                       ? VertexKind::Rigid
                           : mesh.skin == Mesh::Skin::TwoBones ? VertexKind::TwoBone
                                                               : VertexKind::Palette;
        // The materials of each level point into model.textures, so that list must be complete
        // before the first level is built.
        addTextures();
        // Level 0 holds all parts and level 1 leaves out the details. Without details the two
        // would be alike, so there is only one.
        model.renderModels.resize(std::ranges::any_of(mesh.parts, &Mesh::Part::isDetail) ? 2 : 1);
        for (std::size_t level = 0; level < model.renderModels.size(); ++level) {
            addLevel(model.renderModels[level], level == 0);
            model.drawCodes[level] = mesh.drawCode;
        }
        model.detailThresholds[0] = model.renderModels.size() > 1 ? kDetailSize : 0;

        const auto bumpy = [](const Mesh::Look& look) { return look.material.flags.has(ModelMaterialFlag::ShaderLit); };
        // addPart has given each vertex a tangent. They are dropped as a whole, so the list is
        // either empty or in step with the vertices.
        if (mesh.skinned || std::ranges::none_of(mesh.looks, bumpy))
            model.tangents.clear();
        measure();
    }

private:
    void addTextures()
    {
        for (const Mesh::Look& look : mesh.looks) {
            if (look.picture.empty())
                continue;
            ModelTexture& texture = model.textures.emplace_back();
            texture.colorName = look.picture;
            texture.secondName = look.secondPicture;
            texture.flags = look.pictureFlags;
            // Taken after the texture was added, so ids count from 1.
            texture.id = std::int16_t(model.textures.size());
            texture.width = texture.height = kNominalPictureSize;
        }
    }

    void addLevel(RenderModel& level, bool withDetails)
    {
        level.skinned = mesh.skinned;
        level.frameCount = std::int16_t(mesh.flipBookFrames);
        level.frameTime = std::int16_t(mesh.flipBookTime);
        // Looks without a picture added no texture and must not move this pointer on. For looks
        // with, without and with a picture, the materials get the first texture, null and the
        // second. Each level starts again at the first, so levels share textures.
        ModelTexture* nextTexture = model.textures.data();
        for (const Mesh::Look& look : mesh.looks)
            level.materials.emplace_back(look.material).texture = look.picture.empty() ? nullptr : nextTexture++;
        // Batches point into level.materials, and those of a rigid model live in level.nodes, so
        // both lists are filled before any part is added.
        addNodes(level);

        // The vertices of a batch have to lie together.
        std::vector<const Mesh::Part*> order;
        for (const Mesh::Part& part : mesh.parts) {
            if (withDetails || !part.isDetail)
                order.push_back(&part);
        }
        // batchFor looks only at the last batch of a list, so parts that can share one have to
        // follow each other. Paint and node pairs (1,0), (0,2), (1,0) become (0,2), (1,0), (1,0),
        // which makes two batches of a rigid model instead of three.
        std::ranges::stable_sort(order, {},
                                 [](const Mesh::Part* part) { return std::pair(part->paint.index, part->node); });
        for (const Mesh::Part* part : order)
            addPart(batchFor(level, *part), *part);

        for (const Mesh::Part& part : mesh.mirrors) {
            // One corner and the normal of the first face stand for the whole mirror, so its shape
            // needs at least one face.
            const Outline& face = part.shape.faces.front();
            level.mirrors.push_back(
                {kPlanarMirror, toDeviceAxes(face[0]), toDeviceAxes(normalOf(face)), newBatch(level, part)});
            addPart(level.mirrors.back().surface, part);
        }
        for (const Mesh::CastLight& cast : mesh.castLights)
            level.lights.push_back(castDown(cast, level.materials[cast.paint.index]));
    }

    // The projector takes a point of the model, in device axes, to the picture's coordinates.
    static ModelLight castDown(const Mesh::CastLight& cast, ModelMaterial& material)
    {
        // The picture covers the reach on both sides of the centre. With a reach of 4 and a centre
        // at x = 10, across is 8, and x = 6, 10 and 14 come out as 0, 0.5 and 1.
        const float across = 2 * cast.reach;
        const Vec3 alongU = toDeviceAxes({1, 0, 0}) / across;
        const Vec3 alongV = toDeviceAxes({0, 1, 0}) / across;
        ModelLight light;
        light.direction = toDeviceAxes({0, 0, -1});
        light.material = &material;
        // Points are multiplied as rows, so each picture coordinate has a column of its own, with
        // its offset in the last row.
        for (const auto& [column, along] : {std::pair(0, alongU), std::pair(1, alongV)}) {
            light.projector.m[0][column] = along.x;
            light.projector.m[1][column] = along.y;
            light.projector.m[2][column] = along.z;
        }
        light.projector.m[3][0] = 0.5f - cast.centre.x / across;
        light.projector.m[3][1] = 0.5f - cast.centre.y / across;
        light.projector.m[3][3] = 1;
        return light;
    }

    void addNodes(RenderModel& level) const
    {
        // Either all joints get an animation node or none does. One moving joint is enough, and
        // the still ones then have theirs too.
        const bool animated =
            std::ranges::any_of(mesh.joints, [](const Mesh::Joint& joint) { return joint.animation.flags.any(); });
        for (const Mesh::Joint& joint : mesh.joints) {
            const auto index = std::uint8_t(level.nodes.size());
            ModelNode& node = level.nodes.emplace_back();
            node.parent = joint.parent;
            node.pivot = toDeviceAxes(joint.pivot);
            if (!animated)
                continue;
            AnimNode& animation = level.animNodes.emplace_back(joint.animation);
            animation.node = index;
            animation.parent = std::uint8_t(joint.parent);
        }
    }

    PrimBatch newBatch(RenderModel& level, const Mesh::Part& part) const
    {
        PrimBatch batch;
        batch.material = &level.materials[part.paint.index];
        // Indices count from here, so the part's vertices must be added before those of any other
        // batch.
        batch.baseVertex = int(model.vertices.size());
        return batch;
    }

    PrimBatch& batchFor(RenderModel& level, const Mesh::Part& part) const
    {
        const ModelMaterial& material = level.materials[part.paint.index];
        BatchList& list = mesh.skinned ? level.skin : level.nodes[part.node].batches;
        std::vector<PrimBatch>& batches = material.blend > ModelBlend::Opaque ? list.sorted : list.opaque;
        // Materials are compared by address, so two paints never share a batch, even if they look
        // the same. The returned reference holds until the next batch is added to the list.
        if (batches.empty() || batches.back().material != &material || !canTake(batches.back(), part))
            batches.push_back(newBatch(level, part));
        return batches.back();
    }

    // A batch of a two-bone skin holds one node and its parent.
    bool canTake(const PrimBatch& batch, const Mesh::Part& part) const
    {
        if (mesh.skin == Mesh::Skin::TwoBones)
            return batch.bones.empty() || batch.bones.front() == part.node;
        // A part adds at most two bones, its own node and the parent. A batch with 14 bones still
        // takes one, and a batch with 15 does not, even if it has the part's bones already.
        return batch.bones.size() + 2 <= kBonesPerBatch;
    }

    // Corners are not shared between faces, as each face may give them another normal and other
    // picture coordinates.
    void addPart(PrimBatch& batch, const Mesh::Part& part)
    {
        for (const Outline& face : part.shape.faces) {
            const Vec3 normal = normalOf(face);
            const FaceMapping mapping(face, mesh.looks[part.paint.index].tileSize);
            for (Vec3 corner : face) {
                ModelVertex& vertex = model.vertices.emplace_back();
                vertex.position = toDeviceAxes(corner);
                vertex.normal = toDeviceAxes(part.isSmooth ? smoothedNormal(part.shape, corner, normal) : normal);
                vertex.color = kNoBakedLight;
                vertex.uv0 = vertex.uv1 = part.swatch >= 0 ? swatchCentre(part.swatch) : mapping.at(corner);
                if (mesh.skinned)
                    bindToBones(vertex, corner, batch, part);
                model.tangents.push_back({toDeviceAxes(mapping.right), toDeviceAxes(-mapping.down)});
            }

            // The device shows the side on which the corners run clockwise.
            for (int corner = 2; corner < std::ssize(face); ++corner) {
                // Each face is a fan around its first corner with the other two swapped: a quad
                // gives 0, 2, 1 and 0, 3, 2. If it follows another quad in the batch, these become
                // 4, 6, 5 and 4, 7, 6.
                for (int offset : {0, corner, corner - 1})
                    batch.indices.push_back(std::uint16_t(batch.vertexCount + offset));
            }
            // Raised only after the face's indices are made, since they are offsets from the old
            // count.
            batch.vertexCount += int(face.size());
        }
    }

    void bindToBones(ModelVertex& vertex, Vec3 corner, PrimBatch& batch, const Mesh::Part& part) const
    {
        const Mesh::Joint& joint = mesh.joints[part.node];
        // Corners within the part's bendReach of the pivot follow the joint and its parent half
        // and half, which lets the skin bend there. The others follow the joint alone.
        const bool nearJoint = length(corner - joint.pivot) < part.bendReach;
        if (mesh.skin == Mesh::Skin::TwoBones) {
            if (batch.bones.empty())
                batch.bones = {std::uint8_t(part.node), std::uint8_t(joint.parent)};
            vertex.weights = {nearJoint ? 0.5f : 1.0f, 0, 0};
            return;
        }
        const std::uint8_t own = boneSlot(batch, part.node);
        // The parent takes up a slot only if some corner is near the joint. Slots with no weight
        // repeat the part's own, so they too name a bone that the batch has.
        vertex.boneSlots = {own, nearJoint ? boneSlot(batch, joint.parent) : own, own, own};
        vertex.weights = nearJoint ? std::array{0.5f, 0.5f, 0.0f} : std::array{1.0f, 0.0f, 0.0f};
    }

    void measure()
    {
        // Measured from the model's origin, not from the middle of its box, and over the volumes
        // as well as the drawn vertices.
        float radius = 0;
        for (const ModelVertex& vertex : model.vertices)
            radius = std::max(radius, length(vertex.position));
        for (const Mesh::Volume& volume : mesh.volumes) {
            for (const Outline& face : volume.shape.faces)
                radius = std::max(radius, length(std::ranges::max(face, {}, platform::length)));
        }
        const ModelBox& box = model.collision.box;
        model.radius = fixed_FromFloat(radius);
        // The farther side counts: a box from -3 to 2 along x, and narrower along y, gives 3.
        model.horizontalHalfSize = std::max({-box.min.x, box.max.x, -box.min.y, box.max.y});
        model.verticalHalfSize = std::max(-box.min.z, box.max.z);
    }

    const Mesh& mesh;
    ModelObject& model;
};

void Mesh::build(ModelObject& model) const
{
    // Comes before the builder runs, because measure() reads the collision box.
    model.collision = buildCollision();
    model.points = points;
    model.lightPoints = lights;
    model.occluders = occluders;
    MeshBuilder(*this, model).build();
}

} // namespace sample
