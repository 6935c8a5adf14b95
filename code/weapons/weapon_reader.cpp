// Reads "weapon.def": blocks of "weapon" ... "end", which hold keywords and the blocks of their actions.

#include "core/files/def_reader.h"
#include "core/files/file.h"
#include "graphics/brelk/ghw.h"
#include "graphics/texture_cache.h"
#include "models/model_cache.h"
#include "weapons/actions.h"
#include "weapons/ammodef.h"
#include "weapons/def_report.h"
#include "weapons/weapon_setup.h"
#include "world/behaviour_tables.h"

namespace {

// A full turn of 2^32 divided by 360, with the fraction dropped: 90 degrees become 1073741760, 64
// short of an exact quarter.
constexpr int kAnglesPerDegree = 11930464;
// The keyword itself and six numbers.
constexpr int kPoseTokens = 7;

// A sight without a mode, or with one of another name, is blended.
constexpr MaterialCode kBlendedSight = kTexturedBlended;
constexpr NamedValue<MaterialCode> kSightModes[] = {
    {"blend", kBlendedSight},
    {"add", kTexturedAdditive},
    {"multiply", kTexturedOpaque | AFUNC_MULTIPLYDBL},
};

// Each "flags" line names one flag and adds it to those already set, so "flags Scoped" followed by
// "flags Auto" leaves 0x1001.
constexpr NamedValue<WeaponFlag> kFlagNames[] = {
    {"Scoped", WeaponFlag::Scoped},
    {"Silenced", WeaponFlag::Silenced},
    {"1Handed", WeaponFlag::OneHanded},
    {"2Handed", WeaponFlag::TwoHanded},
    {"Underwater", WeaponFlag::Underwater},
    {"SLaunched", WeaponFlag::ShoulderLaunched},
    {"AutoLob", WeaponFlag::AutoLob},
    {"Knife", WeaponFlag::Knife},
    {"NoClipsNoDraw", WeaponFlag::NoClipsNoDraw},
    {"Burst", WeaponFlag::Burst},
    {"NotDropable", WeaponFlag::NotDropable},
    {"Emplaced", WeaponFlag::Emplaced},
    {"Auto", WeaponFlag::Auto},
    {"norangecheck", WeaponFlag::NoRangeCheck},
    {"Sighted", WeaponFlag::Sighted},
};

// These values are stored as they are read, without a range check, which lets "clipsize -1" say
// kNoClip.
constexpr NamedValue<int WeaponDef::*> kIntegerKeywords[] = {
    {"clipsize", &WeaponDef::clipSize},
    {"startrounds", &WeaponDef::startRounds},
    {"recoil_bobble", &WeaponDef::recoilBobble},
};

constexpr NamedValue<ModelObject * WeaponDef::*> kModelKeywords[] = {
    {"gfx1", &WeaponDef::firstPersonModel},
    {"gfx1a", &WeaponDef::secondFirstPersonModel},
    {"gfx3", &WeaponDef::thirdPersonModel},
    {"gfxhands", &WeaponDef::handsModel},
};

// The product is an int, so the whole degrees that fit run from -180 to 180; 180 gives 2147483520,
// just under the limit.
Angle degrees(const DefTokens& line, int token)
{
    return line.asInt(token) * kAnglesPerDegree;
}

int magnitude(const DefTokens& line, int token)
{
    // -30 becomes 30. The lowest int has no positive counterpart, and the outer maximum keeps a
    // negative result from getting through.
    return std::max(fixed_Abs(line.asInt(token)), 0);
}

// Keeps track of the block that a line belongs to: none, a weapon, or an action inside a weapon.
// The weapon's fields go straight into its table record as they are read, and the work that needs
// the whole block waits for its "end".
class WeaponReader {
public:
    // False stops the reading.
    bool weapon_ParseDefLine(const DefTokens& line)
    {
        // Tested before the block is looked at, so that a new weapon inside an unfinished one is
        // noticed even in the middle of an action.
        if (line.is(0, "weapon"))
            return openWeapon(line);
        // Tested ahead of inAction because it closes either kind of block. The carry limits are
        // also taken anywhere, while other lines outside a block are passed over.
        if (line.is(0, "end"))
            closeBlock(line);
        else if (line.is(0, "ammoclass_max_carry"))
            readMaxCarry(line);
        else if (inAction)
            action_ParseLine(line, open->name, ActionKind::Weapon);
        else if (open)
            readKeyword(line);
        return true;
    }

    // A weapon that never ended has no actions to run.
    void finish()
    {
        // The action parser holds a block of its own, which has to be given up along with the
        // weapon. Clearing the record keeps weapon_FindScopePoints from following action pointers
        // that were never filled.
        action_AbandonBlock();
        if (open)
            *open = {};
    }

private:
    // Needs an open weapon for its name. Code that can run without one calls weapon_ReportDefError
    // itself.
    void report(const DefTokens& line, std::string_view message, int parameter = 1) const
    {
        weapon_ReportDefError(open->name, line[0], line[parameter], message);
    }

    bool openWeapon(const DefTokens& line)
    {
        // Returning false here ends the reading, and finish() then clears the weapon that was
        // still open.
        if (open) {
            report(line, "weapon didn't have an end");
            return false;
        }
        // Null also comes back for the name of record 0, so a definition cannot replace "null".
        open = weapon_OpenRecord(line[1]);
        if (!open)
            weapon_ReportDefError(line[1], line[0], {}, "need more space in table");
        return open != nullptr;
    }

    void closeBlock(const DefTokens& line)
    {
        // The first "end" after an action closes the action and the next one closes the weapon.
        // The action parser is handed the line as well, to close its own block.
        if (inAction) {
            if (!action_GetCurrent())
                weapon_ReportDefError("unknown", line[0], {}, "missing end with action");
            action_ParseLine(line, open->name, ActionKind::Weapon);
            inAction = false;
        } else if (!open) {
            weapon_ReportDefError("unknown", line[0], {}, "missing end with weapon \"name\"");
        } else {
            // Binding waits until here because the animation map and the actions may come in any
            // order within the block. A record opened with an empty name is not in use and stays
            // unbound. The reset afterwards keeps the next weapon from inheriting this one's
            // animation map.
            if (open->inUse())
                weapon_BindAnims(*open, animMapName);
            *this = {};
        }
    }

    static void readMaxCarry(const DefTokens& line)
    {
        // Class 0 is the answer for an unknown name, so the limit at that index is never written
        // here.
        if (const int ammoClass = weapon_AmmoClassByName(line[1]); ammoClass != 0)
            weapon_MaxCarry[ammoClass] = magnitude(line, 2);
        else
            weapon_ReportDefError({}, line[0], line[1], "unrecognized ammo class");
    }

    void readKeyword(const DefTokens& line)
    {
        // The tables yield a pointer to a member, which is applied to the open record. A keyword
        // that matches nothing in this chain goes on to readViewKeyword, which ignores what it
        // does not know.
        if (const auto integer = def_FindValue(kIntegerKeywords, line[0]))
            open->** integer = line.asInt(1);
        else if (const auto model = def_FindValue(kModelKeywords, line[0]))
            open->** model = loadModel(line);
        else if (line.is(0, "action"))
            openAction(line);
        else if (line.is(0, "category"))
            open->category = below(kWeaponCategories, line.asInt(1), line, "category out of range, reset to zero");
        else if (line.is(0, "rank"))
            open->rank = below(kWeaponRanks, line.asInt(1), line, "rank out of range, reset to zero");
        else if (line.is(0, "clipslot"))
            open->clipSlot = below(kSharedClips, magnitude(line, 1), line, "clipslot out of range, reset to zero");
        else if (line.is(0, "round_type"))
            readRoundType(line);
        else if (line.is(0, "ammoclass"))
            readAmmoClass(line);
        else if (line.is(0, "flags"))
            readFlag(line);
        else if (line.is(0, "animadm") || line.is(0, "animcal"))
            animMapName = line[1];
        else if (line.is(0, "launchuserpoint"))
            open->launchPointName = line[1];
        else if (line.is(0, "soundfireloop"))
            open->fireLoopName = line[1];
        else if (line.is(0, "soundtrailoff"))
            open->trailOffName = line[1];
        else
            readViewKeyword(line);
    }

    void readViewKeyword(const DefTokens& line)
    {
        if (line.is(0, "targetpitchmax")) {
            open->maxPitch = degrees(line, 1);
        } else if (line.is(0, "targetpitchmin")) {
            // The file gives the downward limit as a positive number: 10 is stored as -10 degrees.
            open->minPitch = -degrees(line, 1);
        } else if (line.is(0, "targetyawrange")) {
            // One number sets both sides, so 45 lets the gun turn from -45 to 45 degrees.
            open->maxYaw = degrees(line, 1);
            open->minYaw = -open->maxYaw;
        } else if (line.is(0, "pos")) {
            readViewPose(line);
        } else if (line.is(0, "renderfov")) {
            open->renderFov = float(line.asInt(1));
        } else if (line.is(0, "crosshair")) {
            loadPicture(line, 1, open->crosshair);
        } else if (line.is(0, "hudicon")) {
            loadPicture(line, 1, open->icon);
        } else if (line.is(0, "hudclipgfx") && loadPicture(line, 3, open->clipPicture)) {
            // The file name comes third, after the offsets. When the file does not exist the
            // condition fails, no later keyword matches, and the offset stays as it was.
            open->clipOffset = {line.asInt(1), line.asInt(2)};
        } else if (line.is(0, "hudrndgfx") && loadPicture(line, 6, open->roundPicture)) {
            open->firstRoundOffset = {line.asInt(1), line.asInt(2)};
            open->roundStep = {line.asInt(3), line.asInt(4)};
            // Cut to a byte, so 257 is stored as 1. weapon_ComputeCRC writes the style as a single
            // byte too, and so loses nothing of it.
            open->clipStyle = std::uint8_t(line.asInt(5));
        } else if (line.is(0, "sights") && exists(line, 1)) {
            addSight(line);
        }
    }

    void openAction(const DefTokens& line)
    {
        const std::optional<WeaponAction> which = weapon_ActionByName(line[1]);
        if (!which)
            return report(line, "invalid action");
        // The parser has to see the opening line first, since action_GetCurrent is then asked for
        // the action to store. If the pointer is null, completeAction fills the gap when the
        // weapon ends.
        action_ParseLine(line, open->name, ActionKind::Weapon);
        open->actions[int(*which)] = action_GetCurrent();
        inAction = true;
    }

    // Keeps values fit for use as indices. slotIndex() relies on it: a rank of kWeaponRanks would
    // land on the first slot of the next category.
    int below(int limit, int value, const DefTokens& line, std::string_view complaint) const
    {
        if (value >= 0 && value < limit)
            return value;
        report(line, complaint);
        return 0;
    }

    void readRoundType(const DefTokens& line)
    {
        // An unknown round leaves the earlier value in place, which is -1 if none was set.
        if (const int round = ammodef_FindByName(line[1]); round != 0)
            open->roundType = round;
        else
            report(line, "unknown round");
    }

    void readAmmoClass(const DefTokens& line)
    {
        // Unlike an unknown round, an unknown class is stored, as 0, and the units are kept as
        // well.
        open->ammoClass = weapon_AmmoClassByName(line[1]);
        open->unitsPerRound = magnitude(line, 2);
        if (open->ammoClass == 0)
            report(line, "unrecognized ammo class");
    }

    void readFlag(const DefTokens& line)
    {
        if (const auto flag = def_FindValue(kFlagNames, line[1]))
            open->flags.set(*flag);
        else
            report(line, "unrecognized flag");
    }

    void readViewPose(const DefTokens& line)
    {
        // A short line changes nothing, so the pose is never filled in part.
        if (line.count < kPoseTokens)
            return report(line, "too few params");
        open->viewPose = {
            {line.asInt(1), line.asInt(2), line.asInt(3)}, degrees(line, 4), degrees(line, 5), degrees(line, 6)};
    }

    bool exists(const DefTokens& line, int token) const
    {
        // The token is passed on to the report so that the message shows the file name, wherever
        // it stands in the line.
        const bool found = file_Exists(line[token]);
        if (!found)
            report(line, "could not find file", token);
        return found;
    }

    bool loadPicture(const DefTokens& line, int token, HudPicture& picture) const
    {
        if (!exists(line, token))
            return false;
        // The result is true once the file is known to exist; it does not tell how the loading
        // went.
        hud_LoadTexture(line[token], picture);
        return true;
    }

    void addSight(const DefTokens& line)
    {
        // The count is also the index of the next free place, so a fifth sight is reported and
        // dropped before anything is loaded for it.
        if (open->sightCount == kMaxSights)
            return report(line, "too many sights");
        GTexture* texture = gsys_LoadTexture(line[1], 0, TextureFlag::Clamp);
        const MaterialCode code = def_FindValue(kSightModes, line[6]).value_or(kBlendedSight);
        // A sight whose texture did not load still takes up a place, with null for both pointers.
        open->sights[open->sightCount++] = {.texture = texture,
                                            .material = texture ? Ghw.CreateMaterial(texture, code) : nullptr,
                                            .left = line.asInt(2),
                                            .top = line.asInt(3),
                                            .right = line.asInt(4),
                                            .bottom = line.asInt(5)};
    }

    ModelObject* loadModel(const DefTokens& line) const
    {
        // The flags are a setting of the model loader, not an argument of the load. They are put
        // back right after it, before the result is looked at, so a failed load cannot pass them
        // on to the next model.
        if (line.is(2, "nocheckdepth"))
            model_SetMaterialFlags(NOWRITEDEPTH | NOCHECKDEPTH, 0);
        bool loadedNow = false;
        ModelObject* model = model_LoadCached(line[1], &loadedNow);
        model_SetMaterialFlags(0, 0);
        // Only a model loaded by this very call is bound to its draw types. One that was already
        // in the cache is just reported and shared.
        if (!model)
            report(line, "load failed");
        else if (!loadedNow)
            report(line, "gfx already loaded");
        else
            drawtype_BindModel(*model);
        return model;
    }

    // Points into the weapon table, which owns the record. The table is a fixed array, so the
    // pointer stays good while other records are filled.
    WeaponDef* open = nullptr;
    // True only while open is set, since an action can be opened only from within a weapon.
    bool inAction = false;
    FixedText<256> animMapName;
};

} // namespace

int weapon_LoadDefs(std::string_view fileName)
{
    // weapon_InitTable switches the reports off, so it has to come before this call and not after
    // it.
    weapon_EnableReports();
    WeaponReader reader;
    // The callback returns true to stop, the reverse of weapon_ParseDefLine, hence the negation. A
    // null line does not stop the reading.
    const int result = def_ReadFile(
        fileName, [&reader](const DefTokens* line, int) { return line && !reader.weapon_ParseDefLine(*line); },
        kDefinitionKey);
    // Runs whatever the result, so a file that breaks off inside a weapon leaves no incomplete
    // record in use.
    reader.finish();
    return result;
}
