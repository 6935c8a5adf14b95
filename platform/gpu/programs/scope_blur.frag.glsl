// The average of four look-ups.
vec4 shade()
{
    return mix(mix(mix(texel0(), texel1(), vec4(vec3(0.5), 0.0)), texel2(), vec4(vec3(0.333), 0.0)), texel3(),
               vec4(vec3(0.25), 0.0));
}
