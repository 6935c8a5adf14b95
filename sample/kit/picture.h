#pragma once

// A canvas for computed pictures, and the seeded noise that gives them grain.
//
// Row 0 is on top, and the pixel (x, y) covers the square from (x, y) to (x + 1, y + 1). Shapes are anti-aliased,
// laid over what is there by their colour's alpha, and clipped to the picture.

#include "sample/kit/color.h"

#include <cstdint>
#include <span>
#include <vector>

namespace sample {

struct Point {
    float x = 0;
    float y = 0;
};

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class Picture {
public:
    Picture(int width, int height, Color background = 0);

    // A picture whose every pixel is `colorAt(u, v)`, with u and v running from 0 to 1 through the pixel centres.
    template <class Shader>
    static Picture generate(int width, int height, Shader colorAt)
    {
        Picture picture(width, height);
        picture.recolor([&](float u, float v, Color) { return colorAt(u, v); });
        return picture;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool opaque() const;
    Area bounds() const { return {0, 0, width_, height_}; }
    std::span<const Color> pixels() const { return pixels_; }
    Color& at(int x, int y) { return pixels_[std::size_t(y * width_ + x)]; }
    Color at(int x, int y) const { return pixels_[std::size_t(y * width_ + x)]; }

    // Replaces every pixel by `colorAt(u, v, its present colour)`.
    template <class Shader>
    void recolor(Shader colorAt)
    {
        for (int y = 0; y < height_; ++y) {
            const float v = (float(y) + 0.5f) / float(height_);
            for (int x = 0; x < width_; ++x)
                at(x, y) = colorAt((float(x) + 0.5f) / float(width_), v, at(x, y));
        }
    }

    void blend(int x, int y, Color color, float coverage = 1.0f);
    // Replaces the pixels, alpha included, where everything below blends.
    void clear(Area area, Color color);

    void fill(Area area, Color color);
    void frame(Area area, Color color, int thickness = 1);
    void gradientDown(Area area, Color top, Color bottom);
    void gradientAcross(Area area, Color left, Color right);
    void roundedBox(Area area, float radius, Color color);
    void disc(Point centre, float radius, Color color);
    void ring(Point centre, float radius, float thickness, Color color);
    // A disc that fades smoothly to nothing at its rim.
    void glow(Point centre, float radius, Color color);
    void line(Point from, Point to, float thickness, Color color);
    // Any simple outline, convex or not.
    void polygon(const std::vector<Point>& corners, Color color);
    void draw(const Picture& other, int x, int y);

    // Varies the brightness by up to +-`strength` with tileable noise of `cells` cells across.
    void roughen(float strength, int cells, std::uint32_t seed);

    Picture cropped(Area area) const;
    // Half the size, each pixel the mean of four.
    Picture halved() const;
    // Laid over a rim of `rim`, one pixel wide, that keeps a light figure legible against a light sky.
    Picture outlined(Color rim) const;

private:
    // Blends `color` wherever `distanceAt(pixel centre)` is negative, with a one-pixel soft edge.
    template <class Distance>
    void shape(Point low, Point high, Color color, Distance distanceAt);

    int width_;
    int height_;
    std::vector<Color> pixels_;
};

// The noises lie in 0..1 and repeat when u or v grows by 1, so a picture generated from them tiles.

// An independent value for every lattice point.
float whiteNoise(int x, int y, std::uint32_t seed);
// Smooth blobs, `cells` of them across.
float smoothNoise(float u, float v, int cells, std::uint32_t seed);
// Smooth noise with ever finer and fainter octaves on top: clouds, rock, dirt.
float fractalNoise(float u, float v, int cells, int octaves, std::uint32_t seed);
// The distance to the nearest of `cells` x `cells` scattered points: pebbles, cracks, ripples.
float cellNoise(float u, float v, int cells, std::uint32_t seed);

} // namespace sample
