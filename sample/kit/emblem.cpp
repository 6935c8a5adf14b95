/*
 * Draws a ring and two filled polygons in a single colour, all sized by the radius.
 */
#include "sample/kit/emblem.h"

namespace sample {

void drawEmblem(Picture& picture, Point centre, float radius, Color color)
{
    // Takes offsets in radii, with y pointing down: at a radius of 100, (0.66, 0.16) lies 66 to
    // the right and 16 below the centre.
    const auto at = [&](float x, float y) { return Point{centre.x + x * radius, centre.y + y * radius}; };
    picture.ring(centre, 0.95f * radius, 0.1f * radius, color);
    picture.polygon({at(-0.66f, 0.16f), at(-0.14f, -0.66f), at(0.14f, -0.22f), at(0.3f, -0.42f), at(0.66f, 0.16f),
                     at(0.4f, 0.16f), at(0, -0.08f), at(-0.4f, 0.16f)},
                    color);
    picture.polygon(
        {at(-0.5f, 0.42f), at(0, 0.12f), at(0.5f, 0.42f), at(0.36f, 0.58f), at(0, 0.36f), at(-0.36f, 0.58f)}, color);
}

} // namespace sample
