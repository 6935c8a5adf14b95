// The HUD's pictures and models. The HUD doubles its colour into a picture, so mid-grey comes out as that colour.

#include "core/base/format.h"
#include "sample/content/content.h"
#include "sample/formats/pcx.h"
#include "sample/formats/tga.h"
#include "sample/kit/mesh.h"
#include "sample/kit/palette.h"

namespace sample {
namespace {

// The HUD tints its pictures by doubling, so 0x80 (128 of 255) comes back as almost exactly the
// HUD's own colour. Brighter greys would overshoot it.
constexpr Color kTinted = 0xFF808080;
// Black stays black when it is doubled, so the outline is dark under whatever colour the HUD has.
// Its alpha of 0x90 (144 of 255) lets a little under half of the scene through.
constexpr Color kOutline = 0x90000000;

// Outlines a copy, as `figure` is const, so a caller can go on drawing on the same picture
// afterwards. addSights relies on this.
void addOutlined(DataSet& data, std::string_view name, const Picture& figure)
{
    data.add(name, writeTga(figure.outlined(kOutline)));
}

// Joins neighbouring points, so n points give n - 1 lines. An empty list or a single point draws
// nothing.
void drawStroke(Picture& picture, const std::vector<Point>& points, float thickness, Color color = kTinted)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        picture.line(points[i - 1], points[i], thickness, color);
}

// A stick figure in pixels of a 128 x 128 picture, with y running down. Each list is one unbroken
// stroke, so both legs can share a list that runs from foot to hip to foot.
struct Figure {
    std::string_view file;
    Point head;
    std::vector<Point> trunk;
    std::vector<Point> legs;
    std::vector<Point> arm;
    std::vector<Point> rifle;
};

void addStances(DataSet& data)
{
    // The lowest points all lie at y = 111 or 112, so the stances share one ground line. The
    // seated figure has no weapon: its `rifle` is an L at x = 39 and y = 100, behind and below the
    // body.
    const Figure figures[] = {
        {"stand.tga",
         {58, 38},
         {{56, 50}, {55, 76}},
         {{43, 111}, {49, 94}, {55, 77}, {63, 93}, {64, 111}},
         {{57, 50}, {66, 60}, {77, 52}},
         {{60, 48}, {92, 48}}},
        {"crouch.tga",
         {60, 61},
         {{57, 73}, {51, 94}},
         {{36, 111}, {52, 111}, {51, 96}, {69, 94}, {68, 111}},
         {{58, 73}, {68, 83}, {79, 75}},
         {{62, 71}, {94, 71}}},
        {"prone.tga",
         {76, 96},
         {{67, 105}, {50, 108}},
         {{18, 108}, {33, 111}, {50, 109}},
         {{68, 105}, {79, 112}, {88, 105}},
         {{78, 103}, {103, 103}}},
        {"seated.tga",
         {52, 54},
         {{51, 66}, {50, 91}},
         {{50, 92}, {70, 91}, {73, 111}},
         {{52, 66}, {61, 78}, {74, 74}},
         {{39, 68}, {39, 100}, {62, 100}}},
    };
    for (const Figure& figure : figures) {
        Picture picture(128, 128);
        picture.disc(figure.head, 6.5f, kTinted);
        drawStroke(picture, figure.trunk, 12);
        drawStroke(picture, figure.legs, 7);
        drawStroke(picture, figure.arm, 5);
        drawStroke(picture, figure.rifle, 3);
        // The outline comes after every stroke, so it follows the whole silhouette. Outlining
        // stroke by stroke would draw dark seams across the body.
        addOutlined(data, figure.file, picture);
    }
}

// The panel behind the weapon's name and rounds. The soldier and the gunship number their weapons differently, so it
// bears no key.
void addPlates(DataSet& data)
{
    for (int number = 1; number <= 8; ++number) {
        // The number goes into the file's name and nowhere else, so all eight plates look the
        // same.
        Picture plate(184, 80, withAlpha(palette::kBlack, 0.45f));
        plate.frame(plate.bounds(), withAlpha(kTinted, 0.6f));
        data.add(str_Format("plate%d.tga", number), writeTga(plate));
    }
}

// Draws an L in each corner. `right` and `down` are signs that choose the corner, and the arms run
// from there back towards the middle. With size 48 and arm 11, the middle is 24 and the lower
// right corner is (45, 45), so its stroke goes (34, 45), (45, 45), (45, 34).
Picture cornerBrackets(int size, float arm, float thickness, Color color)
{
    Picture picture(size, size);
    const float middle = float(size) / 2;
    for (const float right : {-1.0f, 1.0f}) {
        for (const float down : {-1.0f, 1.0f}) {
            const Point corner{middle + right * (middle - 3), middle + down * (middle - 3)};
            drawStroke(picture, {{corner.x - right * arm, corner.y}, corner, {corner.x, corner.y - down * arm}},
                       thickness, color);
        }
    }
    return picture;
}

void addSights(DataSet& data)
{
    Picture lock = cornerBrackets(48, 11, 2, kTinted);
    // Has to be written before the cross is drawn, since both sights come from the same picture.
    addOutlined(data, "prtxlck2.tga", lock);
    // The cross spans 14 to 34, just the gap that the brackets' arms leave between their ends.
    lock.line({14, 14}, {34, 34}, 2, kTinted);
    lock.line({14, 34}, {34, 14}, 2, kTinted);
    addOutlined(data, "prtlck2x.tga", lock);
}

// White, since the map's own colours are dark. Up is ahead.
void addMapIcons(DataSet& data)
{
    constexpr int kSide = 16;
    // The order is the frame's number in the sheet, so a shape can't be moved or removed without
    // renumbering those after it. An empty list stands for a ring, which a polygon can't describe.
    const std::vector<Point> shapes[] = {
        {{1, 1}, {15, 1}, {15, 15}, {1, 15}},                                                    // Building
        {{8, 1}, {12.5f, 4}, {12.5f, 15}, {3.5f, 15}, {3.5f, 4}},                                // Vehicle
        {{8, 1}, {10, 6}, {15, 10}, {9.5f, 10}, {11, 15}, {5, 15}, {6.5f, 10}, {1, 10}, {6, 6}}, // Aircraft
        {{8, 1.5f}, {13, 14}, {8, 11}, {3, 14}},                                                 // Soldier
        {{8, 1}, {11.5f, 7}, {10.5f, 15}, {5.5f, 15}, {4.5f, 7}},                                // Boat
        {{2, 2}, {6, 2}, {6, 6}, {10, 6}, {10, 2}, {14, 2}, {14, 14}, {10, 14}, {10, 10}, {6, 10}, {6, 14}, {2, 14}},
        {},                                         // Highlight
        {{8, 1}, {14.5f, 13}, {8, 10}, {1.5f, 13}}, // Pointer
    };
    Picture sheet(kSide, kSide * int(std::size(shapes)));
    for (int frame = 0; frame < std::ssize(shapes); ++frame) {
        Picture icon(kSide, kSide);
        if (shapes[frame].empty())
            icon.ring({8, 8}, 6.5f, 1.5f, palette::kWhite);
        else
            icon.polygon(shapes[frame], palette::kWhite);
        // Each icon is outlined on its own canvas. The shapes come within a pixel of their frame's
        // edge, so outlining the finished sheet could darken the neighbouring frame.
        sheet.draw(icon.outlined(kOutline), 0, frame * kSide);
    }
    data.add("TSDicon.tga", writeTga(sheet));
}

// An artificial horizon, for the cockpit's fourth screen.
void addCockpitDisplay(DataSet& data)
{
    Picture screen(64, 64, palette::kInk);
    screen.ring({32, 32}, 21, 1.5f, palette::kGood);
    // The line dips to y = 37 in the middle and is level at y = 32 on both sides, the height of
    // the ring's centre.
    drawStroke(screen, {{15, 32}, {27, 32}, {32, 37}, {37, 32}, {49, 32}}, 1.5f, palette::kAccent);
    for (const float y : {19.0f, 25.0f, 44.0f})
        screen.line({26, y}, {38, y}, 1, palette::kGood);
    data.add("MFD1.PCX", writePcx(screen));
}

// The view reaches one unit to either side of these models, and three quarters up and down.
void addModels(DataSet& data)
{
    Mesh frame("hud");
    // Two thin bars, each 0.05 long and 0.004 thick, meet in an L at y = 0.99 and z = 0.74, just
    // inside the edge of the view. The mirror gives the other side, and the copy scaled by -1 in z
    // gives the lower pair.
    const Shape bracket =
        (box({0, 0.94f, 0.736f}, {0.002f, 0.99f, 0.74f}) + box({0, 0.986f, 0.69f}, {0.002f, 0.99f, 0.74f}))
            .withMirror();
    frame.add(bracket + bracket.scaled({1, 1, -1}), frame.lamp(palette::kPanelEdge)).ghost();
    frame.addTo(data);

    Mesh power("invul");
    // The gem has a node of its own, which must exist before the spin and the shape can refer to
    // it.
    const int gem = power.node();
    power.spin(gem, Axis::Z, 0.5f);
    // With only 4 and 2 divisions the ellipsoid comes out faceted like a cut stone, taller than it
    // is wide.
    power.add(ellipsoid({}, {0.35f, 0.35f, 0.6f}, 4, 2), palette::kAccent, gem).ghost();
    power.addTo(data);
}

} // namespace

// No step hands anything to the next. They share `data` and the colours at the top.
void addHudPictures(DataSet& data)
{
    addStances(data);
    addPlates(data);
    addSights(data);
    addMapIcons(data);
    addCockpitDisplay(data);
    addModels(data);
}

} // namespace sample
