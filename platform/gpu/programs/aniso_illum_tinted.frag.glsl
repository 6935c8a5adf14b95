// Light from the table at stage 2 on a dark blue surface.
vec4 shade()
{
    const vec3 tint = vec3(0.1, 0.1, 0.4);
    vec4 table = sample2(perturbed(texel0()));
    float highlight = dot(table.rgb, mix(vec3(0.5, 0.0, 0.0), vec3(0.0, 0.0, 0.5), texel3().a));
    return vec4((table.a * vDiffuse.rgb + kAmbient.rgb) * tint * 2.0 + highlight * vDiffuse.rgb, 1.0);
}
