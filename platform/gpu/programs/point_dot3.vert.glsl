// One point light: the weakened vector to it in tangent space, and its colour as the specular.
void shade()
{
    placeRigid();
    vec3 toLight = cPointLight.xyz - worldPosition;
    diffuse = asColor(normalize(toLight * tangentBasis()) * pointAttenuation(toLight));
    specular = cPointColor;
    fog = fogByDepth(cFog.w);
    vCoord0 = vCoord1 = aCoord0;
}
