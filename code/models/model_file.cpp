/*
 * Turns the bytes of a model file into a filled ModelObject and decides, from the device's
 * capabilities, where its buffers should live. Chunks are read front to back through one
 * ByteReader; a damaged chunk marks it as failed, and gpm_Parse asks for the verdict at the end.
 * Header fields are fetched by offset from a second reader as they are needed. Only after a
 * successful read are repeated vertices merged in the indices and the drawing paths chosen.
 */
#include "models/model_file.h"

#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/files/file.h"
#include "graphics/brelk/caps.h"
#include "models/model_cache.h"
#include "models/model_chunks.h"
#include "models/model_layout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

using namespace model_layout;

namespace {

// Grows with the skinned models read and doesn't shrink when they are freed, so it bounds the
// skinned batches seen so far.
SkinnedBatchLimits skinnedLimits;

VertexKind readSignature(ByteReader& head)
{
    const bool magic = head.matches("GP");
    // The letter's place in the list gives the kind: the first letter stands for value 1, and an
    // unlisted one yields None.
    const std::size_t letter = std::string_view(kKindLetters).find(char(head.u8()));
    const bool supported = head.u8() == kVersion && head.i32() <= kLatestRevision;
    return magic && supported && letter != std::string_view::npos ? VertexKind(letter + 1) : VertexKind::None;
}

void readDimensions(ByteReader& head, ModelObject& model)
{
    head.seek(header::kThresholds);
    for (Fixed& threshold : model.detailThresholds)
        threshold = head.i32();
    head.seek(header::kDrawCodes);
    for (std::uint32_t& code : model.drawCodes)
        code = head.u32();
    model.radius = fieldAt(head, header::kRadius).i32();
    model.horizontalHalfSize = head.i32();
    model.verticalHalfSize = head.i32();
}

ModelUserPoint readPoint(ByteReader& in)
{
    // Braces fix the order of the reads from left to right. A negative node becomes 0 here;
    // pointsSitOnNodes later rejects one that is too high.
    return {in.vec3(), in.vec3(), std::max(in.i32(), 0), fieldAt(in, point::kName).field(kNameSize)};
}

ModelTexture readTexture(ByteReader& in)
{
    return {.colorName = in.field(kNameSize),
            .secondName = in.field(kNameSize),
            .id = fieldAt(in, texture::kId).i16(),
            .flags = Flags<ModelTextureFlag>(in.u16()),
            .width = std::max<std::int16_t>(in.i16(), 1),
            .height = std::max<std::int16_t>(in.i16(), 1)};
}

// A light of 0x80 leaves a colour as it is, except on vertices of the palette kind, which it can only darken.
std::uint32_t lightVertexColor(std::uint32_t color, std::uint32_t light, VertexKind kind)
{
    // With a light of 0x80, a channel of 64 becomes 64 * 128 >> 7 = 64, or 32 for the palette
    // kind. A light of 0xFF takes 200 to 398, which is cut to 255. Alpha is carried over as it is.
    const int fractionBits = kind == VertexKind::Palette ? 8 : 7;
    std::uint32_t lit = color & 0xFF000000;
    for (int shift : {0, 8, 16})
        lit |= std::min((color >> shift & 0xFF) * (light >> shift & 0xFF) >> fractionBits, 255u) << shift;
    return lit;
}

// Position, (one weight | three weights and four bone slots), normal, colour, two pairs of texture coordinates.
ModelVertex readVertex(ByteReader& in, VertexKind kind)
{
    ModelVertex vertex;
    vertex.position = gpm_ReadVec3(in);
    if (kind == VertexKind::TwoBone) {
        vertex.weights[0] = in.f32();
    } else if (kind == VertexKind::Palette) {
        vertex.weights = {in.f32(), in.f32(), in.f32()};
        vertex.boneSlots = {in.u8(), in.u8(), in.u8(), in.u8()};
        // A slot out of range fails the record, and through gpm_ReadRecords the whole file.
        if (std::ranges::max(vertex.boneSlots) >= kMaxBatchBones)
            in.fail();
    }
    vertex.normal = gpm_ReadVec3(in);
    vertex.color = in.u32();
    vertex.uv0 = {in.f32(), in.f32()};
    vertex.uv1 = {in.f32(), in.f32()};

    // The light is worked into the stored colour, so changing it later leaves loaded models as
    // they were.
    if (const std::uint32_t light = model_LoadOptions().lightColor)
        vertex.color = lightVertexColor(vertex.color, light, kind);
    return vertex;
}

// The levels of detail refer to the two tables that follow them, so those are read first.
void readLevels(ByteReader& in, ByteReader& head, ModelObject& model)
{
    // Read as unsigned, so a negative count turns into a huge one and is refused too.
    const std::uint32_t levelCount = fieldAt(head, header::kLevelCount).u32();
    if (levelCount > kMaxDetailLevels)
        return in.fail();

    // A copy of the reader waits at the first level while the original hops over the level bodies
    // to reach the tables. The copy then reads the levels themselves.
    ByteReader levels = in;
    for (std::uint32_t i = 0; i < levelCount; ++i) {
        ByteReader levelHead = in.record(level::kSize);
        in.skip(fieldAt(levelHead, level::kDataSize).u32());
    }
    const auto registers =
        gpm_ReadRecords(in, fieldAt(head, header::kRegisterCount).i32(), register_name::kSize,
                        [](ByteReader& record) { return ctrlreg_FindByName(record.field(kNameSize)); });
    model.rotationFrames = gpm_ReadRecords(in, fieldAt(head, header::kFrameCount).i32(), kMatrixSize, gpm_ReadMatrix);

    model.renderModels.resize(levelCount);
    for (RenderModel& part : model.renderModels)
        gpm_ReadRenderModel(levels, model, registers, part);
    // The copy fails on its own, so its failure has to be passed on to the reader that gpm_Parse
    // checks.
    if (!levels.ok())
        in.fail();
}

std::vector<LightPoint> readLightPoints(ByteReader& in)
{
    using namespace light_chunk;
    const int version = in.i32();
    // The chunk is taken whole before the version is judged, so an outdated one is skipped and the
    // next chunk starts in the right place.
    ByteReader chunk = in.record(in.u32());
    if (version < kOldestVersion)
        return {};

    const int count = fieldAt(chunk, kCount).i32();
    auto points = gpm_ReadRecords(fieldAt(chunk, kHeadSize), count, kPointSize, [](ByteReader& record) {
        return LightPoint{gpm_ReadColorWave(record, {}), gpm_ReadVec3(fieldAt(record, kPointPosition)),
                          fieldAt(record, kPointRadius).f32()};
    });
    if (!chunk.ok())
        in.fail();
    return points;
}

std::vector<ModelTangent> readTangents(ByteReader& in, int vertexCount)
{
    ByteReader head = in.record(tangent_chunk::kHeadSize);
    ByteReader chunk = in.record(fieldAt(head, tangent_chunk::kDataSize).u32());
    // The number of records comes from the vertices: tangent i belongs to vertex i, and a chunk
    // too short for them all fails.
    auto tangents = gpm_ReadRecords(chunk, vertexCount, tangent_chunk::kRecordSize, [](ByteReader& record) {
        return ModelTangent{gpm_ReadVec3(record), gpm_ReadVec3(record)};
    });
    if (!chunk.ok())
        in.fail();
    return tangents;
}

void readOptionalChunks(ByteReader& in, ByteReader& head, ModelObject& model)
{
    const Flags<Chunk> chunks(fieldAt(head, header::kChunks).u32());
    // The chunks follow each other in this order and the header's flags alone tell which are
    // there, so the tests can't be rearranged.
    if (chunks.has(Chunk::Lights))
        model.lightPoints = readLightPoints(in);
    if (chunks.has(Chunk::Tangents))
        model.tangents = readTangents(in, int(model.vertices.size()));
    if (chunks.has(Chunk::Occluders))
        model.occluders = gpm_ReadOccluders(in, fieldAt(head, header::kOccluderCount).i32());
}

// All that a vertex hands to the device, its tangent included, bit for bit.
using VertexBits = std::array<std::uint32_t, (sizeof(ModelVertex) + sizeof(ModelTangent)) / sizeof(std::uint32_t)>;
static_assert(sizeof(ModelVertex) == 60 && sizeof(ModelTangent) == 24, "no padding between the fields");

VertexBits bitsOf(const ModelObject& model, std::size_t vertex)
{
    // Zeroed first, so that vertices without tangents are equal in that part. The comparison is
    // bitwise: 0.0 and -0.0 count as different.
    VertexBits bits{};
    std::memcpy(bits.data(), &model.vertices[vertex], sizeof(ModelVertex));
    if (vertex < model.tangents.size())
        std::memcpy(reinterpret_cast<std::byte*>(bits.data()) + sizeof(ModelVertex), &model.tangents[vertex],
                    sizeof(ModelTangent));
    return bits;
}

// Models often repeat a vertex where faces meet, one copy for each face. A software renderer shades every vertex
// that a stretch of indices names once, so the indices are made to name the first of the alike ones: the triangles
// and their order stay, and fewer vertices are shaded. The vertices themselves stay where they are.
void nameAlikeVerticesOnce(const ModelObject& model, PrimBatch& batch)
{
    // If vertex 2 repeats vertex 0 in a batch of four, alike becomes {0, 1, 0, 3} and the triangle
    // 2, 1, 3 turns into 0, 1, 3. Numbers count from baseVertex, and an index must lie below
    // vertexCount, since it looks up alike.
    std::map<VertexBits, std::uint16_t> first;
    std::vector<std::uint16_t> alike(std::size_t(batch.vertexCount));
    for (std::size_t vertex = 0; vertex < alike.size(); ++vertex) {
        const auto [place, _] =
            first.try_emplace(bitsOf(model, std::size_t(batch.baseVertex) + vertex), std::uint16_t(vertex));
        alike[vertex] = place->second;
    }
    for (std::uint16_t& index : batch.indices)
        index = alike[index];
}

bool pointsSitOnNodes(const ModelObject& model)
{
    // A model without nodes counts as having one, so points on node 0 pass.
    const int nodeCount = std::max(model.nodeCount(), 1);
    return std::ranges::all_of(model.points, [&](const ModelUserPoint& at) { return at.node < nodeCount; });
}

void chooseRigidPaths(ModelObject& model, RenderModel& part, const GhwCaps& caps)
{
    for (ModelNode& each : part.nodes) {
        // A node can need both paths. With vertex shaders and hardware transform, a ShaderLit
        // opaque batch turns on the shader path and a plain one beside it the fixed path.
        each.fixedFunctionPath = !caps.vertexShaders;
        each.shaderPath = false;
        for (const PrimBatch& triangles : each.batches.opaque) {
            if (caps.hardwareTransformAndLighting && triangles.material->flags.has(ModelMaterialFlag::ShaderLit))
                model.usesShaders = each.shaderPath = true;
            else
                each.fixedFunctionPath = true;
        }
    }
}

void choosePalettePaths(ModelObject& model, RenderModel& part, const GhwCaps& caps)
{
    if (caps.vertexShaders) {
        for (ModelNode& each : part.nodes) {
            each.fixedFunctionPath = false;
            model.usesShaders = each.shaderPath = true;
        }
        return;
    }
    ModelNode& first = part.nodes.front();
    first.fixedFunctionPath = true;
    // Without vertex shaders the fixed path is always on, and the shader path joins it only when
    // some opaque skin batch has an effect. Both choices are noted on the first node alone.
    first.shaderPath = std::ranges::any_of(
        part.skin.opaque, [](const PrimBatch& triangles) { return triangles.material->effect != ModelEffect::None; });
    // Or-ed in, so a level without effects doesn't undo what an earlier one asked for.
    model.usesShaders |= first.shaderPath;
}

void choosePlacements(ModelObject& model, const GhwCaps& caps)
{
    const auto place = [&model](MemorySet fixedFunction, MemorySet shader) {
        model.buffers.fixedFunction.placement = fixedFunction;
        model.buffers.shader.placement = shader;
    };
    // For example, a rigid model with hardware transform but no vertex shaders gets its
    // fixed-function buffer in video memory, and its shader buffer in system memory if usesShaders
    // is set, else nowhere. Without hardware transform both go to system memory.
    const bool palette = model.vertexKind == VertexKind::Palette;
    if (!palette && !caps.hardwareTransformAndLighting)
        place(MemorySet::System, MemorySet::System);
    else if (caps.vertexShaders)
        place(MemorySet::Video, MemorySet::Video);
    else if (palette)
        place(caps.indexedBlending ? MemorySet::Video : MemorySet::System, MemorySet::System);
    else
        place(MemorySet::Video, model.usesShaders ? MemorySet::System : MemorySet::None);
}

void prepareForDevice(ModelObject& model)
{
    const GhwCaps& caps = model_Caps();
    for (RenderModel& part : model.renderModels) {
        if (model.vertexKind == VertexKind::Rigid)
            chooseRigidPaths(model, part, caps);
        else if (model.vertexKind == VertexKind::Palette)
            choosePalettePaths(model, part, caps);

        if (!part.skinned)
            continue;
        part.forEachBatch([](const PrimBatch& triangles) {
            skinnedLimits.vertexCount = std::max(skinnedLimits.vertexCount, triangles.vertexCount);
            skinnedLimits.indexCount = std::max(skinnedLimits.indexCount, int(triangles.indices.size()));
        });
    }
    // Comes after the loop, as usesShaders is settled only when all levels have been looked at.
    choosePlacements(model, caps);
}

} // namespace

// On false the model may be partly filled and has to be thrown away, as model_LoadCached does.
bool gpm_Parse(ModelObject& model, ByteSpan file)
{
    ByteReader in(file);
    ByteReader head = in.record(header::kSize);
    const VertexKind kind = model.vertexKind = readSignature(head);
    const int vertexCount = fieldAt(head, header::kVertexCount).i32();
    if (kind == VertexKind::None || vertexCount > kMaxModelVertices)
        return false;

    readDimensions(head, model);
    model.points = gpm_ReadRecords(in, fieldAt(head, header::kPointCount).i32(), point::kSize, readPoint);
    model.textures = gpm_ReadRecords(in, in.u32(), texture::kSize, readTexture);
    model.collision = gpm_ReadCollision(in);
    model.vertices = gpm_ReadRecords(in, vertexCount, kVertexSizes[int(kind)],
                                     [kind](ByteReader& record) { return readVertex(record, kind); });
    readLevels(in, head, model);
    readOptionalChunks(in, head, model);
    if (!in.ok() || !pointsSitOnNodes(model))
        return false;
    // Has to wait for the optional chunks: vertices that differ only in their tangents must not be
    // merged.
    for (RenderModel& part : model.renderModels)
        part.forEachBatch([&](PrimBatch& batch) { nameAlikeVerticesOnce(model, batch); });

    prepareForDevice(model);
    return true;
}

bool gpm_Load(ModelObject& model, std::string_view fileName)
{
    model_Trace(str_Format("Loading '%s'\n", fileName));
    const HeapBytes file = file_LoadFileEx(fileName);
    // A file that can't be loaded is not logged here; one that was loaded and refused is.
    if (!file)
        return false;
    if (gpm_Parse(model, file.bytes()))
        return true;
    errlog_Write(str_Format("gpm_Load: %s is damaged or of an unknown version", fileName));
    return false;
}

const SkinnedBatchLimits& gpm_SkinnedBatchLimits()
{
    return skinnedLimits;
}
