/*
 * Reads one level of detail of a model into a RenderModel and checks indices and counts on the
 * way. A fixed header gives the counts, and a data block is then read front to back: nodes, batch
 * lists, batches, materials, animated nodes, mirrors and lights. The order is essential, because
 * most parts have no offset of their own. Batches and lights keep pointers into the level's
 * materials, and materials into the model's textures, so the model's vertices, textures and
 * rotation frames must be in place beforehand. At the end each batch gets its place among the
 * model's indices.
 */
#include "models/model_cache.h"
#include "models/model_chunks.h"
#include "models/model_layout.h"

#include <algorithm>
#include <span>

using namespace model_layout;

namespace {

// Files give flip-book rates for a faster clock than the game's.
constexpr double kFlipBookRateScale = 0.62;

using Registers = std::span<const ControlRegister>;

WaveDriver readDriver(ByteReader& in, Registers registers)
{
    WaveDriver driver{in.u8(), in.u8(), in.u16()};
    // For a driver that follows a register, the phase is a position in the file's register list
    // and is replaced by the entry there. With the list {7, 2}, phase 1 becomes 2 and phase 5
    // becomes 0. With no list, a phase below kControlRegisterCount is kept as the register itself.
    if (!driver.followsRegister())
        return driver;
    if (driver.phase < registers.size())
        driver.phase = std::uint8_t(registers[driver.phase]);
    else if (!registers.empty() || driver.phase >= kControlRegisterCount)
        driver.phase = 0;
    return driver;
}

WaveParam readWave(ByteReader& in, Registers registers)
{
    return {readDriver(in, registers), in.i16(), in.i16()};
}

// Reads the data of one level of detail from front to back.
class LevelReader {
public:
    LevelReader(ByteReader& data, ModelObject& owner, Registers names, RenderModel& result)
        : in(data), model(owner), registers(names), part(result)
    {
    }

    void read(ByteReader& head)
    {
        const Flags<LevelFlag> flags(fieldAt(head, level::kFlags).u32());
        part.skinned = flags.has(LevelFlag::Skinned);
        part.vertexKind = model.vertexKind;
        part.buffers = &model.buffers;
        // A count below 1 becomes 1 and a negative time becomes 0, which keeps the limits that
        // RenderModel promises.
        part.frameCount = std::max<std::int16_t>(fieldAt(head, level::kFrameCount).i16(), 1);
        part.frameTime = std::max<std::int16_t>(fieldAt(head, level::kFrameTime).i16(), 0);
        const int mirrorCount = fieldAt(head, level::kMirrorCount).i32();
        // A level must be skinned exactly when its model is, and a skinned level may not have
        // mirrors.
        require(part.skinned == model.skinned() && (!part.skinned || mirrorCount == 0));

        // Batches point at materials that come after them.
        const int materialCount = fieldAt(head, level::kMaterialCount).i32();
        if (!require(in.holds(materialCount, material::kSize)))
            return;
        // The vector gets its final size here and must not grow afterwards, or the pointers that
        // batches and lights hold would dangle.
        part.materials.resize(std::size_t(materialCount));

        in.skip(fieldAt(head, level::kSpareCount).u32() * level::kSpareSize);
        readNodesAndBatches(fieldAt(head, level::kNodeCount).i32());
        readMaterials();
        if (flags.has(LevelFlag::AnimNodes)) {
            part.animNodes = gpm_ReadRecords(in, part.nodeCount(), anim_node::kSize,
                                             [this](ByteReader& record) { return readAnimNode(record); });
        }
        for (int i = 0; i < mirrorCount && in.ok(); ++i)
            part.mirrors.push_back(readMirror());
        part.lights = gpm_ReadRecords(in, fieldAt(head, level::kLightCount).i32(), light::kSize,
                                      [this](ByteReader& record) { return readLight(record); });
    }

private:
    struct ListSizes {
        std::uint32_t opaque = 0;
        std::uint32_t sorted = 0;
    };

    // Returns the state of the reader, not of the condition, so it is also false after any earlier
    // failure.
    bool require(bool condition)
    {
        if (!condition)
            in.fail();
        return in.ok();
    }

    void readNodesAndBatches(int nodeCount)
    {
        if (!require(nodeCount >= 1 && nodeCount <= kMaxModelNodes))
            return;
        // The counts are kept aside because a ModelNode has no place for them, and the lists are
        // read only after all the nodes.
        std::vector<int> listCounts;
        part.nodes = gpm_ReadRecords(in, nodeCount, node::kSize, [&](ByteReader& record) {
            listCounts.push_back(fieldAt(record, node::kListCount).i32());
            return readNode(record, nodeCount);
        });
        // A skinned level has one set of lists for the whole level, in place of those of its
        // nodes.
        if (part.skinned) {
            ByteReader skinList = in.record(skin_list::kSize);
            readLists(readListSizes(fieldAt(skinList, skin_list::kListCount).i32()), part.skin);
            return;
        }

        // The list sizes of all nodes precede the first batch, hence two separate passes.
        std::vector<std::vector<ListSizes>> sizes;
        for (int count : listCounts)
            sizes.push_back(readListSizes(count));
        for (int i = 0; i < part.nodeCount(); ++i)
            readLists(sizes[i], part.nodes[i].batches);
    }

    static ModelNode readNode(ByteReader& record, int nodeCount)
    {
        ModelNode result;
        result.parent = std::max(fieldAt(record, node::kParent).i32(), 0);
        result.pivot = gpm_ReadVec3(fieldAt(record, node::kPivot));
        result.fixedFunctionPath = fieldAt(record, node::kPathFlags).u8() != 0;
        // Reading goes on from the field last sought, so this is the byte right after the
        // fixed-function one.
        result.shaderPath = record.u8() != 0;
        if (result.parent >= nodeCount)
            record.fail();
        return result;
    }

    std::vector<ListSizes> readListSizes(int count)
    {
        return gpm_ReadRecords(in, count, batch_list::kSize, [](ByteReader& record) {
            return ListSizes{fieldAt(record, batch_list::kOpaqueCount).u32(),
                             fieldAt(record, batch_list::kSortedCount).u32()};
        });
    }

    // Only the first list of a node is ever drawn.
    void readLists(const std::vector<ListSizes>& lists, BatchList& first)
    {
        // The later lists are read as well, only to move past their bytes. They are dropped before
        // indices are numbered, so they take up no index range.
        for (const ListSizes& sizes : lists) {
            BatchList list{readBatches(sizes.opaque), readBatches(sizes.sorted)};
            if (&sizes == &lists.front())
                first = std::move(list);
        }
    }

    std::vector<PrimBatch> readBatches(std::uint32_t count)
    {
        std::vector<PrimBatch> batches;
        // The batches are added one by one, so a huge count in a damaged file ends at the first
        // failed read instead of reserving memory for it.
        while (batches.size() < count && in.ok())
            batches.push_back(readBatch());
        return batches;
    }

    PrimBatch readBatch()
    {
        ByteReader head = in.record(part.skinned ? batch::kSkinnedSize : batch::kRigidSize);
        PrimBatch result;
        result.material = materialAt(fieldAt(head, batch::kMaterial).u32());
        result.strip = fieldAt(head, batch::kStrip).u32() != 0;
        // The sum is made in 64 bits so that two large 32-bit values cannot wrap round to a small
        // one. The highest vertex counts from the base: base 100 and highest 19 need 120 vertices
        // in the model and give a vertexCount of 20.
        const std::int64_t base = fieldAt(head, batch::kBaseVertex).u32();
        const std::int64_t highest = fieldAt(head, batch::kHighestVertex).u32();
        if (!require(base + highest < std::ssize(model.vertices)))
            return result;
        result.baseVertex = int(base);
        result.vertexCount = int(highest + 1);

        result.indices.resize(fieldAt(head, batch::kIndexCount).u16());
        for (std::uint16_t& index : result.indices) {
            index = in.u16();
            require(index <= highest);
        }
        require(!result.strip || result.indices.size() >= 3);
        if (part.skinned)
            result.bones = readBones(head);
        // This looks at the batch's vertices in the model, which is possible only because the
        // range was checked above.
        result.firstBoneOnly = model.vertexKind == VertexKind::Palette && followsFirstBoneOnly(result);
        return result;
    }

    bool followsFirstBoneOnly(const PrimBatch& batch) const
    {
        constexpr std::array<float, 3> kFirstBoneAlone{1, 0, 0};
        const auto vertices =
            std::span(model.vertices).subspan(std::size_t(batch.baseVertex), std::size_t(batch.vertexCount));
        return std::ranges::all_of(vertices,
                                   [&](const ModelVertex& vertex) { return vertex.weights == kFirstBoneAlone; });
    }

    std::vector<std::uint8_t> readBones(ByteReader& head)
    {
        // Two-bone batches store two 32-bit node numbers and no count; the others store a count
        // byte and one byte for each bone. A node number fits in a byte, as there are at most
        // kMaxModelNodes nodes.
        const bool twoBone = model.vertexKind == VertexKind::TwoBone;
        const int count = twoBone ? 2 : fieldAt(head, batch::kBoneCount).u8();
        std::vector<std::uint8_t> bones;
        require(count <= kMaxBatchBones);
        head.seek(batch::kBones);
        for (int i = 0; i < count; ++i) {
            const std::uint32_t bone = twoBone ? head.u32() : head.u8();
            require(bone < part.nodes.size());
            bones.push_back(std::uint8_t(bone));
        }
        return bones;
    }

    // Gives null when the index is out of range or the reader had already failed.
    ModelMaterial* materialAt(std::uint32_t index)
    {
        return require(index < part.materials.size()) ? &part.materials[index] : nullptr;
    }

    void readMaterials()
    {
        // Counts this record and those after it, since a second layer and flip-book frames are
        // reached by stepping on from the record. Of 4 materials, a flip-book of 3 frames may
        // start at index 1, where 3 are left, but not at index 2.
        int recordsLeft = int(part.materials.size());
        for (ModelMaterial& result : part.materials) {
            ByteReader record = in.record(material::kSize);
            readLook(record, result);
            readVariant(record, result);
            require(!result.paired || recordsLeft >= 2);
            require(!result.flags.has(ModelMaterialFlag::FlipBook) || recordsLeft >= result.frameCount);
            --recordsLeft;
        }
    }

    void readLook(ByteReader& record, ModelMaterial& result) const
    {
        result.flags = Flags<ModelMaterialFlag>(fieldAt(record, material::kFlags).u32());
        result.flipBookRate = record.i16();
        // The rate is scaled only for flip-books, so 100 becomes 62; other materials keep the
        // number from the file.
        if (result.flags.has(ModelMaterialFlag::FlipBook))
            result.flipBookRate = std::int16_t(math_FloatToInt(result.flipBookRate * kFlipBookRateScale));
        result.frameCount = std::max<std::int8_t>(record.i8(), 1);
        result.selectorIndex = std::max<std::int8_t>(record.i8(), 0);

        result.effectColor = fieldAt(record, material::kEffectColor).u32();
        result.secondPassKind = record.u8();
        result.secondPassTextured = record.u8();
        result.effect = ModelEffect(record.u8());

        result.colorSource = ModelColorSource(fieldAt(record, material::kSources).u8());
        result.alphaSource = ModelAlphaSource(record.u8());
        result.alpha = record.u8();
        result.alphaReference = record.u8();
        result.blend = ModelBlend(record.u8());
        result.paired = record.u8() != 0;

        // The four channels lie side by side, so only the first is sought and the rest follow in
        // this order.
        result.channelU = readWave(fieldAt(record, material::kWaves), registers);
        result.channelV = readWave(record, registers);
        result.colorChannel = gpm_ReadColorWave(record, registers);
        result.alphaChannel = readWave(record, registers);
    }

    void readVariant(ByteReader& record, ModelMaterial& result) const
    {
        const int variant = model_LoadOptions().variant;
        // Each variant has three bytes of colour, so variant 2 starts 6 bytes in. The bytes 0x12,
        // 0x34, 0x56 become 0x123456, with the top byte left 0.
        record.seek(material::kVariantColors + 3 * variant);
        for (int channel = 0; channel < 3; ++channel)
            result.color = result.color << 8 | record.u8();

        // A textured colour has one texture id for each variant. The separate alpha texture is the
        // same for all variants and is used only when the colour is not textured.
        if (result.colorSource == ModelColorSource::Texture)
            result.texture = findTexture(fieldAt(record, material::kVariantTextures + variant).i8());
        else if (result.alphaSource == ModelAlphaSource::Texture)
            result.texture = findTexture(fieldAt(record, material::kAlphaTexture).i8());
    }

    // Null when no texture has the id. The result points into the model's texture list, which must
    // not be reallocated while materials use it.
    ModelTexture* findTexture(int id) const
    {
        const auto found = std::ranges::find(model.textures, id, &ModelTexture::id);
        return found == model.textures.end() ? nullptr : &*found;
    }

    AnimNode readAnimNode(ByteReader& record)
    {
        AnimNode result;
        result.flags = Flags<AnimNodeFlag>(record.u32());
        result.parent = record.u8();
        result.node = record.u8();
        require(result.parent < part.nodeCount() && result.node < part.nodeCount());

        // Frame 0 means the model's own axes and leaves the pointer null, so the first entry of
        // the rotation frames is never referred to.
        const std::uint32_t frame = fieldAt(record, anim_node::kFrame).u32();
        if (frame != 0 && require(frame < model.rotationFrames.size()))
            result.frame = &model.rotationFrames[frame];

        record.seek(anim_node::kRotations);
        // The same bytes hold either spin rates or waves, and both are stored in the order y, x,
        // z.
        if (result.flags.has(AnimNodeFlag::Spin)) {
            for (float* rate : {&result.spinRate.y, &result.spinRate.x, &result.spinRate.z})
                *rate = record.f32();
        } else {
            for (WaveParam* wave : {&result.rotationY, &result.rotationX, &result.rotationZ})
                *wave = readWave(record, registers);
        }
        // Three spin rates take 12 bytes and three waves 24, so the scales are sought rather than
        // read on from there.
        record.seek(anim_node::kScales);
        for (WaveParam& wave : result.scale)
            wave = readWave(record, registers);
        return result;
    }

    ModelMirror readMirror()
    {
        // The fixed part ends where the batch begins, so readBatch continues directly behind it in
        // the level's data.
        ByteReader head = in.record(mirror::kBatch);
        return {head.u32(), gpm_ReadVec3(head), gpm_ReadVec3(head), readBatch()};
    }

    ModelLight readLight(ByteReader& record)
    {
        return {.direction = gpm_ReadVec3(fieldAt(record, light::kDirection)),
                .projector = gpm_ReadMatrix(fieldAt(record, light::kProjector)),
                .material = materialAt(fieldAt(record, light::kMaterial).u32())};
    }

    ByteReader& in;
    ModelObject& model;
    Registers registers;
    RenderModel& part;
};

} // namespace

Mat4 gpm_ReadMatrix(ByteReader& in)
{
    Mat4 matrix;
    for (auto& row : matrix.m) {
        for (float& element : row)
            element = in.f32();
    }
    return matrix;
}

ColorWave gpm_ReadColorWave(ByteReader& in, Registers registers)
{
    return {readDriver(in, registers), in.u32(), in.u32()};
}

void gpm_ReadRenderModel(ByteReader& in, ModelObject& model, Registers registers, RenderModel& part)
{
    ByteReader head = in.record(level::kSize);
    ByteReader data = in.record(fieldAt(head, level::kDataSize).u32());
    LevelReader(data, model, registers, part).read(head);
    if (!data.ok())
        in.fail();

    // Numbers the batches in the order that forEachBatch visits them, continuing from the model's
    // earlier levels. From a total of 0, batches of 6 and 9 indices start at 0 and 6 and leave 15.
    // Whatever fills the index buffer has to use the same order.
    part.forEachBatch([&model](PrimBatch& triangles) {
        triangles.firstIndex = model.indexTotal;
        model.indexTotal += int(triangles.indices.size());
    });
}
