// The start of every fragment shader, generated or hand-written, after the declarations of the inputs that it reads.
// Each defines vec4 shade(). sample0() to sample3() look up the stages' textures, of whatever kind they are, and
// texel0() to texel3() do so at the stage's own coordinates.
out vec4 fragment;

uniform vec4 uFactor;
uniform vec3 uFogColor;
uniform float uAlphaRef;
uniform vec4 k[PIXEL_CONSTANTS];

#define kSunColor k[4]
#define kAmbient k[5]
const vec3 kLuminance = vec3(0.30, 0.60, 0.10);

vec3 asVector(vec4 color)
{
    return color.rgb * 2.0 - 1.0;
}

// How squarely two vectors that are stored as colours meet.
float facing(vec4 a, vec4 b)
{
    return clamp(dot(asVector(a), asVector(b)), 0.0, 1.0);
}

#if READS_PERTURBED
// The coordinates of stages 1 and 2 as the rows of a matrix, applied to a vector stored as a colour.
vec3 perturbed(vec4 color)
{
    return vec3(dot(vCoord1.xyz, asVector(color)), dot(vCoord2.xyz, asVector(color)), 0.0);
}
#endif
