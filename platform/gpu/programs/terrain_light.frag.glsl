// One point light on the ground: its direction, the ground's normal, the fall-off, and its colour in k[0].
vec4 shade()
{
    return facing(texel0(), texel1()) * texel2() * k[0];
}
