// The constant registers of the model programs, and the steps that they share.
uniform vec4 c[VERTEX_CONSTANTS];

#define cGroundB c[8]
#define cSkyB c[9]
#define cNumbers c[10] // 0, 0.5, 1
#define cGroundA c[11]
#define cSkyA c[12]
#define cUnlit c[13]
#define cObjectAxes c[14]
#define cSunColor c[15]
#define cSun c[16] // The way the light travels, and its strength.
#define cEye c[17]
#define cFog c[20] // start, full scale, bias, thinner scale
#define cPointLight c[21] // position, 1 / radius
#define cPointColor c[22]
#define cPointFalloff c[23]
#define cBoneIndexScale c[25].x
const int kWorldRegister = 4;
const int kPaletteRegister = 32;

vec3 worldPosition, worldNormal;
float depth;

// Matrices lie transposed in the registers, from the given one on.
vec3 transformPoint(int matrix, vec3 point)
{
    vec4 p = vec4(point, 1.0);
    return vec3(dot(p, c[matrix]), dot(p, c[matrix + 1]), dot(p, c[matrix + 2]));
}

vec3 rotate(int matrix, vec3 v)
{
    return vec3(dot(v, c[matrix].xyz), dot(v, c[matrix + 1].xyz), dot(v, c[matrix + 2].xyz));
}

vec3 rotateBack(int matrix, vec3 v)
{
    return v.x * c[matrix].xyz + v.y * c[matrix + 1].xyz + v.z * c[matrix + 2].xyz;
}

void project(vec3 point)
{
    vec4 position = vec4(point, 1.0);
    depth = dot(position, c[2]);
    emitPosition(vec4(dot(position, c[0]), dot(position, c[1]), depth, dot(position, c[3])));
}

void placeRigid()
{
    project(aPosition.xyz);
    worldPosition = transformPoint(kWorldRegister, aPosition.xyz);
    worldNormal = rotate(kWorldRegister, aNormal);
}

ivec4 boneRegisters()
{
    return min(kPaletteRegister + ivec4(aIndices / 255.0 * cBoneIndexScale), VERTEX_CONSTANTS - 4);
}

void placeSkinned()
{
    ivec4 bone = boneRegisters();
#if FIRST_BONE_ONLY
    // The blend below with the weights 1, 0 and 0 comes to exactly this.
    worldPosition = transformPoint(bone.x, aPosition.xyz);
#else
    worldPosition = transformPoint(bone.x, aPosition.xyz) * aWeights.x +
                    transformPoint(bone.y, aPosition.xyz) * aWeights.y +
                    transformPoint(bone.z, aPosition.xyz) * aWeights.z +
                    transformPoint(bone.w, aPosition.xyz) * (1.0 - aWeights.x - aWeights.y - aWeights.z);
#endif
    worldNormal = rotate(bone.x, aNormal);
    project(worldPosition);
}

// The columns are the tangent, the binormal and the normal in world space.
mat3 tangentBasis()
{
    return mat3(rotate(kWorldRegister, aCoord2.xyz), rotate(kWorldRegister, aCoord3.xyz), worldNormal);
}

vec3 toObjectMap(int matrix, vec3 v)
{
    return normalize(rotateBack(matrix, v)) * cObjectAxes.xyz;
}

vec3 toSun()
{
    return -cSun.xyz;
}

vec3 toEye()
{
    return normalize(cEye.xyz - worldPosition);
}

vec3 halfVector()
{
    return normalize(toEye() + toSun());
}

float pointAttenuation(vec3 toLight)
{
    float reach = length(toLight);
    return 1.0 / dot(cPointFalloff.xyz, vec3(1.0, reach, reach * reach));
}

vec4 asColor(vec3 v)
{
    return vec4(v * cNumbers.y + cNumbers.y, 1.0);
}

vec4 hemisphere(vec4 ground, vec4 sky)
{
    return vec4(mix(ground.rgb, sky.rgb, worldNormal.y * cNumbers.y + cNumbers.y), 1.0);
}

float fogByDepth(float scale)
{
    return cFog.z - (depth - cFog.x) * scale;
}
