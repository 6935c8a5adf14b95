// The first texture's alpha in every channel.
vec4 shade()
{
    return texel0().aaaa;
}
