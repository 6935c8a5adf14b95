// The reflection at stage 2, rippled by the slopes at stage 0 and shaded by the waves at stage 3.
vec4 shade()
{
    vec4 waves = texel3();
    vec3 reflection = min(sample2(perturbed(texel0())).rgb * vDiffuse.rgb * 2.0, 1.0);
    return vec4(reflection * waves.rgb * 4.0, waves.a * vDiffuse.a * 2.0);
}
