// Writes the GLSL for a shader key. A software renderer pays for every fragment instruction, so the fragment shaders
// hold only what the key asks for.
#include "platform/gpu/program_sources.h"
#include "platform/gpu/shader_key.h"

namespace gpu {
namespace {

using std::string;
using std::string_view;
using std::to_string;

struct VaryingDeclaration {
    const char* type;
    const char* name;
};

// One row for each Varying, in its order.
constexpr VaryingDeclaration kVaryings[] = {
    {"vec4", "vDiffuse"}, {"vec4", "vSpecular"}, {"vec4", "vCoord0"}, {"vec4", "vCoord1"},
    {"vec4", "vCoord2"},  {"vec4", "vCoord3"},   {"float", "vFog"},
};
// A row's index is the location in the shader and the bit in a VaryingSet, so the table and the
// enumeration must change together.
static_assert(std::size(kVaryings) == size_t(Varying::Count));

// The set is one byte and the seven varyings take bits 0 to 6. There is room for one more before
// the type must grow.
constexpr VaryingSet bitOf(Varying varying)
{
    return VaryingSet(1 << int(varying));
}

// Relies on Coord0 to Coord3 being consecutive, one for each texture stage.
constexpr Varying coordsOf(size_t stage)
{
    return Varying(int(Varying::Coord0) + int(stage));
}

string define(const char* name, int value)
{
    return "#define " + string(name) + " " + to_string(value) + "\n";
}

bool isNamePart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether the text uses the name, and not just a longer name that starts or ends with it.
bool mentions(string_view text, string_view name)
{
    // A rejected hit does not end the search, which goes on one character later. Looking for
    // vCoord1 in "vCoord10 + vCoord1", the hit at 0 is refused because a 0 follows it, and the one
    // at 11 is accepted.
    for (size_t at = text.find(name); at != string_view::npos; at = text.find(name, at + 1)) {
        const size_t end = at + name.size();
        if ((at == 0 || !isNamePart(text[at - 1])) && (end == text.size() || !isNamePart(text[end])))
            return true;
    }
    return false;
}

// What the body of a fragment shader reads, itself or through the helpers that fetch a stage's texel at its own
// coordinates and that perturb a vector by the coordinates of stages 1 and 2.
VaryingSet varyingsRead(string_view body)
{
    // This is a plain text search, so a name in a comment or in an unused function of a program
    // counts as read too. That costs an input at worst, whereas a missed name would leave the
    // shader without a declaration it needs.
    VaryingSet read = 0;
    for (size_t i = 0; i < std::size(kVaryings); ++i) {
        if (mentions(body, kVaryings[i].name))
            read |= bitOf(Varying(i));
    }
    // The body names only the helper texelN, not the vCoordN that the helper reads. Without this
    // step the coordinates would not be declared and declareSampler would leave the helper out.
    for (size_t stage = 0; stage < kTextureStages; ++stage) {
        if (mentions(body, "texel" + to_string(stage)))
            read |= bitOf(coordsOf(stage));
    }
    if (mentions(body, "perturbed"))
        read |= bitOf(Varying::Coord1) | bitOf(Varying::Coord2);
    return read;
}

// AT_LOCATION comes from the text that the device puts before every shader. An output that is not wanted stays a plain
// variable, which the compiler drops with all that goes into it.
string declareVaryings(const char* direction, VaryingSet used, bool declareUnused)
{
    // The location is the row's index whatever else is used: Coord1 as an input is always
    // "AT_LOCATION(3) in vec4 vCoord1;". That is how separately built vertex and fragment shaders
    // meet. Vertex shaders ask for the unused ones too, because their code assigns to them
    // regardless.
    string text;
    for (size_t i = 0; i < std::size(kVaryings); ++i) {
        const string declaration = string(kVaryings[i].type) + " " + kVaryings[i].name + ";\n";
        if (used & bitOf(Varying(i)))
            text += "AT_LOCATION(" + to_string(i) + ") " + direction + " " + declaration;
        else if (declareUnused)
            text += declaration;
    }
    return text;
}

string placeVertex(const ShaderKey& key)
{
    // A format without normals has no aNormal to read, so a zero vector takes its place.
    const string normal = key.format & kVertexNormal ? "aNormal" : "vec3(0.0)";
    if (positionKind(key.format) == kVertexScreenPosition)
        return "placeOnScreen();\n";
    if (key.blendWeights == 0)
        return "placeRigid(" + normal + ");\n";
    // When the vertices are not indexed, the four weights go to matrices 0 to 3 in order.
    const string indices = key.indexedBlend ? "ivec4(aIndices)" : "ivec4(0, 1, 2, 3)";
    return "placeBlended(" + (key.blendWeights == 1 ? "blendTwo()" : "blendFour(" + indices + ")") + ", " + normal +
           ");\n";
}

string materialColor(const ShaderKey& key, size_t which)
{
    // The index follows materialSources: 0 is diffuse, 1 ambient and 2 emissive. The same number
    // picks the entry of uMaterial, so the two orders must agree.
    switch (MaterialSource(key.materialSources[which])) {
    case MaterialSource::VertexDiffuse: return "aDiffuse";
    case MaterialSource::VertexSpecular: return "aSpecular";
    default: return "uMaterial[" + to_string(which) + "]";
    }
}

string colorVertex(const ShaderKey& key)
{
    // Lit vertices take their colours through light(), where the vertex colours enter only as
    // material sources. Unlit ones copy the colours they have, and a missing colour gets no
    // assignment.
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
    // Fog that is given comes in the alpha of the vertex's specular colour. Without that colour,
    // fog is left as it was.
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
    // A pair (0.25, 0.5) is widened to (0.25, 0.5, 1, 0). The 1 in third place lets the third
    // column of a coordinate matrix shift the pair, and makes a projected lookup divide by 1 when
    // there is no matrix.
    return key.format & vertexCoordSetOf3(int(source)) ? attribute : "vec4(" + attribute + ".xy, 1.0, 0.0)";
}

string fixedVertexShader(const ShaderKey& key)
{
    // The call that places the vertex goes first, ahead of the fog and generated coordinates that
    // read eyePosition.
    string text = "void shade() {\n" + placeVertex(key) + colorVertex(key) + fogVertex(key);
    // Every stage gets its coordinates, even those past stageCount, which fall back to the
    // constant for Missing. declareVaryings decides which of them leave the shader.
    for (size_t i = 0; i < kTextureStages; ++i) {
        const StageKey& stage = key.stages[i];
        const string matrix = stage.transformed ? "uCoordMatrix" + to_string(i) + " * " : "";
        text += "vCoord" + to_string(i) + " = " + matrix + coordInput(key, stage.coords) + ";\n";
    }
    return text + "}\n";
}

string declareSampler(const StageKey& stage, const string& number, bool readsCoords)
{
    const string sampler = "uStage" + number;
    string text;
    // A stage without a texture still gets its sampleN function, which returns opaque black, so
    // that a pixel program that calls it compiles whatever is bound.
    string lookup = "vec4(0.0, 0.0, 0.0, 1.0)";
    if (stage.sampler != SamplerKind::None) {
        const bool flat = stage.sampler == SamplerKind::Flat;
        const char* type = flat ? "sampler2D" : stage.sampler == SamplerKind::Cube ? "samplerCube" : "sampler3D";
        text = "uniform " + string(type) + " " + sampler + ";\n";
        lookup = "texture(" + sampler + (flat ? ", at.xy)" : ", at)");
    }
    text += "vec4 sample" + number + "(vec3 at) { return " + lookup + "; }\n";
    // vCoordN is declared only when it is among the inputs, so the helper that names it must be
    // left out otherwise.
    if (!readsCoords)
        return text;
    const string coords = "vCoord" + number;
    // The division applies to flat textures alone, since the other kinds use all three components.
    // Coordinates (2, 4, 8) become (0.25, 0.5, 1), of which the lookup takes the first two.
    const bool divide = stage.projected && stage.sampler == SamplerKind::Flat;
    return text + "vec4 texel" + number + "() { return sample" + number + "(" + coords + ".xyz" +
           (divide ? " / " + coords + ".z" : "") + "); }\n";
}

string argumentText(uint8_t argument)
{
    // The flag turns into a swizzle: a replicated Texture argument is written "texel.aaaa".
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
    // Both texts are built even if the operation takes one. SelectArg1 has no case of its own: it
    // ends in the default, which yields the first argument, as does any operation not listed.
    const string a = argumentText(operation.first);
    const string b = argumentText(operation.second);
    switch (TextureOp(operation.op)) {
    case TextureOp::Modulate: return "(" + a + " * " + b + ")";
    // Doubling can overshoot: 0.75 * 0.75 * 2 is 1.125 and becomes 1. Plain Modulate cannot, as a
    // product of two values in 0..1 stays there.
    case TextureOp::Modulate2x: return "min(" + a + " * " + b + " * 2.0, 1.0)";
    case TextureOp::Modulate4x: return "min(" + a + " * " + b + " * 4.0, 1.0)";
    case TextureOp::Add: return "min(" + a + " + " + b + ", 1.0)";
    case TextureOp::Subtract: return "max(" + a + " - " + b + ", 0.0)";
    // The one number is spread over all four channels, which is why describeFixedStages uses this
    // operation for alpha as well.
    case TextureOp::DotProduct3: return "vec4(facing(" + a + ", " + b + "))";
    default: return a;
    }
}

// The current colour starts as the diffuse one, which is read only where a stage or the result takes it before a stage
// has replaced it.
string fixedPixelShader(const ShaderKey& key)
{
    string steps;
    bool replaced = false, startRead = false;
    for (size_t i = 0; i < key.stageCount; ++i) {
        const StageKey& stage = key.stages[i];
        // The texel is fetched once and shared by the colour and alpha halves. The key names a
        // sampler only if one of them reads it.
        if (stage.sampler != SamplerKind::None)
            steps += "texel = texel" + to_string(i) + "();\n";
        // Both halves are part of one assignment, so an alpha operation that reads current sees
        // the value from before this stage, not the colour just worked out.
        const string result = "vec4(" + operationText(stage.color) + ".rgb, " + operationText(stage.alpha) + ".a)";
        // The read is checked before this stage counts as a replacement, because a stage reads
        // current before writing it. If stage 0 sets current from the texture alone and stage 1
        // reads current, the diffuse colour is not needed. A stage that writes to temp replaces
        // nothing.
        startRead |= !replaced && mentions(result, "current");
        replaced |= !stage.toTemp;
        steps += string(stage.toTemp ? "temp" : "current") + " = " + result + ";\n";
    }
    // If no stage wrote to current, the starting colour is itself the result, as with a stageCount
    // of 0. Otherwise leaving out the initial vDiffuse can also keep it from being found by
    // varyingsRead and becoming an input.
    startRead |= !replaced;
    // Only the colour gains the specular part; alpha goes on unchanged to the alpha test.
    if (key.addSpecular)
        steps += "current.rgb = min(current.rgb + vSpecular.rgb, 1.0);\n";
    return "vec4 shade() {\nvec4 current" + string(startRead ? " = vDiffuse" : "") + ", temp = vec4(0.0), texel;\n" +
           steps + "return current;\n}\n";
}

// The comparison is one of 8-bit values.
string alphaTest(Compare function)
{
    const auto discardUnless = [](const char* comparison) {
        // Alpha is rounded to the nearest of 0 to 255 before comparing: 0.5 gives floor(127.5 +
        // 0.5), which is 128. uAlphaRef has to be on that scale too.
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

std::string vertexShaderSource(const ShaderKey& key, VaryingSet outputs)
{
    // The definitions and declarations stand ahead of the common source, because the preprocessor
    // and GLSL need names before their use.
    string text = define("WORLD_MATRICES", kWorldMatrices) + define("DIRECTIONAL_LIGHTS", kMaxDirectionalLights) +
                  define("POINT_LIGHTS", kMaxPointLights) + define("VERTEX_CONSTANTS", kVertexConstants);
    // These counts are constants of the shader text, which is why they are in the key. The point
    // light flag is written as 0 or 1.
    text += define("DIRECTIONAL_LIGHTS_ON", key.directionalLights) + define("POINT_LIGHTS_ON", key.pointLights);
    text += define("FIRST_BONE_ONLY", key.firstBoneOnly);
    text += declareVaryings("out", outputs, true);
    text += kVertexCommonSource;
    if (key.vertexProgram == VertexProgram::None)
        return text.append(kFixedVertexSource) + fixedVertexShader(key);
    return text.append(kModelCommonSource).append(programSource(key.vertexProgram));
}

FragmentShader fragmentShader(const ShaderKey& key)
{
    string body;
    // The fixed stages keep their result in 0..1 by themselves, while a program's result has to be
    // clamped before the alpha test and fog.
    if (key.pixelProgram == PixelProgram::None)
        body = fixedPixelShader(key) + "void main() {\nvec4 color = shade();\n";
    else
        body.append(programSource(key.pixelProgram)) += "void main() {\nvec4 color = clamp(shade(), 0.0, 1.0);\n";
    body += alphaTest(Compare(key.alphaFunc));
    // A vFog of 1 keeps the colour and 0 gives the fog colour alone. Alpha is not fogged.
    if (key.fog != FogSource::Off)
        body += "color.rgb = mix(uFogColor, color.rgb, vFog);\n";
    body += "fragment = color;\n}\n";

    FragmentShader shader;
    // The body must be complete by now, as the fog line is what mentions vFog. The text in front
    // of it can only be written afterwards, since the declarations and texel helpers depend on
    // what it reads.
    shader.inputs = varyingsRead(body);
    const auto reads = [&](Varying varying) { return (shader.inputs & bitOf(varying)) != 0; };
    shader.source = define("PIXEL_CONSTANTS", kPixelConstants) +
                    define("READS_PERTURBED", reads(Varying::Coord1) && reads(Varying::Coord2)) +
                    declareVaryings("in", shader.inputs, false) + string(kPixelCommonSource);
    // GLSL wants functions declared before they are called, so the samplers go in front of the
    // body. Each stage gets its sampleN, whether or not it has a texture.
    for (size_t i = 0; i < kTextureStages; ++i)
        shader.source += declareSampler(key.stages[i], to_string(i), reads(coordsOf(i)));
    shader.source += body;
    return shader;
}

} // namespace gpu
