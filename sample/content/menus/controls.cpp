// The menus' buttons, panel, cursor, fonts and sounds.

#include "sample/content/content.h"
#include "sample/formats/font.h"
#include "sample/formats/sound_library.h"
#include "sample/formats/tga.h"
#include "sample/kit/emblem.h"
#include "sample/kit/lettering.h"
#include "sample/kit/palette.h"

namespace sample {
namespace {

using namespace palette;

// The face fills a cell and the edge frames it. The mark colours what is drawn on top, such as an
// arrow, a tick or a side stripe.
struct Look {
    Color face;
    Color edge;
    Color mark;
};

// Normal, lit, pressed and disabled: the four cells of a button's picture.
constexpr Look kLooks[] = {
    {withAlpha(kPanel, 0.8f), withAlpha(kPanelEdge, 0.8f), kDimText},
    {withAlpha(mix(kPanel, kPanelEdge, 0.4f), 0.94f), kAccent, kAccent},
    {withAlpha(mix(kPanel, kAccent, 0.26f), 0.96f), kAccent, kAccent},
    {withAlpha(kPanel, 0.4f), withAlpha(kPanelEdge, 0.3f), withAlpha(kPanelEdge, 0.6f)},
};
// Drawing functions recognise a state by comparing addresses with these two, so they must be
// handed the table's own entries. A copy with equal colours would not match.
constexpr const Look& kNormal = kLooks[0];
constexpr const Look& kPressed = kLooks[2];

// A cell is drawn inside a clear border of one pixel, or its neighbours would bleed into it when it is stretched.
template <class DrawCell>
Bytes buttonStrip(int width, int height, DrawCell drawCell)
{
    // Cells are stacked downward in the order of kLooks. For 140 x 32 the strip is 140 x 128, with
    // cells at 0, 32, 64 and 96, and the drawing function gets a picture of 138 x 30 to fill from
    // its own corner.
    Picture strip(width, 4 * height, withAlpha(kPanel, 0));
    for (int top = 0; const Look& look : kLooks) {
        Picture cell(width - 2, height - 2);
        drawCell(cell, look);
        strip.draw(cell, 1, top + 1);
        top += height;
    }
    return writeTga(strip);
}

void drawPlate(Picture& cell, const Look& look)
{
    // The frame comes second because the face covers the whole cell, its edge included.
    cell.fill(cell.bounds(), look.face);
    cell.frame(cell.bounds(), look.edge);
}

void drawButton(Picture& cell, const Look& look)
{
    drawPlate(cell, look);
    // Inset by a pixel to leave the frame as it is, and only over the upper half.
    cell.gradientDown({1, 1, cell.width() - 2, cell.height() / 2}, withAlpha(kWhite, 0.06f), withAlpha(kWhite, 0));
    // The normal state takes the panel's edge colour instead of its dim mark; the other three use
    // their own marks. The stripe covers the frame on the left.
    cell.fill({0, 0, 4, cell.height()}, &look == &kNormal ? kPanelEdge : look.mark);
}

void drawRow(Picture& cell, const Look& look)
{
    cell.fill(cell.bounds(), look.face);
    // Holds for the lit and pressed looks, the two whose mark is the accent. Rows have no frame,
    // so this stripe and the face are what tell the states apart.
    if (look.mark == kAccent)
        cell.fill({0, 0, 3, cell.height()}, kAccent);
}

void drawField(Picture& cell, const Look& look)
{
    // Keeps the look's edge and mark but fixes the face, so a field stays equally dark in all four
    // states. The temporary look is fine here, as drawPlate reads only colours and not the
    // address.
    drawPlate(cell, {withAlpha(kInk, 0.9f), look.edge, look.mark});
}

void drawCheckbox(Picture& cell, const Look& look)
{
    drawField(cell, look);
    // The pressed cell doubles as the ticked one; the lit cell stays empty. This tests the look
    // that was passed in, not the one drawField makes for itself.
    if (&look == &kPressed) {
        // The tick's two strokes share the point (8.5, 14.5), so they join at the bottom.
        cell.line({5, 10.5f}, {8.5f, 14.5f}, 2.5f, look.mark);
        cell.line({8.5f, 14.5f}, {15.5f, 5.5f}, 2.5f, look.mark);
    }
}

// The direction is one unit along an axis. The first number of a point goes along it and the
// second across, from the middle of the 20-pixel cell. For up, {0, -1}, the tip is (10, 6) and the
// base runs from (5, 13) to (15, 13). For some directions the sides swap, which a symmetrical
// triangle doesn't show.
Bytes arrowButton(Point toward)
{
    return buttonStrip(22, 22, [toward](Picture& cell, const Look& look) {
        const auto at = [toward](float ahead, float aside) {
            return Point{10 + ahead * toward.x + aside * toward.y, 10 + ahead * toward.y + aside * toward.x};
        };
        drawPlate(cell, look);
        cell.polygon({at(4, 0), at(-3, 5), at(-3, -5)}, look.mark);
    });
}

// The sheet on which every screen but the first is laid out, with a band for its title and one for its buttons.
Picture panel()
{
    Picture picture(720, 520, withAlpha(kInk, 0.92f));
    picture.fill({0, 0, 720, 52}, withAlpha(kPanel, 0.9f));
    picture.fill({0, 464, 720, 56}, withAlpha(kPanel, 0.5f));
    picture.frame(picture.bounds(), withAlpha(kPanelEdge, 0.8f));
    picture.fill({0, 52, 720, 1}, kPanelEdge);
    // Three pixels tall from 51, so it straddles the one-pixel line at 52 and has to be drawn
    // after it.
    picture.fill({24, 51, 96, 3}, kAccent);
    return picture;
}

Picture dialog()
{
    Picture picture(360, 150, withAlpha(kInk, 0.92f));
    picture.frame(picture.bounds(), kPanelEdge);
    picture.fill({0, 0, 360, 3}, kAccent);
    return picture;
}

// Leads the eye along the rows of a list. It is stretched to the list's width.
Picture rowBands(int rows, int rowHeight)
{
    // Nothing varies across, so eight columns survive the stretching. A row of 28 pixels holds a
    // band of 24 with 2 clear above and below, which leaves 4 between bands.
    Picture picture(8, rows * rowHeight, withAlpha(kPanel, 0));
    for (int row = 0; row < rows; ++row)
        picture.fill({0, row * rowHeight + 2, 8, rowHeight - 4}, withAlpha(kPanel, 0.6f));
    return picture;
}

Picture emblem()
{
    Picture picture(96, 96, withAlpha(kAccent, 0));
    drawEmblem(picture, {48, 48}, 44, kAccent);
    return picture;
}

Bytes cursor(const std::vector<Point>& outline)
{
    // The outline goes first at 2.6 wide and the fill then covers its inner half, leaving a dark
    // rim of about 1.3 pixels. Points therefore need to stay that far from the picture's edge, or
    // the rim is cut off.
    Picture picture(32, 32, withAlpha(kInk, 0));
    for (std::size_t i = 0; i < outline.size(); ++i)
        picture.line(outline[i], outline[(i + 1) % outline.size()], 2.6f, kInk);
    picture.polygon(outline, kAccent);
    return writeTga(picture);
}

void addCursors(DataSet& data)
{
    const std::vector<Point> arrow = {{1.5f, 1.5f}, {15, 14}, {8, 14.5f}, {1.5f, 20}};
    const std::vector<Point> hand = {{6, 2},   {9.5f, 2}, {9.5f, 8.5f}, {17, 10},   {17, 16},
                                     {15, 21}, {7, 21},   {1.5f, 13},   {3, 11.5f}, {6, 14}};
    const std::vector<Point> beam = {{2, 2},   {10, 2}, {10, 4}, {7, 4},  {7, 17}, {10, 17},
                                     {10, 19}, {2, 19}, {2, 17}, {5, 17}, {5, 4},  {2, 4}};
    const std::vector<Point> hourglass = {{2, 2}, {14, 2}, {9, 10.5f}, {14, 19}, {2, 19}, {7, 10.5f}};
    data.add("mn_cursor.tga", cursor(arrow));
    data.add("mn_hand.tga", cursor(hand));
    data.add("mn_beam.tga", cursor(beam));
    data.add("mn_hourglass.tga", cursor(hourglass));
}

// The sizes are pixels at 1024 x 768, the usual resolution, where the letters are then drawn texel for pixel.
void addFont(DataSet& data, std::string_view name, LetterStyle style)
{
    data.add(name, writeFont(Lettering(style).makeFont(1024)));
}

Bytes sounds()
{
    // Lasts six half-lives, by which time a sound that halves at each one is down to 1/64, so its
    // end makes no click. A half-life of 0.12 gives 0.72 seconds.
    const auto blip = [](int note, double halfLife) {
        return tone(6 * halfLife, Wave::Triangle, noteHertz(note)).struck(halfLife);
    };
    const auto atLevel = [](double peak) { return SetStyle{.peak = peak}; };
    SoundLibraryWriter library;
    // The notes start 0.09 seconds apart, far less than each one lasts, so they ring together as a
    // chord.
    library.addSet("MENU_START", blip(50, 0.12) + blip(57, 0.12).delayed(0.09) + blip(62, 0.16).delayed(0.18),
                   atLevel(0.25));
    library.addSet("MENU_SCREEN", noise(0.22, 1).bandPass(500, 1.5, 2200).faded(0.08, 0.12), atLevel(0.12));
    library.addSet("MENU_PRESS", blip(69, 0.02) + noise(0.03, 2).highPass(2000).struck(0.005), atLevel(0.3));
    library.addSet("MENU_HOVER", blip(86, 0.006), atLevel(0.1));
    return library.write();
}

} // namespace

void addMenuControls(DataSet& data)
{
    // The sizes are those of one cell; the finished picture is four times as tall, here 240 x 152.
    data.add("mn_wide.tga", buttonStrip(240, 38, drawButton));
    data.add("mn_button.tga", buttonStrip(140, 32, drawButton));
    data.add("mn_row.tga", buttonStrip(640, 36, drawRow));
    data.add("mn_halfrow.tga", buttonStrip(260, 28, drawRow));
    data.add("mn_field.tga", buttonStrip(180, 26, drawField));
    // As large as a field but drawn as a plate, so that its face does change with its state.
    data.add("mn_keyfield.tga", buttonStrip(180, 26, drawPlate));
    data.add("mn_rules.tga", writeTga(rowBands(11, 28)));
    data.add("mn_tab.tga", buttonStrip(132, 34, drawPlate));
    data.add("mn_choice.tga", buttonStrip(104, 26, drawPlate));
    data.add("mn_check.tga", buttonStrip(22, 22, drawCheckbox));
    data.add("mn_up.tga", arrowButton({0, -1}));
    data.add("mn_down.tga", arrowButton({0, 1}));
    data.add("mn_left.tga", arrowButton({-1, 0}));
    data.add("mn_right.tga", arrowButton({1, 0}));
    data.add("mn_panel.tga", writeTga(panel()));
    data.add("mn_dialog.tga", writeTga(dialog()));
    // One flat colour, for which a few pixels are enough at whatever size it is shown.
    data.add("mn_shade.tga", writeTga(Picture(8, 8, withAlpha(kInk, 0.78f))));
    data.add("mn_emblem.tga", writeTga(emblem()));
    addCursors(data);
    addFont(data, "mn_title.fnt", {.family = kNarrowFace, .size = 33, .tracking = 3});
    addFont(data, "mn_button.fnt", {.family = kNarrowFace, .size = 22, .tracking = 2});
    addFont(data, "mn_body.fnt", {.size = 18, .bold = false});
    data.add("menu.qnf", sounds());
}

} // namespace sample
