#include "sample/content/content.h"
#include "sample/formats/tga.h"
#include "sample/kit/emblem.h"
#include "sample/kit/palette.h"

namespace sample {
namespace {

constexpr int kCell = 32;

// The game fills the box from this far in.
constexpr int kMarginX = 16;
constexpr int kMarginY = 24;

// Boxes are drawn at half size or less, where a thinner line would drop out.
constexpr int kEdge = 4;

// Solid, since a panel can stand over other text (the host's seat list, say), which must not read through it.
constexpr Color kGlass = palette::kInk;

// The frame fills three by three cells, and the row below holds the start, the middle and the end of a tab.
Picture border()
{
    constexpr int kSide = 3 * kCell;
    Picture picture(4 * kCell, 4 * kCell, withAlpha(palette::kInk, 0));
    picture.clear({0, 0, kSide, kSide}, kGlass);
    picture.frame({0, 0, kSide, kSide}, palette::kPanelEdge, kEdge);
    for (int x : {0, kSide - kMarginX})
        for (int y : {0, kSide - kEdge})
            picture.fill({x, y, kMarginX, kEdge}, palette::kAccent);
    for (int x : {0, kSide - kEdge})
        for (int y : {0, kSide - kMarginX})
            picture.fill({x, y, kEdge, kMarginX}, palette::kAccent);

    picture.draw(picture.cropped({0, 0, 2 * kCell, kCell}), 0, kSide);
    picture.draw(picture.cropped({kCell, 0, kCell, kCell}), 2 * kCell, kSide);
    picture.fill({0, kSide, 2 * kCell + kMarginX, 2 * kEdge}, palette::kAccent);
    return picture;
}

// Mid grey leaves the border's colours as they are.
Picture tile()
{
    Picture picture(64, 64, grey(0.5f));
    picture.roughen(0.08f, 8, 31);
    return picture;
}

Picture monogram()
{
    Picture picture(256, 256, palette::kBlack);
    drawEmblem(picture, {128, 128}, 100, shade(palette::kDimText, 0.3f));
    return picture;
}

} // namespace

void addBoxSkin(DataSet& data)
{
    data.add("border.tga", writeTga(border()));
    data.add("boxtile.tga", writeTga(tile()));
    data.add("monogram.tga", writeTga(monogram()));
}

} // namespace sample
