// The part of the device's state that decides the text of its shaders, and that text. Private to the device.
#pragma once

#include "platform/gpu/pipeline_state.h"

#include <string>

namespace gpu {

enum class SamplerKind : uint8_t { None, Flat, Cube, Volume };
enum class CoordSource : uint8_t { Set0, Set1, Set2, Set3, Missing, CameraPosition, CameraReflection };
enum class FogSource : uint8_t { Off, Given, Exponential, Linear };

// A TextureOp and its two TextureArg values.
struct Operation {
    uint8_t op = 0, first = 0, second = 0;
    friend bool operator==(const Operation&, const Operation&) = default;
};

struct StageKey {
    Operation color, alpha;
    bool toTemp = false;
    SamplerKind sampler = SamplerKind::None;
    CoordSource coords = CoordSource::Missing;
    bool transformed = false;
    bool projected = false;
    friend bool operator==(const StageKey&, const StageKey&) = default;
};

// Whatever cannot show in the picture keeps its default, so that as few shaders as possible are built.
struct ShaderKey {
    VertexFormat format = 0;
    VertexProgram vertexProgram = VertexProgram::None;
    PixelProgram pixelProgram = PixelProgram::None;
    uint8_t blendWeights = 0;
    bool indexedBlend = false;
    bool lighting = false;
    std::array<uint8_t, 3> materialSources{}; // The MaterialSource of diffuse, ambient and emissive.
    FogSource fog = FogSource::Off;
    bool rangeFog = false;
    bool addSpecular = false;
    uint8_t alphaFunc = uint8_t(Compare::Always);
    uint8_t directionalLights = 0;
    bool pointLights = false;
    uint8_t stageCount = 0;
    bool firstBoneOnly = false; // A program's skinned vertices follow their first bone alone.
    std::array<StageKey, kTextureStages> stages{};
    friend bool operator==(const ShaderKey&, const ShaderKey&) = default;
};

struct ShaderKeyHash {
    size_t operator()(const ShaderKey& key) const;
};

// What passes from a vertex shader to a fragment shader. Each has a location of its own, so that any vertex shader
// fits any fragment shader that reads some of what it writes.
enum class Varying : uint8_t { Diffuse, Specular, Coord0, Coord1, Coord2, Coord3, Fog, Count };
using VaryingSet = uint8_t; // Bit n for Varying n.

struct FragmentShader {
    std::string source;
    VaryingSet inputs = 0; // What it reads, and all that it declares.
};

ShaderKey makeShaderKey(const PipelineState& state);
std::string vertexShaderSource(const ShaderKey& key, VaryingSet outputs); // Writes only the outputs.
FragmentShader fragmentShader(const ShaderKey& key);

} // namespace gpu
