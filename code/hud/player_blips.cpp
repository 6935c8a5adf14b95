/*
 * Keeps a fixed table of marks on characters and draws name tags from it. blip_SetFromMessage
 * finds or takes a record and fills it, blip_SetState adds the size on the screen, and
 * hud_DrawNameTags reads both. Records are matched by key, and a key of 0 marks a free one, so
 * blip_ClearAll frees the table by resetting it.
 */
#include "hud/player_blips.h"

#include "core/input/command_switches.h"
#include "graphics/hud2d.h"
#include "graphics/ui_palette.h"
#include "mission/game_fonts.h"
#include "render/view_volume.h"
#include "world/local_player.h"
#include "world/object_store.h"

#include <algorithm>

namespace {

// The character's index is in the low 16 bits; whatever lies above them is dropped.
constexpr int kIndexMask = 0xFFFF;
constexpr int kFullLife = 248;
constexpr int kTagLift = 25;
constexpr int kTagsAsNames = 1;
constexpr int kTagsAsBars = 2;

// Record 0 is the head slot; the searches for a free record start at 1.
std::array<PlayerBlip, 256> blips;

std::uint32_t colourOf(const WorldObject& character)
{
    const WorldObject* player = player_State.object;
    if (&character == player)
        return kUiTeamColours[0];
    // Computer-controlled characters on the player's team don't get the teammate colour; they fall
    // through to their team's own.
    if (player && character.has(ObjectFlag::PlayerControlled) && character.team == player->team)
        return kUiTeamColours[1];
    return character.team < kUiTeamColours.size() ? kUiTeamColours[character.team] : 0xFFFF8000;
}

PlayerBlip* findIn(std::span<PlayerBlip> records, int key)
{
    const auto found = std::ranges::find(records, key, &PlayerBlip::key);
    return found != records.end() ? &*found : nullptr;
}

PlayerBlip* blip_Alloc(int key)
{
    // Key 0 finds the first free record. The result is null once all 255 are taken.
    PlayerBlip* blip = findIn(std::span(blips).subspan(1), 0);
    if (blip)
        blip->key = key;
    return blip;
}

PlayerBlip* recordFor(int key, Flags<BlipFlag> flags)
{
    // The head slot's key is left at 0, so a search for a character's key passes over it.
    if (flags.has(BlipFlag::HeadSlot))
        return &blips[0];
    PlayerBlip* blip = findIn(blips, key);
    return blip ? blip : blip_Alloc(key);
}

void drawNameTag(const PlayerBlip& blip, std::string_view text)
{
    const FixedVec3 point = math_TransformPoint(view_Volume.worldToCamera, blip.character()->pose.position);
    // The x axis points away from the camera. Points behind it or too close are dropped, which
    // also keeps the division below away from 0.
    if (point.x < kViewNearDistance)
        return;
    // With a focal length of 500, a point 20 away and 2 to the side lies 50 pixels from the
    // centre.
    const double scale = double(view_Volume.focalLength) / point.x;
    int x = math_FloatToInt(view_Volume.centreX - point.y * scale);
    // Taking off the radius lifts the tag from the character's middle to its upper edge; kTagLift
    // then adds a gap in virtual units.
    int y = math_FloatToInt(view_Volume.centreY - fixed_ToFloat(blip.screenRadius) - point.z * scale);
    hud2d_FromScreen(hud2d_Screen, x, y);
    hud2d_DrawText(hud2d_Screen, x, y - kTagLift, text, gameloop_Fonts.small,
                   blip.flags.has(BlipFlag::BlueTag) ? kUiLightBlue : kUiGreen, Hud2dAlign::Center);
}

} // namespace

WorldObject* PlayerBlip::character() const
{
    // A free record asks for index -1, so callers have to check for null.
    return obj_Store.characters.at(key - 1);
}

std::span<const PlayerBlip> blip_Table()
{
    return std::span(blips).subspan(1);
}

void blip_ClearAll()
{
    blips = {};
}

void blip_SetFromPlayer(int character, int kind, std::uint8_t flags)
{
    if (const WorldObject* object = obj_Store.characters.at(character & kIndexMask))
        blip_SetFromMessage(character, kind, flags, object->pose);
}

void blip_SetFromMessage(int character, int kind, std::uint8_t flags, const PosAngles& pose)
{
    const int index = character & kIndexMask;
    const WorldObject* object = obj_Store.characters.at(index);
    PlayerBlip* blip = object ? recordFor(index + 1, Flags<BlipFlag>(flags)) : nullptr;
    if (!blip)
        return;
    blip->pose = pose;
    blip->colour = colourOf(*object);
    blip->kind = kind;
    blip->flags = Flags<BlipFlag>(flags);
    // The screen radius is not set here. A newly taken record keeps 0 and shows no tag until
    // blip_SetState has given it a size.
    blip->life = kFullLife;
}

void blip_SetState(int character, std::int32_t value)
{
    // Changes an existing record but never takes a new one.
    if (PlayerBlip* blip = findIn(blips, (character & kIndexMask) + 1))
        blip->screenRadius = value;
}

void hud_DrawNameTags()
{
    for (const PlayerBlip& blip : blip_Table()) {
        const WorldObject* character = blip.character();
        // A radius under half a pixel means too small to tag, or no size given yet.
        if (!character || blip.life <= 0 || blip.screenRadius < kFixedHalf || character->name.empty() ||
            character->team != player_State.object->team)
            continue;
        if (cmd_Switches.friendlyTags == kTagsAsNames)
            drawNameTag(blip, character->name);
        else if (cmd_Switches.friendlyTags == kTagsAsBars)
            drawNameTag(blip, "|");
    }
}
