/*
 * Turns a model in memory into one binary file whose fields sit at the offsets named in
 * model_layout. Blocks are built in their own buffers and then appended, so that a head can state
 * the size of the data behind it. writeModel runs LevelWriter over the detail levels first,
 * because that collects the control registers that the header counts and a later table names.
 * Pointers between parts of the model become indices, so the arrays they point into must be
 * written in their own order.
 */
#include "sample/formats/model.h"

#include "core/base/byte_writer.h"
#include "models/model_layout.h"

#include <algorithm>

using namespace model_layout;

namespace sample {
namespace {

// One record, written from front to back: record.at(kField).u32(value)
class Record : public ByteWriter {
public:
    // Pads forward to the offset and returns the record for chaining. It can't go back, so fields
    // must be written in ascending order of offset; given a record's full size, it fills the tail.
    Record& at(std::size_t offset)
    {
        padTo(offset);
        return *this;
    }

    // Takes anything with a size(). For a Record that is its length in bytes, which is how the
    // heads get their data sizes.
    template <typename List>
    void count(const List& list)
    {
        u32(std::uint32_t(list.size()));
    }

    void floats(const Vec3& v)
    {
        for (float value : {v.x, v.y, v.z})
            f32(value);
    }

    void matrix(const Mat4& source)
    {
        for (const auto& row : source.m) {
            for (float element : row)
                f32(element);
        }
    }

    void box(const ModelBox& b)
    {
        // The limits are paired by axis, minimum before maximum, instead of as two corners.
        for (Fixed value : {b.min.x, b.max.x, b.min.y, b.max.y, b.min.z, b.max.z})
            i32(value);
    }

    // Fills a field of kNameSize bytes. The text must not be longer, since the unsigned
    // subtraction would wrap; one that fills the field gets no zero after it.
    void name(std::string_view text)
    {
        chars(text);
        zeros(kNameSize - text.size());
    }

    // Appends a record of the given size for each element.
    template <typename List, typename Write>
    void each(const List& list, std::size_t size, Write writeOne)
    {
        // A new Record per element makes the offsets in writeOne relative to that element's start.
        // An empty list writes nothing.
        for (const auto& element : list) {
            Record record;
            writeOne(record, element);
            bytes(record.at(size).written());
        }
    }
};

void writePolygon(Record& out, const CollisionPolygon& polygon)
{
    for (std::int16_t vertex : polygon.vertices)
        out.i16(vertex);
    out.i16(polygon.normal);
    out.i32(polygon.planeDistance);
    out.box(polygon.box);
    out.u32(polygon.flags.bits);
    out.u8(polygon.surfaceKind);
}

void writeCollisionNode(Record& out, const CollisionNode& source)
{
    using namespace collision_node;
    out.at(kFlags).u32(source.flags.bits);
    out.at(kVertexCount).count(source.vertices);
    out.at(kPolygonCount).count(source.polygons);
    out.at(kNormalCount).count(source.normals);
    out.at(kVolumeCount).count(source.volumes);
    out.at(kParent).i32(source.parent);
    out.at(kPivot).vec3(source.pivot);
    out.at(kBox).box(source.box);
    out.at(kHitRadius).i32(source.hitRadius);
}

// Gathers the entries of the nodes in one buffer per kind, then writes a head and the buffers in
// the order of the Array enum. A node stores just its counts, so its entries are found by adding
// up those of the nodes before it: after nodes with 4 and 6 vertices, the third node's begin at
// index 10.
void writeCollision(Record& out, const CollisionModel& model)
{
    using namespace collision;
    Record arrays[ArrayCount];
    const auto add = [&](Array array, const auto& list, auto writeOne) {
        arrays[array].each(list, kRecordSizes[array], writeOne);
    };
    const auto writeTriple = [](Record& record, const auto& triple) {
        for (std::int16_t value : {triple.x, triple.y, triple.z})
            record.i16(value);
    };

    add(Nodes, model.nodes, writeCollisionNode);
    for (const CollisionNode& source : model.nodes) {
        add(Vertices, source.vertices, writeTriple);
        add(Normals, source.normals, [&](Record& record, const CollisionNormal& normal) {
            writeTriple(record, normal);
            record.u16(normal.projection.bits);
        });
        add(Polygons, source.polygons, writePolygon);
        add(Volumes, source.volumes, [&](Record& record, const CollisionVolume& shape) {
            record.at(volume::kKind).i32(int(shape.kind));
            record.at(volume::kFlags).u32(shape.flags.bits);
            record.at(volume::kBox).box(shape.box);
            record.at(volume::kPlaneCount).count(shape.planes);
            // The planes go to a buffer of their own, so this nested call doesn't disturb the
            // volume record being filled.
            add(Planes, shape.planes, [](Record& planeRecord, const CollisionPlane& plane) {
                planeRecord.vec3(plane.normal);
                planeRecord.i32(plane.distance);
            });
        });
    }

    Record data;
    for (const Record& array : arrays)
        data.bytes(array.written());
    Record head;
    head.at(kHasZones).u32(model.hasZones);
    head.at(kDataSize).count(data);
    head.at(kReferenceOffset).vec3(model.referenceOffset);
    head.at(kBox).box(model.box);
    // Counts come from buffer sizes: 24 bytes of 8-byte records would make 3. They lie 8 bytes
    // apart, and at() pads the four bytes between them.
    for (int array = 0; array < ArrayCount; ++array)
        head.at(kCounts + 8 * array).u32(std::uint32_t(arrays[array].size() / kRecordSizes[array]));
    out.bytes(head.at(kSize).written());
    out.bytes(data.written());
}

// The size of a vertex depends on the kind. Position, normal, colour and two pairs of texture
// coordinates take 44 bytes; TwoBone adds one weight for 48, and Palette adds three weights and
// the bone slots. These extras sit between position and normal.
void writeVertex(Record& out, const ModelVertex& vertex, VertexKind kind)
{
    out.floats(vertex.position);
    if (kind == VertexKind::TwoBone) {
        out.f32(vertex.weights[0]);
    } else if (kind == VertexKind::Palette) {
        out.floats({vertex.weights[0], vertex.weights[1], vertex.weights[2]});
        out.bytes(std::as_bytes(std::span(vertex.boneSlots)));
    }
    out.floats(vertex.normal);
    out.u32(vertex.color);
    for (float value : {vertex.uv0.x, vertex.uv0.y, vertex.uv1.x, vertex.uv1.y})
        out.f32(value);
}

void writeDriver(Record& out, const WaveDriver& wave)
{
    out.u8(wave.kind);
    out.u8(wave.phase);
    out.u16(wave.rate);
}

// Writes the levels of one model and collects the registers that they name.
class LevelWriter {
public:
    explicit LevelWriter(const ModelObject& source) : model(source) {}

    // Writes one level as a head and its data, built in reverse because the head holds the data's
    // length. One writer must serve all levels of a model, so that they share a single numbering
    // in registers.
    void write(Record& out, const RenderModel& source)
    {
        part = &source;
        Record data;
        writeNodesAndBatches(data);
        data.each(part->materials, material::kSize, [this](Record& r, const auto& look) { writeMaterial(r, look); });
        data.each(part->animNodes, anim_node::kSize,
                  [this](Record& r, const auto& moving) { writeAnimNode(r, moving); });
        // A mirror's length varies with its index count, so each() with its fixed size doesn't
        // fit.
        for (const ModelMirror& glass : part->mirrors)
            writeMirror(data, glass);
        data.each(part->lights, light::kSize, [this](Record& record, const ModelLight& lamp) {
            record.at(light::kDirection).floats(lamp.direction);
            record.at(light::kProjector).matrix(lamp.projector);
            record.at(light::kMaterial).i32(indexOf(lamp.material));
        });

        Flags<LevelFlag> flags;
        flags.set(LevelFlag::Skinned, model.skinned());
        flags.set(LevelFlag::AnimNodes, !part->animNodes.empty());
        Record head;
        head.at(level::kDataSize).count(data);
        head.at(level::kMaterialCount).count(part->materials);
        head.at(level::kNodeCount).count(part->nodes);
        head.at(level::kFrameCount).i16(part->frameCount);
        head.at(level::kFrameTime).i16(part->frameTime);
        head.at(level::kFlags).u32(flags.bits);
        head.at(level::kMirrorCount).count(part->mirrors);
        head.at(level::kLightCount).count(part->lights);
        out.bytes(head.at(level::kSize).written());
        out.bytes(data.written());
    }

    std::vector<ControlRegister> registers;

private:
    // The pointer must point into the materials of the current level, since the subtraction has
    // meaning just within one array. A level copied without redirecting its pointers would break
    // this.
    int indexOf(const ModelMaterial* look) const { return int(look - part->materials.data()); }

    // Writes the node records, the list heads and then the batches themselves. A rigid model has
    // one list per node, in node order. A skinned one has a single list for the whole level, so
    // its nodes claim none and a skin_list record comes before the list head.
    void writeNodesAndBatches(Record& out) const
    {
        out.each(part->nodes, node::kSize, [this](Record& record, const ModelNode& source) {
            record.at(node::kListCount).u32(model.skinned() ? 0 : 1);
            record.at(node::kParent).i32(source.parent);
            record.at(node::kPivot).floats(source.pivot);
        });

        std::vector<const BatchList*> lists;
        if (model.skinned()) {
            lists = {&part->skin};
            out.each(lists, skin_list::kSize, [](Record& record, auto) { record.at(skin_list::kListCount).u32(1); });
        } else {
            for (const ModelNode& source : part->nodes)
                lists.push_back(&source.batches);
        }
        out.each(lists, batch_list::kSize, [](Record& record, const BatchList* list) {
            record.at(batch_list::kOpaqueCount).count(list->opaque);
            record.at(batch_list::kSortedCount).count(list->sorted);
        });
        for (const BatchList* list : lists) {
            for (const PrimBatch& triangles : list->opaque)
                writeBatch(out, triangles);
            for (const PrimBatch& triangles : list->sorted)
                writeBatch(out, triangles);
        }
    }

    void writeBatch(Record& out, const PrimBatch& triangles) const
    {
        Record head;
        head.at(batch::kMaterial).i32(indexOf(triangles.material));
        head.at(batch::kIndexCount).u16(std::uint16_t(triangles.indices.size()));
        head.at(batch::kStrip).u32(triangles.strip);
        head.at(batch::kBaseVertex).i32(triangles.baseVertex);
        // Inclusive: 24 vertices give 23.
        head.at(batch::kHighestVertex).i32(triangles.vertexCount - 1);
        // The bones start right behind the highest vertex, with no offset of their own. TwoBone
        // spreads each to four bytes; Palette packs them into one byte each and stores their
        // number as well.
        for (std::uint8_t bone : triangles.bones) {
            head.u8(bone);
            head.zeros(model.vertexKind == VertexKind::TwoBone ? 3 : 0);
        }
        if (model.vertexKind == VertexKind::Palette)
            head.at(batch::kBoneCount).u8(std::uint8_t(triangles.bones.size()));
        out.bytes(head.at(model.skinned() ? batch::kSkinnedSize : batch::kRigidSize).written());
        for (std::uint16_t index : triangles.indices)
            out.u16(index);
    }

    void writeMirror(Record& out, const ModelMirror& glass) const
    {
        Record head;
        head.u32(glass.type);
        head.floats(glass.point);
        head.floats(glass.normal);
        out.bytes(head.at(mirror::kBatch).written());
        writeBatch(out, glass.surface);
    }

    // Replaces the phase of a wave that follows a register by the register's index in the shared
    // list, adding the name on first use. The wave is a copy, so the model stays unchanged.
    void writeListedDriver(Record& out, WaveDriver wave)
    {
        if (wave.followsRegister()) {
            const ControlRegister name = wave.controlRegister();
            // A name not found gives the list's size, which is the index it gets when pushed: with
            // two names listed, a third yields 2. The index is one byte, so it can tell 256 names
            // apart.
            wave.phase = std::uint8_t(std::ranges::find(registers, name) - registers.begin());
            if (wave.phase == registers.size())
                registers.push_back(name);
        }
        writeDriver(out, wave);
    }

    void writeWave(Record& out, const WaveParam& wave)
    {
        writeListedDriver(out, wave);
        out.i16(wave.start);
        out.i16(wave.end);
    }

    void writeMaterial(Record& out, const ModelMaterial& look)
    {
        out.at(material::kFlags).u32(look.flags.bits);
        out.i16(look.flipBookRate);
        out.i8(look.frameCount);
        out.i8(look.selectorIndex);

        out.at(material::kVariantColors);
        // The same colour goes to each variant, high byte first: 0x112233 becomes 11 22 33.
        for (int variant = 0; variant < kModelVariants; ++variant) {
            for (int shift : {16, 8, 0})
                out.u8(std::uint8_t(look.color >> shift));
        }
        // Fills the one-byte slots from the end of the colours up to and including kAlphaTexture
        // with the same texture id, or with -1 when there is no texture. The id must fit a signed
        // byte.
        while (out.size() <= material::kAlphaTexture)
            out.i8(std::int8_t(look.texture ? look.texture->id : -1));

        out.at(material::kEffectColor).u32(look.effectColor);
        for (std::uint8_t value : {look.secondPassKind, look.secondPassTextured, std::uint8_t(look.effect)})
            out.u8(value);
        out.at(material::kSources);
        for (std::uint8_t value : {std::uint8_t(look.colorSource), std::uint8_t(look.alphaSource), look.alpha,
                                   look.alphaReference, std::uint8_t(look.blend), std::uint8_t(look.paired)})
            out.u8(value);

        writeWave(out.at(material::kWaves), look.channelU);
        writeWave(out, look.channelV);
        // The ends of this channel are 32-bit values, so writeWave with its 16-bit ends doesn't
        // fit.
        writeListedDriver(out, look.colorChannel);
        out.u32(look.colorChannel.start);
        out.u32(look.colorChannel.end);
        writeWave(out, look.alphaChannel);
    }

    void writeAnimNode(Record& out, const AnimNode& moving)
    {
        out.u32(moving.flags.bits);
        out.u8(moving.parent);
        out.u8(moving.node);
        // A node without a frame gets index 0, the same as the first frame.
        out.at(anim_node::kFrame).i32(moving.frame ? int(moving.frame - model.rotationFrames.data()) : 0);
        // Spin rates take 12 bytes and three waves take 24 in the same space; the padding to
        // kScales makes up the difference. Both go out in the order y, x, z.
        if (moving.flags.has(AnimNodeFlag::Spin)) {
            out.floats({moving.spinRate.y, moving.spinRate.x, moving.spinRate.z});
        } else {
            for (const WaveParam& wave : {moving.rotationY, moving.rotationX, moving.rotationZ})
                writeWave(out, wave);
        }
        out.at(anim_node::kScales);
        for (const WaveParam& wave : moving.scale)
            writeWave(out, wave);
    }

    const ModelObject& model;
    const RenderModel* part = nullptr;
};

void writeLightPoints(Record& out, const std::vector<LightPoint>& points)
{
    using namespace light_chunk;
    Record chunk;
    chunk.at(kCount).count(points);
    chunk.at(kHeadSize).each(points, kPointSize, [](Record& record, const LightPoint& lamp) {
        writeDriver(record, lamp.colorWave);
        record.u32(lamp.colorWave.start);
        record.u32(lamp.colorWave.end);
        record.at(kPointPosition).floats(lamp.position);
        record.at(kPointRadius).f32(lamp.radius);
    });
    out.i32(kOldestVersion);
    out.count(chunk);
    out.bytes(chunk.written());
}

void writeTangents(Record& out, const std::vector<ModelTangent>& tangents)
{
    using namespace tangent_chunk;
    Record head;
    // The size is computed, not measured, so kRecordSize must match the 24 bytes that the loop
    // writes per tangent.
    head.at(kDataSize).u32(std::uint32_t(tangents.size() * kRecordSize));
    out.bytes(head.at(kHeadSize).written());
    for (const ModelTangent& basis : tangents) {
        out.floats(basis.tangent);
        out.floats(basis.binormal);
    }
}

// The heads of the shapes come first, then shape by shape the vertices, planes and faces, whose
// numbers the heads give.
void writeOccluders(Record& out, const std::vector<Occluder>& shapes)
{
    using namespace occluder;
    out.each(shapes, kSize, [](Record& record, const Occluder& shape) {
        for (std::uint8_t value : {std::uint8_t(shape.type), shape.cellA, shape.cellB})
            record.u8(value);
        record.at(kVertexCount).count(shape.vertices);
        record.at(kPlaneCount).count(shape.planes);
        record.at(kFaceCount).count(shape.faces);
    });
    for (const Occluder& shape : shapes) {
        for (const Vec3& vertex : shape.vertices)
            out.floats(vertex);
        for (const OccluderPlane& plane : shape.planes) {
            out.floats(plane.normal);
            out.f32(plane.distance);
        }
        out.each(shape.faces, kFaceSize, [](Record& record, const OccluderFace& face) {
            record.u8(face.vertex);
            record.at(kFacePlane).u8(face.plane);
            // An edge packs into 16 bits, from in the low byte and to in the high one: 3 to 5
            // gives 0x0503. kEdgeReversed is or'ed in, so it must be a bit that no vertex index
            // uses.
            for (const OccluderEdge& edge : face.edges)
                record.u16(std::uint16_t(edge.from | edge.to << 8 | (edge.reversed ? kEdgeReversed : 0)));
        });
    }
}

void writeHeader(Record& out, const ModelObject& model, const std::vector<ControlRegister>& registers)
{
    out.chars("GP");
    // The kinds count from 1, hence the subtraction.
    out.u8(kKindLetters[int(model.vertexKind) - 1]);
    out.u8(kVersion);
    out.i32(kLatestRevision);

    // These bits must agree with the chunks that writeModel appends at the end, which it decides
    // by the same tests for emptiness.
    Flags<Chunk> chunks;
    chunks.set(Chunk::Lights, !model.lightPoints.empty());
    chunks.set(Chunk::Tangents, !model.tangents.empty());
    chunks.set(Chunk::Occluders, !model.occluders.empty());
    out.at(header::kChunks).u32(chunks.bits);
    out.at(header::kLevelCount).count(model.renderModels);
    out.at(header::kThresholds);
    for (Fixed threshold : model.detailThresholds)
        out.i32(threshold);
    out.at(header::kDrawCodes);
    for (std::uint32_t code : model.drawCodes)
        out.u32(code);
    out.at(header::kRadius).vec3({model.radius, model.horizontalHalfSize, model.verticalHalfSize});
    out.at(header::kVertexCount).count(model.vertices);
    out.at(header::kPointCount).count(model.points);
    out.at(header::kRegisterCount).count(registers);
    out.at(header::kFrameCount).count(model.rotationFrames);
    out.at(header::kOccluderCount).count(model.occluders);
    out.padTo(header::kSize);
}

} // namespace

Bytes writeModel(const ModelObject& model)
{
    Record levels;
    LevelWriter levelWriter(model);
    for (const RenderModel& part : model.renderModels)
        levelWriter.write(levels, part);

    Record out;
    writeHeader(out, model, levelWriter.registers);
    out.each(model.points, point::kSize, [](Record& record, const ModelUserPoint& place) {
        record.vec3(place.position);
        record.vec3(place.direction);
        record.i32(place.node);
        record.at(point::kName).name(place.name);
    });
    out.count(model.textures);
    out.each(model.textures, texture::kSize, [](Record& record, const ModelTexture& picture) {
        record.name(picture.colorName);
        record.name(picture.secondName);
        record.at(texture::kId).i16(picture.id);
        record.u16(picture.flags.bits);
        record.i16(picture.width);
        record.i16(picture.height);
    });
    writeCollision(out, model.collision);
    for (const ModelVertex& vertex : model.vertices)
        writeVertex(out, vertex, model.vertexKind);
    out.bytes(levels.written());
    out.each(levelWriter.registers, register_name::kSize,
             [](Record& record, ControlRegister name) { record.name(ctrlreg_Name(name)); });
    for (const Mat4& frame : model.rotationFrames)
        out.matrix(frame);

    if (!model.lightPoints.empty())
        writeLightPoints(out, model.lightPoints);
    if (!model.tangents.empty())
        writeTangents(out, model.tangents);
    // Unlike the two chunks above, this needs no test: without occluders it writes nothing, while
    // the others would still write a head.
    writeOccluders(out, model.occluders);
    return out.take();
}

} // namespace sample
