// The sun in tangent space for a surface that is finished in one pass, with a second layer at stage 2.
void shade()
{
    placeRigid();
    diffuse = asColor(normalize(toSun() * tangentBasis()) * cSun.w);
    specular = hemisphere(cGroundB, cSkyB);
    fog = fogByDepth(cFog.y);
    vCoord0 = vCoord1 = aCoord0;
    vCoord2 = aCoord1;
}
