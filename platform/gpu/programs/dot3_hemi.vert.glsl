// The sun in tangent space as the diffuse colour, the ambient light as the specular.
void shade()
{
    placeRigid();
    diffuse = asColor(normalize(toSun() * tangentBasis()) * cSun.w);
    specular = hemisphere(cGroundA, cSkyA);
    fog = fogByDepth(cFog.w);
    vCoord0 = vCoord1 = aCoord0;
}
