#include "core/base/strings.h"
#include "frontend/menu_model.h"
#include "frontend/mnulib/block_parser.h"
#include "frontend/mnulib/callbacks.h"
#include "frontend/mnulib/library.h"
#include "frontend/mnulib/menu_file.h"
#include "frontend/profile_file.h"
#include "graphics/brelk/ghw.h"
#include "models/dynamic_light_table.h"
#include "models/model_cache.h"
#include "tests/fuzz/harness.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// A written profile, and the default keys that come in the same form.
std::vector<Bytes> profileSeeds()
{
    std::vector<Profile> profiles(1);
    profiles[0].name = "Recruit";
    profiles[0].bindings.count = 3;
    std::vector<Bytes> seeds = fuzzSampleFiles("def_keys.bin");
    seeds.push_back(profile_WriteFile(profiles));
    return seeds;
}

struct MenuBlockPlace {
    std::size_t start = 0;
    std::string_view kind;
    std::optional<std::string_view> name;
    std::vector<std::string_view> windows; // Those that a screen lists.
};

std::vector<MenuBlockPlace>& parsedBlocks()
{
    static std::vector<MenuBlockPlace> blocks;
    return blocks;
}

// Each screen of a menu file behind what all screens share: the colours, fonts, pictures and windows that come before
// the first window of a single screen. Every input parses all of its text, and most of the whole file is screens whose
// blocks are read as any other screen's are. A file without such screens is kept whole.
std::vector<Bytes> menuPieces(const Bytes& file)
{
    const std::string_view text = bytes_AsText(file);
    std::vector<MenuBlockPlace>& blocks = parsedBlocks();
    blocks.clear();
    mn2_Parse(text, [](const MnuBlock& block) {
        MenuBlockPlace& place = parsedBlocks().emplace_back(MenuBlockPlace{0, block.kind, block.name, {}});
        for (const MnuEntry& entry : block.entries) {
            if (block.kind == "SCREEN" && entry.key == "WND")
                place.windows.push_back(entry.value);
        }
        return true;
    });
    for (MenuBlockPlace& block : blocks)
        block.start = std::size_t(block.kind.data() - text.data());

    std::map<std::string_view, int> screensOfWindow;
    for (const MenuBlockPlace& block : blocks)
        for (const std::string_view window : block.windows)
            ++screensOfWindow[window];
    const auto ownWindow = std::ranges::find_if(blocks, [&](const MenuBlockPlace& block) {
        return block.kind == "WND" && block.name && screensOfWindow[*block.name] == 1;
    });
    if (ownWindow == blocks.end())
        return {file};

    const std::string_view shared = text.substr(0, ownWindow->start);
    std::vector<Bytes> pieces;
    std::size_t pieceStart = ownWindow->start;
    for (auto block = ownWindow; block != blocks.end(); ++block) {
        const bool last = std::next(block) == blocks.end();
        if (block->kind != "SCREEN" && !last)
            continue;
        const std::size_t end = last ? text.size() : std::next(block)->start;
        const std::string piece = std::string(shared) + std::string(text.substr(pieceStart, end - pieceStart));
        const ByteSpan bytes = bytes_OfText(piece);
        pieces.emplace_back(bytes.begin(), bytes.end());
        pieceStart = end;
    }
    return pieces;
}

std::vector<Bytes> menuSeeds()
{
    std::vector<Bytes> seeds;
    for (const Bytes& file : fuzzSampleFiles("*.mnu"))
        std::ranges::move(menuPieces(file), std::back_inserter(seeds));
    return seeds;
}

// The screens of the shipped menus that show models, and two images that share one model under definitions given twice.
std::vector<Bytes> menuModelSeeds()
{
    std::vector<Bytes> seeds;
    for (Bytes& piece : menuSeeds()) {
        if (bytes_AsText(piece).find("init_3di") != std::string_view::npos)
            seeds.push_back(std::move(piece));
    }
    const ByteSpan shared = bytes_OfText(
        "IMAGE iOne { FILE=mn_radar.3di; INITCB=init_3di; UNINITCB=uninit_3di;\r\n"
        "  INIT_DATA=\"CAMERA=X=0;Y=2;Z=6;FOV=38\"; INIT_DATA=\"CAMERA=TX=1;TY=1\";\r\n"
        "  INIT_DATA=\"LIGHT=X=3;Y=3;Z=4;RED=84;ATTENUATION=30\"; INIT_DATA=\"CTRLREG=SLOT=SWING;TYPE=1;END=1\"; }\r\n"
        "IMAGE iTwo { FILE=MN_RADAR.3DI; INITCB=init_3di; UNINITCB=uninit_3di;\r\n"
        "  INIT_DATA=\"LBUTTON_CTRLREG=SLOT=SWING;TYPE=1;START=1;END=0;DELTA=-1\"; }\r\n");
    seeds.emplace_back(shared.begin(), shared.end());
    return seeds;
}

// Once the last image has gone, no model that can be shown stays loaded and no light stays lit.
bool menuModelsRemain()
{
    const auto lit = [](const DynLight& light) { return light.flags.has(DynLightFlag::InUse); };
    const auto showable = [](const ModelObject* model) { return !model->renderModels.empty(); };
    return std::ranges::any_of(dynlight_Slots(), lit) || std::ranges::any_of(model_CachedModels(), showable);
}

} // namespace

// The images of a menu file that show models come up and go, the last in either order, and take their lights along.
FUZZ_TARGET(menu_models, menuModelSeeds)
{
    static constexpr MenuCallback kModelCallbacks[] = {{"init_3di", init_3di}, {"uninit_3di", uninit_3di}};
    static const bool surveyed = Ghw.Init() == GhwResult::Ok; // Without an adapter the models get no lights.
    (void)surveyed;
    fuzzUseFontsWithoutPages();
    menu_LoadResourceFile(fuzzFile("input.mnu", input));
    menu_BindCallbacks(kModelCallbacks);
    std::vector<MenuImage*> shown;
    for (MenuImage* image : menu_Primitives.images) {
        if (image->onInit.function != init_3di)
            continue;
        init_3di(*image, str_Lower(image->file), image->initData);
        shown.push_back(image);
    }
    if (input.size() % 2 != 0)
        std::ranges::reverse(shown);
    for (MenuImage* image : shown)
        uninit_3di(*image);
    if (menuModelsRemain())
        std::abort();
    model_FreeAll();
    menu_DestroyAll();
    menu_FreeDestroyed();
}

FUZZ_TARGET(menus, menuSeeds)
{
    fuzzUseFontsWithoutPages();
    menu_LoadResourceFile(fuzzFile("input.mnu", input));
    menu_DestroyAll();
    menu_FreeDestroyed();
}

FUZZ_TARGET(profiles, profileSeeds)
{
    std::vector<Profile> profiles(1);
    if (!profile_ReadFile(input, profiles))
        return;

    // Whatever was put right stays so.
    const Bytes written = profile_WriteFile(profiles);
    if (!profile_ReadFile(written, profiles) || profile_WriteFile(profiles) != written)
        std::abort();
}
