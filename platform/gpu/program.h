// A linked pair of shaders, and the copying of the device's state into its uniforms. Private to the device.
#pragma once

#include "platform/gpu/pipeline_state.h"

#include <epoxy/gl.h>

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

void countError();

class Program {
public:
    Program(std::string_view vertexSource, std::string_view fragmentSource);

    GLuint glName() const { return name; }
    void updateUniforms(const PipelineState& state, const UniformVersions& current); // While it is in use.

private:
    void load(UniformGroup group, const PipelineState& state) const;
    void loadTransforms(const PipelineState& state) const;
    void loadLights(const PipelineState& state) const;

    GLuint name;
    UniformVersions loaded{};
    GLint viewport, clip, worldView, projection, normalMatrix, palette;
    std::array<GLint, kTextureStages> coordMatrices;
    GLint material, ambient, pointLightCount, directionalLights, pointLights;
    GLint fogRange, factor, fogColor, alphaRef, vertexConstants, pixelConstants;
};

} // namespace gpu
