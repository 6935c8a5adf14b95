// The pictures on the command map's buttons.

#include "sample/content/content.h"
#include "sample/formats/tga.h"

namespace sample {
namespace {

// Strokes are given in pixels of a cell, so a new size would need new coordinates as well.
constexpr int kCell = 16;

// Off and on, then the same two under the mouse.
constexpr Color kCellColors[] = {0xFF00A000, 0xFF00FF00, 0xFF90E090, 0xFFC0FFC0};

using Strokes = std::vector<std::vector<Point>>;

// Pictures without extra strokes for the "on" state show it by colour alone.
struct ButtonPicture {
    std::string_view file;
    Strokes always;
    Strokes whenOn = {};
};

void draw(Picture& cell, const Strokes& strokes, Color color)
{
    // Joins neighbouring points, so five points make four lines and a single point draws nothing.
    for (const std::vector<Point>& stroke : strokes)
        for (std::size_t i = 1; i < stroke.size(); ++i)
            cell.line(stroke[i - 1], stroke[i], 1.8f, color);
}

} // namespace

void addCommandMapPictures(DataSet& data)
{
    // The first corner comes again at the end, because strokes are not closed by themselves.
    const std::vector<Point> box{{2, 2}, {14, 2}, {14, 14}, {2, 14}, {2, 2}};
    const ButtonPicture pictures[] = {
        {"cmapup.tga", {{{3, 11}, {8, 5}, {13, 11}}}},
        {"cmapdown.tga", {{{3, 5}, {8, 11}, {13, 5}}}},
        {"cmaptick.tga", {box}, {{{5, 8}, {7, 11}, {11.5f, 5}}}},
        {"cmapcros.tga", {box}, {{{5, 5}, {11, 11}}, {{5, 11}, {11, 5}}}},
        {"cmapwp.tga", {{{4, 14}, {4, 2}, {13, 5.5f}, {4, 9}}}, {{{5, 5.5f}, {11, 5.5f}}}},
        {"cmapmode.tga", {{{2, 13}, {6, 4}, {9, 10}, {11, 7}, {14, 13}, {2, 13}}}},
        {"cmaphome.tga", {{{2, 4}, {6, 8}, {2, 12}}, {{14, 4}, {10, 8}, {14, 12}}}},
        {"cmapin.tga", {{{3, 8}, {13, 8}}, {{8, 3}, {8, 13}}}},
        {"cmapout.tga", {{{3, 8}, {13, 8}}}},
    };
    for (const auto& [file, always, whenOn] : pictures) {
        // Four cells of 16 pixels side by side make a strip 64 wide and 16 high, in the order of
        // kCellColors.
        Picture strip(kCell * int(std::size(kCellColors)), kCell);
        for (int index = 0; index < std::ssize(kCellColors); ++index) {
            Picture cell(kCell, kCell);
            draw(cell, always, kCellColors[index]);
            // The "on" cells are 1 and 3, so reordering the colours would put these strokes in the
            // wrong cells.
            if (index % 2)
                draw(cell, whenOn, kCellColors[index]);
            strip.draw(cell, index * kCell, 0);
        }
        data.add(file, writeTga(strip));
    }
}

} // namespace sample
