// A skinned vertex in a constant colour.
void shade()
{
    placeSkinned();
    diffuse = cUnlit;
    specular = cNumbers.xxxx;
    fog = fogByDepth(cFog.y);
    vCoord0 = aCoord0;
    vCoord1 = aCoord1;
}
