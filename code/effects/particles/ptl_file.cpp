/*
 * Turns definition text into the particle, effect and table definitions that a manager holds. The
 * text is parsed into blocks, and a block's name selects the reader that fills a new definition
 * from its keys. The finished definition joins the manager's list only if its id is free or the
 * answer to a duplicate allows it. The propmap functions underneath leave the caller's value alone
 * when a key is absent, so defaults must be set before reading, and a graphic can start from the
 * common look and override parts of it.
 */
#include "effects/particles/ptl_file.h"

#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/file.h"
#include "effects/particles/particle_manager.h"
#include "effects/particles/ptl_words.h"

namespace {

using Data = ParticleDefData;

// ptclmgr_ParseParticleDef walks this table, so a new plain float key needs only a row here and a
// field in the data.
constexpr PtlWord<float Data::*> kFloatKeys[] = {
    {"emit_dur", &Data::emitDuration},
    {"emit_dur_adj", &Data::emitDurationAdjust},
    {"emit_rate", &Data::emitRate},
    {"emit_rate_adj", &Data::emitRateAdjust},
    {"emit_delay", &Data::emitDelay},
    {"y_offset", &Data::yOffset},
    {"z_offset", &Data::zOffset},
    {"age", &Data::age},
    {"age_adj", &Data::ageAdjust},
    {"bump_scale", &Data::bumpScale},
    {"spread", &Data::spread},
    {"spread_skip", &Data::spreadSkip},
    {"yaw_rot", &Data::yawSpeed},
    {"yaw_rot_adj", &Data::yawSpeedAdjust},
    {"pitch_rot", &Data::pitchSpeed},
    {"pitch_rot_adj", &Data::pitchSpeedAdjust},
    {"roll_rot", &Data::rollSpeed},
    {"roll_rot_adj", &Data::rollSpeedAdjust},
    {"speed", &Data::speed},
    {"speed_adj", &Data::speedAdjust},
    {"elastic", &Data::elastic},
    {"gravity", &Data::gravity},
    {"drag", &Data::drag},
    {"orbitalspeed", &Data::orbitalSpeed},
    {"orbitalspeed_adj", &Data::orbitalSpeedAdjust},
};

constexpr PtlWord<platform::Vec3 Data::*> kVectorKeys[] = {
    {"emit_shape_size", &Data::emitShapeSize}, {"emit_shape_size_skip", &Data::emitShapeSkip},
    {"orientation", &Data::orientation},       {"orientationadj", &Data::orientationAdjust},
    {"gravity_mask", &Data::gravityMask},      {"orbital_axis", &Data::orbitalAxis},
};

// Lets callers read past the end of a short list and get a default value. That value is static, so
// the returned reference stays valid.
const DefValue& valueAt(const std::vector<DefValue>& values, std::size_t index)
{
    static const DefValue kMissing;
    return index < values.size() ? values[index] : kMissing;
}

// The bits of all the words that occur anywhere in the text.
template <typename Enum, std::size_t Count>
Flags<Enum> wordsIn(std::string_view text, const PtlWord<Enum> (&words)[Count])
{
    // This is a plain substring search: order and separators do not matter, case does, and a word
    // inside a longer one counts as well.
    Flags<Enum> found;
    for (const auto& [name, bit] : words) {
        if (text.find(name) != text.npos)
            found.set(bit);
    }
    return found;
}

// The result tells whether the key was there, which is how a definition learns that it has a
// child.
template <std::size_t Size>
bool readText(const DefNode& block, std::string_view key, FixedText<Size>& field)
{
    std::string_view text;
    if (!propmap_GetString(block, key, text))
        return false;
    field = text;
    return true;
}

void readFunction(const DefNode& block, std::string_view key, TableFuncRef& function)
{
    if (readText(block, key, function.name))
        ptcl_SplitFuncModifiers(function);
}

// Serves both the common look, with an empty prefix, and a single graphic, where the prefix "g2_"
// turns "scale" into "g2_scale". Colours are numbered from 1 in the text and from 0 in the array.
void readLook(const DefNode& block, const std::string& prefix, ParticleLook& look)
{
    propmap_GetFloat(block, prefix + "scale", look.scale);
    propmap_GetFloat(block, prefix + "scale_adj", look.scaleAdjust);
    propmap_GetFloat(block, prefix + "alpha", look.alpha);
    for (const auto& [key, function] : kPtlLookFunctions)
        readFunction(block, prefix + std::string(key), look.*function);
    for (int i = 0; i < std::ssize(look.colors); ++i)
        propmap_GetColor(block, str_Format("%scolor%d", prefix, i + 1), look.colors[i]);
}

// False when the block has no graphic of that number.
bool readGraphic(const DefNode& block, int number, const ParticleLook& common, ParticleDefGraphic& graphic)
{
    const std::vector<DefValue>* values = propmap_Find(block, str_Format("graphic%d", number));
    if (!values)
        return false;
    graphic.picture = valueAt(*values, 0).text;
    graphic.blendName = str_Lower(valueAt(*values, 1).text);
    graphic.blend = ptcl_ParseBlendName(graphic.blendName);

    const std::string prefix = str_Format("g%d_", number);
    // A flip rate is looked up only when the block also gives a number of frames.
    if (propmap_GetInt(block, prefix + "flip_frames", graphic.flipFrames))
        propmap_GetInt(block, prefix + "flip_rate", graphic.flipRate);
    // The clamp also applies without the key, so there is at least one frame in every case.
    graphic.flipFrames = std::clamp(graphic.flipFrames, 1, kMaxFlipFrames);
    // Only the look part of the graphic is overwritten, so the picture and flip settings survive.
    // The copy has to come before readLook: with "scale" 2 and "g2_scale" 3, graphic 2 ends at 3
    // and graphic 1 keeps 2.
    static_cast<ParticleLook&>(graphic) = common;
    readLook(block, prefix, graphic);
    return true;
}

void readEmission(const DefNode& block, Data& data)
{
    readFunction(block, "emit_rate_func", data.emitRateFunc);
    propmap_GetInt(block, "emit_burst", data.emitBurst);
    // The planned emissions and the array size are both multiplied by the burst, so a burst of 0
    // would leave a system without particles.
    data.emitBurst = std::max(data.emitBurst, 1);
    propmap_GetInt(block, "emit_maxoverride", data.emitMaxOverride);
    // The field is an enum, so the number goes through an int, and an absent key leaves the
    // default shape.
    if (int shape = 0; propmap_GetInt(block, "emit_shape", shape))
        data.emitShape = EmitShape(shape);
}

// The three kinds of definition share one set of ids.
bool mayAdd(ParticleManager& manager, std::string_view id)
{
    if (!ptclmgr_FindParticleDef(manager, id) && !ptclmgr_FindDef(manager, id) && !ptclmgr_FindTable(manager, id, {}))
        return true;
    // Any answer other than the two drops adds the definition beside the one that already has the
    // id. The id's temporary copy lasts only for this call, so a receiver that wants to keep the
    // text must copy it.
    const int answer = ptclmgr_Send(manager, ParticleMessage::DuplicateId, std::string(id).c_str(), kDropDuplicate);
    return answer != kDropDuplicate && answer != kDropAllDuplicates;
}

// The list takes ownership, and the result is a plain pointer to the stored definition. A refused
// definition is destroyed on return, and the caller gets null.
template <typename Definition>
Definition* add(PtclList<Definition>& list, std::unique_ptr<Definition> definition, std::string_view sourceName)
{
    definition->SetSourceFile(sourceName);
    return mayAdd(definition->manager, definition->GetId()) ? &ptcllist_Append(list, std::move(definition)) : nullptr;
}

// Blocks of other names are passed over without a message. Each definition is filled before it is
// added, because the check for duplicates needs its id.
void addBlock(ParticleManager& manager, const DefNode& block, std::string_view sourceName)
{
    if (block.name == "particledef") {
        Data data;
        ptclmgr_ParseParticleDef(block, data);
        // A negative wait would run the system's clock backwards, so it would never end; it starts at once instead.
        if (data.emitDelay < 0) {
            errlog_Write(str_Format("%s: particle %s waits less than no time; it starts at once", sourceName, data.id));
            data.emitDelay = 0;
        }
        // Graphics are bound on the stored definition, and only if it was accepted.
        if (ParticleDef* added = add(manager.particleDefs, std::make_unique<ParticleDef>(manager, data), sourceName))
            particledef_BindGraphics(*added);
    } else if (block.name == "effectdef") {
        auto effect = std::make_unique<EffectDef>(manager);
        ptclmgr_ReadEffectDef(block, *effect);
        add(manager.effectDefs, std::move(effect), sourceName);
    } else if (block.name == "tabledef") {
        auto table = std::make_unique<TableDef>(manager);
        ptclmgr_ReadTableDef(block, *table);
        add(manager.tableDefs, std::move(table), sourceName);
    }
}

} // namespace

int ptclmgr_LoadFile(ParticleManager& manager, std::string_view path)
{
    // The text handed on is a view of these bytes, so they have to stay loaded until the parsing
    // is done. A file that cannot be loaded gives 0, just like one without blocks.
    const HeapBytes file = file_LoadLoose(path);
    return file ? ptclmgr_LoadMemory(manager, bytes_AsText(file.bytes()), path) : 0;
}

int ptclmgr_LoadMemory(ParticleManager& manager, std::string_view text, std::string_view sourceName)
{
    return ptclmgr_ParseBlocks(manager, defreader_ParseStream(text), sourceName);
}

int ptclmgr_ParseBlocks(ParticleManager& manager, const DefFile& file, std::string_view sourceName)
{
    for (const DefNode& block : file.blocks)
        addBlock(manager, block, sourceName);
    // Counts the blocks found, not the definitions added: refused duplicates and blocks of unknown
    // names are included.
    return int(file.blocks.size());
}

// Fills the data without adding anything to a manager. A negative "emit_delay" comes through as
// written, since addBlock corrects it only afterwards.
void ptclmgr_ParseParticleDef(const DefNode& block, ParticleDefData& data)
{
    particledef_SetDefaults(data);
    readText(block, "id", data.id);
    data.hasChild = readText(block, "child_id", data.childId);
    // A "flags" key replaces the default flags as a whole; it does not add to them. The same holds
    // for "move".
    if (std::string_view text; propmap_GetString(block, "flags", text))
        data.flags = wordsIn(text, kPtlFlagWords);
    if (std::string_view text; propmap_GetString(block, "move", text))
        data.move = wordsIn(text, kPtlMoveWords);

    readEmission(block, data);
    for (const auto& [key, field] : kFloatKeys)
        propmap_GetFloat(block, key, data.*field);
    // This has to precede the loop, where an "orbital_axis" key may replace it.
    data.orbitalAxis = {0, 1, 0};
    for (const auto& [key, field] : kVectorKeys)
        propmap_GetFloat3(block, key, data.*field);
    // Sounds are numbered from 0 in the text, unlike graphics and colours.
    for (int surface = 0; surface < kMaxCollideSounds; ++surface)
        readText(block, str_Format("collide_sound%d", surface), data.collideSoundNames[surface]);

    // The common look must be complete before the graphics are read, as each of them starts from a
    // copy of it.
    readLook(block, "", data.look);
    data.graphicCount = 0;
    // The bool counts as 1 for a graphic that is present, and "graphic1" goes to entry 0.
    for (int i = 0; i < kMaxParticleGraphics; ++i)
        data.graphicCount += readGraphic(block, i + 1, data.look, data.graphics[i]);
}

void ptclmgr_ReadEffectDef(const DefNode& block, EffectDef& effect)
{
    readText(block, "id", effect.id);
    const std::vector<DefValue>* names = propmap_Find(block, "pdefs");
    // Names beyond kMaxEffectParticleDefs are ignored, and without the key the loop does not run.
    // Names are appended, so the effect should come in empty.
    for (int i = 0; names && i < std::ssize(*names) && i < kMaxEffectParticleDefs; ++i)
        effect.partNames.emplace_back((*names)[i].text);
}

void ptclmgr_ReadTableDef(const DefNode& block, TableDef& table)
{
    readText(block, "id", table.id);
    int filled = 0;
    for (int line = 1; line <= kPtlTableLines; ++line) {
        const std::vector<DefValue>* values = propmap_Find(block, str_Format("tl%d", line));
        // The first absent line ends the table: without "tl3", a "tl4" is not read, and the
        // remaining entries stay as they were.
        if (!values)
            return;
        // The position runs on across lines, so after three values in "tl1" the first of "tl2"
        // becomes entry 3. The table must have room for kPtlTableLines * kPtlTableLineEntries
        // entries.
        for (int i = 0; i < std::ssize(*values) && i < kPtlTableLineEntries; ++i)
            table.table[filled++] = std::uint8_t((*values)[i].integer);
    }
}

// The result points into the block and is valid only as long as the block is. Null means that the
// key is absent, which differs from a key with an empty list.
const std::vector<DefValue>* propmap_Find(const DefNode& block, std::string_view key)
{
    const auto found = block.keys.find(std::string(key));
    return found == block.keys.end() ? nullptr : &found->second.values;
}

// A key without values still counts as found and stores the default value's number.
bool propmap_GetFloat(const DefNode& block, std::string_view key, float& value)
{
    const std::vector<DefValue>* values = propmap_Find(block, key);
    if (values)
        value = valueAt(*values, 0).real;
    return values;
}

bool propmap_GetFloat3(const DefNode& block, std::string_view key, platform::Vec3& value)
{
    const std::vector<DefValue>* values = propmap_Find(block, key);
    // All three components are replaced, so one that is left out gets the default value's number
    // and not its earlier one.
    if (values)
        value = {valueAt(*values, 0).real, valueAt(*values, 1).real, valueAt(*values, 2).real};
    return values;
}

bool propmap_GetColor(const DefNode& block, std::string_view key, std::uint32_t& value)
{
    const std::vector<DefValue>* values = propmap_Find(block, key);
    const auto channel = [values](int index) { return std::uint8_t(valueAt(*values, index).integer); };
    // Red, green and blue go into the low 24 bits, and the top byte is 0: 255, 128, 0 becomes
    // 0xFF8000. The lambda dereferences the list, so it may run only after this check.
    if (values)
        value = channel(0) << 16 | channel(1) << 8 | channel(2);
    return values;
}

bool propmap_GetInt(const DefNode& block, std::string_view key, int& value)
{
    const std::vector<DefValue>* values = propmap_Find(block, key);
    if (values)
        value = valueAt(*values, 0).integer;
    return values;
}

bool propmap_GetString(const DefNode& block, std::string_view key, std::string_view& value)
{
    const std::vector<DefValue>* values = propmap_Find(block, key);
    // The caller receives a view, so text that has to outlive the parsed input must be copied, as
    // readText does.
    if (values)
        value = valueAt(*values, 0).text;
    return values;
}

CurveModifiers ptcl_ParseModifiers(std::string_view text)
{
    return wordsIn(text, kPtlModifierWords);
}

void ptcl_SplitFuncModifiers(TableFuncRef& function)
{
    const std::string_view text = function.name;
    if (const std::size_t blank = text.find(' '); blank != text.npos) {
        // The modifiers are taken first because the text is a view of the name that the next line
        // shortens. "ramp x" leaves the name "ramp" and searches " x" for modifier words.
        function.modifiers = ptcl_ParseModifiers(text.substr(blank));
        function.name = text.substr(0, blank);
    }
}

ParticleBlend ptcl_ParseBlendName(std::string_view name)
{
    // The first word in table order that occurs in the name wins, so the table's order matters
    // when a name contains several. The search heeds case, which is why readGraphic lowers the
    // name first.
    for (const auto& [word, blend] : kPtlBlendWords) {
        if (name.find(word) != name.npos)
            return blend;
    }
    // An unknown name therefore also brings ambient colour, which a system's start switches on for
    // Blend graphics.
    return ParticleBlend::Blend;
}
