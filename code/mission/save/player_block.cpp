/*
 * Moves the local player between player_State and a block of kSavePlayerBlockSize bytes. Capturing
 * copies the whole player, then replaces ammunition and loadout with what the block can hold;
 * restoring puts back the weapons first, then the view, then the current objective. Writing and
 * reading share forEachWord, so both directions agree on every offset it gives. Only the loadout,
 * the words visited there and the two ids reach the file.
 */
#include "mission/save/player_block.h"

#include "characters/player.h"
#include "net/server/seats.h"
#include "weapons/ammo_pools.h"
#include "weapons/weapon_def.h"
#include "weapons/weapon_slots.h"
#include "world/object_store.h"

#include <algorithm>

namespace {

constexpr std::size_t kLoadoutOffset = 144;
constexpr std::size_t kWeaponNameWidth = 32;

// Hands over each 32-bit value with its offset. The rest of the block is zero.
void forEachWord(SavePlayerBlock& block, auto visit)
{
    // The offset moves on before the call and 4 is taken off again, so run(12, a, b) visits a at
    // 12 and b at 16.
    const auto run = [&](std::size_t offset, auto&... values) { (visit((offset += 4) - 4, values), ...); };
    const auto list = [&](std::size_t offset, auto& values) {
        for (auto& value : values)
            visit((offset += 4) - 4, value);
    };
    LocalPlayer& player = block.values;
    PosAngles& weaponPose = player.viewWeaponPose;
    run(12, player.gunshipWord, player.weaponLowering);
    list(20, player.ammoPools);
    list(104, player.clips);
    run(972, player.location, player.ownTeamFlagCount);
    run(1180, player.zoom, player.crouched, player.prone);
    run(1204, player.eyeHeight);
    run(1212, player.mapScale, player.mapWords[0], player.mapWords[1], player.watchingTeammate);
    run(1252, player.viewShake, player.redFlash, player.whiteFlash, player.blueFlash);
    run(1284, weaponPose.position.x, weaponPose.position.y, weaponPose.position.z, weaponPose.heading, weaponPose.pitch,
        weaponPose.roll);
    run(1372, player.recoil.x, player.recoil.y, player.recoil.z);
    run(1392, player.nightVision);
    run(1408, player.objectiveCount, block.objectiveId);
    run(1932, block.waypointId);
    run(1968, player.targetingMode);
}

bool keepsOwnClip(const WeaponSlot& slot)
{
    return slot.weapon && slot.weapon->clipSlot == 0;
}

// The block has no place for a weapon's own clip, so those rounds are counted back into their pool.
void captureWeapons(LocalPlayer& saved)
{
    saved.ammoPools = server_HostSeat().ammoPools;
    saved.clips = server_HostSeat().clips;
    saved.loadout = {};
    auto entry = saved.loadout.begin();
    for (const WeaponSlot& slot : *player_State.slots) {
        // Empty slots are skipped, so the entries are packed and an entry's place does not tell
        // which slot it came from.
        if (slot.weapon && entry != saved.loadout.end())
            *entry++ = {.enabled = true, .name = slot.weapon->name};
        // A clip of 5 rounds at 2 units each adds 10 to the pool. The class is tested first
        // because it indexes the pools.
        if (keepsOwnClip(slot) && slot.weapon->ammoClass >= 0 && slot.weapon->ammoClass < kAmmoClasses)
            saved.ammoPools[slot.weapon->ammoClass] += slot.clip * slot.weapon->unitsPerRound;
    }
}

void restoreWeapons(const LocalPlayer& saved, WorldObject& player)
{
    WeaponSlotTable& slots = *player_State.slots;
    player_State.loadout = saved.loadout;
    wpnslots_Clear(slots, &player);
    wpnslots_loadall(slots, &player, saved.loadout);
    // Set after the slots are filled, so that the saved counts replace whatever filling them left.
    // The reloads below need these counts in place, since capture added the loaded rounds to them.
    player_State.ammoPools = server_HostSeat().ammoPools = saved.ammoPools;
    player_State.clips = server_HostSeat().clips = saved.clips;
    for (const WeaponSlot& slot : slots)
        if (keepsOwnClip(slot))
            weapon_ReloadSlot(player, slot.weapon->slotIndex());

    // The restored object names its weapon by index. Its slot is taken only if it now holds that
    // same definition; otherwise the choice falls to player_SelectWeaponInCategory.
    const WeaponDef* held = weapon_GetByIndex(player.currentWeapon);
    if (held && slots[held->slotIndex()].weapon == held)
        player.weaponSlot = &slots[held->slotIndex()];
    else
        player_SelectWeaponInCategory(-1);
    player_State.selectedSlot = player.weaponSlot;
}

void restoreView(const LocalPlayer& saved)
{
    LocalPlayer& live = player_State;
    live.crouched = saved.crouched;
    live.prone = saved.prone;
    live.eyeHeight = saved.eyeHeight;
    live.zoom = saved.zoom;
    live.nightVision = saved.nightVision;
    live.viewWeaponPose = saved.viewWeaponPose;
    live.recoil = saved.recoil;
    // A stored value outside the range is pulled in, so -5 becomes 0.
    for (const auto effect :
         {&LocalPlayer::viewShake, &LocalPlayer::redFlash, &LocalPlayer::whiteFlash, &LocalPlayer::blueFlash})
        live.*effect = std::clamp(saved.*effect, 0, kMaxScreenEffect);
    if (saved.mapScale > 0)
        live.mapScale = saved.mapScale;
    live.mapWords = saved.mapWords;
}

WorldObject* findIn(const ObjectArray& array, int id)
{
    // Id 0 stands for no object, so it matches nothing, not even an object whose own id is 0.
    for (WorldObject& object : array)
        if (id != 0 && object.item && object.id == id)
            return &object;
    return nullptr;
}

} // namespace

SavePlayerBlock save_CapturePlayer()
{
    SavePlayerBlock block{.values = player_State};
    captureWeapons(block.values);
    // An objective among the special objects goes to waypointId, any other to objectiveId, so at
    // most one of the two is set.
    if (const WorldObject* objective = player_State.currentObjective)
        (obj_Store.special.indexOf(*objective) < 0 ? block.objectiveId : block.waypointId) = objective->id;
    return block;
}

void save_RestorePlayer(const SavePlayerBlock& block)
{
    const LocalPlayer& saved = block.values;
    restoreWeapons(saved, *player_State.object);
    restoreView(saved);
    player_State.location = saved.location;
    player_State.gunshipWord = saved.gunshipWord;
    player_State.targetingMode = saved.targetingMode;
    // A marker wins over a special object. With neither found, the player is left without an
    // objective.
    WorldObject* marker = findIn(obj_Store.markers, block.objectiveId);
    player_State.currentObjective = marker ? marker : findIn(obj_Store.special, block.waypointId);
}

void save_WritePlayerBlock(ByteWriter& out, SavePlayerBlock block)
{
    // A writer of its own makes the offsets count from the block's start, not the file's. The
    // padding comes before the patches, which write into bytes already laid down.
    ByteWriter bytes;
    bytes.zeros(kLoadoutOffset);
    for (const WeaponListEntry& entry : block.values.loadout) {
        bytes.u8(entry.enabled);
        bytes.text(entry.name, kWeaponNameWidth);
    }
    bytes.padTo(kSavePlayerBlockSize);
    forEachWord(block, [&](std::size_t offset, auto value) { bytes.patchU32(offset, std::uint32_t(value)); });
    out.bytes(bytes.written());
}

SavePlayerBlock save_ReadPlayerBlock(ByteReader& in)
{
    SavePlayerBlock block;
    ByteReader bytes = in.record(kSavePlayerBlockSize);
    bytes.seek(kLoadoutOffset);
    for (WeaponListEntry& entry : block.values.loadout)
        entry = {.enabled = bytes.u8() != 0, .name = bytes.text<kWeaponNameWidth>()};
    forEachWord(block, [&]<typename Value>(std::size_t offset, Value& value) {
        bytes.seek(offset);
        value = Value(bytes.i32());
    });
    return block;
}
