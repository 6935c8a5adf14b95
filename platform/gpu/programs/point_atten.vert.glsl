// One point light for each pixel: the vector to it in tangent space and the place in the fall-off volume.
void shade()
{
    placeRigid();
    vec3 toLight = cPointLight.xyz - worldPosition;
    diffuse = vec4(vec3(pointAttenuation(toLight)), 1.0);
    specular = cPointColor;
    fog = fogByDepth(cFog.w);
    vCoord0 = aCoord0;
    vCoord1.xyz = toLight * tangentBasis();
    vCoord2 = asColor(toLight * cPointLight.w);
}
