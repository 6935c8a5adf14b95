// Writes the GLSL for a shader key. A software renderer pays for every fragment instruction, so the fragment shaders
// hold only what the key asks for.
#include "platform/gpu/program_sources.h"
#include "platform/gpu/shader_key.h"

namespace gpu {
namespace {

using std::string;
using std::to_string;

string define(const char* name, int value)
{
    return "#define " + string(name) + " " + to_string(value) + "\n";
}

string placeVertex(const ShaderKey& key)
{
    const string normal = key.format & kVertexNormal ? "aNormal" : "vec3(0.0)";
    if (positionKind(key.format) == kVertexScreenPosition)
        return "placeOnScreen();\n";
    if (key.blendWeights == 0)
        return "placeRigid(" + normal + ");\n";
    const string indices = key.indexedBlend ? "ivec4(aIndices)" : "ivec4(0, 1, 2, 3)";
    return "placeBlended(" + (key.blendWeights == 1 ? "blendTwo()" : "blendFour(" + indices + ")") + ", " + normal +
           ");\n";
}

string materialColor(const ShaderKey& key, size_t which)
{
    switch (MaterialSource(key.materialSources[which])) {
    case MaterialSource::VertexDiffuse: return "aDiffuse";
    case MaterialSource::VertexSpecular: return "aSpecular";
    default: return "uMaterial[" + to_string(which) + "]";
    }
}

string colorVertex(const ShaderKey& key)
{
    if (key.lighting)
        return "diffuse = light(" + materialColor(key, 0) + ", " + materialColor(key, 1) + ", " +
               materialColor(key, 2) + ");\n";
    return string(key.format & kVertexDiffuse ? "diffuse = aDiffuse;\n" : "") +
           (key.format & kVertexSpecular ? "specular = aSpecular;\n" : "");
}

string fogVertex(const ShaderKey& key)
{
    const string reach = key.rangeFog ? "length(eyePosition)" : "abs(eyePosition.z)";
    switch (key.fog) {
    case FogSource::Linear: return "fog = linearFog(" + reach + ");\n";
    case FogSource::Exponential: return "fog = exponentialFog(" + reach + ");\n";
    case FogSource::Given: return key.format & kVertexSpecular ? "fog = aSpecular.a;\n" : "";
    default: return "";
    }
}

string coordInput(const ShaderKey& key, CoordSource source)
{
    switch (source) {
    case CoordSource::CameraPosition: return "vec4(eyePosition, 1.0)";
    case CoordSource::CameraReflection: return "vec4(reflection(), 1.0)";
    case CoordSource::Missing: return "vec4(0.0, 0.0, 1.0, 0.0)";
    default: break;
    }
    const string attribute = "aCoord" + to_string(int(source));
    return key.format & vertexCoordSetOf3(int(source)) ? attribute : "vec4(" + attribute + ".xy, 1.0, 0.0)";
}

string fixedVertexShader(const ShaderKey& key)
{
    string text = "void shade() {\n" + placeVertex(key) + colorVertex(key) + fogVertex(key);
    for (size_t i = 0; i < kTextureStages; ++i) {
        const StageKey& stage = key.stages[i];
        const string matrix = stage.transformed ? "uCoordMatrix" + to_string(i) + " * " : "";
        text += "vCoord" + to_string(i) + " = " + matrix + coordInput(key, stage.coords) + ";\n";
    }
    return text + "}\n";
}

string declareSampler(const StageKey& stage, const string& number)
{
    const string sampler = "uStage" + number;
    string text;
    string lookup = "vec4(0.0, 0.0, 0.0, 1.0)";
    if (stage.sampler != SamplerKind::None) {
        const bool flat = stage.sampler == SamplerKind::Flat;
        const char* type = flat ? "sampler2D" : stage.sampler == SamplerKind::Cube ? "samplerCube" : "sampler3D";
        text = "uniform " + string(type) + " " + sampler + ";\n";
        lookup = "texture(" + sampler + (flat ? ", at.xy)" : ", at)");
    }
    const string coords = "vCoord" + number;
    const bool divide = stage.projected && stage.sampler == SamplerKind::Flat;
    return text + "vec4 sample" + number + "(vec3 at) { return " + lookup + "; }\n" + "vec4 texel" + number +
           "() { return sample" + number + "(" + coords + ".xyz" + (divide ? " / " + coords + ".z" : "") + "); }\n";
}

string argumentText(uint8_t argument)
{
    const string replicate = argument & kArgAlphaReplicate ? ".aaaa" : "";
    switch (TextureArg(argument & ~kArgAlphaReplicate)) {
    case TextureArg::Diffuse: return "vDiffuse" + replicate;
    case TextureArg::Texture: return "texel" + replicate;
    case TextureArg::Factor: return "uFactor" + replicate;
    case TextureArg::Specular: return "vSpecular" + replicate;
    case TextureArg::Temp: return "temp" + replicate;
    default: return "current" + replicate;
    }
}

// Every argument lies in 0..1, so only results that can leave that range are clamped.
string operationText(Operation operation)
{
    const string a = argumentText(operation.first);
    const string b = argumentText(operation.second);
    switch (TextureOp(operation.op)) {
    case TextureOp::Modulate: return "(" + a + " * " + b + ")";
    case TextureOp::Modulate2x: return "min(" + a + " * " + b + " * 2.0, 1.0)";
    case TextureOp::Modulate4x: return "min(" + a + " * " + b + " * 4.0, 1.0)";
    case TextureOp::Add: return "min(" + a + " + " + b + ", 1.0)";
    case TextureOp::Subtract: return "max(" + a + " - " + b + ", 0.0)";
    case TextureOp::DotProduct3: return "vec4(facing(" + a + ", " + b + "))";
    default: return a;
    }
}

string fixedPixelShader(const ShaderKey& key)
{
    string text = "vec4 shade() {\nvec4 current = vDiffuse, temp = vec4(0.0), texel;\n";
    for (size_t i = 0; i < key.stageCount; ++i) {
        const StageKey& stage = key.stages[i];
        if (stage.sampler != SamplerKind::None)
            text += "texel = texel" + to_string(i) + "();\n";
        text += string(stage.toTemp ? "temp" : "current") + " = vec4(" + operationText(stage.color) + ".rgb, " +
                operationText(stage.alpha) + ".a);\n";
    }
    if (key.addSpecular)
        text += "current.rgb = min(current.rgb + vSpecular.rgb, 1.0);\n";
    return text + "return current;\n}\n";
}

// The comparison is one of 8-bit values.
string alphaTest(Compare function)
{
    const auto discardUnless = [](const char* comparison) {
        return "if (!(floor(color.a * 255.0 + 0.5) " + string(comparison) + " uAlphaRef)) discard;\n";
    };
    switch (function) {
    case Compare::Never: return "discard;\n";
    case Compare::Less: return discardUnless("<");
    case Compare::Equal: return discardUnless("==");
    case Compare::LessEqual: return discardUnless("<=");
    case Compare::Greater: return discardUnless(">");
    case Compare::NotEqual: return discardUnless("!=");
    case Compare::GreaterEqual: return discardUnless(">=");
    default: return "";
    }
}

} // namespace

std::string vertexShaderSource(const ShaderKey& key)
{
    string text = define("WORLD_MATRICES", kWorldMatrices) + define("DIRECTIONAL_LIGHTS", kMaxDirectionalLights) +
                  define("POINT_LIGHTS", kMaxPointLights) + define("VERTEX_CONSTANTS", kVertexConstants);
    text += define("DIRECTIONAL_LIGHTS_ON", key.directionalLights) + define("POINT_LIGHTS_ON", key.pointLights);
    text += define("FIRST_BONE_ONLY", key.firstBoneOnly);
    text += kVertexCommonSource;
    if (key.vertexProgram == VertexProgram::None)
        return text.append(kFixedVertexSource) + fixedVertexShader(key);
    return text.append(kModelCommonSource).append(programSource(key.vertexProgram));
}

std::string fragmentShaderSource(const ShaderKey& key)
{
    string text = define("PIXEL_CONSTANTS", kPixelConstants);
    text += kPixelCommonSource;
    for (size_t i = 0; i < kTextureStages; ++i)
        text += declareSampler(key.stages[i], to_string(i));

    if (key.pixelProgram == PixelProgram::None)
        text += fixedPixelShader(key) + "void main() {\nvec4 color = shade();\n";
    else
        text.append(programSource(key.pixelProgram)) += "void main() {\nvec4 color = clamp(shade(), 0.0, 1.0);\n";
    text += alphaTest(Compare(key.alphaFunc));
    if (key.fog != FogSource::Off)
        text += "color.rgb = mix(uFogColor, color.rgb, vFog);\n";
    return text + "fragment = color;\n}\n";
}

} // namespace gpu
