// Linked shaders, and the copying of the device's state into their uniforms. Private to the device.
#pragma once

#include "platform/gpu/pipeline_state.h"

#include <epoxy/gl.h>

#include <optional>
#include <string_view>

namespace gpu {

// Uniforms change in these groups. The device counts each group's changes, and a program reloads a group only when it
// has seen another count.
enum class UniformGroup {
    Viewport,
    Transforms,
    CoordMatrices,
    Material,
    Lights,
    FogRange,
    PixelValues,
    VertexConstants,
    PixelConstants,
    Count,
};

using UniformVersions = std::array<uint64_t, size_t(UniformGroup::Count)>;

// 0, after a report on standard error, when the shaders do not build. Samplers named uStageN read texture unit N.
GLuint linkShaders(std::string_view vertexSource, std::string_view fragmentSource);

// One shader linked on its own, for a pipeline of separate stages. 0 as above.
GLuint linkStage(GLenum kind, std::string_view source);

// Whether the driver joins separately linked stages.
bool hasSeparateStages();

// Whether the driver can be told that no shaders are coming for a while. An OpenGL 3.3 driver may lack the call.
bool canReleaseCompiler();

void countError();

// A linked program and where its uniforms are. It holds both stages, or one stage that pipelines share.
class LinkedProgram {
public:
    explicit LinkedProgram(GLuint program);

    GLuint glName() const { return name; }
    bool isStale(const UniformVersions& current) const;
    void updateUniforms(const PipelineState& state, const UniformVersions& current); // While it takes glUniform.

private:
    void load(UniformGroup group, const PipelineState& state) const;
    void loadTransforms(const PipelineState& state) const;
    void loadLights(const PipelineState& state) const;

    // A group that the program has and that changed since it was loaded.
    bool groupIsStale(UniformGroup group, const UniformVersions& current) const
    {
        return (usedGroups >> size_t(group) & 1) && loaded[size_t(group)] != current[size_t(group)];
    }

    GLuint name;
    uint32_t usedGroups = 0; // Bit n for UniformGroup n: the groups with a uniform in the program.
    UniformVersions loaded{};
    GLint viewport, clip, worldView, projection, normalMatrix, palette;
    std::array<GLint, kTextureStages> coordMatrices;
    GLint material, ambient, pointLightCount, directionalLights, pointLights;
    GLint fogRange, factor, fogColor, alphaRef, vertexConstants, pixelConstants;
};

// What one shader key draws with: a program of its own, or a pipeline of two shared stages. A software renderer keeps
// hundreds of kilobytes for every linked fragment shader, whatever its size, and many keys differ in one stage only.
class Program {
public:
    Program(std::string_view vertexSource, std::string_view fragmentSource);
    Program(LinkedProgram& vertexStage, LinkedProgram& fragmentStage);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool usable() const;
    // Says whether it leaves a whole program in use; a pipeline needs none in use.
    void use(bool& wholeProgramInUse) const;
    void updateUniforms(const PipelineState& state, const UniformVersions& current); // While it is in use.
    // Deletes its own program or pipeline; shared stages stay with their owner.
    void release();

private:
    std::optional<LinkedProgram> whole;
    LinkedProgram* vertexStage = nullptr;
    LinkedProgram* fragmentStage = nullptr;
    GLuint pipeline = 0;
};

} // namespace gpu
