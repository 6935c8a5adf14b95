// The light and half vectors in the space of the vertex's third bone.
void shade()
{
    placeSkinned();
    diffuse = cSunColor;
    specular = cNumbers.zzzz;
    fog = fogByDepth(cFog.w);
    vCoord0 = vCoord3 = aCoord0;
    vCoord1.xyz = toObjectMap(boneRegisters().z, toSun());
    vCoord2.xyz = toObjectMap(boneRegisters().z, halfVector());
}
