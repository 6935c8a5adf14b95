// A normal map under one point light, whose direction the cube at stage 1 normalises.
vec4 shade()
{
    vec4 toLight = texel1();
    return vec4(facing(texel0(), toLight) * vDiffuse.rgb * texel2().rgb * vSpecular.rgb, toLight.a);
}
