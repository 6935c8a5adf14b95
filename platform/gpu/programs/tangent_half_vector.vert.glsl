// The light and half vectors in tangent space; no colours and no fog.
void shade()
{
    placeRigid();
    mat3 basis = tangentBasis();
    vCoord0 = aCoord0;
    vCoord1.xyz = normalize(toSun() * basis);
    vCoord2.xyz = normalize(halfVector() * basis);
    vCoord3 = aCoord1;
}
