// The light and half vectors in object space, for highlights.
void shade()
{
    placeRigid();
    diffuse = cSunColor;
    specular = cNumbers.zzzz;
    fog = fogByDepth(cFog.w);
    vCoord0 = vCoord3 = aCoord0;
    vCoord1.xyz = toObjectMap(kWorldRegister, toSun());
    vCoord2.xyz = toObjectMap(kWorldRegister, halfVector());
}
