/*
 * Turns particle, effect and table definitions into text blocks and appends them to the caller's
 * string; no file is opened here. A particle definition passes through four sections, then its
 * graphics, then its collision sounds, and nearly all its lines go through Statements, which joins
 * a prefix, a key and a value. The Write members at the end only forward to the free functions.
 */
#include "core/base/format.h"
#include "effects/particles/ptl_file.h"
#include "effects/particles/ptl_words.h"

namespace {

// Writes statements whose keys start with a prefix.
struct Statements {
    // The other members end up here, so the form of a statement is set in one place. With the
    // prefix "\tg2_", the key "scale" and the value "1.000" the line reads "g2_scale", a tab, then
    // "= 1.000;".
    void text(std::string_view key, std::string_view value) const
    {
        file += str_Format("%s%s\t= %s;\n", prefix, key, value);
    }

    void integer(std::string_view key, int value) const { text(key, str_Format("%d", value)); }
    // Three decimals are kept, so 0.0004 is written as 0.000.
    void real(std::string_view key, float value) const { text(key, str_Format("%5.3f", value)); }

    // Writes a pair of statements: "age" gives "age" and "age_adj".
    void adjusted(std::string_view key, float value, float adjust) const
    {
        real(key, value);
        real(std::string(key) + "_adj", adjust);
    }

    void vector(std::string_view key, platform::Vec3 value) const
    {
        text(key, str_Format("%5.3f, %5.3f, %5.3f", value.x, value.y, value.z));
    }

    template <typename Enum, std::size_t Count>
    void words(std::string_view key, Flags<Enum> set, const PtlWord<Enum> (&table)[Count]) const
    {
        // An empty set writes no statement at all. Otherwise the added blank keeps the last word
        // clear of the semicolon.
        if (set.any())
            text(key, wordsOf(set, table) + ' ');
    }

    void function(std::string_view key, const TableFuncRef& value) const
    {
        // The blank that wordsOf puts before each word parts the name from its modifiers: "fade"
        // with Invert becomes "fade invert", the form that ptcl_SplitFuncModifiers takes apart.
        if (!value.name.empty())
            text(key, std::string(value.name) + wordsOf(value.modifiers, kPtlModifierWords));
    }

    void colors(const ParticleLook& look) const
    {
        // The keys count from 1. Red is taken from bits 16 to 23, green from 8 to 15 and blue from
        // 0 to 7, so 0xFF8000 becomes "255, 128, 0". The top byte is not written.
        for (int number = 1; const std::uint32_t color : look.colors) {
            text(str_Format("color%d", number++),
                 str_Format("%d, %d, %d", color >> 16 & 0xFF, color >> 8 & 0xFF, color & 0xFF));
        }
    }

    void scaleAndFunctions(const ParticleLook& look) const
    {
        adjusted("scale", look.scale, look.scaleAdjust);
        for (const auto& [key, member] : kPtlLookFunctions)
            function(key, look.*member);
    }

    // Each has a blank in front.
    template <typename Enum, std::size_t Count>
    static std::string wordsOf(Flags<Enum> set, const PtlWord<Enum> (&table)[Count])
    {
        std::string names;
        for (const auto& [name, bit] : table) {
            if (set.has(bit))
                names.append(" ").append(name);
        }
        return names;
    }

    // Held by reference, so several Statements with different prefixes can add to one string in
    // turn, and the string must outlive them.
    std::string& file;
    std::string prefix;
};

void writeIdentity(const ParticleDef& definition, const Statements& out)
{
    out.text("id", definition.id);
    // The child's id has a meaning only with hasChild set, so without it the key is left out
    // instead of being written empty.
    if (definition.hasChild)
        out.text("child_id", definition.childId);
    out.words("flags", definition.flags, kPtlFlagWords);
    out.words("move", definition.move, kPtlMoveWords);
    out.real("lod", definition.lod);
}

void writeEmission(const ParticleDef& definition, const Statements& out)
{
    out.adjusted("emit_dur", definition.emitDuration, definition.emitDurationAdjust);
    out.adjusted("emit_rate", definition.emitRate, definition.emitRateAdjust);
    out.function("emit_rate_func", definition.emitRateFunc);
    out.real("emit_delay", definition.emitDelay);
    out.integer("emit_burst", definition.emitBurst);
    out.integer("emit_maxoverride", definition.emitMaxOverride);
    out.real("y_offset", definition.yOffset);
    out.real("z_offset", definition.zOffset);
    // The shape goes out as its number, not as a word, which makes the enumerators' values part of
    // the file format.
    out.integer("emit_shape", int(definition.emitShape));
    out.vector("emit_shape_size", definition.emitShapeSize);
    out.vector("emit_shape_size_skip", definition.emitShapeSkip);
}

void writeLook(const ParticleDef& definition, const Statements& out)
{
    out.adjusted("age", definition.age, definition.ageAdjust);
    out.real("alpha", definition.look.alpha);
    out.colors(definition.look);
    out.real("bump_scale", definition.bumpScale);
    out.scaleAndFunctions(definition.look);
}

void writeMotion(const ParticleDef& definition, const Statements& out)
{
    out.vector("orientation", definition.orientation);
    // This key has no underscore before "adj", so adjusted() could not produce it.
    out.vector("orientationadj", definition.orientationAdjust);
    out.adjusted("yaw_rot", definition.yawSpeed, definition.yawSpeedAdjust);
    out.adjusted("pitch_rot", definition.pitchSpeed, definition.pitchSpeedAdjust);
    out.adjusted("roll_rot", definition.rollSpeed, definition.rollSpeedAdjust);
    out.adjusted("speed", definition.speed, definition.speedAdjust);
    out.real("elastic", definition.elastic);
    out.real("gravity", definition.gravity);
    out.vector("gravity_mask", definition.gravityMask);
    out.real("drag", definition.drag);
    out.real("spread", definition.spread);
    out.real("spread_skip", definition.spreadSkip);
    out.adjusted("orbitalspeed", definition.orbitalSpeed, definition.orbitalSpeedAdjust);
    out.vector("orbital_axis", definition.orbitalAxis);
}

std::string_view nameOf(ParticleBlend blend)
{
    for (const auto& [name, value] : kPtlBlendWords) {
        if (value == blend)
            return name;
    }
    // Reached for a value that has no row in the table, so that a graphic's statement still gets a
    // blend name.
    return "blend";
}

void writeGraphic(const ParticleDefGraphic& graphic, int number, std::string& file)
{
    file += str_Format("\tgraphic%d =\t%s, %s;\n", number, graphic.picture, nameOf(graphic.blend));
    // Puts the graphic's number into each key that follows, which keeps its scale and colours
    // apart from the definition's own and from those of other graphics.
    const Statements out{file, str_Format("\tg%d_", number)};
    out.integer("flip_frames", graphic.flipFrames);
    out.integer("flip_rate", graphic.flipRate);
    out.colors(graphic);
    out.scaleAndFunctions(graphic);
}

} // namespace

void particledef_Write(const ParticleDef& definition, std::string& file)
{
    const Statements flush{file, ""};
    const Statements indented{file, "\t"};
    file += "\n[particledef]\n{\n";
    writeIdentity(definition, flush);
    file += "\n";
    writeEmission(definition, indented);
    file += "\n";
    writeLook(definition, indented);
    file += "\n";
    writeMotion(definition, indented);
    // The array counts from 0 and the file from 1: graphics[0] becomes "graphic1" with keys that
    // start with "g1_".
    for (int i = 0; i < definition.graphicCount; ++i)
        writeGraphic(definition.graphics[i], i + 1, file);
    // Sounds keep their surface number, counted from 0, and empty ones leave a gap: names for
    // surfaces 0 and 3 give "collide_sound0" and "collide_sound3" only.
    for (int surface = 0; surface < kMaxCollideSounds; ++surface) {
        if (!definition.collideSoundNames[surface].empty())
            flush.text(str_Format("collide_sound%d", surface), definition.collideSoundNames[surface]);
    }
    file += "\n}\n";
}

void effectdef_Write(const EffectDef& effect, std::string& file)
{
    file += str_Format("\n[effectdef]\n{\n\tid = %s;\n", effect.id);
    const std::vector<ParticleId> ids = effect.partIds();
    if (!ids.empty())
        file += "\tpdefs = ";
    // The last id is told by its address, not its value, so an effect that lists the same id twice
    // still gets its commas and its one semicolon right.
    for (const ParticleId& id : ids)
        file += str_Format("%s%s", id, &id == &ids.back() ? ";\n" : ", ");
    file += "\n}\n";
}

void tabledef_Write(const TableDef& table, std::string& file)
{
    // Leaves before anything is appended, so no half block remains in the string.
    if (table.modifiers.any())
        return;
    file += str_Format("\n[tabledef]\n{\n\tid = %s;\n", table.id);
    // Line keys count from 1 and entries from 0: "tl2" holds entries 8 to 15, and "tl32" ends with
    // entry 255.
    for (int line = 0; line < kPtlTableLines; ++line) {
        file += str_Format("\ttl%d = ", line + 1);
        for (int i = 0; i < kPtlTableLineEntries; ++i) {
            file += str_Format("%u%s", table.table[line * kPtlTableLineEntries + i],
                               i == kPtlTableLineEntries - 1 ? ";\n" : ", ");
        }
    }
    file += "\n}\n";
}

void ParticleDef::Write(std::string& file) const
{
    particledef_Write(*this, file);
}

void EffectDef::Write(std::string& file) const
{
    effectdef_Write(*this, file);
}

void TableDef::Write(std::string& file) const
{
    tabledef_Write(*this, file);
}
