/*
 * Paints into an array of pixels and computes the noise that roughens it. Curved and slanted
 * figures hand shape() a function for the signed distance to their edge, negative inside; shape()
 * turns that into coverage, and blend() lays the colour over the pixel and does the clipping.
 * Straight strips go through fill(), which calls blend() with full coverage. The noise functions
 * build on whiteNoise(), a hash without stored state, so equal arguments give equal pictures.
 * Drawing changes the picture in place, while cropped(), outlined() and halved() return a new one.
 */
#include "sample/kit/picture.h"

#include <algorithm>
#include <cmath>

namespace sample {
namespace {

int floorToInt(float value)
{
    return int(std::floor(value));
}

// The remainder of a negative number is negative in C++, so the period is added before a second
// remainder. With a period of 8, -1 becomes (-1 + 8) % 8 = 7, and 8 becomes 0. The period must be
// above 0.
int wrap(int value, int period)
{
    return (value % period + period) % period;
}

float distanceBetween(Point a, Point b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

float distanceToSegment(Point p, Point from, Point to)
{
    const Point along{to.x - from.x, to.y - from.y};
    const float lengthSquared = along.x * along.x + along.y * along.y;
    const float projection = (p.x - from.x) * along.x + (p.y - from.y) * along.y;
    // Clamping t keeps the nearest point between the two ends, which also gives lines their round
    // caps. A segment without length would divide by zero, so it counts as the point `from`.
    const float t = lengthSquared > 0 ? std::clamp(projection / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return distanceBetween(p, {from.x + along.x * t, from.y + along.y * t});
}

float signedDistanceToPolygon(Point p, const std::vector<Point>& corners)
{
    float nearest = HUGE_VALF;
    bool inside = false;
    // Starting at the last corner makes the first edge the one that closes the outline.
    Point from = corners.back();
    for (const Point& to : corners) {
        nearest = std::min(nearest, distanceToSegment(p, from, to));
        // An edge counts when it crosses the height of p to the right of p, and an odd number of
        // crossings means inside. Comparing both ends with the same `>` counts a corner at exactly
        // that height once for an outline passing through it, and rules out level edges, whose
        // division would be by zero.
        if ((from.y > p.y) != (to.y > p.y) && p.x < from.x + (p.y - from.y) / (to.y - from.y) * (to.x - from.x))
            inside = !inside;
        from = to;
    }
    return inside ? -nearest : nearest;
}

// Reaches 1 at the last step: five steps give 0, 0.25, 0.5, 0.75 and 1. A single step gives 0, so
// a gradient one pixel high has its first colour.
float fractionAlong(int step, int steps)
{
    return steps > 1 ? float(step) / float(steps - 1) : 0.0f;
}

} // namespace

Picture::Picture(int width, int height, Color background)
    : width_(width), height_(height), pixels_(std::size_t(width * height), background)
{
}

// A picture without pixels counts as opaque.
bool Picture::opaque() const
{
    return std::ranges::all_of(pixels_, [](Color color) { return alphaOf(color) == 255; });
}

// Coverage may lie outside 0 to 1, as shape() passes it unclamped: the upper end is cut here, and
// a result of 0 or less leaves the pixel alone. That early return also keeps `combined` above zero
// for the division. Over an opaque pixel, half coverage mixes the colours evenly and alpha stays
// 1; over an empty one the new colour is taken whole, with alpha 0.5.
void Picture::blend(int x, int y, Color color, float coverage)
{
    const float above = float(alphaOf(color)) / 255.0f * std::min(coverage, 1.0f);
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || above <= 0)
        return;
    Color& pixel = at(x, y);
    const float combined = above + float(alphaOf(pixel)) / 255.0f * (1.0f - above);
    pixel = withAlpha(mix(pixel, color, above / combined), combined);
}

// The loops are clipped here because at() does not check its coordinates, whereas blend() does.
void Picture::clear(Area area, Color color)
{
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, height_); ++y)
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, width_); ++x)
            at(x, y) = color;
}

void Picture::fill(Area area, Color color)
{
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            blend(x, y, color);
}

void Picture::frame(Area area, Color color, int thickness)
{
    // The upright strips leave out the corners, which the level ones have painted already; a
    // translucent colour would otherwise be laid on twice there. A frame 6 high and 1 thick has
    // uprights of 4.
    const int innerHeight = area.height - 2 * thickness;
    fill({area.x, area.y, area.width, thickness}, color);
    fill({area.x, area.y + area.height - thickness, area.width, thickness}, color);
    fill({area.x, area.y + thickness, thickness, innerHeight}, color);
    fill({area.x + area.width - thickness, area.y + thickness, thickness, innerHeight}, color);
}

void Picture::gradientDown(Area area, Color top, Color bottom)
{
    for (int row = 0; row < area.height; ++row)
        fill({area.x, area.y + row, area.width, 1}, mix(top, bottom, fractionAlong(row, area.height)));
}

void Picture::gradientAcross(Area area, Color left, Color right)
{
    for (int column = 0; column < area.width; ++column)
        fill({area.x + column, area.y, 1, area.height}, mix(left, right, fractionAlong(column, area.width)));
}

// Coverage is 0.5 minus the distance from the pixel's centre to the edge: full from half a pixel
// inside, half on the edge, none from half a pixel outside. The box from `low` to `high` is
// widened by a pixel to make room for the soft edge, then clipped to the picture.
template <class Distance>
void Picture::shape(Point low, Point high, Color color, Distance distanceAt)
{
    for (int y = std::max(floorToInt(low.y) - 1, 0); y <= std::min(floorToInt(high.y) + 1, height_ - 1); ++y)
        for (int x = std::max(floorToInt(low.x) - 1, 0); x <= std::min(floorToInt(high.x) + 1, width_ - 1); ++x)
            blend(x, y, color, 0.5f - distanceAt(Point{float(x) + 0.5f, float(y) + 0.5f}));
}

void Picture::roundedBox(Area area, float radius, Color color)
{
    const Point low{float(area.x), float(area.y)};
    const Point high{float(area.x + area.width), float(area.y + area.height)};
    shape(low, high, color, [&](Point p) {
        // Measures how far p lies past an inner box that is smaller by the radius on each side.
        // For a box of 20 x 20 with radius 4, the corner pixel at (0.5, 0.5) is 3.5 past it both
        // ways, so 4.95 away; less the radius that is 0.95 outside, and the pixel stays bare. At
        // (0.5, 10) the result is -0.5, which is full coverage.
        const float beyondX = std::max(low.x - p.x, p.x - high.x) + radius;
        const float beyondY = std::max(low.y - p.y, p.y - high.y) + radius;
        const float outside = distanceBetween({}, {std::max(beyondX, 0.0f), std::max(beyondY, 0.0f)});
        return outside + std::min(std::max(beyondX, beyondY), 0.0f) - radius;
    });
}

void Picture::disc(Point centre, float radius, Color color)
{
    shape({centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius}, color,
          [&](Point p) { return distanceBetween(p, centre) - radius; });
}

// The radius runs to the middle of the band: radius 10 and thickness 2 cover the distances from 9
// to 11.
void Picture::ring(Point centre, float radius, float thickness, Color color)
{
    const float reach = radius + thickness;
    shape({centre.x - reach, centre.y - reach}, {centre.x + reach, centre.y + reach}, color,
          [&](Point p) { return std::abs(distanceBetween(p, centre) - radius) - thickness / 2; });
}

void Picture::glow(Point centre, float radius, Color color)
{
    shape({centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius}, color,
          [&](Point p) { return 0.5f - smoothStep(radius, 0, distanceBetween(p, centre)); });
}

void Picture::line(Point from, Point to, float thickness, Color color)
{
    shape({std::min(from.x, to.x) - thickness, std::min(from.y, to.y) - thickness},
          {std::max(from.x, to.x) + thickness, std::max(from.y, to.y) + thickness}, color,
          [&](Point p) { return distanceToSegment(p, from, to) - thickness / 2; });
}

// Needs at least one corner, as both the bounds and the distance start from an existing one.
void Picture::polygon(const std::vector<Point>& corners, Color color)
{
    Point low = corners.front();
    Point high = low;
    for (const Point& corner : corners) {
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }
    shape(low, high, color, [&](Point p) { return signedDistanceToPolygon(p, corners); });
}

void Picture::draw(const Picture& other, int x, int y)
{
    for (int row = 0; row < other.height_; ++row)
        for (int column = 0; column < other.width_; ++column)
            blend(x + column, y + row, other.at(column, row));
}

void Picture::roughen(float strength, int cells, std::uint32_t seed)
{
    constexpr int kOctaves = 4;
    recolor([&](float u, float v, Color color) {
        // Noise from 0 to 1 is stretched to -1 to 1 first, so a strength of 0.2 gives brightness
        // factors from 0.8 to 1.2.
        return shade(color, 1.0f + strength * (2.0f * fractalNoise(u, v, cells, kOctaves, seed) - 1.0f));
    });
}

// Where the area reaches past the picture, the nearest edge pixel is repeated: with area.x at -2,
// the first three columns all show column 0. The picture must have at least one pixel.
Picture Picture::cropped(Area area) const
{
    Picture part(area.width, area.height);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            part.at(x, y) = at(std::clamp(area.x + x, 0, width_ - 1), std::clamp(area.y + y, 0, height_ - 1));
    return part;
}

Picture Picture::outlined(Color rim) const
{
    Picture result(width_, height_);
    // The outermost pixels get no rim, since their neighbours would lie outside the array.
    for (int y = 1; y < height_ - 1; ++y) {
        for (int x = 1; x < width_ - 1; ++x) {
            // The rim is as strong as the most opaque of the four direct neighbours, so it follows
            // soft edges too. It is laid down first, and the picture drawn over it hides it
            // wherever the figure is opaque.
            const int nearby =
                std::max({alphaOf(at(x - 1, y)), alphaOf(at(x + 1, y)), alphaOf(at(x, y - 1)), alphaOf(at(x, y + 1))});
            result.blend(x, y, rim, float(nearby) / 255);
        }
    }
    result.draw(*this, 0, 0);
    return result;
}

Picture Picture::halved() const
{
    Picture half(std::max(width_ / 2, 1), std::max(height_ / 2, 1));
    for (int y = 0; y < half.height_; ++y) {
        // The limit matters for a picture one pixel high, whose single row is then read twice;
        // `right` does the same for the width. With a larger odd size, the last row or column is
        // left out.
        const int below = std::min(2 * y + 1, height_ - 1);
        for (int x = 0; x < half.width_; ++x) {
            const int right = std::min(2 * x + 1, width_ - 1);
            const auto mean = [&](int (*channel)(Color)) {
                // Adding 2 before dividing by 4 rounds to the nearest value: a sum of 10 gives 3,
                // not 2.
                return (channel(at(2 * x, 2 * y)) + channel(at(right, 2 * y)) + channel(at(2 * x, below)) +
                        channel(at(right, below)) + 2) /
                       4;
            };
            half.at(x, y) = rgba(mean(redOf), mean(greenOf), mean(blueOf), mean(alphaOf));
        }
    }
    return half;
}

float whiteNoise(int x, int y, std::uint32_t seed)
{
    // Unsigned arithmetic wraps round by definition, so negative coordinates and large products
    // are fine.
    std::uint32_t hash = std::uint32_t(x) * 0x9E3779B1u + std::uint32_t(y) * 0x85EBCA77u + seed * 0xC2B2AE3Du;
    hash = (hash ^ hash >> 16) * 0x7FEB352Du;
    hash = (hash ^ hash >> 15) * 0x846CA68Bu;
    // The upper 24 bits are kept because a float holds them exactly; divided by 2 to the 24th they
    // give 0 up to just below 1.
    return float((hash ^ hash >> 16) >> 8) / 16777216.0f;
}

float smoothNoise(float u, float v, int cells, std::uint32_t seed)
{
    const Point p{u * float(cells), v * float(cells)};
    const int x = floorToInt(p.x);
    const int y = floorToInt(p.y);
    const float across = smoothStep(0, 1, p.x - float(x));
    const float down = smoothStep(0, 1, p.y - float(y));
    const auto row = [&](int latticeY) {
        // Wrapping the lattice points makes the tile join up: with 4 cells and u = 0.9, p.x is
        // 3.6, so the left point is 3 and the right one wraps to 0.
        const float left = whiteNoise(wrap(x, cells), wrap(latticeY, cells), seed);
        return left + (whiteNoise(wrap(x + 1, cells), wrap(latticeY, cells), seed) - left) * across;
    };
    const float upper = row(y);
    return upper + (row(y + 1) - upper) * down;
}

float fractalNoise(float u, float v, int cells, int octaves, std::uint32_t seed)
{
    float sum = 0;
    float totalWeight = 0;
    float weight = 1;
    for (int octave = 0; octave < octaves; ++octave, weight /= 2) {
        // Doubling the cells keeps their number whole, so each octave still repeats at 1. The
        // shifted seed keeps the octaves from sharing one lattice of values.
        sum += weight * smoothNoise(u, v, cells << octave, seed + 101 * std::uint32_t(octave));
        totalWeight += weight;
    }
    // Four octaves weigh 1 + 0.5 + 0.25 + 0.125 = 1.875, and dividing by that brings the sum back
    // into 0 to 1. At least one octave is needed, or this is 0 / 0.
    return sum / totalWeight;
}

float cellNoise(float u, float v, int cells, std::uint32_t seed)
{
    const Point p{u * float(cells), v * float(cells)};
    // Distances are in cells and capped at 1. That is why the nine cells around p are enough: a
    // point in a cell farther off is at least 1 away.
    float nearest = 1;
    for (int y = floorToInt(p.y) - 1; y <= floorToInt(p.y) + 1; ++y) {
        for (int x = floorToInt(p.x) - 1; x <= floorToInt(p.x) + 1; ++x) {
            // The point's offset comes from the wrapped cell but is added to the unwrapped one, so
            // distances stay right across the seam.
            const Point site{float(x) + whiteNoise(wrap(x, cells), wrap(y, cells), seed),
                             float(y) + whiteNoise(wrap(x, cells), wrap(y, cells), ~seed)};
            nearest = std::min(nearest, distanceBetween(p, site));
        }
    }
    return nearest;
}

} // namespace sample
