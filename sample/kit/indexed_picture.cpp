/*
 * Reduces pictures to one byte per pixel, either as plain brightness or as an index into a palette
 * made by median cut. For the latter the distinct colours are sorted into one vector, and the
 * boxes are spans that divide it up and reorder it in place. Each box then yields a palette entry,
 * and a map leads from each colour to its entry. That vector must therefore outlive the boxes.
 */
#include "sample/kit/indexed_picture.h"

#include <unordered_map>

namespace sample {
namespace {

using Channel = int (*)(Color);

// A run of the picture's distinct colours that will share one palette entry.
struct ColorBox {
    // Needs at least one colour. The extent starts at 0 and only a greater one replaces it, so on
    // a tie red goes before green and green before blue.
    explicit ColorBox(std::span<Color> members) : colors(members)
    {
        for (Channel channel : {redOf, greenOf, blueOf}) {
            const auto [low, high] = std::ranges::minmax(colors, {}, channel);
            if (channel(high) - channel(low) > extent) {
                extent = channel(high) - channel(low);
                longestAxis = channel;
            }
        }
    }

    Color mean() const
    {
        const auto meanOf = [this](Channel channel) {
            std::size_t sum = 0;
            for (Color color : colors)
                sum += std::size_t(channel(color));
            // Rounds down; a box of one colour gives back that colour exactly, save for its alpha.
            return int(sum / colors.size());
        };
        return rgba(meanOf(redOf), meanOf(greenOf), meanOf(blueOf));
    }

    std::span<Color> colors;
    Channel longestAxis = redOf;
    int extent = 0;
};

// Median cut: keep halving the box that spans the most.
std::vector<ColorBox> cutIntoBoxes(std::span<Color> colors, std::size_t limit)
{
    std::vector<ColorBox> boxes{ColorBox(colors)};
    while (boxes.size() < limit) {
        ColorBox& widest = *std::ranges::max_element(boxes, {}, &ColorBox::extent);
        // When even the widest box spans nothing, no box has differing colours left to part.
        if (widest.extent == 0)
            break;
        // The span is copied because `widest` is overwritten next, and adding a box may then move
        // the vector it refers to.
        const std::span<Color> whole = widest.colors;
        std::ranges::stable_sort(whole, {}, widest.longestAxis);
        // An extent above zero means at least two colours, so neither half is empty: five split
        // into two and three.
        widest = ColorBox(whole.first(whole.size() / 2));
        boxes.emplace_back(whole.subspan(whole.size() / 2));
    }
    return boxes;
}

} // namespace

IndexedPicture::IndexedPicture(int columns, int rows)
    : width(columns), height(rows), indices(std::size_t(columns * rows))
{
    for (int level = 0; Color & entry : palette) {
        entry = rgba(level, level, level);
        ++level;
    }
}

IndexedPicture toGreys(const Picture& picture)
{
    IndexedPicture greys(picture.width(), picture.height());
    std::ranges::transform(picture.pixels(), greys.indices.begin(), [](Color color) {
        // The sum is at most 765, so the result fits a byte.
        return std::uint8_t((redOf(color) + greenOf(color) + blueOf(color)) / 3);
    });
    return greys;
}

IndexedPicture toIndexed(const Picture& picture)
{
    // Each colour counts once however many pixels have it, so rare colours weigh as much as common
    // ones. Equal values must be neighbours for the duplicates to go, hence the sort.
    std::vector<Color> distinct(picture.pixels().begin(), picture.pixels().end());
    std::ranges::sort(distinct);
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());

    IndexedPicture indexed(picture.width(), picture.height());
    std::unordered_map<Color, std::uint8_t> indexOf;
    std::uint8_t entry = 0;
    // There are at most 256 boxes, so the byte-sized counter wraps only after its last use. The
    // picture must have at least one pixel.
    for (const ColorBox& box : cutIntoBoxes(distinct, indexed.palette.size())) {
        for (Color color : box.colors)
            indexOf[color] = entry;
        indexed.palette[entry++] = box.mean();
    }
    std::ranges::transform(picture.pixels(), indexed.indices.begin(), [&](Color color) { return indexOf[color]; });
    return indexed;
}

} // namespace sample
