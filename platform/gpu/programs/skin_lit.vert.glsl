// A skinned vertex under the sun and the hemisphere.
void shade()
{
    placeSkinned();
    diffuse = hemisphere(cGroundB, cSkyB);
    diffuse.rgb += max(dot(worldNormal, toSun()), 0.0) * cSunColor.rgb;
    fog = fogByDepth(cFog.y);
    vCoord0 = aCoord0;
    vCoord1 = aCoord1;
}
