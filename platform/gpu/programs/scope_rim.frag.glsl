// The picture's brightness in the vertex colour.
vec4 shade()
{
    return dot(texel0().rgb, kLuminance) * vDiffuse * 4.0;
}
