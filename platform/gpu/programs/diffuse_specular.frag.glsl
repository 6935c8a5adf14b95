// Diffuse light and a highlight, as sharp as the normal map's alpha and as strong as the colour's.
vec4 shade()
{
    vec4 normal = texel0();
    vec4 color = texel3();
    float h = facing(normal, texel2());
    float highlight = mix(h * h, h * h * h * h, normal.a) * color.a;
    return vec4((facing(normal, texel1()) * 2.0 * color.rgb + highlight * vSpecular.rgb) * vDiffuse.rgb, normal.a);
}
