// The picture's brightness in the green of an image intensifier.
vec4 shade()
{
    float brightness = min(dot(texel0().rgb, vec3(0.5, 1.0, 0.5)), 1.0);
    return brightness * vec4(0.2, 0.6, 0.2, 0.0) + vec4(0.0, 0.2, 0.0, 0.0);
}
