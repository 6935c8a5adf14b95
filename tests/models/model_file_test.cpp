/*
 * Feeds model files to gpm_Parse from two sources: a byte image with fields at fixed offsets, and
 * a mesh kit whose build() fills a ModelObject directly while write() yields file bytes. Comparing
 * the two kit paths shows what parsing changes, and damaging a built model before writing it shows
 * what parsing refuses. Further tests cover buffer placement, the name cache and occluder planes.
 * Variant, light colour, material flags and missing device features live outside the model, so
 * they have to be set before the load they should affect.
 */
#include "core/base/byte_writer.h"
#include "models/model_cache.h"
#include "models/model_file.h"
#include "models/occluders.h"
#include "sample/formats/model.h"
#include "sample/kit/mesh.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"
#include "tests/support/graphics_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

// One triangle on one node, with a point, a texture and a material that follows a register.
Bytes handMadeModel()
{
    // Each put pads forward to an absolute offset and then appends, so the calls must stay in
    // ascending order of offset.
    ByteWriter out;
    const auto put = [&out](std::size_t offset, std::string_view digits) {
        out.padTo(offset);
        out.bytes(hex(digits));
    };
    put(0, "47 50 4D 02 03010000");
    put(28, "01000000");
    put(64, "63 72 6E 67");
    put(96, "00000200");
    put(136, "03000000");
    put(176, "01000000");
    put(188, "01000000");

    // Each offset builds on the one before, so changing one record's size moves all that follow.
    // The texture starts at 236 + 48 + 4 = 288, after a 48-byte point and the four bytes put at
    // kTexture - 4.
    constexpr std::size_t kPoint = 236, kTexture = kPoint + 48 + 4, kCollision = kTexture + 60;
    put(kPoint, "00000100 00000200 00000300");
    put(kPoint + 24, "FFFFFFFF 00000000 45 79 65");
    put(kTexture - 4, "01000000 61 2E 74 67 61");
    put(kTexture + 36, "0700");
    put(kCollision + 40, "0000FFFF 00000400");

    constexpr std::size_t kVertices = kCollision + 136, kLevel = kVertices + 3 * 44;
    put(kVertices + 24, "20 40 C0 80");
    // Vertices are 44 bytes apart, so this is the start of the second one, whose x is expected to
    // be 1.0f.
    put(kVertices + 44, "0000803F");
    put(kLevel, "2E010000 00000000 01000000 00000000 01000000");

    // The batch takes 46 bytes, 40 before its indices and 6 for three 16-bit ones. The material
    // therefore starts at 902, which is no multiple of four, and its fields can't be assumed to be
    // aligned.
    constexpr std::size_t kNode = kLevel + 136, kList = kNode + 72, kBatch = kList + 32, kMaterial = kBatch + 46;
    put(kNode + 4, "01000000");
    put(kList + 4, "01000000");
    put(kBatch + 8, "0300");
    put(kBatch + 20, "02000000");
    put(kBatch + 40, "0000 0200 0100");
    put(kMaterial + 31, "112233 445566 778899 01 07 01");
    put(kMaterial + 56, "02");
    put(kMaterial + 80, "70 05");
    put(kMaterial + 88, "71 00");
    put(kMaterial + 152, "64 6F 6F 72 5F 31 35");
    // The last put stops short of the record's end, so padding brings the material to its full 196
    // bytes.
    out.padTo(kMaterial + 152 + 44);
    return out.take();
}

// Node 0 holds the box and node 1 the swinging door. Tests below rely on these numbers, on the
// order of the parts and on the box's 24 vertices and 36 indices, so a part added or moved here
// changes the expected firstIndex values and can bring the out-of-range values of
// DamagedFilesAreRefused back into range.
sample::Mesh everything()
{
    using namespace sample;
    Mesh mesh("all");
    mesh.add(box({-1, -2, 0}, {1, 2, 3}), 0xFF808080).solid().surface(SurfaceType::Wood);
    const int door = mesh.node({1, 2, 0});
    mesh.swing(door, Axis::Z, ControlRegister::Door00 + 2, 0, 90);
    mesh.add(box({1, 1, 0}, {1.25f, 2, 2}), mesh.glass(0xFF0000FF, 0.5f), door).detail();
    mesh.mirror(panel({{2, 0, 0}, {2, 1, 0}, {2, 1, 1}}), 0xFFFFFFFF, 0.2f);
    mesh.point("HANDLE", {1, 1, 1}, kForward, door);
    mesh.light({0, 0, 2}, 5);
    mesh.occluder(box({-1, -2, 0}, {1, 2, 3}));
    return mesh;
}

} // namespace

TEST(ModelFile, FieldsAreReadFromTheirPlacesUnderTheLoadOptions)
{
    gpm_SetVariant(1);
    gpm_SetLightColor(0xFFFFFF);
    ModelObject model;
    const bool parsed = gpm_Parse(model, handMadeModel());
    // The options are global and are put back before the assertion, because a failing ASSERT_TRUE
    // leaves the test at once and later tests would then parse under them.
    gpm_SetVariant(0);
    gpm_SetLightColor(0);
    ASSERT_TRUE(parsed);

    EXPECT_EQ(model.radius, fixed_FromUnits(2));
    EXPECT_EQ(model.lowestHeight(), -kFixedOne);
    // The stored bytes 20 40 C0 80 are a little-endian 0x80C04020. Alpha stays 80, while the
    // colours come out about doubled and capped: C0 gives FF, 40 gives 7F and 20 gives 3F.
    EXPECT_EQ(model.vertices[0].color, 0x80FF7F3Fu);
    EXPECT_EQ(model.vertices[1].position.x, 1.0f);

    const ModelUserPoint* eye = model_FindPoint(model, "EYE");
    ASSERT_TRUE(eye);
    EXPECT_EQ(eye->position, (FixedVec3{0x10000, 0x20000, 0x30000}));
    EXPECT_EQ(eye->node, 0);

    const PrimBatch& batch = model.renderModels.at(0).nodes.at(0).batches.opaque.at(0);
    EXPECT_EQ(batch.indices, (std::vector<std::uint16_t>{0, 2, 1}));
    // Three colours lie side by side from byte 31 of the material, and the middle one is expected
    // while the variant is 1.
    EXPECT_EQ(batch.material->color, 0x445566u);
    ASSERT_TRUE(batch.material->texture);
    EXPECT_EQ(batch.material->texture->colorName, "a.tga");
    EXPECT_EQ(batch.material->channelU.phase, 5);
    EXPECT_EQ(batch.material->channelV.controlRegister(), ControlRegister::Door15);
}

TEST(ModelFile, EveryKindOfRecordSurvivesWritingAndReading)
{
    ModelObject model;
    ASSERT_TRUE(gpm_Parse(model, everything().write()));

    ASSERT_EQ(model.renderModels.size(), 2u);
    const RenderModel& near = model.renderModels[0];
    // The kit's z axis is the model's y axis, so a swing about Axis::Z is read back as rotationY,
    // and the light put at {0, 0, 2} is found at {0, 2, 0}.
    EXPECT_EQ(near.animNodes.at(1).rotationY.controlRegister(), ControlRegister::Door00 + 2);
    // All batches share one run of indices: the box takes 0 to 35, the glass door 36 to 71 and the
    // mirror's single triangle 72 to 74, which leaves 75 as the start of the second level.
    EXPECT_EQ(near.nodes[1].batches.sorted.at(0).firstIndex, 36);
    EXPECT_EQ(near.mirrors.at(0).surface.firstIndex, 72);
    EXPECT_EQ(model.renderModels[1].nodes[0].batches.opaque.at(0).firstIndex, 75);
    EXPECT_EQ(model.lightPoints.at(0).position, (Vec3{0, 2, 0}));
    EXPECT_EQ(model.occluders.at(0).centre, (Vec3{0, 1.5f, 0}));
    // The box's half extents are 1, 2 and 1.5, and 1 + 4 + 2.25 = 7.25.
    EXPECT_FLOAT_EQ(model.occluders[0].radius, std::sqrt(7.25f));

    const CollisionNode& body = model.collision.nodes.at(0);
    EXPECT_EQ(body.polygons.size(), 12u);
    // Collision keeps the kit's axes, where the point lies strictly within the box. Normals point
    // outwards, so inside is negative: the top plane at z = 3 gives 1 - 3 = -2 and the bottom one
    // -1.
    for (const CollisionPlane& plane : body.volumes.at(0).planes)
        EXPECT_LT(plane.normal.z + plane.distance, 0) << "(0, 0, 1) is inside";
}

// Where smooth faces meet, the model repeats a vertex for each face; a box's faces share none.
TEST(ModelFile, AlikeVerticesAreNamedOnceAndTheTrianglesStay)
{
    using namespace sample;
    Mesh mesh("round");
    mesh.add(cylinder({0, 0, 0}, {0, 0, 2}, 0.5f), 0xFF808080).smooth();
    mesh.add(box({1, 1, 0}, {2, 2, 1}), 0xFF4080C0);
    ModelObject written;
    mesh.build(written);
    ModelObject model;
    ASSERT_TRUE(gpm_Parse(model, mesh.write()));
    ASSERT_EQ(model.vertices.size(), written.vertices.size());

    using Corner = std::vector<double>;
    // Replaces each index by the whole content of the vertex it names, in drawing order, so
    // batches compare equal when they draw the same triangles under different index numbers. A
    // field left out here would let a merge of vertices that differ only in that field go
    // unnoticed. Vertices without a stored tangent count as having a default one.
    const auto corners = [](const ModelObject& of, const PrimBatch& batch) {
        std::vector<Corner> seen;
        for (const std::uint16_t index : batch.indices) {
            const std::size_t at = std::size_t(batch.baseVertex) + index;
            const ModelVertex& v = of.vertices[at];
            const ModelTangent t = at < of.tangents.size() ? of.tangents[at] : ModelTangent{};
            seen.push_back({v.position.x,
                            v.position.y,
                            v.position.z,
                            v.weights[0],
                            v.weights[1],
                            v.weights[2],
                            double(v.boneSlots[0]),
                            double(v.boneSlots[1]),
                            double(v.boneSlots[2]),
                            double(v.boneSlots[3]),
                            v.normal.x,
                            v.normal.y,
                            v.normal.z,
                            double(v.color),
                            v.uv0.x,
                            v.uv0.y,
                            v.uv1.x,
                            v.uv1.y,
                            t.tangent.x,
                            t.tangent.y,
                            t.tangent.z,
                            t.binormal.x,
                            t.binormal.y,
                            t.binormal.z});
        }
        return seen;
    };
    const auto distinct = [](const auto& values) { return std::set(values.begin(), values.end()).size(); };

    // The pointers refer into the model passed in, so it must outlive them and keep its batches in
    // place.
    const auto batchesOf = [](ModelObject& of) {
        std::vector<const PrimBatch*> batches;
        of.renderModels.at(0).forEachBatch([&](const PrimBatch& batch) { batches.push_back(&batch); });
        return batches;
    };
    const std::vector<const PrimBatch*> read = batchesOf(model), original = batchesOf(written);
    ASSERT_EQ(read.size(), original.size());
    std::size_t namedBefore = 0, namedAfter = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const std::vector<Corner> drawn = corners(model, *read[i]);
        EXPECT_EQ(drawn, corners(written, *original[i])) << "batch " << i;
        // Equal counts mean that no two indices in use name alike vertices. The comparison above
        // catches the opposite mistake, unlike vertices merged into one.
        EXPECT_EQ(distinct(read[i]->indices), distinct(drawn)) << "batch " << i;
        namedBefore += distinct(original[i]->indices);
        namedAfter += distinct(read[i]->indices);
    }
    EXPECT_LT(namedAfter, namedBefore) << "the cylinder's faces share their edges";
}

TEST(ModelFile, DamagedFilesAreRefused)
{
    // Most values are the first one out of range: a box has vertices 0 to 23, collision corners 0
    // to 7 and planes 0 to 5, and the mesh has nodes 0 and 1. The last material has none after it
    // to serve as its second layer.
    const struct {
        const char* why;
        std::function<void(ModelObject&)> damage;
    } cases[] = {
        {"index past its batch", [](auto& m) { m.renderModels[0].nodes[0].batches.opaque[0].indices[0] = 24; }},
        {"batch past the vertices", [](auto& m) { m.renderModels[0].nodes[0].batches.opaque[0].baseVertex = 999; }},
        {"parent that is no node", [](auto& m) { m.renderModels[0].animNodes[1].parent = 2; }},
        {"second layer missing", [](auto& m) { m.renderModels[0].materials.back().paired = true; }},
        {"point on no node", [](auto& m) { m.points[0].node = 2; }},
        {"triangle past its vertices", [](auto& m) { m.collision.nodes[0].polygons[0].vertices[1] = 8; }},
        {"occluder face without plane", [](auto& m) { m.occluders[0].faces[0].plane = 6; }},
        {"portal to a cell past the building's view", [](auto& m) { m.occluders[0].cellB = 28; }},
        {"too many vertices", [](auto& m) { m.vertices.resize(32767); }},
        {"five levels", [](auto& m) { m.renderModels.resize(5); }},
    };
    for (const auto& [why, damage] : cases) {
        // Both models are fresh for each case, so a refusal can only come from the damage just
        // done.
        ModelObject source, model;
        everything().build(source);
        damage(source);
        EXPECT_FALSE(gpm_Parse(model, sample::writeModel(source))) << why;
    }

    const Bytes whole = everything().write();
    // The full size is never reached, so each piece is truncated, and steps of seven cut both on
    // and between four-byte boundaries.
    for (std::size_t size = 0; size < whole.size(); size += 7) {
        ModelObject model;
        EXPECT_FALSE(gpm_Parse(model, ByteSpan(whole).first(size))) << "cut at " << size;
    }
    for (std::size_t signatureByte = 0; signatureByte < 5; ++signatureByte) {
        Bytes file = handMadeModel();
        file[signatureByte] = std::byte(std::to_integer<int>(file[signatureByte]) + 1);
        ModelObject model;
        EXPECT_FALSE(gpm_Parse(model, file)) << signatureByte;
    }
}

// A rigid model, one whose material is lit by the vertex programs, and a skinned one, on devices that lack more and
// more.
TEST(ModelFile, WhatTheDeviceCanDoChoosesWhereEachPathIsKept)
{
    using enum ModelFeature;
    using enum MemorySet;
    struct Places {
        MemorySet fixedFunction, shader;
    };
    // Placements for the fixed-function and shader buffers, in that order. Without vertex programs
    // the plain model has no shader buffer, while the lit and skinned ones keep theirs in system
    // memory. Lack of hardware transform moves the rigid models to system memory but leaves the
    // skinned one in video memory.
    const struct {
        const char* device;
        Flags<ModelFeature> missing;
        Places plain, lit, skinned;
    } cases[] = {
        {"complete", {}, {Video, Video}, {Video, Video}, {Video, Video}},
        {"without vertex programs", {VertexShaders}, {Video, None}, {Video, System}, {Video, System}},
        {"nor indexed blending", {VertexShaders, IndexedBlending}, {Video, None}, {Video, System}, {System, System}},
        {"without hardware transform", {HardwareTransform}, {System, System}, {System, System}, {Video, Video}},
    };

    sample::Mesh plain("plain"), lit("lit"), skinned("skinned");
    plain.add(sample::box({0, 0, 0}, {1, 1, 1}), 0xFF808080);
    const sample::Paint bumpy = lit.texture("bumpy.tga");
    lit.material(bumpy).flags.set(ModelMaterialFlag::ShaderLit);
    lit.add(sample::box({0, 0, 0}, {1, 1, 1}), bumpy);
    skinned.setSkinned();
    skinned.add(sample::box({0, 0, 0}, {1, 1, 1}), 0xFF808080, skinned.node({0, 0, 1}));

    for (const auto& [device, missing, plainPlaces, litPlaces, skinnedPlaces] : cases) {
        GraphicsSystem graphics(8, 8);
        // Missing features are given before parsing, since placement is already decided when
        // gpm_Parse returns.
        model_ResetLevel(missing);
        // Only the first entry names std::pair; the list's element type is deduced from it and the
        // bare braces convert to that.
        for (const auto& [mesh, places] :
             {std::pair{&plain, plainPlaces}, {&lit, litPlaces}, {&skinned, skinnedPlaces}}) {
            ModelObject model;
            ASSERT_TRUE(gpm_Parse(model, mesh->write()));
            EXPECT_EQ(model.buffers.fixedFunction.placement, places.fixedFunction) << device;
            EXPECT_EQ(model.buffers.shader.placement, places.shader) << device;
        }
        model_FreeAll();
    }
}

TEST(ModelCache, OneModelForEachNameAndOptionsLastForOneRead)
{
    writeFile("tank.3di", handMadeModel());
    writeFile("jeep.3di", handMadeModel());
    bool loadedNow = false;
    model_SetMaterialFlags(0x40000, 0xF);
    // A failed load does not use up the options: the mask is still in force for the tank below.
    EXPECT_FALSE(model_LoadCached("absent", &loadedNow));

    const ModelObject* tank = model_LoadCached("Tank.a.b", &loadedNow);
    ASSERT_TRUE(tank);
    EXPECT_TRUE(loadedNow);
    // The name is cut at its first dot and given the .3DI ending, with the caller's capitals kept.
    // Lookup ignores case, so TANK returns the same object.
    EXPECT_EQ(tank->name, "Tank.3DI");
    EXPECT_EQ(tank->materialMask, ~0xFu);
    EXPECT_EQ(model_LoadCached("TANK", &loadedNow), tank);
    EXPECT_FALSE(loadedNow);
    // The tank's load consumed the flags, so the jeep starts from zero.
    EXPECT_EQ(model_LoadCached("jeep")->materialFlags, 0u);

    model_FreeAll();
    EXPECT_TRUE(model_CachedModels().empty());
}

TEST(Occluders, ThePlanesEncloseWhatIsHidden)
{
    ModelObject model;
    everything().build(model);
    OccluderPlaneList sides, backs;
    // The viewer at {0, 1, 0} is within the box's width and height and sees just its near face.
    // That face's four edges give the side planes, and the five faces turned away give the backs.
    model_OccluderPlanes(model.occluders[0], math_MatrixTranslation({0, 0, 10}), {0, 1, 0}, sides, backs);
    EXPECT_EQ(sides.count, 4);
    EXPECT_EQ(backs.count, 5);

    // Inside is positive here, the reverse of the collision planes.
    const auto inShadow = [&](Vec3 p) {
        return std::ranges::all_of(sides.used(),
                                   [&](auto& plane) { return dot(plane.normal, p) + plane.distance > 0; });
    };
    // The kit's y extent lies along the model's x, so the near face is at z = 9, spans x from -2
    // to 2 and reaches y = 3. At z = 20 its shadow extends to x = 2 * 20 / 9, about 4.4, and to y
    // = 1 + 2 * 20 / 9, about 5.4. Thus 3 is hidden, while 5 and 6 are not.
    EXPECT_TRUE(inShadow({3, 1, 20}));
    EXPECT_FALSE(inShadow({5, 1, 20}));
    EXPECT_FALSE(inShadow({0, 6, 20}));
}
