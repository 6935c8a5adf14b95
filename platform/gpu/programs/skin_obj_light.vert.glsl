// The sun in the space of the vertex's third bone as the diffuse colour, the ambient light as the specular.
void shade()
{
    placeSkinned();
    diffuse = asColor(toObjectMap(boneRegisters().z, toSun()));
    specular = hemisphere(cGroundB, cSkyB);
    fog = fogByDepth(cFog.w);
    vCoord0 = vCoord1 = aCoord0;
}
