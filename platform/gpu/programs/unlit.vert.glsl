// A constant colour, for the pass that multiplies the textures over the lighting.
void shade()
{
    placeRigid();
    diffuse = cUnlit;
    specular = cNumbers.xxxx;
    fog = fogByDepth(cFog.y);
    vCoord0 = aCoord0;
    vCoord1 = aCoord1;
}
