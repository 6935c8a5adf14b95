/*
 * Draws the weapon group from hud_Info and the layout in hud_Layout. The ammunition count, plate
 * and name are drawn plainly, while the clip, stance and weapon icons pass their current value
 * through a Watched, whose age hud_Fade turns into extra brightness. A display has to update its
 * Watched before asking for the age, as the drawing functions do. The watched values are shared
 * state that lasts between frames until hud_ResetWeaponDisplays clears them.
 */
#include "hud/weapon_displays.h"

#include "core/base/format.h"
#include "core/files/text_lookup.h"
#include "graphics/hud2d.h"
#include "graphics/ui_palette.h"
#include "hud/hud.h"
#include "hud/hud_defs.h"
#include "mission/game_fonts.h"
#include "weapons/gunship/gunship.h"
#include "weapons/weapon_def.h"
#include "world/local_player.h"
#include "world/play_state.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kTwoRoundsPerPicture = 2;
constexpr int kStanceBox = 128;

// A value, and when it last changed.
template <typename Value>
struct Watched {
    // An unchanged value keeps its old stamp, so the age grows with the frame counter and the
    // display fades. A change keeps the old value as previous, which drawStance still shows for a
    // while.
    void update(const Value& now)
    {
        if (now == value)
            return;
        previous = std::exchange(value, now);
        changedAt = gameloop_State.frameCounter;
    }

    int age() const { return int(gameloop_State.frameCounter - changedAt); }

    Value value{};
    Value previous{};
    std::uint32_t changedAt = 0;
};

// A change in any of these lights the rounds up again. The rounds in the clip aren't among them,
// so a shot that leaves the reserve alone doesn't.
struct ClipContents {
    int roundType = 0;
    int ammoClass = 0;
    int reserve = 0;

    bool operator==(const ClipContents&) const = default;
};

struct WeaponDisplays {
    Watched<ClipContents> clip;
    Watched<Stance> stance;
    Watched<const WeaponDef*> weapon;
};

WeaponDisplays displays;

std::uint32_t hudColour(int alpha)
{
    // Clamped because the callers add a fade to a base: 300 must become 255 and not spill out of
    // the top byte.
    return (ui_HudColor & 0xFFFFFF) | std::uint32_t(std::clamp(alpha, 0, 255)) << 24;
}

// A gun whose reserve never runs out reports it as a negative figure, which is left unsaid.
std::string ammunitionText()
{
    const WeaponDef* weapon = hud_Info.weapon;
    // A clip size of 0 or 1 isn't worth a separate figure. With 12 rounds in a larger clip and 48
    // in reserve the text is 12/48, with an endless reserve just 12, and without a clip to show
    // just 48.
    const bool showsClip = hud_Info.clipRounds != kNoClip && weapon && weapon->clipSize != 0 && weapon->clipSize != 1;
    const bool endless = hud_Info.ammunition < 0;
    if (endless)
        return showsClip ? str_Format("%d", hud_Info.clipRounds) : "";
    if (!showsClip)
        return str_Format("%d", hud_Info.ammunition);
    return str_Format("%d/%d", hud_Info.clipRounds, hud_Info.ammunition);
}

void drawAmmunition()
{
    const FontHandle& font = gameloop_Fonts.small;
    // Category 0 wraps to a very large unsigned number, so the one comparison rules it out along
    // with categories beyond the plates.
    if (const unsigned plate = hud_Info.weaponCategory - 1; plate < kPlateCount)
        hud_DrawPicture(hud_Layout.plate.x, hud_Layout.plate.y, hud_Resources.plates[plate], ui_HudColor);

    const std::string text = ammunitionText();
    const TextSize size = text_GetSize(text, font);
    auto [x, y] = hud_Layout.ammunition;
    // Converts x and y in place, which is why they are copies of the layout's position.
    hud2d_ToScreen(hud2d_Screen, x, y);
    text_DrawRight(font, x + size.width - 3, y + 2, text, ui_HudColor);

    if (hud_Info.weapon) {
        GhwPoint name{hud_Layout.weaponNameX, hud_Layout.ammunition.y};
        hud2d_ToScreen(hud2d_Screen, name.x, name.y);
        // The name has its own x but hangs from the count's y, lowered by the height of the
        // count's text.
        text_DrawCentered(font, name.x, name.y + size.height + 2, text_Get("hud", hud_Info.weapon->name), ui_HudColor);
    }
}

void drawClip(const WeaponDef& weapon)
{
    const HudLayout& layout = hud_Layout;
    displays.clip.update({weapon.roundType, weapon.ammoClass, hud_Info.ammunition});
    // Capped at the high alpha. With a base of 80 and a high of 200, a fade of 60 gives 140 and a
    // fade of 150 gives 200. The clip's own picture stays at the base.
    const int alpha = std::min(layout.baseAlpha + hud_Fade(displays.clip.age(), layout.fadePumps), layout.highAlpha);

    hud_DrawPicture(layout.clip.x + weapon.clipOffset.x, layout.clip.y + weapon.clipOffset.y, weapon.clipPicture,
                    hudColour(layout.baseAlpha));
    // Rounded up, so an odd round still gets a picture: 7 rounds show 4.
    const int rounds = hud_Info.clipStyle == kTwoRoundsPerPicture ? (hud_Info.clipRounds + 1) / 2 : hud_Info.clipRounds;
    for (int round = 0; round < rounds && weapon.roundPicture.material; ++round)
        hud_DrawPicture(layout.clip.x + weapon.firstRoundOffset.x + round * weapon.roundStep.x,
                        layout.clip.y + weapon.firstRoundOffset.y + round * weapon.roundStep.y, weapon.roundPicture,
                        hudColour(alpha));
}

// The standing picture is fitted into the display's square, and the others share its scale and its margins.
void drawStancePicture(Stance stance, int alpha)
{
    const HudPicture& standing = hud_Resources.stances[0];
    // The longer side fills the square. A standing picture of 64 by 256 gets a scale of one half
    // and becomes 32 by 128, with a margin of 48 at the sides and none above.
    const Fixed scale = fixed_FromUnits(kStanceBox) / std::max(standing.width, standing.height);
    const auto margin = [scale](int length) {
        const int scaled = fixed_Mul(length, scale);
        return scaled < kStanceBox - 1 ? (kStanceBox - scaled) / 2 : 0;
    };
    const HudPicture& picture = hud_Resources.stances[int(stance)];
    const GhwPoint offset = hud_Layout.stances[int(stance)].offset;
    hud_DrawTexturedRect(hud_Layout.stance.x + offset.x + margin(standing.width),
                         hud_Layout.stance.y + offset.y + margin(standing.height), picture.width, picture.height,
                         fixed_Mul(picture.width, scale), fixed_Mul(picture.height, scale), picture.material,
                         hudColour(alpha), picture.shown);
}

void drawStance()
{
    // All the pictures are needed, since the standing one sets the scale for the others.
    if (!std::ranges::all_of(hud_Resources.stances, &HudPicture::material))
        return;
    displays.stance.update(hud_Info.stance);
    const int fade = hud_Fade(displays.stance.age(), hud_Layout.fadePumps);
    drawStancePicture(displays.stance.value, hud_Layout.baseAlpha + fade);
    // While the change is fresh the previous stance shows through faintly, at a quarter of the
    // fade: 200 gives 50.
    if (fade != 0)
        drawStancePicture(displays.stance.previous, fade / 4);
}

// The one weapon that stands for its category while the columns are folded away.
const WeaponDef* leadingWeapon(std::span<const WeaponSlot> category, int number)
{
    // The weapon in hand speaks for its own category. If its rank is -1 the category shows
    // nothing, even when its slots hold other weapons.
    if (hud_Info.weapon && hud_Info.weapon->category == number)
        return hud_Info.weapon->rank != -1 ? hud_Info.weapon : nullptr;
    const auto first = std::ranges::find_if(category, &WeaponSlot::weapon);
    return first != category.end() ? first->weapon : nullptr;
}

void drawWeaponIcons(const WeaponSlotTable& slots)
{
    const HudLayout& layout = hud_Layout;
    displays.weapon.update(hud_Info.weapon);
    // hud_Fade gives 0 at age 0, which would fold the columns for the very frame of the change, so
    // the age starts at 1.
    const int fade = hud_Fade(std::max(displays.weapon.age(), 1), layout.fadePumps);
    const int bright = std::min((layout.highAlpha + layout.baseAlpha) / 2 + fade, layout.highAlpha);
    const int level = std::max(fade, layout.baseAlpha);
    // The columns stay open while the fade is above the base alpha, and also when no slot is
    // selected.
    const bool unfolded = level > layout.baseAlpha || !hud_Info.weaponSlot;

    for (int number = 1; number < kWeaponCategories; ++number) {
        // The table holds kWeaponRanks slots in a row for each category. Category 0 is passed
        // over, so category 1 takes the first column.
        const auto category = std::span(slots).subspan(number * kWeaponRanks, kWeaponRanks);
        GhwPoint place{layout.firstIcon.x + (number - 1) * layout.iconStep.x, layout.firstIcon.y};
        const auto draw = [&](const WeaponDef* weapon) {
            if (!weapon || !weapon->icon.material)
                return;
            if (const bool current = weapon == hud_Info.weapon; current || level != 0)
                hud_DrawPicture(place.x, place.y, weapon->icon, hudColour(current ? bright : level / 4));
            // An icon too dim to draw still takes its place in the column, while an empty slot
            // takes none.
            place.y += layout.iconStep.y;
        };
        if (unfolded) {
            for (const WeaponSlot& slot : category)
                draw(slot.weapon);
        } else {
            draw(leadingWeapon(category, number));
        }
    }
}

} // namespace

void hud_DrawWeaponGroup()
{
    drawAmmunition();
    // A fade length of 0 turns the three fading displays off, and hud_Fade, which divides by it,
    // isn't reached.
    if (hud_Layout.fadePumps == 0)
        return;
    if (hud_Info.weapon)
        drawClip(*hud_Info.weapon);
    drawStance();
    // A gunship fires from its stations; the slots hold what its pilot would carry on foot.
    const bool flying = hud_Info.viewer && heli_IsGunship(*hud_Info.viewer);
    if (player_State.slots && !flying)
        drawWeaponIcons(*player_State.slots);
}

void hud_ResetWeaponDisplays()
{
    displays = {};
}

int hud_Fade(int pumpsSinceChange, int fadePumps)
{
    // Taking 1 away keeps the end of the fade at 0xFFFF, whose upper byte gives 0. Halfway, 0x7FFF
    // gives 255 - 127 = 128. At age 0 the result wraps to all ones, which also gives 0.
    const auto progress = std::uint32_t(fixed_Div(std::min(pumpsSinceChange, fadePumps), fadePumps) - 1);
    return 255 - int(progress >> 8 & 0xFF);
}
