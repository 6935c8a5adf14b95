// The pictures and curves that the effects in sample/text/effects.ptl are made of. The pictures are white or grey,
// since each effect tints them, and they keep clear of their edges, which the game trims.

#include "core/base/format.h"
#include "sample/content/content.h"
#include "sample/formats/tga.h"
#include "sample/kit/palette.h"

#include <cmath>

namespace sample {
namespace {

using namespace palette;

constexpr int kSize = 64;
constexpr int kFlipFrames = 4;
constexpr Color kClearWhite = 0x00FFFFFF;

// A place on a particle: x and y from -1 to 1, with y rising as the game shows it, which is downwards in the file.
struct Spot {
    float noise(int cells, std::uint32_t seed) const { return fractalNoise((x + 1) / 2, (y + 1) / 2, cells, 4, seed); }

    float x;
    float y;
    float radius;
};

template <class Shader>
Picture sprite(Shader colorAt)
{
    return Picture::generate(kSize, kSize, [&](float u, float v) {
        const float x = 2 * u - 1, y = 2 * v - 1;
        return colorAt(Spot{x, y, std::hypot(x, y)});
    });
}

// A round mass with a ragged edge.
float cloud(Spot at, std::uint32_t seed)
{
    return smoothStep(0.85f, 0.25f, at.radius + (0.5f - at.noise(4, seed)) * 0.8f) * smoothStep(0.9f, 0.7f, at.radius);
}

Picture puff(std::uint32_t seed)
{
    return sprite([seed](Spot at) { return withAlpha(grey(0.62f + 0.55f * at.noise(5, seed + 1)), cloud(at, seed)); });
}

// Its brightness is a height, which the game lights.
Picture billow()
{
    return sprite([](Spot at) {
        return withAlpha(grey(cloud(at, 31) * (0.4f + 0.6f * smoothNoise((at.x + 1) / 2, (at.y + 1) / 2, 3, 32))),
                         cloud(at, 31));
    });
}

// Premultiplied: it glows more than it covers.
Color fire(float cover, float heat)
{
    const Color color = heat < 0.5f ? mix(kEmber, kFlame, 2 * heat) : mix(kFlame, kWhite, 2 * heat - 1);
    return withAlpha(shade(color, cover), cover * 0.75f);
}

Picture fireball(int frame)
{
    return sprite([frame](Spot at) {
        const float cover = cloud(at, 40 + frame);
        return fire(cover, cover * (0.2f + 1.25f * at.noise(5, 50 + frame)));
    });
}

Picture flameTongue(int frame)
{
    return sprite([frame](Spot at) {
        const float height = (at.y + 1) / 2;
        const float sway = (at.noise(3, 60 + frame) - 0.5f) * 1.1f * height;
        const float width = 0.75f * (1.02f - height);
        const float cover = smoothStep(1, 0.25f, std::abs(at.x + sway) / width) * smoothStep(0.92f, 0.55f, at.radius);
        return fire(cover, cover * (1.15f - height));
    });
}

float glowAt(float radius)
{
    return std::pow(std::max(1 - radius / 0.9f, 0.0f), 2.0f) * 1.5f;
}

Picture star()
{
    return sprite([](Spot at) {
        const float angle = std::atan2(at.y, at.x);
        const float ray = std::pow(std::abs(std::cos(2.5f * angle)), 6.0f) * (0.8f + 0.2f * std::sin(3 * angle));
        return grey(glowAt(at.radius / (0.45f + 0.55f * ray)) * 1.4f);
    });
}

Picture ripple()
{
    return sprite([](Spot at) {
        const float crest = smoothStep(0.45f, 0.78f, at.radius) * smoothStep(0.88f, 0.78f, at.radius);
        return withAlpha(kWhite, crest * crest * (0.3f + at.noise(8, 70)));
    });
}

Picture specks()
{
    Picture picture(kSize, kSize, kClearWhite);
    for (int i = 0; i < 34; ++i) {
        const float angle = 6.283f * whiteNoise(i, 0, 80), reach = 25 * std::sqrt(whiteNoise(i, 1, 80));
        picture.disc({32 + reach * std::cos(angle), 32 + reach * std::sin(angle)}, 0.8f + 1.6f * whiteNoise(i, 2, 80),
                     grey(0.8f + 0.2f * whiteNoise(i, 3, 80)));
    }
    return picture;
}

// A flat shape with one facet in shadow.
Picture piece(const std::vector<Point>& outline, Color background = kClearWhite)
{
    Picture picture(kSize, kSize, background);
    picture.polygon(outline, kWhite);
    picture.polygon({outline[0], outline[1], outline[2]}, grey(0.7f));
    return picture;
}

Picture bubble()
{
    Picture picture(kSize, kSize, kClearWhite);
    picture.disc({32, 32}, 25, withAlpha(kWhite, 0.15f));
    picture.ring({32, 32}, 24, 4, withAlpha(kWhite, 0.8f));
    picture.glow({23, 41}, 9, kWhite);
    return picture;
}

void addPictures(DataSet& data)
{
    const auto add = [&data](std::string_view name, const Picture& picture) {
        data.add(str_Format("p_%s.tga", name), writeTga(picture));
    };
    add("puff1", puff(10));
    add("puff2", puff(20));
    add("billow", billow());
    for (int frame = 1; frame <= kFlipFrames; ++frame) {
        add(str_Format("fire_%02d", frame), fireball(frame));
        add(str_Format("flame_%02d", frame), flameTongue(frame));
    }
    add("glow", sprite([](Spot at) { return grey(glowAt(at.radius)); }));
    add("streak", sprite([](Spot at) { return grey(1.6f * glowAt(std::hypot(at.x * (7 - 3 * at.y), at.y))); }));
    add("star", star());
    add("ring", ripple());
    add("specks", specks());
    add("bubble", bubble());
    add("chip", piece({{8, 30}, {26, 52}, {55, 42}, {48, 16}, {24, 12}}));
    // The game looks for each picture in its "tga" folder before the archive, and the leaf lies only there.
    data.addLoose("tga/p_leaf.tga", writeTga(piece({{32, 6}, {45, 28}, {32, 58}, {21, 38}, {20, 24}})));
    add("shard", piece({{12, 10}, {34, 22}, {30, 57}, {17, 34}}, kBlack));
    add("sheet", piece({{14, 20}, {14, 8}, {26, 8}, {50, 8}, {50, 56}, {14, 56}}));
    add("shell", piece({{24, 56}, {24, 8}, {32, 8}, {40, 8}, {40, 56}}));

    // These multiply the frame, so their edges have the grey that changes nothing.
    add("stain", sprite([](Spot at) { return mix(kWhite, kSoot, cloud(at, 90)); }));
    add("blood", sprite([](Spot at) { return mix(kWhite, kBlood, 2 * cloud(at, 93)); }));
    add("sheen",
        sprite([](Spot at) { return mix(grey(0.5f), mix(kSoot, kDeepWater, at.noise(6, 92)), 0.8f * cloud(at, 91)); }));
}

// From the share of a particle's life that has passed to a value of 0..1. As a scale, one half is the plain size.
constexpr struct {
    std::string_view name;
    float (*valueAt)(float time);
} kCurves[] = {
    {"fade", [](float t) { return 1 - t; }},
    {"quick", [](float t) { return (1 - t) * (1 - t); }},
    {"flash", [](float t) { return std::pow(1 - t, 4.0f); }},
    {"late", [](float t) { return smoothStep(1, 0.55f, t); }},
    {"puff", [](float t) { return smoothStep(0, 0.1f, t) * smoothStep(1, 0.15f, t); }},
    {"grow", [](float t) { return 1 - 0.68f * (1 - t) * (1 - t); }},
    {"burst", [](float t) { return 1 - 0.85f * std::pow(1 - t, 4.0f); }},
    {"shrink", [](float t) { return 0.6f - 0.35f * t; }},
    {"lick", [](float t) { return (0.4f + 0.4f * smoothStep(0, 0.25f, t)) * (1 - 0.55f * t); }},
    {"swell", [](float t) { return 0.5f * smoothStep(0, 0.08f, t) * smoothStep(1, 0.75f, t); }},
};

void addCurves(DataSet& data)
{
    constexpr int kLines = 32, kPerLine = 8;
    std::string text;
    for (const auto& [name, valueAt] : kCurves) {
        text += str_Format("[tabledef]\n{\nid = %s;\n", name);
        for (int line = 0; line < kLines; ++line) {
            text += str_Format("tl%d =", line + 1);
            for (int i = 0; i < kPerLine; ++i) {
                const float time = float(line * kPerLine + i) / (kLines * kPerLine - 1);
                text += str_Format(" %d%s", channelOf(valueAt(time)), i + 1 < kPerLine ? "," : ";\n");
            }
        }
        text += "}\n";
    }
    data.addText("curves.ptl", text);
}

} // namespace

void addParticleArt(DataSet& data)
{
    addPictures(data);
    addCurves(data);
}

} // namespace sample
