// The start of every vertex shader, generated or hand-written, after the declarations of the outputs. Each defines
// shade(), which calls emitPosition() and fills the outputs that it cares about. An output that the fragment shader
// does not read is declared as a plain variable, so that nothing is spent on it.
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aWeights;
layout(location = 2) in vec4 aIndices;
layout(location = 3) in vec3 aNormal;
layout(location = 4) in vec4 aDiffuse;
layout(location = 5) in vec4 aSpecular;
layout(location = 6) in vec4 aCoord0;
layout(location = 7) in vec4 aCoord1;
layout(location = 8) in vec4 aCoord2;
layout(location = 9) in vec4 aCoord3;

invariant gl_Position;

uniform vec4 uViewport; // 1 / width, 1 / height, left, top

vec4 diffuse = vec4(1.0);
vec4 specular = vec4(0.0);
float fog = 1.0;

// Targets are stored top row first, which to OpenGL is upside down. Its pixel centres lie half a pixel further on, and
// its clip depth starts at -1.
void emitPosition(vec4 clip)
{
    gl_Position = vec4(vec2(clip.x, -clip.y) + uViewport.xy * clip.w, 2.0 * clip.z - clip.w, clip.w);
}

void shade();

void main()
{
    vCoord0 = vCoord1 = vCoord2 = vCoord3 = vec4(0.0);
    shade();
    vDiffuse = clamp(diffuse, 0.0, 1.0);
    vSpecular = clamp(specular, 0.0, 1.0);
    vFog = clamp(fog, 0.0, 1.0);
}
