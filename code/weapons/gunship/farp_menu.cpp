/*
 * Turns key commands into changes of the gunship's load while the arming menu is open.
 * farp_HandleInput passes each command to obey, which moves the selection, changes the selected
 * item or activates it; stores go through the farp_Change functions and presets through load. The
 * selection in farp_Menu is what lasts from one command to the next. Items are offered by the
 * permissions copied when the menu opened, whereas changes to a store or the wings are checked
 * against loadout_ReceivedPermissions.
 */
#include "weapons/gunship/farp_menu.h"

#include "core/input/command_queue.h"
#include "weapons/gunship/farp.h"
#include "world/game_link.h"
#include "world/game_sound.h"
#include "world/local_player.h"
#include "world/world_object.h"

namespace {

using enum HeliWeapon;

// Preset A names six stations, two of each kind, and leaves the rest zero. Preset B begins with
// the same six, names eight more, and is offered only if the wings are allowed too.
constexpr StationKinds kPresetA{Hydra, Hydra, Stinger, Stinger, Hellfire, Hellfire};
constexpr StationKinds kPresetB{Hydra, Hydra,   Stinger, Stinger, Hellfire, Hellfire, Hydra,
                                Hydra, Stinger, Stinger, Hydra,   Hydra,    Hellfire, Hellfire};

void soundSelection(const WorldObject& heli)
{
    sound_PlayAtVolume(snd_GlobalSets["FARP_SELECT"], heli.pose.position, kFullVolume);
}

void soundChange(const WorldObject& heli)
{
    sound_PlayAtVolume(snd_GlobalSets["FARP_INCDEC"], heli.pose.position, kFullVolume);
}

void load(WorldObject& heli, const StationKinds& kinds)
{
    heli_SetLoadout(heli, kinds);
    heli_ValidateLoadout(heli);
}

void accept(WorldObject& heli)
{
    // farp_CloseMenu confirms the stores, so copying the load last makes loadout_Memory hold what
    // was validated and confirmed.
    heli_ValidateLoadout(heli);
    farp_CloseMenu(heli);
    heli_GetLoadout(heli, loadout_Memory);
}

void clearAll(WorldObject& heli)
{
    heli_ClearStations(heli);
    soundSelection(heli);
}

bool toggleWings(WorldObject& heli)
{
    if (loadout_ReceivedPermissions.efams)
        heli_ToggleEfams(heli, false);
    return loadout_ReceivedPermissions.efams;
}

// For the weapons and the wings. False when nothing changed.
bool change(WorldObject& heli, StoreChange how)
{
    const bool fitted = heli.gunship.heliFlags.has(HeliFlag::EfamWings);
    switch (farp_Menu.selected) {
    case FarpItem::Hydra: return farp_ChangeHydra(heli, how);
    case FarpItem::Stinger: return farp_ChangeStinger(heli, how);
    case FarpItem::Hellfire: return farp_ChangeHellfire(heli, how);
    // toggleWings takes no direction, so adding wings that are on, or removing wings that are off,
    // has to be stopped before it.
    case FarpItem::Wings: return how != (fitted ? StoreChange::Add : StoreChange::Remove) && toggleWings(heli);
    default: return false;
    }
}

void changeAloud(WorldObject& heli, StoreChange how)
{
    if (change(heli, how))
        soundChange(heli);
}

// False when nothing changed.
bool activate(WorldObject& heli)
{
    switch (farp_Menu.selected) {
    case FarpItem::Keep:
        // Restores the load that farp_Service recorded, undoing changes made since. The false
        // result keeps pressOption from sounding a change.
        load(heli, loadout_Memory.kinds);
        farp_CloseMenu(heli);
        return false;
    case FarpItem::Wings: return toggleWings(heli);
    case FarpItem::PresetA: load(heli, kPresetA); return true;
    case FarpItem::PresetB: load(heli, kPresetB); return true;
    case FarpItem::Accept: accept(heli); return true;
    default: return change(heli, StoreChange::Add);
    }
}

void moveSelection(const WorldObject& heli, int step)
{
    // Adding kFarpItems keeps the dividend from going negative: from Keep, (0 - 1 + 8) % 8 = 7 is
    // Accept. The loop ends because Keep and Accept are allowed under all permissions.
    do
        farp_Menu.selected = FarpItem((int(farp_Menu.selected) + step + kFarpItems) % kFarpItems);
    while (!farp_IsItemAllowed(farp_Menu.selected));
    soundSelection(heli);
}

// The first press of an item's own key selects it, and further presses use it.
void pressOption(WorldObject& heli, FarpItem item)
{
    if (!farp_IsItemAllowed(item))
        return;
    if (farp_Menu.selected != item) {
        farp_Menu.selected = item;
        soundSelection(heli);
    } else if (activate(heli)) {
        soundChange(heli);
    }
}

void obey(WorldObject& heli, CommandId id)
{
    const FarpItem selected = farp_Menu.selected;
    switch (id) {
    case CommandId::Screenshot: return gamelink_Game().takeScreenshot();
    case CommandId::Escape:
    case CommandId::MenuClose: return accept(heli);
    case CommandId::MenuClearAll: return clearAll(heli);
    case CommandId::MenuNext: return moveSelection(heli, 1);
    case CommandId::MenuPrevious: return moveSelection(heli, -1);
    case CommandId::MenuLess: return changeAloud(heli, StoreChange::Remove);
    case CommandId::MenuMore:
        if (selected != FarpItem::Accept)
            return changeAloud(heli, StoreChange::Add);
        [[fallthrough]];
    case CommandId::MenuAccept: activate(heli); return soundChange(heli);
    case CommandId::MenuClear:
        // Relies on the order of FarpItem, where Hydra, Stinger, Hellfire and Wings are
        // neighbours. On the other items the key empties all the stations.
        if (selected >= FarpItem::Hydra && selected <= FarpItem::Wings)
            return changeAloud(heli, StoreChange::Clear);
        return clearAll(heli);
    default:
        // Options 1 to 7 become items 0 to 6, Keep to PresetB. Accept has no option key.
        if (id >= CommandId::MenuOption1 && id <= CommandId::MenuOption7)
            pressOption(heli, FarpItem(int(id) - int(CommandId::MenuOption1)));
    }
}

} // namespace

bool farp_IsItemAllowed(FarpItem item)
{
    const GunshipPermissions& allowed = farp_Menu.permissions;
    switch (item) {
    case FarpItem::Hydra: return allowed.hydra;
    case FarpItem::Stinger: return allowed.stinger;
    case FarpItem::Hellfire: return allowed.hellfire;
    case FarpItem::Wings: return allowed.efams;
    case FarpItem::PresetA: return allowed.hydra && allowed.stinger && allowed.hellfire;
    case FarpItem::PresetB: return allowed.efams && farp_IsItemAllowed(FarpItem::PresetA);
    default: return true;
    }
}

bool farp_HandleInput(const Command& command)
{
    WorldObject* heli = player_State.object;
    if (!heli || !farp_Menu.open)
        return false;
    if (heli->has(ObjectFlag::Dead)) {
        // Skips farp_CloseMenu, so no engine is started and no stores are confirmed for a dead
        // gunship.
        farp_DismissMenu();
        return false;
    }
    obey(*heli, command.id);
    // An open menu takes every command, even one that obey ignores.
    cmd_ResetInput();
    return true;
}
