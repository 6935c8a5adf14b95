// The angles to the light and the half vector pick a shade from a gradient, whose alpha is the highlight.
vec4 shade()
{
    vec4 gradient = sample2(perturbed(texel0()));
    return gradient * texel3() + gradient.a * gradient.a;
}
