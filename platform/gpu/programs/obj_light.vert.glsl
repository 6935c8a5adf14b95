// The sun in object space as the diffuse colour, the ambient light as the specular.
void shade()
{
    placeRigid();
    diffuse = asColor(toObjectMap(kWorldRegister, toSun()));
    specular = hemisphere(cGroundA, cSkyA);
    fog = fogByDepth(cFog.w);
    vCoord0 = vCoord1 = aCoord0;
}
