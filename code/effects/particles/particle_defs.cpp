/*
 * Looks up particle, effect and table definitions by id, copies them, and turns the names in them
 * into pointers. ptclmgr_ResolveAll first rebuilds the derived tables, then resolves the effects,
 * which resolve their parts, and then the particle definitions themselves. A table with modifiers
 * is made from its base table on demand and kept in the manager's list. effect_CreateInstance then
 * builds the systems of a resolved effect.
 */
#include "effects/particles/particle_defs.h"

#include "core/base/format.h"
#include "core/base/strings.h"
#include "effects/particles/particle_manager.h"

namespace {

template <typename Definition>
Definition* findById(const PtclList<Definition>& definitions, std::string_view id)
{
    for (const auto& definition : definitions) {
        if (str_EqualNoCase(definition->GetId(), id))
            return definition.get();
    }
    return nullptr;
}

template <typename Definition>
Definition& addClone(PtclList<Definition>& list, std::unique_ptr<Definition> copy, const Definition& original,
                     std::string_view id)
{
    copy->SetId(id);
    copy->SetSourceFile(original.GetSourceFile());
    return ptcllist_Append(list, std::move(copy));
}

const TableDef* findBaseTable(const ParticleManager& manager, std::string_view id)
{
    // The loop does not stop at a match, so of several such tables the last in the list is taken.
    const TableDef* base = nullptr;
    for (const auto& table : manager.tableDefs) {
        if (!table->modifiers.any() && str_EqualNoCase(table->id, id))
            base = table.get();
    }
    return base;
}

// Starts from a fresh copy of the base, so a second call does not invert or reverse twice. The
// modifiers must be set beforehand. With both, a base entry of 10 at index 0 ends up as 245 at
// index 255.
void derive(TableDef& derived, const TableDef& base)
{
    derived.table = base.table;
    if (derived.modifiers.has(CurveModifier::Invert)) {
        for (std::uint8_t& entry : derived.table)
            entry = std::uint8_t(255 - entry);
    }
    if (derived.modifiers.has(CurveModifier::Reverse))
        std::ranges::reverse(derived.table);
}

bool resolveLook(ParticleManager& manager, ParticleLook& look)
{
    for (TableFuncRef* function : {&look.alphaFunc, &look.redFunc, &look.greenFunc, &look.blueFunc, &look.scaleFunc}) {
        if (!ptclmgr_ResolveFuncRef(manager, *function))
            return false;
    }
    return true;
}

bool resolveTables(ParticleDef& definition)
{
    ParticleManager& manager = definition.manager;
    if (!ptclmgr_ResolveFuncRef(manager, definition.emitRateFunc) || !resolveLook(manager, definition.look))
        return false;
    for (int i = 0; i < definition.graphicCount; ++i) {
        if (!resolveLook(manager, definition.graphics[i]))
            return false;
    }
    return true;
}

} // namespace

void particledef_SetDefaults(ParticleDefData& data)
{
    data = {};
}

// The base classes are filled before systemType, so the pick sees the copied flags and move. The
// system types have to be registered by then.
ParticleDef::ParticleDef(ParticleManager& manager, const ParticleDefData& data)
    : ParticleDefinition(manager), ParticleDefData(data), systemType(ptclmgr_PickSystemType(manager, flags, move))
{
    // Each definition holds references of its own to its pictures.
    for (ParticleDefGraphic& graphic : graphics)
        graphic.frames = {};
}

bool ParticleDef::Resolve()
{
    if (hasChild && !child)
        child = ptclmgr_FindParticleDef(manager, childId);
    tablesResolved = resolveTables(*this);
    for (int surface = 0; surface < kMaxCollideSounds; ++surface) {
        if (!collideSoundNames[surface].empty())
            collideSounds[surface] = ptcl_FindSoundSet(collideSoundNames[surface]);
    }
    // Neither a missing sound set nor a missing system type counts here, though IsResolved does
    // ask for the type.
    return (!hasChild || child) && tablesResolved;
}

ParticleDef& ParticleDef::Clone(std::string_view newId) const
{
    // The copy is built from the ParticleDefData part alone, so its child and tablesResolved start
    // unset and it has to be resolved before use.
    ParticleDef& copy = addClone(manager.particleDefs, std::make_unique<ParticleDef>(manager, *this), *this, newId);
    particledef_BindGraphics(copy);
    return copy;
}

bool EffectDef::Resolve()
{
    // Cleared first so that a second call does not list the parts twice. One missing or unresolved
    // part empties the list again, so an effect has its full set or none.
    parts.clear();
    resolved = false;
    for (const ParticleId& name : partNames) {
        ParticleDef* part = ptclmgr_FindParticleDef(manager, name);
        if (!part)
            ptclmgr_Report(manager, "UNRESOLVED: EFFDEF %s missing PARDEF %s", {id, name});
        if (!part || !part->Resolve()) {
            parts.clear();
            return false;
        }
        parts.push_back(part);
    }
    resolved = true;
    return true;
}

std::vector<ParticleId> EffectDef::partIds() const
{
    if (!resolved)
        return partNames;
    std::vector<ParticleId> ids;
    for (const ParticleDef* part : parts)
        ids.push_back(part->id);
    return ids;
}

EffectDef& EffectDef::Clone(std::string_view newId) const
{
    auto copy = std::make_unique<EffectDef>(*this);
    // The names are refreshed from the found parts, so a later Resolve looks for the ids they have
    // now.
    copy->partNames = partIds();
    return addClone(manager.effectDefs, std::move(copy), *this, newId);
}

TableDef& TableDef::Clone(std::string_view newId) const
{
    // The modifiers are left behind. The copied entries already have them applied, so the clone
    // counts as a base table under its new id.
    auto copy = std::make_unique<TableDef>(manager);
    copy->table = table;
    return addClone(manager.tableDefs, std::move(copy), *this, newId);
}

EffectDef* ptclmgr_FindDef(const ParticleManager& manager, std::string_view id)
{
    return findById(manager.effectDefs, id);
}

ParticleDef* ptclmgr_FindParticleDef(const ParticleManager& manager, std::string_view id)
{
    return findById(manager.particleDefs, id);
}

TableDef* ptclmgr_FindTable(ParticleManager& manager, std::string_view id, CurveModifiers modifiers)
{
    for (const auto& table : manager.tableDefs) {
        if (table->modifiers == modifiers && str_EqualNoCase(table->id, id))
            return table.get();
    }
    const TableDef* base = findBaseTable(manager, id);
    if (!base)
        return nullptr;
    TableDef& derived = ptcllist_Append(manager.tableDefs, std::make_unique<TableDef>(manager));
    derived.id = base->id;
    derived.modifiers = modifiers;
    derive(derived, *base);
    return &derived;
}

bool ptclmgr_ResolveFuncRef(ParticleManager& manager, TableFuncRef& function)
{
    function.table = nullptr;
    if (function.name.empty())
        return true;
    if (const TableDef* found = ptclmgr_FindTable(manager, function.name, function.modifiers))
        function.table = &found->table;
    else
        ptclmgr_Report(manager, "UNRESOLVED: missing TBLDEF %s", {function.name});
    return function.table != nullptr;
}

bool ptclmgr_ResolveAll(ParticleManager& manager)
{
    // The base may have changed since these were derived. They are rewritten in place, so pointers
    // to their curves stay good.
    for (const auto& table : manager.tableDefs) {
        if (const TableDef* base = table->modifiers.any() ? findBaseTable(manager, table->id) : nullptr)
            derive(*table, *base);
    }
    // The &= below makes the call even after a failure, so the remaining definitions are still
    // resolved.
    bool complete = true;
    for (const auto& effect : manager.effectDefs)
        complete &= effect->Resolve();
    for (const auto& particles : manager.particleDefs)
        complete &= particles->Resolve();
    return complete;
}

std::unique_ptr<EffectInstance> effect_CreateInstance(EffectDef& definition)
{
    if (!definition.IsResolved())
        return nullptr;
    auto instance = std::make_unique<EffectInstance>(definition, definition.manager);
    for (ParticleDef* part : definition.parts) {
        // A part without a system type gives no system and is left out, while the other parts
        // still get theirs.
        if (auto system = ptclmgr_NewSystem(definition.manager, *part))
            ptcllist_Append(instance->systems, std::move(system));
    }
    return instance;
}
