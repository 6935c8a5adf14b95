// A normal map under the sun and the ambient light, times two colour textures.
vec4 shade()
{
    vec3 light = facing(texel0(), vDiffuse) * kSunColor.rgb + vSpecular.rgb;
    vec4 color = texel1();
    return vec4(min(min(light, 1.0) * color.rgb * 2.0, 1.0) * texel2().rgb * 2.0, color.a);
}
