// The back buffer through the gamma ramp.
in vec2 vCoord;
out vec4 fragment;

uniform sampler2D uStage0; // the picture
uniform sampler2D uStage1; // the ramp, 256 x 1

float ramp(float level)
{
    return texelFetch(uStage1, ivec2(level * 255.0 + 0.5, 0), 0).b;
}

void main()
{
    vec3 color = texture(uStage0, vCoord).rgb;
    fragment = vec4(ramp(color.r), ramp(color.g), ramp(color.b), 1.0);
}
