/*
 * Keeps a short queue of blasts and, when the queue is processed, strikes the characters, items
 * and decorations around each one. strike asks ruleFor for a reach, a handler and the kinds of
 * object concerned, and then walks the matching parts of the object store. Each walk measures
 * distance in its own way and leaves the damage itself to the handler. The queue is the state that
 * the public functions share, and it is emptied before its blasts are carried out.
 */
#include "weapons/blasts.h"

#include "characters/char_attr.h"
#include "characters/player.h"
#include "characters/soldier.h"
#include "core/base/bounded_list.h"
#include "effects/effect.h"
#include "effects/glass.h"
#include "models/model_object.h"
#include "weapons/ammodef.h"
#include "weapons/blast_damage.h"
#include "world/game_settings.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/movement.h"
#include "world/object_classes.h"
#include "world/object_store.h"
#include "world/unit_state.h"

#include <utility>

namespace {

constexpr int kMaxBlasts = 30;
constexpr std::uint32_t kSlashHalfAngle = 0x35555520; // 75 degrees.
constexpr FixedVec3 kBurnDirection{0, 0, -kFixedHalf};

constexpr Fixed kBlastRadius = fixed_FromUnits(10);
constexpr Fixed kSatchelRadius = fixed_FromUnits(12);
constexpr Fixed kMedicReach = fixed_FromUnits(2);
constexpr Fixed kKnifeBonusReach = kFixedOne;
constexpr Fixed kBiteReach = kFixedOne;
constexpr Fixed kDebrisRadius = kFixedOne;
constexpr Fixed kSizeWithoutOwner = fixed_FromUnits(5); // Of a blast that takes its size from whoever set it off.

BoundedList<BlastEntry, kMaxBlasts> queued;

enum class Reaches : std::uint8_t { Characters = 0x1, Items = 0x2, Decorations = 0x4 };
constexpr Flags<Reaches> kEverything{Reaches::Characters, Reaches::Items, Reaches::Decorations};

// How far a kind of blast reaches, what is called for an object within reach, and which objects
// are looked at. The default rule has no handler, so strike has to turn back at radius 0 before
// anything calls it.
struct BlastRule {
    Fixed radius = 0; // 0 strikes nothing.
    BlastHandler handler = nullptr;
    Flags<Reaches> reaches;
};

BlastRule ruleFor(const BlastEntry& blast)
{
    const auto ownerCan = [&blast](CharAbility ability) {
        return blast.owner && charattr_HasAbility(blast.owner->kindValue, ability);
    };
    // Without ammunition this is 0, so C4, Bullets and Slash then strike nothing, while a Knife
    // keeps only the bonus reach of an owner who has it.
    const Fixed ownRadius = blast.ammunition ? blast.ammunition->blastMaxRadius : 0;
    const Fixed ownersSize = blast.owner ? blast.owner->radius : kSizeWithoutOwner;
    switch (blast.kind) {
    case KillZone::M406He:
    case KillZone::Lawr:
    case KillZone::RadiusBlast: return {kBlastRadius, rounds_BlastRadius, kEverything};
    case KillZone::Satchel: return {kSatchelRadius, rounds_BlastRadius, kEverything};
    case KillZone::Knife:
        return {ownRadius + (ownerCan(CharAbility::KnifeBonus) ? kKnifeBonusReach : 0), rounds_BlastKnife,
                Reaches::Characters};
    case KillZone::Bite: return {kBiteReach, rounds_BlastBite, Reaches::Characters};
    case KillZone::Medic:
        return {ownerCan(CharAbility::Medic) ? kMedicReach : 0, rounds_BlastMedic, Reaches::Characters};
    case KillZone::C4:
    case KillZone::Bullets:
    case KillZone::Slash: return {ownRadius, rounds_BlastFalloff, kEverything};
    case KillZone::OrganicBlast: return {ownersSize, rounds_BlastRadius, Reaches::Characters};
    case KillZone::ItemBlast: return {ownersSize, rounds_BlastRadius, Reaches::Items};
    case KillZone::DecorationBlast: return {ownersSize, rounds_BlastRadius, Reaches::Decorations};
    case KillZone::DebrisBlast: return {kDebrisRadius, rounds_BlastRadius, Reaches::Characters};
    default: return {};
    }
}

// The cube test is a cheap first pass that drops far objects before the distance is worked out. A
// distance equal to the reach still counts as within it.
std::optional<Fixed> distanceWithin(const BlastEntry& blast, const WorldObject& object, Fixed reach)
{
    if (!object.inUse() || !geo_WithinCube(blast.pose.position, object.pose.position, reach))
        return std::nullopt;
    const Fixed distance = math_ApproxDistPoints(blast.pose.position, object.pose.position);
    return distance <= reach ? std::optional(distance) : std::nullopt;
}

// With a target chosen, the slash can strike that target alone; without one, it can strike whoever
// stands within 75 degrees to either side of the attacker's heading. The attacker is left out.
bool isInSlash(const WorldObject& character, const WorldObject& attacker)
{
    const WorldObject* target = attacker.unit ? attacker.unit->target : nullptr;
    const Angle offAxis = geo_Bearing(attacker.pose.position, character.pose.position) - attacker.pose.heading;
    return &character != &attacker && (!target || target == &character) && geo_AngleSize(offAxis) <= kSlashHalfAngle;
}

bool isExposed(const WorldObject& character, const BlastEntry& blast)
{
    const WorldObject* owner = blast.owner;
    // An owner is not his own teammate here, so team protection does not shield him from his own
    // blast.
    const bool teammate = owner && owner != &character && owner->team == character.team;
    // Medic is excepted because its handler is meant for characters that this protection would
    // otherwise hide from it.
    if (teammate && game_Settings.attributes.has(GameAttribute::TeamProtection) && blast.kind != KillZone::Medic)
        return false;
    return character.holdWord == 0 && (blast.kind != KillZone::Slash || !owner || isInSlash(character, *owner));
}

// False for ammunition that only pushes.
bool shake(WorldObject& character, const AmmoDef& ammunition, const FixedVec3& origin)
{
    obj_ApplyImpact(character, ammunition.secondaryAnim, ammunition.impactKind, origin);
    if (ammunition.blastDamage == 0)
        return false;
    sound_PlayAtObject(ammunition.blastSound, character.pose.position, &character);
    if (ammunition.secondaryEffect != 0) {
        // The old effect is detached first, since the next statement overwrites the pointer to it.
        ptcl_DetachObjectEffect(character);
        character.attachedEffect =
            ptcl_SpawnEffectAt(&character, &kBurnDirection, character.pose.position, ammunition.secondaryEffect);
    }
    return true;
}

void strikeCharacters(const BlastEntry& blast, const BlastRule& rule)
{
    for (WorldObject& character : obj_Store.characters) {
        // The search goes out to twice the radius, but the outer ring gets only the damage flash,
        // and only for the two kinds of character tested below. With a radius of 10, a character
        // at 14 may flash but is neither pushed nor handled.
        const std::optional<Fixed> distance = distanceWithin(blast, character, 2 * rule.radius);
        if (!distance || !isExposed(character, blast))
            continue;
        if (character.think == org_ControlOrg1 || character.think == org_ControlOrg2)
            obj_AddDamageFlash(character, blast.ammunition);
        // The order matters: shake pushes the character as well as answering, so the distance has
        // to be tested first. Ammunition without blast damage ends here, after the push.
        if (*distance > rule.radius || (blast.ammunition && !shake(character, *blast.ammunition, blast.pose.position)))
            continue;
        if (&character == player_State.object && character.has(ObjectFlag::PlayerControlled) &&
            !character.has(ObjectFlag::Dead))
            player_ShakeView();
        rule.handler(character, blast, *distance, rule.radius);
    }
}

bool isSpared(const WorldObject& object, const BlastEntry& blast)
{
    return net_Session.multiplayer && rounds_IsOwnObjective(object, blast);
}

// A tree falls away from where the blast was.
void leanIfTree(WorldObject& object, const BlastEntry& blast)
{
    // Runs before the handler, so the health tested is what the tree had before this blast reached
    // it.
    if (object.periodicHook == objtype_TreePeriodic && object.health > 0)
        object.previous.position = blast.pose.position;
}

void strikeItems(const BlastEntry& blast, const BlastRule& rule)
{
    for (WorldObject& item : obj_Store.items) {
        // Distance is measured to the item's surface. With a blast radius of 10 and an item radius
        // of 3, an item whose centre is 12 away is found, and the handler is told 9.
        const std::optional<Fixed> distance = distanceWithin(blast, item, rule.radius + item.radius);
        if (!distance || &item == blast.struck || isSpared(item, blast))
            continue;
        leanIfTree(item, blast);
        if (item.radius != 0)
            rule.handler(item, blast, std::max(*distance - item.radius, 0), rule.radius);
    }
}

// Each axis counts only what sticks out beyond the half size: an offset of 7 against 4 gives 3,
// and an offset of 2 gives 0. A point inside the box is therefore at distance 0. The caller must
// have checked that there is a model.
Fixed distanceToBox(const FixedVec3& point, const WorldObject& decoration)
{
    const FixedVec3 offset = point - decoration.pose.position;
    const auto gap = [](Fixed along, Fixed halfSize) { return std::max(fixed_Abs(along) - halfSize, 0); };
    const ModelObject& model = *decoration.model;
    return math_ApproxDist(gap(offset.x, model.horizontalHalfSize), gap(offset.y, model.horizontalHalfSize),
                           gap(offset.z, model.verticalHalfSize));
}

void strikeDecorations(const BlastEntry& blast, const BlastRule& rule)
{
    const Fixed glassRadius = blast.ammunition ? blast.ammunition->blastMaxRadius : rule.radius;
    for (WorldObject& decoration : obj_Store.decorations) {
        // A rough test by radius comes first; the distance to the box, which needs the model,
        // decides afterwards.
        if (!distanceWithin(blast, decoration, rule.radius + decoration.radius) || !decoration.model ||
            isSpared(decoration, blast))
            continue;
        const Fixed distance = distanceToBox(blast.pose.position, decoration);
        if (distance > rule.radius)
            continue;
        // Glass is marked even on the decoration that the round itself struck, which is why that
        // one is skipped only after this loop.
        for (const std::string_view material : kGlassMaterials)
            scar_ApplyGlassBlast(decoration, blast.pose.position, glassRadius, material);
        if (&decoration == blast.struck)
            continue;
        leanIfTree(decoration, blast);
        rule.handler(decoration, blast, distance, rule.radius);
    }
}

void strike(const BlastEntry& blast)
{
    const BlastRule rule = ruleFor(blast);
    if (rule.radius == 0)
        return;
    if (rule.reaches.has(Reaches::Characters))
        strikeCharacters(blast, rule);
    // Ammunition without blast damage has done its pushing by now and leaves items and decorations
    // alone. A blast with no ammunition at all goes on.
    if (blast.ammunition && blast.ammunition->blastDamage == 0)
        return;
    if (rule.reaches.has(Reaches::Items))
        strikeItems(blast, rule);
    if (rule.reaches.has(Reaches::Decorations))
        strikeDecorations(blast, rule);
}

} // namespace

// The entry holds bare pointers, so the owner, the struck object and the ammunition must last
// until the blast is processed or the queue is cleared.
void rounds_AddBlast(const BlastEntry& blast)
{
    queued.add(blast);
}

// For blasts that no round caused. With no ammunition given, the size comes from the kind or from
// the owner's radius.
void rounds_QueueBlast(KillZone kind, const FixedVec3& position, WorldObject* owner)
{
    rounds_AddBlast({.pose = {position}, .kind = kind, .owner = owner});
}

void rounds_ClearBlasts()
{
    queued.clear();
}

void rounds_ProcessImpacts()
{
    if (queued.empty())
        return;
    // The queue is swapped for an empty one before the first strike, so a handler that adds a
    // blast does not change the list being walked.
    for (const BlastEntry& blast : std::exchange(queued, {}))
        strike(blast);
}
