/*
 * Reads a menu resource file and turns its blocks into the records of menu_Primitives.
 * menu_LoadResourceFile hands the text to mn2_Parse with menu_ParseBlock as the handler of blocks;
 * that picks a parser by the block's kind, and the parser reads the entries through Keys. Colours,
 * windows and scroll definitions are looked up while parsing, so they must stand before the blocks
 * that use them. Callback and image names are only stored, to be resolved later.
 */
#include "frontend/mnulib/menu_file.h"

#include "core/base/format.h"
#include "core/files/file.h"
#include "core/files/text_table.h"
#include "frontend/mnulib/block_parser.h"
#include "frontend/mnulib/library.h"
#include "frontend/mnulib/sounds.h"
#include "frontend/mnulib/trace.h"
#include "graphics/brelk/ghw.h"

#include <algorithm>

namespace {

// Further INIT_DATA entries of an image are ignored.
constexpr std::size_t kMaxImageDataTexts = 255;
constexpr int kNewestVersion = 1;
constexpr std::uint32_t kStringResourceTag = 0x1000C000;

// A spelling in the menu files with the value it stands for. lookUp wants the whole word, in
// either case, while button flags and alignments are found inside a longer text.
template <typename Value>
struct Word {
    std::string_view name;
    Value value;
};

constexpr Word<MenuButtonFlag> kButtonFlags[] = {
    {"LEFT", MenuButtonFlag::Left},
    {"CENTER", MenuButtonFlag::Center},
    {"RIGHT", MenuButtonFlag::Right},
    {"ACTIVE_ON_DOWN", MenuButtonFlag::ActiveOnDown},
    {"TEXT_ENTRY", MenuButtonFlag::TextEntry},
    {"NOGROUPINIT", MenuButtonFlag::NoGroupInit},
    {"BROWSER", MenuButtonFlag::Browser},
    {"CHECKBOX", MenuButtonFlag::Checkbox},
};

// The order matters, because parseText keeps the last entry that it finds in the value.
// MULTI_CENTER contains CENTER and MULTI as well, so those have to come before it.
constexpr Word<MenuAlignment> kAlignments[] = {
    {"LEFT", MenuAlignment::Left},
    {"CENTER", MenuAlignment::Center},
    {"RIGHT", MenuAlignment::Right},
    {"MULTI", MenuAlignment::WrappedLeft},
    {"MULTI_CENTER", MenuAlignment::WrappedCenter},
    {"MULTI_RIGHT", MenuAlignment::WrappedRight},
};

constexpr Word<MaterialCode> kDrawModes[] = {
    {"STANDARD", kTexturedOpaque | kIgnoreDepth},
    {"STANDARD_TRANSPARENT", kTexturedTranslucent | kIgnoreDepth},
    {"AFUNC_BITMASK", AFUNC_BITMASK},
    {"ASRC_BITMASK", ASRC_BITMASK},
    {"COLOR_BITMASK", COLOR_BITMASK},
    {"AFUNC_NONE", AFUNC_NONE},
    {"AFUNC_BLEND", AFUNC_BLEND},
    {"AFUNC_SRCCOPY", AFUNC_SRCCOPY},
    {"AFUNC_ADD", AFUNC_ADD},
    {"AFUNC_SHADE", AFUNC_SHADE},
    {"AFUNC_GLOW", AFUNC_GLOW},
    {"AFUNC_ALPHALIGHT", AFUNC_ALPHALIGHT},
    {"AFUNC_MULTIPLY", AFUNC_MULTIPLY},
    {"AFUNC_DEST", AFUNC_DEST},
    {"AFUNC_MULTIPLYDBL", AFUNC_MULTIPLYDBL},
    {"AFUNC_SQR", AFUNC_SQR},
    {"AFUNC_SQRADD", AFUNC_SQRADD},
    {"ASRC_NONE", ASRC_NONE},
    {"ASRC_CONSTANT", ASRC_CONSTANT},
    {"ASRC_ITERATED", ASRC_ITERATED},
    {"ASRC_TEXTURE", ASRC_TEXTURE},
    {"ASRC_TEXTURExCONSTANT", ASRC_TEXTURExCONSTANT},
    {"ASRC_TEXTURExITERATED", ASRC_TEXTURExITERATED},
    {"COLOR_NONE", COLOR_NONE},
    {"COLOR_CONSTANT", COLOR_CONSTANT},
    {"COLOR_ITERATED", COLOR_ITERATED},
    {"COLOR_ITERATEDxCONSTANT", COLOR_ITERATEDxCONSTANT},
    {"COLOR_TEXTURE", COLOR_TEXTURE},
    {"COLOR_TEXTURExCONSTANT", COLOR_TEXTURExCONSTANT},
    {"COLOR_TEXTURExITERATED", COLOR_TEXTURExITERATED},
    {"COLOR_TEXTURERAMP", COLOR_TEXTURERAMP},
    {"COLOR_TEXTUREdpCONSTANT", COLOR_TEXTUREdpCONSTANT},
    {"COLOR_TEXTUREdpITERATED", COLOR_TEXTUREdpITERATED},
    {"COLOR2_SQRD", COLOR2_SQRD},
    {"APPLYSPECULAR", APPLYSPECULAR},
    {"APPLYFOG", APPLYFOG},
    {"ALPHATEST", ALPHATEST},
    {"NATIVE2X", NATIVE2X},
    {"NOWRITEDEPTH", NOWRITEDEPTH},
    {"NOCHECKDEPTH", NOCHECKDEPTH},
    {"GMAT_OVR_CLAMPUV1", GMAT_OVR_CLAMPUV1},
    {"GMAT_OVR_CLAMPUV2", GMAT_OVR_CLAMPUV2},
};

// Only these keys make a screen item. Companion keys such as MUSICVAL or INIT_DATA are read by
// screenItem and make none of their own.
constexpr Word<MenuItemKind> kScreenItemKeys[] = {
    {"WND", MenuItemKind::Window},
    {"MUSICVARNUM", MenuItemKind::MusicVariable},
    {"CURSOR", MenuItemKind::Cursor},
    {"SCROLL", MenuItemKind::Scrollbar},
    {"INIT_CALLBACK", MenuItemKind::Init},
    {"GROUP", MenuItemKind::GroupDefault},
    {"PUMP", MenuItemKind::Pump},
    {"UNINIT_CALLBACK", MenuItemKind::Uninit},
    {"RENDER_CALLBACK", MenuItemKind::Render},
};

template <typename Value, std::size_t N>
std::optional<Value> lookUp(const Word<Value> (&words)[N], std::string_view name)
{
    for (const Word<Value>& word : words)
        if (str_EqualNoCase(word.name, name))
            return word.value;
    return std::nullopt;
}

// Reads a block's entries by key. Of a key that is given twice the later value counts.
class Keys {
public:
    explicit Keys(const MnuBlock& parsed) : block(parsed) {}

    std::string_view name() const { return block.name.value_or(""); }
    std::span<const MnuEntry> entries() const { return block.entries; }

    // The loop runs on to the end to let later entries win. The fallback serves only for a missing
    // key: one that is given without a value yields the empty text.
    std::string_view text(std::string_view key, std::string_view fallback = {}) const
    {
        for (const MnuEntry& entry : block.entries)
            if (str_EqualNoCase(entry.key, key))
                fallback = entry.value;
        return fallback;
    }

    std::string_view firstText(std::string_view key) const
    {
        for (const MnuEntry& entry : block.entries)
            if (str_EqualNoCase(entry.key, key))
                return entry.value;
        return {};
    }

    int number(std::string_view key) const { return str_ToInt(text(key)); }
    double factor(std::string_view key) const { return str_ToFloat(text(key, "1")); }
    MenuBox box() const { return {number("X"), number("Y"), number("WIDTH"), number("HEIGHT")}; }

    std::uint32_t color(std::string_view key) const
    {
        // The value is the name of an RGB block, which has to come earlier in the files. A missing
        // or unknown name gives black.
        const MenuColor* found = text(key).empty() ? nullptr : menu_FindColor(text(key));
        return found ? found->rgb : 0;
    }

    // The words of a value like "LEFT+CHECKBOX".
    std::vector<std::string_view> words(std::string_view key) const
    {
        std::vector<std::string_view> found;
        for (std::string_view rest = text(key); !rest.empty();) {
            found.push_back(rest.substr(0, rest.find_first_of("+|")));
            // For LEFT+CHECKBOX the first pass takes LEFT and removes 5 characters. The second
            // takes CHECKBOX and would remove 9 of the 8 left, which the minimum prevents.
            rest.remove_prefix(std::min(found.back().size() + 1, rest.size()));
        }
        return found;
    }

private:
    // Not a copy, so a Keys object must not outlive its block; menu_ParseBlock makes one just for
    // the call of a parser.
    const MnuBlock& block;
};

// A child whose window comes later in the files belongs to none.
template <typename Child>
void addChild(MenuRegistry<Child>& registry, std::vector<Child*> MenuWindow::*children, Child record)
{
    // The window keeps the child's address, so records must not move within the registry. Children
    // are drawn in the order in which they were added.
    Child& child = registry.add(std::move(record));
    if (MenuWindow* window = menu_FindWindow(child.windowName))
        (window->*children).push_back(&child);
}

Flags<MenuButtonFlag> buttonFlags(const Keys& keys)
{
    Flags<MenuButtonFlag> flags;
    for (std::string_view word : keys.words("FLAGS")) {
        // Looks for the flag's name inside the word, so spaces or other characters around it do no
        // harm. The search is case-sensitive, and a word sets at most one flag.
        const auto flag = std::ranges::find_if(
            kButtonFlags, [word](const auto& known) { return word.find(known.name) != word.npos; });
        if (flag != std::end(kButtonFlags))
            flags.set(flag->value);
    }
    return flags;
}

bool parseButton(const Keys& keys)
{
    // Only names are stored here. menu_BindCallbacks fills in the functions, and drawButton has
    // the button laid out when that is still to be done.
    addChild(menu_Primitives.buttons, &MenuWindow::buttons,
             {
                 .name = keys.name(),
                 .windowName = keys.text("WND"),
                 .imageName = keys.text("IMAGE"),
                 .stringName = keys.text("STRING"),
                 .fontName = keys.text("FONT"),
                 .onActivate = {keys.text("CALLBACK")},
                 .onHoverIn = {keys.text("IN_HOVER_CALLBACK")},
                 .onHoverOut = {keys.text("OUT_HOVER_CALLBACK")},
                 .pressSound = keys.text("SOUND"),
                 .hoverInSound = keys.text("IN_SOUND"),
                 .hoverOutSound = keys.text("OUT_SOUND"),
                 .param1 = keys.text("PARAM1"),
                 .param2 = keys.text("PARAM2"),
                 .box = keys.box(),
                 .flags = buttonFlags(keys),
                 .scale = float(keys.factor("SCALE")),
                 .intensity = fixed_FromFloat(keys.factor("INTENSITY")),
                 .group = keys.number("GROUP"),
             });
    return true;
}

template <char Key>
bool parseKeyButton(const Keys& keys)
{
    // laidOut is set from the start so that drawButton does not call menu_LayOutButton, which
    // would work out the hot key anew. The key is the template argument, Escape or carriage
    // return.
    addChild(menu_Primitives.buttons, &MenuWindow::buttons,
             {
                 .name = keys.name(),
                 .windowName = keys.text("WND"),
                 .onActivate = {keys.text("CALLBACK")},
                 .pressSound = keys.text("SOUND"),
                 .param1 = keys.text("PARAM1"),
                 .param2 = keys.text("PARAM2"),
                 .laidOut = true,
                 .hotKey = Key,
             });
    return true;
}

bool parseText(const Keys& keys)
{
    MenuText text{
        .name = keys.name(),
        .windowName = keys.text("WND"),
        .stringName = keys.text("STRING"),
        .fontName = keys.text("FONT"),
        .box = keys.box(),
        .scale = float(keys.factor("SCALE")),
        .intensity = fixed_FromFloat(keys.factor("INTENSITY")),
    };
    // There is no break, so the last match counts: MULTI_RIGHT matches RIGHT, then MULTI, then
    // itself. Without a match the default alignment stays.
    for (const auto& [word, alignment] : kAlignments)
        if (keys.text("ALIGNMENT").find(word) != std::string_view::npos)
            text.alignment = alignment;
    addChild(menu_Primitives.texts, &MenuWindow::texts, std::move(text));
    return true;
}

bool parseWindow(const Keys& keys)
{
    menu_Primitives.windows.add(
        {.name = keys.name(), .imageName = keys.text("IMAGE"), .box = keys.box(), .zOrder = keys.number("ZORDER")});
    return true;
}

// All items of one kind in a block share the first of their companion keys.
MenuScreenItem screenItem(const Keys& keys, MenuItemKind kind, std::string_view value)
{
    MenuScreenItem item{.name = keys.name(), .kind = kind};
    switch (kind) {
    case MenuItemKind::Window:
    case MenuItemKind::Cursor: item.target = value; break;
    case MenuItemKind::MusicVariable:
        item.number = str_ToInt(value);
        item.musicValue = str_ToInt(keys.firstText("MUSICVAL"));
        break;
    case MenuItemKind::Scrollbar:
        // The item gets a copy, so the SCROLL block must come first. If several share the name,
        // the last one is taken; with none, item.scroll stays empty.
        for (const MenuScrollDef* definition : menu_Primitives.scrollDefs)
            if (str_EqualNoCase(definition->name, value))
                item.scroll = *definition;
        break;
    case MenuItemKind::Init:
    case MenuItemKind::Uninit:
        item.onScreen.name = value;
        // Two INIT_CALLBACK keys in one block thus both receive the first INIT_DATA.
        item.data = keys.firstText(kind == MenuItemKind::Init ? "INIT_DATA" : "UNINIT_DATA");
        break;
    case MenuItemKind::GroupDefault:
        item.number = str_ToInt(value);
        item.target = keys.firstText("GROUP_DEF_BUTTON");
        break;
    case MenuItemKind::Pump:
    case MenuItemKind::Render:
        item.onFrame.name = value;
        item.pumpSeconds = float(str_ToFloat(keys.firstText("PUMP_RATE")));
        break;
    }
    return item;
}

bool parseScreen(const Keys& keys)
{
    // Walks the entries instead of asking by key, so a key that is repeated makes one item each
    // time, in the order of the file.
    for (const MnuEntry& entry : keys.entries())
        if (const auto kind = lookUp(kScreenItemKeys, entry.key))
            menu_Primitives.screenItems.add(screenItem(keys, *kind, entry.value));
    return true;
}

bool parseCursor(const Keys& keys)
{
    menu_Primitives.cursors.add(
        {.name = keys.name(), .spriteName = keys.text("SPRITE"), .hotSpot = {keys.number("X"), keys.number("Y")}});
    return true;
}

bool parseSprite(const Keys& keys)
{
    addChild(menu_Primitives.sprites, &MenuWindow::sprites,
             {.name = keys.name(),
              .windowName = keys.text("WND"),
              .imageName = keys.text("IMAGE"),
              .box = keys.box(),
              .rate = keys.number("RATE")});
    return true;
}

bool parseFont(const Keys& keys)
{
    const MenuFont& font = menu_Primitives.fonts.add({
        .name = keys.name(),
        .file = keys.text("FILE"),
        .normal = {keys.color("NORM_FG"), keys.color("NORM_BG")},
        .lit = {keys.color("LIT_FG"), keys.color("LIT_BG")},
        .disabled = {keys.color("DIS_FG"), keys.color("DIS_BG")},
        .font = Ghw.CreateFont(),
    });
    // A failed load is only reported. The record stays in the registry, and the block still counts
    // as good.
    if (Ghw.LoadFont(font.font, file_LoadFileEx(font.file).bytes()) != GhwResult::Ok)
        menu_Trace("ERROR - [FONT] file (%s) could not be loaded.", font.file);
    return true;
}

bool parseImage(const Keys& keys)
{
    // At least one cell, because loadPicture and cellSize divide by the number. The picture itself
    // is loaded at first use.
    MenuImage& image = menu_Primitives.images.add({
        .name = keys.name(),
        .file = keys.text("FILE"),
        .cells = std::max(keys.number("CELLS"), 1),
        .cellHeight = keys.number("CELL_HEIGHT"),
        .onInit = {keys.text("INITCB")},
        .onRender = {keys.text("RENDERCB")},
        .onUninit = {keys.text("UNINITCB")},
    });
    for (std::string_view word : keys.words("FLAGS"))
        image.drawMode |= lookUp(kDrawModes, word).value_or(0);
    // The key may be repeated, and each value adds one text for onInit, in the order of the file.
    for (const MnuEntry& entry : keys.entries())
        if (str_EqualNoCase(entry.key, "INIT_DATA") && image.initData.size() < kMaxImageDataTexts)
            image.initData.emplace_back(entry.value);
    return true;
}

bool parseColor(const Keys& keys)
{
    // Keeps the low 8 bits, so that a value above 255 cannot spill into the next channel: 300
    // becomes 44. RED 255, GREEN 128 and BLUE 0 make 0xFF8000.
    const auto channel = [&keys](std::string_view key) { return std::uint32_t(keys.number(key) & 0xFF); };
    menu_Primitives.colors.add({keys.name(), channel("RED") << 16 | channel("GREEN") << 8 | channel("BLUE")});
    return true;
}

bool parseScroll(const Keys& keys)
{
    // A template for scrollbars: screenItem copies it into each screen item that names it. The
    // colours must be defined before it.
    menu_Primitives.scrollDefs.add({
        .name = keys.name(),
        .upButton = keys.text("UP_BTN"),
        .downButton = keys.text("DN_BTN"),
        .barButton = keys.text("BUTTON"),
        .onScroll = {keys.text("CALLBACK")},
        .visibleItems = keys.number("ITEMS"),
        .thumbColor = keys.color("COLOR1"),
        .trackColor = keys.color("COLOR2"),
    });
    return true;
}

bool parseList(const Keys& keys)
{
    // TYPE is read first, so it may stand anywhere in the block. Any value but IMAGE, or none,
    // makes a text list.
    const MenuListType type =
        str_EqualNoCase(keys.firstText("TYPE"), "IMAGE") ? MenuListType::Image : MenuListType::Text;
    // Each remaining entry makes one element from its key and, as a number, its value; the
    // elements share the block's name and type.
    for (const MnuEntry& entry : keys.entries())
        if (!str_EqualNoCase(entry.key, "TYPE"))
            menu_Primitives.listElements.add({keys.name(), type, str_ToInt(entry.value), entry.key});
    return true;
}

void addString(std::string_view name, std::string_view text)
{
    constexpr std::string_view kHotMarker = "{hot}";
    MenuString& string = menu_Primitives.strings.add({name, std::string(text)});
    // For Sa{hot}ve the marker is found at 2, the text becomes Save and the hot letter is v, at
    // index 2. Only the first marker is taken out.
    if (const std::size_t marker = text.find(kHotMarker); marker != std::string_view::npos) {
        string.text.erase(marker, kHotMarker.size());
        string.hotIndex = int(marker);
    }
}

bool parseStringResource(const Keys& keys)
{
    const std::string_view file = keys.text("FILE");
    if (file.empty()) {
        menu_Trace("ERROR - [STRING_RESOURCE] resource file not defined.");
        return false;
    }
    const TextTable* table = textmgr_Load(file, kStringResourceTag);
    if (!table) {
        menu_Trace("ERROR - [STRING_RESOURCE] file (%s) could not be loaded.", file);
        return false;
    }
    for (int i = 0; i < textmgr_GetCount(table); ++i)
        if (const char* name = textmgr_GetName(table, i))
            addString(name, textmgr_GetEntry(table, i));
    // The table can go now, because addString has made its own copy of each text.
    mem_FreeMem(table);
    return true;
}

bool parseSound(const Keys& keys)
{
    // Replaces the whole record, so a second SOUND block also clears the names it does not give.
    menu_Sounds = {
        .file = keys.text("FILE"),
        .start = keys.text("SSTART"),
        .newScreen = keys.text("SNEWSCREEN"),
        .buttonDown = keys.text("SBUTTONDOWN"),
        .buttonHoverIn = keys.text("SBUTTONHOVERIN"),
        .buttonHoverOut = keys.text("SBUTTONHOVEROUT"),
    };
    return true;
}

bool parseVersion(const Keys& keys)
{
    // The block must hold the VERSION entry and nothing else, and a version above kNewestVersion
    // is refused.
    return keys.entries().size() == 1 && str_EqualNoCase(keys.entries()[0].key, "VERSION") &&
           keys.number("VERSION") <= kNewestVersion;
}

struct BlockKind {
    bool (*parse)(const Keys&);
    bool needsName = true;
};

constexpr Word<BlockKind> kBlockKinds[] = {
    {"BUTTON", {parseButton}},
    {"ESCAPECB", {parseKeyButton<'\x1B'>}},
    {"ENTERCB", {parseKeyButton<'\r'>}},
    {"TEXT", {parseText}},
    {"WND", {parseWindow}},
    {"SCREEN", {parseScreen}},
    {"CURSOR", {parseCursor}},
    {"SPRITE", {parseSprite}},
    {"FONT", {parseFont}},
    {"IMAGE", {parseImage}},
    {"RGB", {parseColor}},
    {"SCROLL", {parseScroll}},
    {"LIST", {parseList}},
    {"STRING_RESOURCE", {parseStringResource, false}},
    {"SOUND", {parseSound, false}},
    {"VERSION", {parseVersion, false}},
};

} // namespace

bool menu_ParseBlock(const MnuBlock& block)
{
    const std::optional<BlockKind> kind = lookUp(kBlockKinds, block.kind);
    // A block of an unknown kind is passed over and does not count as an error.
    if (!kind)
        return true;
    if (kind->needsName && !block.name) {
        menu_Trace("ERROR - [%s] primative has no name.", block.kind);
        return false;
    }
    return kind->parse(Keys(block));
}

bool menu_LoadResourceFile(std::string_view fileName)
{
    const HeapBytes file = file_LoadFileEx(fileName);
    int stopLine = 0;
    // A stopLine other than 0 is the line at which the parser met damage. Blocks that came before
    // it have already added their records.
    const bool parsed = file && mn2_Parse(bytes_AsText(file.bytes()), menu_ParseBlock, &stopLine);
    if (file.size() == 0)
        file_ReportDamaged(fileName, file_Exists(fileName) ? "it is empty" : "it is missing");
    else if (stopLine != 0)
        file_ReportDamaged(fileName,
                           str_Format("it is damaged at line %d, and the screens after it are missing", stopLine));
    if (!parsed) {
        menu_Trace("ERROR - Menu resource file (%s) could not be opened.", fileName);
        return false;
    }
    // The sound library waits until the file is read, because its SOUND block fills menu_Sounds.
    if (menu_LoadSoundLibrary())
        menu_PlayStartSound();
    // menu_DestroyAll sets this flag; with new menus loaded, updates may go on.
    menu_Library.stopped = false;
    return true;
}
