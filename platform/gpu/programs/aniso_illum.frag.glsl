// Light from the table at stage 2: its alpha is the diffuse term, its colours are ever sharper highlights.
vec4 shade()
{
    vec4 table = sample2(perturbed(texel0()));
    vec4 color = texel3();
    float highlight = dot(table.rgb, mix(vec3(0.25, 0.0, 0.0), vec3(0.0, 0.0, 1.0), color.a));
    return vec4((table.a * vDiffuse.rgb + kAmbient.rgb) * color.rgb * 2.0 + highlight * vDiffuse.rgb, 1.0);
}
