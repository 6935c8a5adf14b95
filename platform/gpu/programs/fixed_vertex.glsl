// What the generated fixed-function vertex shaders are put together from. Lighting is done in camera space.
uniform vec4 uClip[4]; // Columns, multiplied out as the vertex programs do it so that both give the same depths.
uniform mat4 uWorldView, uProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uPalette[WORLD_MATRICES];
uniform mat4 uCoordMatrix0, uCoordMatrix1, uCoordMatrix2, uCoordMatrix3;
uniform vec4 uMaterial[3]; // diffuse, ambient, emissive
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec4 uDirectional[2 * DIRECTIONAL_LIGHTS]; // the way to the light, colour
uniform vec4 uPoint[4 * POINT_LIGHTS];             // position and range, colour, ambient colour, attenuation
uniform vec3 uFogRange;                            // end, 1 / (end - start), density

vec3 eyePosition = vec3(0.0);
vec3 eyeNormal = vec3(0.0);

void placeOnScreen()
{
    float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
    vec2 place = (aPosition.xy - uViewport.zw) * 2.0 * uViewport.xy - 1.0;
    emitPosition(vec4(place.x, -place.y, clamp(aPosition.z, 0.0, 1.0), 1.0) * w);
}

void placeRigid(vec3 normal)
{
    vec4 position = vec4(aPosition.xyz, 1.0);
    emitPosition(vec4(dot(position, uClip[0]), dot(position, uClip[1]), dot(position, uClip[2]), dot(position, uClip[3])));
    eyePosition = (uWorldView * position).xyz;
    eyeNormal = uNormalMatrix * normal;
}

void placeBlended(mat4 blend, vec3 normal)
{
    eyePosition = (blend * vec4(aPosition.xyz, 1.0)).xyz;
    eyeNormal = mat3(blend) * normal;
    emitPosition(uProjection * vec4(eyePosition, 1.0));
}

mat4 blendTwo()
{
    return uPalette[0] * aWeights.x + uPalette[1] * (1.0 - aWeights.x);
}

mat4 blendFour(ivec4 wanted)
{
    ivec4 index = min(wanted, WORLD_MATRICES - 1);
    return uPalette[index.x] * aWeights.x + uPalette[index.y] * aWeights.y + uPalette[index.z] * aWeights.z +
           uPalette[index.w] * (1.0 - aWeights.x - aWeights.y - aWeights.z);
}

vec4 light(vec4 diffuseColor, vec4 ambientColor, vec4 emissiveColor)
{
    vec3 ambient = uAmbient;
    vec3 direct = vec3(0.0);
    for (int i = 0; i < DIRECTIONAL_LIGHTS_ON; ++i)
        direct += uDirectional[2 * i + 1].rgb * max(dot(eyeNormal, uDirectional[2 * i].xyz), 0.0);
#if POINT_LIGHTS_ON
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPoint[4 * i].xyz - eyePosition;
        float reach = max(length(toLight), 1e-6);
        float falloff = max(dot(uPoint[4 * i + 3].xyz, vec3(1.0, reach, reach * reach)), 1e-6);
        float strength = step(reach, uPoint[4 * i].w) / falloff;
        direct += uPoint[4 * i + 1].rgb * (strength * max(dot(eyeNormal, toLight) / reach, 0.0));
        ambient += uPoint[4 * i + 2].rgb * strength;
    }
#endif
    return vec4(emissiveColor.rgb + ambientColor.rgb * ambient + diffuseColor.rgb * direct, diffuseColor.a);
}

vec3 reflection()
{
    return reflect(normalize(eyePosition), eyeNormal);
}

float linearFog(float reach)
{
    return (uFogRange.x - reach) * uFogRange.y;
}

float exponentialFog(float reach)
{
    return exp(-reach * uFogRange.z);
}
