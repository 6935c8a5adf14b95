// The arming menu's panel, as "farppos.def" lays it out.

#include "core/base/format.h"
#include "core/files/def_reader.h"
#include "core/files/text_lookup.h"
#include "graphics/game_font_set.h"
#include "graphics/hud2d.h"
#include "graphics/hud_picture.h"
#include "graphics/ui_boxes.h"
#include "weapons/gunship/farp.h"
#include "weapons/gunship/farp_menu.h"
#include "world/game_link.h"
#include "world/local_player.h"
#include "world/world_object.h"

#include <algorithm>

namespace {

// These are the indices that "displaypiece" lines in farppos.def use, so renumbering them would
// break the file. The markers take 2 to 4, and the pictures follow from 5.
enum Piece {
    kPanel,
    kHighlightBar,
    kFirstMarker, // One for each of kStores.
    kFirstWeaponPicture = kFirstMarker + 3,
    kSecondWeaponPicture,
    kWingsPicture,
    kFittedWings,
    kPieceCount,
};

// The first seven are the option lines.
enum Icon {
    // Indices of the "iconpos" lines. Each group of weapon icons has a place for each of kStores,
    // 7 to 9 and 10 to 12, so an insertion would shift all the later numbers.
    kFirstWeaponIcons = 7,
    kSecondWeaponIcons = 10,
    kWingsIcon = 13,
    kFittedWingsIcon,
    kAcceptText,
    kInstructionText,
    kIconCount,
};

// Marker pieces, weapon icons and storeCounts are all indexed in this order, and farp_ParseKeyword
// fills the counts' places as 0, 1 and 2 to match. Change them together.
constexpr HeliWeapon kStores[] = {HeliWeapon::Hydra, HeliWeapon::Stinger, HeliWeapon::Hellfire};
constexpr int kStoreCount = std::size(kStores);
constexpr int kBoxMargin = 20;
constexpr int kOptionIndent = 30;

struct Place {
    int x = 0;
    int y = 0;
};

// The panel's corner and size are on the virtual screen; all other places are in the pixels of the panel's picture.
struct FarpLayout {
    // Filled in two steps: farp_ParseKeyword sets names, places and colours, then farp_LoadIcons
    // uses the names to load the pieces.
    Place corner;
    Place size;
    std::array<FixedText<13>, kPieceCount> pieceNames;
    std::array<HudPicture, kPieceCount> pieces;
    std::array<Place, kIconCount> icons;
    std::array<Place, kGunshipStations> markers;
    std::array<Place, kStoreCount> storeCounts;
    Place stationCount;
    std::uint32_t normal = 0;
    std::uint32_t grayed = 0;
    std::uint32_t text = 0;
    std::uint32_t highlight = 0;
} layout;

// What the panel shows of the gunship.
struct FarpInfo {
    bool wings = false;
    std::array<int, kStoreCount> storeCounts{};
    int stationCount = 0;
    StationKinds markerKinds{};
};

FarpInfo describe(const WorldObject& heli)
{
    FarpInfo info{.wings = heli.gunship.heliFlags.has(HeliFlag::EfamWings), .stationCount = heli_StationCount(heli)};
    // Stations from stationCount on keep a zero kind, so whatever they hold is neither marked nor
    // counted.
    for (int station = 0; station < info.stationCount; ++station)
        info.markerKinds[station] = station_Kind(heli.gunship.stations[station]);
    for (int store = 0; store < kStoreCount; ++store)
        info.storeCounts[store] = int(std::ranges::count(info.markerKinds, kStores[store]));
    gamelink_Game().traceObject(heli, &info);
    return info;
}

int numberAt(const DefTokens& line, int token)
{
    return math_FloatToInt(line.asFloat(token));
}

Place placeAt(const DefTokens& line, int token)
{
    return {numberAt(line, token), numberAt(line, token + 1)};
}

std::uint32_t colourOf(const DefTokens& line)
{
    const auto channel = [&line](int token) { return std::uint32_t(numberAt(line, token) & 0xFF); };
    // Token 0 is the keyword, and tokens 1 to 3 are red, green and blue. Each is cut to its low
    // eight bits and the alpha is full: 255 128 0 gives 0xFFFF8000.
    return 0xFF000000 | channel(1) << 16 | channel(2) << 8 | channel(3);
}

template <typename Value>
struct Keyword {
    std::string_view word;
    // Being a reference, it lets store write into the layout even though the list's elements are
    // const.
    Value& field;
};

template <typename Value>
void store(const DefTokens& line, const Value& value, std::initializer_list<Keyword<Value>> keywords)
{
    // The caller works out the value before any keyword is compared, so on a line with another
    // keyword it is meaningless and is dropped here.
    for (const auto& [word, field] : keywords)
        if (line.is(0, word))
            field = value;
}

template <typename Table, typename Value>
void storeByIndex(const DefTokens& line, std::string_view word, Table& table, const Value& value)
{
    // An index outside the table is ignored: icons has 17 places, so "iconpos 16" sets the
    // instruction text's place and "iconpos 17" changes nothing.
    if (const int index = numberAt(line, 1); line.is(0, word) && index >= 0 && index < std::ssize(table))
        table[index] = value;
}

// From the panel picture's pixels to virtual units.
Place scaled(Place extent)
{
    // If a picture 640 pixels wide fills a panel of 320 units, the ratio is 32768, or one half,
    // and 100 pixels become 50 units. The division needs a panel picture with a size, which
    // farp_DrawMenu checks beforehand.
    const HudPicture& panel = layout.pieces[kPanel];
    return {fixed_Mul(extent.x, fixed_Div(layout.size.x, panel.width)),
            fixed_Mul(extent.y, fixed_Div(layout.size.y, panel.height))};
}

Place onScreen(Place place)
{
    const Place offset = scaled(place);
    return {layout.corner.x + offset.x, layout.corner.y + offset.y};
}

void drawPicture(const HudPicture& picture, Place corner, Place size, std::uint32_t colour)
{
    hud_DrawTexturedRect(corner.x, corner.y, picture.width, picture.height, size.x, size.y, picture.material, colour,
                         picture.shown);
}

void drawPiece(int piece, Place place, std::uint32_t colour)
{
    const HudPicture& picture = layout.pieces[piece];
    // The size goes through the panel's ratio as well, so a piece keeps its proportion to the
    // background at any panel size.
    drawPicture(picture, onScreen(place), scaled({picture.width, picture.height}), colour);
}

std::uint32_t unlessBarred(int store, std::uint32_t colour)
{
    return loadout_Allows(farp_Menu.permissions, kStores[store]) ? colour : layout.grayed;
}

void drawWeaponPictures()
{
    for (int store = 0; store < kStoreCount; ++store) {
        const std::uint32_t colour = unlessBarred(store, layout.normal);
        drawPiece(kFirstWeaponPicture, layout.icons[kFirstWeaponIcons + store], colour);
        drawPiece(kSecondWeaponPicture, layout.icons[kSecondWeaponIcons + store], colour);
    }
    drawPiece(kWingsPicture, layout.icons[kWingsIcon], farp_Menu.permissions.efams ? layout.normal : layout.grayed);
}

void drawStations(const FarpInfo& info)
{
    // Wings that the permissions bar are treated as absent: the loop then ends with the bay
    // stations, and stores on the wings get no marker.
    const bool wings = info.wings && farp_Menu.permissions.efams;
    if (wings)
        drawPiece(kFittedWings, layout.icons[kFittedWingsIcon], layout.normal);
    for (int station = 0; station < (wings ? kGunshipStations : kBayStations); ++station)
        for (int store = 0; store < kStoreCount; ++store)
            if (info.markerKinds[station] == kStores[store])
                drawPiece(kFirstMarker + store, layout.markers[station], unlessBarred(store, layout.highlight));
}

std::uint32_t textColourOf(FarpItem item)
{
    // Being barred is tested first and so outranks being selected.
    return !farp_IsItemAllowed(item) ? layout.grayed : item == farp_Menu.selected ? layout.highlight : layout.text;
}

void drawOptions()
{
    // Stops short of Accept, which drawAccept handles. The text keys count from one, so option 0,
    // Keep, is "fp_Opt1".
    for (int option = 0; option < int(FarpItem::Accept); ++option) {
        // The bar is drawn before the text so that it lies beneath it.
        if (FarpItem(option) == farp_Menu.selected)
            drawPiece(kHighlightBar, layout.icons[option], layout.highlight);
        const Place at = onScreen(layout.icons[option]);
        text_DrawLeftVirtual(gameloop_Fonts.medium, at.x + kOptionIndent, at.y,
                             text_Get("farp", str_Format("fp_Opt%1d", option + 1)), textColourOf(FarpItem(option)));
    }
    const Place at = onScreen(layout.icons[kInstructionText]);
    text_DrawLeftVirtual(gameloop_Fonts.small, at.x, at.y, text_Get("farp", "Fp_instruct"), layout.text);
}

TextSize virtualSize(std::string_view text)
{
    TextSize size = text_GetSize(text, gameloop_Fonts.medium);
    // The font measures in screen pixels while places are in virtual units, so both sizes are
    // converted in place.
    hud2d_FromScreen(hud2d_Screen, size.width, size.height);
    return size;
}

void drawAccept()
{
    const std::string_view text = text_Get("farp", "fp_accept");
    const std::uint32_t colour = textColourOf(FarpItem::Accept);
    const Place at = onScreen(layout.icons[kAcceptText]);
    text_DrawCenteredVirtual(gameloop_Fonts.medium, at.x, at.y, text, colour);

    const TextSize size = virtualSize(text);
    // Underlines the first letter. The text is centred, so it begins half its width to the left:
    // centred at 200 and 100 wide, it starts at 150 and the line at 152, as long as the first
    // letter is wide.
    const Place underline{at.x - size.width / 2 + 2, at.y + size.height - 5};
    hud2d_DrawLinePrim(hud2d_Screen, underline.x, underline.y, underline.x + virtualSize(text.substr(0, 1)).width,
                       underline.y, colour);
}

void drawCount(Place place, int count, std::uint32_t colour)
{
    const Place at = onScreen(place);
    text_DrawCenteredVirtual(gameloop_Fonts.medium, at.x, at.y, str_Format("%d", count), colour);
}

} // namespace

int farp_LoadPositions()
{
    farp_DismissMenu();
    // A pad remembered from an earlier mission must not stay closed, nor its pointer be kept.
    farp_Menu.inUse = nullptr;
    // Settings that the file omits fall back to zero instead of keeping earlier values. This also
    // empties the names and the pictures, so farp_LoadIcons has to run afterwards.
    layout = {};
    return def_ReadFile("farppos.def", farp_ParseKeyword, kDefinitionKey);
}

int farp_ParseKeyword(const DefTokens* tokens, int)
{
    // With no line there is nothing to store. Otherwise every group below is offered the line, and
    // only a matching keyword writes.
    if (!tokens)
        return 0;
    const DefTokens& line = *tokens;
    store(line, numberAt(line, 1),
          {{"FARPPOSX", layout.corner.x},
           {"FARPPOSY", layout.corner.y},
           {"FARPSIZEX", layout.size.x},
           {"FARPSIZEY", layout.size.y}});
    store(line, colourOf(line),
          {{"FARPCOLOR", layout.normal},
           {"FARPGRAYED", layout.grayed},
           {"fontcolor", layout.text},
           {"highlight", layout.highlight}});
    store(line, placeAt(line, 1),
          {{"Hydracount", layout.storeCounts[0]},
           {"Stingercount", layout.storeCounts[1]},
           {"Hellfirecount", layout.storeCounts[2]},
           {"HardPointcount", layout.stationCount}});
    storeByIndex(line, "displaypiece", layout.pieceNames, line[2]);
    storeByIndex(line, "iconpos", layout.icons, placeAt(line, 2));
    storeByIndex(line, "ARMHP", layout.markers, placeAt(line, 2));
    return 0;
}

void farp_LoadIcons()
{
    // A piece without a name stays blank. If that is the panel, farp_DrawMenu gives up before it
    // draws the others.
    layout.pieces = {};
    for (int piece = 0; piece < kPieceCount; ++piece)
        if (!layout.pieceNames[piece].empty())
            hud_LoadTexture(layout.pieceNames[piece], layout.pieces[piece]);
}

bool farp_DrawMenu()
{
    if (!farp_Menu.open || !player_State.object)
        return false;
    const FarpInfo info = describe(*player_State.object);
    const auto [x, y] = layout.corner;
    ui_DrawStdBox(hud2d_Screen, x - kBoxMargin, y - kBoxMargin, x + layout.size.x + 2 * kBoxMargin,
                  y + layout.size.y + 2 * kBoxMargin, true);
    const HudPicture& panel = layout.pieces[kPanel];
    // Has to come before the first call that scales a place, since scaled divides by this width
    // and height.
    if (!panel.material || panel.width <= 0 || panel.height <= 0)
        return false;

    // The panel goes down first because everything after it is drawn on top.
    drawPicture(panel, layout.corner, layout.size, layout.normal);
    drawStations(info);
    drawWeaponPictures();
    drawOptions();
    drawAccept();
    for (int store = 0; store < kStoreCount; ++store)
        drawCount(layout.storeCounts[store], info.storeCounts[store], unlessBarred(store, layout.highlight));
    drawCount(layout.stationCount, info.stationCount, layout.highlight);
    return true;
}
