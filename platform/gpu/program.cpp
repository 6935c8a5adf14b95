/*
 * Builds shaders into OpenGL programs, finds their uniforms once, and copies device state into
 * those that are out of date. A LinkedProgram takes the name that linkShaders or linkStage
 * returns, and remembers the version of each uniform group that it loaded last. A Program either
 * owns one such program with both stages or joins two shared ones in a pipeline. For a draw, use
 * comes before updateUniforms, because glUniform writes to the program in use or, when there is
 * none, to the active program of the bound pipeline. A failed build leaves the name 0, which
 * usable reports.
 */
#include "platform/gpu/program.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <utility>

namespace gpu {
namespace {

using platform::multiply;

constexpr int kSeparateStagesInCore = 41;  // OpenGL 4.1, in the tens that epoxy counts versions in.
constexpr int kReleaseCompilerInCore = 41; // The same version.
constexpr int kLogLength = 2048;           // Of a report that a shader does not build: longer ones are cut.

// What goes before every shader. Stages that are linked apart find each other's inputs and outputs by location.
std::string_view preamble()
{
    // Chosen on the first call and kept, so a context must be current by then. The text is a
    // literal, and the view of it stays valid.
    static const std::string_view text =
        hasSeparateStages() ? "#version 330 core\n#extension GL_ARB_separate_shader_objects : require\n"
                              "#define AT_LOCATION(n) layout(location = n)\n"
                            : "#version 330 core\n#define AT_LOCATION(n)\n";
    return text;
}

// GL_FALSE makes GL take each four floats in memory as one column. A location of -1 is allowed, as
// GL ignores it.
void loadMatrices(GLint location, const Mat4* matrices, int count = 1)
{
    glUniformMatrix4fv(location, count, GL_FALSE, &matrices->m[0][0]);
}

// The count is in vectors, not floats. With a count of 0 the uniform keeps its former values.
void loadVectors(GLint location, const Vec4* vectors, int count)
{
    if (location >= 0 && count > 0)
        glUniform4fv(location, count, &vectors->x);
}

Vec4 asVector(const Color& color)
{
    return {color.r, color.g, color.b, color.a};
}

Vec4 asVector(Vec3 vector, float w = 0)
{
    return {vector.x, vector.y, vector.z, w};
}

// The inverse transpose of a matrix's rotation and scale.
std::array<Vec3, 3> normalMatrixOf(const Mat4& matrix)
{
    // The rows of the inverse transpose are the cross products of the other two rows, divided by
    // the determinant. Rows (2, 0, 0), (0, 1, 0), (0, 0, 1) have determinant 2, and the first
    // becomes (0.5, 0, 0). A flat matrix, with determinant 0, gives all zeros instead of
    // infinities.
    const Vec3 x = matrix.row(0), y = matrix.row(1), z = matrix.row(2);
    const float determinant = dot(x, cross(y, z));
    const float scale = determinant != 0 ? 1 / determinant : 0;
    return {cross(y, z) * scale, cross(z, x) * scale, cross(x, y) * scale};
}

bool anyFound(std::span<const GLint> locations)
{
    return std::ranges::any_of(locations, [](GLint location) { return location >= 0; });
}

// Prints the driver's report on a shader or program that failed to build.
template <typename ReadLog>
void reportFailure(ReadLog readLog, GLuint object, const char* step)
{
    char log[kLogLength] = "";
    readLog(object, sizeof log, nullptr, log);
    std::fprintf(stderr, "A shader does not %s:\n%s\n", step, log);
}

GLuint compileShader(GLenum kind, std::string_view source)
{
    const GLuint shader = glCreateShader(kind);
    const std::string_view start = preamble();
    // The preamble goes first because #version must come before any other code, so the sources
    // must not have a #version of their own. The lengths are passed because a string_view need not
    // end in a zero.
    const GLchar* texts[] = {start.data(), source.data()};
    const GLint lengths[] = {GLint(start.size()), GLint(source.size())};
    glShaderSource(shader, 2, texts, lengths);
    glCompileShader(shader);

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // The shader is returned even so: linking it fails in turn, and linkProgram then counts the
    // error once and returns 0.
    if (!compiled)
        reportFailure(glGetShaderInfoLog, shader, "compile");
    return shader;
}

// Takes the shaders, which are deleted and, once linked, detached: a deleted shader lives on until then.
GLuint linkProgram(GLuint program, std::span<const GLuint> shaders)
{
    for (const GLuint shader : shaders) {
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    for (const GLuint shader : shaders)
        glDetachShader(program, shader);

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        reportFailure(glGetProgramInfoLog, program, "link");
        glDeleteProgram(program);
        countError();
        return 0;
    }

    // glUniform needs the program in use. Each sampler is tied to its texture unit once, here, and
    // a name that the program lacks gives -1, which GL ignores. The program is still in use on
    // return.
    glUseProgram(program);
    for (int stage = 0; stage < kTextureStages; ++stage)
        glUniform1i(glGetUniformLocation(program, ("uStage" + std::to_string(stage)).c_str()), stage);
    return program;
}

} // namespace

GLuint linkShaders(std::string_view vertexSource, std::string_view fragmentSource)
{
    const GLuint shaders[] = {compileShader(GL_VERTEX_SHADER, vertexSource),
                              compileShader(GL_FRAGMENT_SHADER, fragmentSource)};
    return linkProgram(glCreateProgram(), shaders);
}

GLuint linkStage(GLenum kind, std::string_view source)
{
    const GLuint program = glCreateProgram();
    // Takes effect at the next link, so it must come before linkProgram.
    glProgramParameteri(program, GL_PROGRAM_SEPARABLE, GL_TRUE);
    const GLuint shaders[] = {compileShader(kind, source)};
    return linkProgram(program, shaders);
}

bool hasSeparateStages()
{
    // Asked once and remembered; the first call needs a current context.
    static const bool has =
        epoxy_gl_version() >= kSeparateStagesInCore || epoxy_has_gl_extension("GL_ARB_separate_shader_objects");
    return has;
}

bool canReleaseCompiler()
{
    static const bool can =
        epoxy_gl_version() >= kReleaseCompilerInCore || epoxy_has_gl_extension("GL_ARB_ES2_compatibility");
    return can;
}

// Locations are -1 for uniforms that the program lacks, and for all of them when the name is 0, so
// a failed program has no used groups and is never stale. The loaded versions begin at 0, so a
// group is first loaded once its count differs from 0.
LinkedProgram::LinkedProgram(GLuint program) : name(program)
{
    const auto find = [this](const char* uniform) { return name ? glGetUniformLocation(name, uniform) : -1; };
    viewport = find("uViewport");
    clip = find("uClip");
    worldView = find("uWorldView");
    projection = find("uProjection");
    normalMatrix = find("uNormalMatrix");
    palette = find("uPalette");
    coordMatrices = {find("uCoordMatrix0"), find("uCoordMatrix1"), find("uCoordMatrix2"), find("uCoordMatrix3")};
    material = find("uMaterial");
    ambient = find("uAmbient");
    pointLightCount = find("uPointCount");
    directionalLights = find("uDirectional");
    pointLights = find("uPoint");
    fogRange = find("uFogRange");
    factor = find("uFactor");
    fogColor = find("uFogColor");
    alphaRef = find("uAlphaRef");
    vertexConstants = find("c");
    pixelConstants = find("k");

    // A group that the program lacks would load nothing, and a stage of a pipeline lacks most.
    const bool used[] = {
        anyFound(std::array{viewport}),
        anyFound(std::array{clip, worldView, normalMatrix, palette, projection}),
        anyFound(coordMatrices),
        anyFound(std::array{material}),
        anyFound(std::array{ambient}), // The lights load nothing without it.
        anyFound(std::array{fogRange}),
        anyFound(std::array{factor, fogColor, alphaRef}),
        anyFound(std::array{vertexConstants}),
        anyFound(std::array{pixelConstants}),
    };
    // The entries above must stand in the order of UniformGroup, since the index becomes the bit:
    // the ambient entry is number 4, as Lights is. This checks only how many there are.
    static_assert(std::size(used) == size_t(UniformGroup::Count));
    for (size_t group = 0; group < std::size(used); ++group)
        usedGroups |= uint32_t(used[group]) << group;
}

bool LinkedProgram::isStale(const UniformVersions& current) const
{
    for (size_t group = 0; group < current.size(); ++group) {
        if (groupIsStale(UniformGroup(group), current))
            return true;
    }
    return false;
}

Program::Program(std::string_view vertexSource, std::string_view fragmentSource)
    : whole(std::in_place, linkShaders(vertexSource, fragmentSource))
{
}

// Keeps pointers to the stages, so both must outlive this object. They must come from linkStage,
// as a pipeline accepts only separable programs. A stage named 0 leaves its place in the pipeline
// empty.
Program::Program(LinkedProgram& vertex, LinkedProgram& fragment) : vertexStage(&vertex), fragmentStage(&fragment)
{
    glGenProgramPipelines(1, &pipeline);
    glUseProgramStages(pipeline, GL_VERTEX_SHADER_BIT, vertex.glName());
    glUseProgramStages(pipeline, GL_FRAGMENT_SHADER_BIT, fragment.glName());
}

bool Program::usable() const
{
    return whole ? whole->glName() != 0 : vertexStage->glName() && fragmentStage->glName();
}

// The flag is the caller's record, passed from one Program to the next, so that glUseProgram(0) is
// called only on the change from a whole program to a pipeline.
void Program::use(bool& wholeProgramInUse) const
{
    if (whole) {
        glUseProgram(whole->glName());
        wholeProgramInUse = true;
        return;
    }
    // A program in use would hide the pipeline.
    if (std::exchange(wholeProgramInUse, false))
        glUseProgram(0);
    glBindProgramPipeline(pipeline);
}

// There is no destructor to do this, so the owner must call it while the context is current.
// Nothing but another release may follow: without its whole program, usable would read null stage
// pointers.
void Program::release()
{
    if (whole) {
        glDeleteProgram(whole->glName());
        whole.reset();
    }
    if (pipeline) {
        glDeleteProgramPipelines(1, &pipeline);
        pipeline = 0;
    }
}

void Program::updateUniforms(const PipelineState& state, const UniformVersions& current)
{
    if (whole) {
        whole->updateUniforms(state, current);
        return;
    }
    // Uniforms belong to the stage and not to the pipeline, so a stage that was brought up to date
    // through another pipeline is skipped here.
    for (LinkedProgram* stage : {vertexStage, fragmentStage}) {
        if (stage->isStale(current)) {
            // Directs glUniform to this stage; otherwise the values would go to whichever stage
            // was active before.
            glActiveShaderProgram(pipeline, stage->glName());
            stage->updateUniforms(state, current);
        }
    }
}

void LinkedProgram::updateUniforms(const PipelineState& state, const UniformVersions& current)
{
    for (size_t group = 0; group < current.size(); ++group) {
        if (groupIsStale(UniformGroup(group), current))
            load(UniformGroup(group), state);
    }
    loaded = current;
}

void LinkedProgram::load(UniformGroup group, const PipelineState& state) const
{
    switch (group) {
    case UniformGroup::Viewport:
        // The size goes as reciprocals, so a width of 800 is sent as 0.00125.
        glUniform4f(viewport, 1 / float(state.viewport.width), 1 / float(state.viewport.height),
                    float(state.viewport.x), float(state.viewport.y));
        break;
    case UniformGroup::Transforms: loadTransforms(state); break;
    case UniformGroup::CoordMatrices:
        for (size_t stage = 0; stage < kTextureStages; ++stage) {
            if (coordMatrices[stage] >= 0)
                loadMatrices(coordMatrices[stage], &state.stages[stage].coordMatrix);
        }
        break;
    case UniformGroup::Material: {
        // The order is that of the vectors in uMaterial.
        const Vec4 colors[] = {asVector(state.material.diffuse), asVector(state.material.ambient),
                               asVector(state.material.emissive)};
        loadVectors(material, colors, int(std::size(colors)));
        break;
    }
    case UniformGroup::Lights: loadLights(state); break;
    case UniformGroup::FogRange: {
        const float end = state.get<float>(RenderState::FogEnd);
        // The range is sent as its end and the reciprocal of its depth: 100 to 300 gives 300 and
        // 0.005. When start and end are equal, a large factor stands in for the infinite one.
        const float depth = end - state.get<float>(RenderState::FogStart);
        glUniform3f(fogRange, end, depth != 0 ? 1 / depth : 1e6f, state.get<float>(RenderState::FogDensity));
        break;
    }
    case UniformGroup::PixelValues: {
        const Vec4 factorColor = asVector(Color::fromArgb(state.get(RenderState::TextureFactor)));
        const Color fog = Color::fromArgb(state.get(RenderState::FogColor));
        loadVectors(factor, &factorColor, 1);
        glUniform3f(fogColor, fog.r, fog.g, fog.b);
        // Sent as 0 to 255, from the low eight bits of the state.
        glUniform1f(alphaRef, state.get<uint8_t>(RenderState::AlphaRef));
        break;
    }
    case UniformGroup::VertexConstants:
        loadVectors(vertexConstants, state.vertexConstants.data(), state.vertexConstantsInUse);
        break;
    case UniformGroup::PixelConstants: loadVectors(pixelConstants, state.pixelConstants.data(), kPixelConstants); break;
    case UniformGroup::Count: break;
    }
}

void LinkedProgram::loadTransforms(const PipelineState& state) const
{
    if (clip >= 0) {
        // The product applies world, then view, then projection. Transposing it puts one of its
        // columns into each of the four vectors.
        const Mat4 columns = transpose(multiply(state.worlds[0], multiply(state.view, state.projection)));
        glUniform4fv(clip, 4, &columns.m[0][0]);
    }
    // Either uniform may be missing here, as GL ignores -1. The three rows of the normal matrix
    // lie together as nine floats, in a temporary that lasts until the call returns.
    if (worldView >= 0 || normalMatrix >= 0) {
        const Mat4 toCamera = multiply(state.worlds[0], state.view);
        loadMatrices(worldView, &toCamera);
        glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, &normalMatrixOf(toCamera)[0].x);
    }
    if (palette >= 0) {
        std::array<Mat4, kWorldMatrices> toCamera;
        // The whole palette is loaded. Entries past worldsInUse get the view alone, as if their
        // world matrix were the identity, so a stray index does not read old data.
        for (size_t i = 0; i < kWorldMatrices; ++i)
            toCamera[i] = int(i) < state.worldsInUse ? multiply(state.worlds[i], state.view) : state.view;
        loadMatrices(palette, toCamera.data(), kWorldMatrices);
        loadMatrices(projection, &state.projection);
    }
}

void LinkedProgram::loadLights(const PipelineState& state) const
{
    // The constructor marks the group as used by ambient alone, so the two must agree.
    if (ambient < 0)
        return;
    Vec4 directional[kMaxDirectionalLights][2];
    Vec4 points[kMaxPointLights][4];
    int directionalCount = 0, pointCount = 0;
    Color everywhere = Color::fromArgb(state.get(RenderState::Ambient));

    for (const int index : state.enabledLights) {
        const Light& light = state.lights[size_t(index)].light;
        // A light beyond the limit matches neither branch and adds nothing, not even its ambient
        // colour.
        if (light.type == LightType::Directional && directionalCount < kMaxDirectionalLights) {
            Vec4* entry = directional[directionalCount++];
            // Negated to point towards the light, and turned into camera space, where worldView
            // puts the vertices.
            entry[0] = asVector(normalize(transformNormal(-light.direction, state.view)));
            entry[1] = asVector(light.diffuse);
            // Ambient light from directional lights is summed into one colour; a point light keeps
            // its own beside its attenuation.
            everywhere = {everywhere.r + light.ambient.r, everywhere.g + light.ambient.g,
                          everywhere.b + light.ambient.b};
        } else if (light.type == LightType::Point && pointCount < kMaxPointLights) {
            Vec4* entry = points[pointCount++];
            entry[0] = asVector(transformCoord(light.position, state.view), light.range);
            entry[1] = asVector(light.diffuse);
            entry[2] = asVector(light.ambient);
            entry[3] = {light.attenuation0, light.attenuation1, light.attenuation2};
        }
    }
    glUniform3f(ambient, everywhere.r, everywhere.g, everywhere.b);
    glUniform1i(pointLightCount, pointCount);
    // Entries are packed from the front, two vectors for a directional light and four for a point
    // light, so 3 point lights load 12 vectors and leave the rest of the uniform as it was.
    loadVectors(directionalLights, directional[0], 2 * directionalCount);
    loadVectors(pointLights, points[0], 4 * pointCount);
}

} // namespace gpu
