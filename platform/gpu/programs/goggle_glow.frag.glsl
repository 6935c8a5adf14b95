// A green glow around what is bright. The alpha lets the glow of earlier frames fade.
vec4 shade()
{
    vec4 a = texel0(), b = texel1(), c = texel2(), d = texel3();
    float brightness = dot(min(a * a + b * b + c * c + d * d, 1.0).rgb, kLuminance);
    return vec4(brightness * brightness * 2.0 * vec3(0.25, 1.0, 0.25), 0.16);
}
