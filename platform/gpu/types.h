// The vocabulary of the 3-D device: states, their values, vertex formats, lights and materials. The numbers are fixed,
// because the game's material blocks and vertex-format codes hold them raw. Colours are 0xAARRGGBB.
#pragma once

#include "platform/float_math.h"

#include <bit>
#include <cstdint>
#include <type_traits>

namespace gpu {

using platform::Mat4;
using platform::Vec3;
using platform::Vec4;
using platform::Viewport;

constexpr int kTextureStages = 4;
constexpr int kWorldMatrices = 24;
constexpr int kVertexConstants = 256;
constexpr int kPixelConstants = 8;

// Pixels from (left, top) up to but not including (right, bottom).
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Every format is a label over 32-bit storage; those without alpha read as opaque.
enum class Format : uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    X4R4G4B4 = 30,
    D32 = 71,
    D15S1 = 73,
    D24S8 = 75,
    D24X8 = 77,
    D24X4S4 = 79,
    D16 = 80,
    Dxt1 = 0x31545844,
    Dxt3 = 0x33545844,
    Dxt5 = 0x35545844,
};

// What lives in the Default pool is useless after a device loss and has to be created again.
enum class Pool { Default, Managed, SystemMemory };

enum class Primitive : uint32_t { LineList = 2, LineStrip = 3, TriangleList = 4, TriangleStrip = 5, TriangleFan = 6 };

enum class RenderState : uint32_t {
    DepthEnable = 7,
    FillMode = 8,
    DepthWrite = 14,
    AlphaTest = 15,
    SourceBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    DepthFunc = 23,
    AlphaRef = 24,
    AlphaFunc = 25,
    Dither = 26, // No effect on 32-bit storage.
    AlphaBlend = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    FogColor = 34,
    FogTableMode = 35, // No effect: the adapter reports no table fog.
    FogStart = 36,     // Float, like the next two.
    FogEnd = 37,
    FogDensity = 38,
    RangeFog = 48,
    StencilEnable = 52,
    StencilFail = 53,
    StencilDepthFail = 54,
    StencilPass = 55,
    StencilFunc = 56,
    StencilRef = 57,
    StencilMask = 58,
    StencilWriteMask = 59,
    TextureFactor = 60,
    Clipping = 136, // No effect: primitives are always clipped.
    Lighting = 137,
    Ambient = 139,
    FogVertexMode = 140,
    ColorVertex = 141,
    DiffuseSource = 145,
    AmbientSource = 147,
    EmissiveSource = 148,
    VertexBlend = 151,
    SoftwareVertexProcessing = 153, // No effect.
    IndexedVertexBlend = 167,
    ColorWriteMask = 168, // Bit 0 red, 1 green, 2 blue, 3 alpha.
};

enum class FillMode : uint32_t { Wireframe = 2, Solid = 3 };
enum class Cull : uint32_t { None = 1, Clockwise = 2, CounterClockwise = 3 }; // The winding that is removed.
enum class Compare : uint32_t { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class StencilOp : uint32_t { Keep = 1, Zero, Replace, IncrementClamp, DecrementClamp };
enum class FogMode : uint32_t { None = 0, Exponential = 1, Linear = 3 };
enum class MaterialSource : uint32_t { Material = 0, VertexDiffuse = 1, VertexSpecular = 2 };
enum class VertexBlend : uint32_t { Off = 0, OneWeight = 1, ThreeWeights = 3 };

enum class Blend : uint32_t {
    Zero = 1,
    One,
    SourceColor,
    InverseSourceColor,
    SourceAlpha,
    InverseSourceAlpha,
    DestAlpha,
    InverseDestAlpha,
    DestColor,
    InverseDestColor,
};

enum class StageState : uint32_t {
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    CoordIndex = 11, // A coordinate set of the vertex, or one of the kCoord values below.
    AddressU = 13,
    AddressV = 14,
    MagFilter = 16,
    MinFilter = 17,
    MipFilter = 18,
    MipBias = 19, // No effect, like the next two.
    MaxMipLevel = 20,
    MaxAnisotropy = 21,
    CoordTransform = 24,
    AddressW = 25,
    ColorArg0 = 26, // No operation of this device takes a third argument.
    AlphaArg0 = 27,
    ResultArg = 28,
};

// An operation that names the texture of a stage without one passes the current value on.
enum class TextureOp : uint32_t {
    Disable = 1,
    SelectArg1 = 2,
    SelectArg2 = 3,
    Modulate = 4,
    Modulate2x = 5,
    Modulate4x = 6,
    Add = 7,
    Subtract = 10,
    DotProduct3 = 24, // As the colour operation it also replaces the alpha.
};

enum class TextureArg : uint32_t { Diffuse = 0, Current, Texture, Factor, Specular, Temp };

constexpr uint32_t kArgAlphaReplicate = 0x20;

constexpr TextureArg alphaReplicate(TextureArg argument)
{
    return TextureArg(uint32_t(argument) | kArgAlphaReplicate);
}

enum class Filter : uint32_t { None = 0, Point, Linear, Anisotropic }; // Anisotropic filters like Linear.
enum class Address : uint32_t { Wrap = 1, Clamp = 3 };
enum class CoordTransform : uint32_t { Off = 0, Two = 2, Three = 3, ThreeProjected = 0x103 };

constexpr uint32_t kCoordCameraPosition = 0x20000;
constexpr uint32_t kCoordCameraReflection = 0x30000;

// The 32 bits of a state, from a switch, a number, a colour, a float or one of the enumerations above.
struct StateValue {
    uint32_t bits;

    constexpr StateValue(bool value) : bits(value) {}
    constexpr StateValue(int value) : bits(uint32_t(value)) {}
    constexpr StateValue(uint32_t value) : bits(value) {}
    constexpr StateValue(float value) : bits(std::bit_cast<uint32_t>(value)) {}
    template <typename Enum>
    requires std::is_enum_v<Enum>
    constexpr StateValue(Enum value) : bits(uint32_t(value)) {}
};

enum class Transform { World, View, Projection };

// A vertex format is a sum of these, and the fields lie in this order.
using VertexFormat = uint32_t;
constexpr VertexFormat kVertexPosition = 0x2;                // x, y, z
constexpr VertexFormat kVertexScreenPosition = 0x4;          // x, y in pixels, depth, 1 / w; never lit or transformed
constexpr VertexFormat kVertexPositionOneWeight = 0x6;       // x, y, z, one blend weight
constexpr VertexFormat kVertexPositionIndexedBlend = 0x100C; // x, y, z, three weights, four matrix index bytes
constexpr VertexFormat kVertexNormal = 0x10;
constexpr VertexFormat kVertexDiffuse = 0x40;
constexpr VertexFormat kVertexSpecular = 0x80;

// Coordinate sets have two floats each, unless vertexCoordSetOf3 is added for them.
constexpr VertexFormat vertexCoordSets(int count)
{
    return VertexFormat(count) << 8;
}

constexpr VertexFormat vertexCoordSetOf3(int set)
{
    return 0x10000u << (2 * set);
}

struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    static constexpr Color fromArgb(uint32_t argb)
    {
        return {float(argb >> 16 & 0xFF) / 255, float(argb >> 8 & 0xFF) / 255, float(argb & 0xFF) / 255,
                float(argb >> 24) / 255};
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// How a lit vertex answers to light. Lights give no highlights.
struct Material {
    Color diffuse{};
    Color ambient{};
    Color emissive{};
    friend constexpr bool operator==(const Material&, const Material&) = default;
};

enum class LightType { Point = 1, Directional = 3 };

// In world space. Colours may be negative or above 1.
struct Light {
    LightType type = LightType::Directional;
    Color diffuse{};
    Color ambient{};
    Vec3 position{};
    Vec3 direction{}; // The way the light travels.
    float range = 0;
    float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0; // Constant, linear, quadratic.
    friend constexpr bool operator==(const Light&, const Light&) = default;
};

// The hand-written programs of platform/gpu/programs/. The enumerator is the handle: a program is compiled when it is
// first drawn with, and None selects fixed-function processing.
enum class VertexProgram : uint8_t {
    None,
    Dot3Hemi,
    ObjLight,
    ObjHalfVector,
    PointDot3,
    PointAtten,
    Dot3HemiB,
    Dot3HemiB2,
    Unlit,
    TangentHalfVector,
    BumpEnvReflect,
    SkinLit,
    SkinUnlit,
    SkinObjLight,
    SkinHalfVector,
};

enum class PixelProgram : uint8_t {
    None,
    Dot3Ambient,
    Dot3Ambient2,
    Dot3Cube,
    IllumGradient,
    EnvBumpSpec,
    EnvBump,
    AlphaOnly,
    DiffuseSpecular,
    AnisoIllum,
    AnisoIllumTinted,
    TerrainLight,
    ScopeRim,
    ScopeBlur,
    GoggleGreen,
    GoggleGlow,
    WaterReflection,
};

} // namespace gpu
