// The surroundings, mirrored in a normal map.
vec4 shade()
{
    vec3 bump = asVector(texel0());
    vec3 normal = normalize(vec3(dot(vCoord1.xyz, bump), dot(vCoord2.xyz, bump), dot(vCoord3.xyz, bump)));
    return sample3(reflect(-vec3(vCoord1.w, vCoord2.w, vCoord3.w), normal));
}
