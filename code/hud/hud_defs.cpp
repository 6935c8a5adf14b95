/*
 * Gathers the pictures, models, render targets and cockpit screen corners that the HUD draws with,
 * and answers whether an element shows. The layout has to be read first, because the model names,
 * the picture names and the detail masks come from it. What shows rests on three separate states:
 * flags for the HUD as a whole, a table worked out from the detail masks, and a countdown for each
 * blinker. The functions here do not combine them, so a caller has to ask for each that matters to
 * it.
 */
#include "hud/hud_defs.h"

#include "core/base/format.h"
#include "core/base/maths.h"
#include "core/files/file.h"
#include "graphics/brelk/ghw.h"
#include "graphics/image_file.h"
#include "hud/hud.h"
#include "models/model_cache.h"
#include "models/model_object.h"
#include "world/item_def.h"
#include "world/local_player.h"
#include "world/player_options.h"
#include "world/world_object.h"

#include <algorithm>
#include <utility>

HudResources hud_Resources;

namespace {

constexpr int kAllVisible = 3;
constexpr int kHudDrawn = 2;
// Tested against the pumps left, so the phase changes every 16 pumps.
constexpr int kBlinkPhaseBit = 16;

struct HudSwitches {
    int visibleFlags = kAllVisible;
    // Worked out from hud_Layout.detailMasks, so new masks have no effect until
    // hud_SetDeclutterLevel runs again.
    std::array<bool, kHudElementCount> shown{};
    // Pumps left for each HudBlinker value; 0 means that it does not blink.
    std::array<int, 16> blinkers{};
};

HudSwitches switches;

// hud_LoadTexture leaves its picture alone when the file is missing, so starting from an empty one
// turns a failed load into a null material.
HudPicture loadPicture(std::string_view fileName)
{
    HudPicture picture;
    hud_LoadTexture(fileName, picture);
    return picture;
}

GMaterial* loadDisplayPicture()
{
    constexpr std::string_view kName = "MFD1.PCX";
    const LooseFirstScope looseFirst;
    ImageData image;
    if (image_LoadPCX(image, kName) != ImageResult::Ok)
        return nullptr;
    GTexture* texture = Ghw.CreateTexture(kName, image.pixels, image.width, image.height, TextureFlag::NoMipmaps);
    // Both sides must be powers of two for a material to be made: 256 by 128 passes, 256 by 200
    // gives null.
    const bool powersOfTwo = std::has_single_bit(unsigned(image.width)) && std::has_single_bit(unsigned(image.height));
    return powersOfTwo ? Ghw.CreateMaterial(texture, COLOR_TEXTURE | ASRC_TEXTURExITERATED | NOCULL) : nullptr;
}

// Its frames are squares, one below the other.
GImage* loadIconSheet()
{
    ImageData image;
    if (image_LoadTGA(image, "TSDicon.tga") != ImageResult::Ok)
        return nullptr;
    GImage* sheet = Ghw.CreateImage();
    // The width is passed a second time as the height of a frame, since the frames are square.
    Ghw.InitImageFrames(sheet, image.pixels, image.width, image.height, image.width, kTexturedBlended,
                        TextureFlag::NeedsAlpha);
    return sheet;
}

// Both count from 1, the corners clockwise from the top left.
UserVertex displayCorner(const ModelObject& model, int display, int corner)
{
    // Display 2 and corner 3 ask for the point "MFD_2_3". A model without that point gets the
    // origin of its space instead.
    const ModelUserPoint* point = model_FindPoint(model, str_Format("MFD_%1ld_%1ld", display, corner));
    UserVertex vertex{};
    vertex.position = math_FixedToD3DVector(point ? point->position : FixedVec3{});
    vertex.diffuse = display == 1 ? 0xFF0F7F1F : 0xFF7F7F7F;
    vertex.specular = kUnfoggedSpecular;
    // Corners 2 and 3 are the right-hand ones, 3 and 4 the lower ones. The texture's top and
    // bottom 3/32 are left out.
    vertex.uv0 = {corner == 2 || corner == 3 ? 1.0f : 0.0f, corner >= 3 ? 0.90625f : 0.09375f};
    return vertex;
}

} // namespace

void hud_Init()
{
    hud_ReadLayout();
    // A slot that is already filled keeps its model, even if the layout now names another;
    // hud_ResetState empties the slots.
    for (int slot = 0; slot < kHudModels; ++slot)
        if (!hud_Resources.models[slot])
            hud_Resources.models[slot] = model_LoadCached(hud_Layout.modelNames[slot]);
    // Needs the masks that hud_ReadLayout has just filled.
    hud_SetDeclutterLevel(profile_Options.hudDetail);
    hud_ResetDrawing();
}

void hud_LoadResources()
{
    HudResources& hud = hud_Resources;
    hud.lockIcon = loadPicture("prtxlck2.tga");
    hud.friendlyLockIcon = loadPicture("prtlck2x.tga");
    hud.displayPicture = loadDisplayPicture();
    hud.plainMaterial = Ghw.CreateMaterial(nullptr, kTexturedOpaque);
    for (int stance = 0; stance < kStanceCount; ++stance)
        hud.stances[stance] = loadPicture(hud_Layout.stances[stance].name);
    for (int plate = 0; plate < kPlateCount; ++plate)
        hud.plates[plate] = loadPicture(hud_Layout.plateNames[plate]);
    // Destroys the sheet of an earlier load before its pointer is overwritten below.
    hud_FreeModels();
    hud.iconSheet = loadIconSheet();
}

void hud_CreateTargets()
{
    hud_Resources.targets = {Ghw.CreateTargetEx(128, 128, false), Ghw.CreateTargetEx(128, 128, true),
                             Ghw.CreateTargetEx(64, 64, false)};
}

void hud_LoadMfdTextures()
{
    const WorldObject* player = player_State.object;
    // Without a player's model the corners stay as they were.
    if (!player || !player->item || !player->item->model)
        return;
    for (int display = 0; display < std::ssize(hud_Resources.displays); ++display)
        for (int corner = 0; corner < 4; ++corner)
            hud_Resources.displays[display][corner] = displayCorner(*player->item->model, display + 1, corner + 1);
}

void hud_FreeTargets()
{
    // Each pointer is nulled as its target is released, so a second call finds nothing to release.
    for (GTarget*& target : hud_Resources.targets)
        if (target)
            Ghw.ReleaseTarget(std::exchange(target, nullptr));
}

void hud_FreeModels()
{
    Ghw.DestroyImage(std::exchange(hud_Resources.iconSheet, nullptr));
}

// Forgets the pointers and releases nothing. The null model slots make the next hud_Init load them
// again.
void hud_ResetState()
{
    hud_Resources.models = {};
    hud_Resources.lockIcon = {};
    hud_Resources.friendlyLockIcon = {};
}

void hud_SetVisibleFlags(int flags)
{
    switches.visibleFlags = flags;
}

int hud_ToggleVisible()
{
    // Flags other than 0 all go to 0, and 0 goes to both bits, so a value of 1 is not restored by
    // toggling twice.
    return switches.visibleFlags = switches.visibleFlags != 0 ? 0 : kAllVisible;
}

bool hud_IsVisible()
{
    return switches.visibleFlags & kHudDrawn;
}

int hud_ModeByte()
{
    return switches.visibleFlags;
}

void hud_SetDeclutterLevel(int level)
{
    // Keeps the shift within the four levels. A mask of 6, binary 0110, then shows its element at
    // levels 1 and 2 only.
    level = std::clamp(level, 0, kHudDetailLevels - 1);
    for (int element = 0; element < kHudElementCount; ++element)
        switches.shown[element] = hud_Layout.detailMasks[element] >> level & 1;
}

bool hud_Shows(HudElement element)
{
    return switches.shown[int(element)];
}

void hud_SetElementState(int blinker, int pumps)
{
    // A number outside the table sets no blinker, yet the detail level below still changes.
    if (blinker >= 0 && blinker < std::ssize(switches.blinkers))
        switches.blinkers[blinker] = pumps;
    hud_SetDeclutterLevel(0);
}

void hud_CountBlinkersDown(int pumps)
{
    for (int& left : switches.blinkers)
        if (left != 0)
            left = std::max(left - pumps, 0);
}

bool hud_BlinkerShowsElement(HudBlinker blinker)
{
    const int left = switches.blinkers[int(blinker)];
    // From 40 pumps the element is hidden down to 32, shown from 31 to 16, hidden from 15 to 1,
    // then shown for good.
    return left == 0 || left & kBlinkPhaseBit;
}

bool hud_BlinkerHidesIcons(HudBlinker blinker)
{
    // With no pumps left the bit is clear, so icons that do not blink are not hidden.
    return switches.blinkers[int(blinker)] & kBlinkPhaseBit;
}
