// The rows of the tangent-to-world matrix, with the way to the eye in their fourth elements.
void shade()
{
    placeRigid();
    mat3 rows = transpose(tangentBasis());
    vec3 eye = toEye();
    fog = fogByDepth(cFog.y);
    vCoord0 = aCoord0;
    vCoord1 = vec4(rows[0], eye.x);
    vCoord2 = vec4(rows[1], eye.y);
    vCoord3 = vec4(rows[2], eye.z);
}
