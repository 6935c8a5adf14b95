/*
 * Picks a writer by the pattern a file's name matches: text tables and compiled sections are
 * parsed first and give nothing when that fails, while other names go to the definition writer
 * with a key chosen by name.
 */
#include "sample/formats/packing.h"

#include "core/files/scramble.h"
#include "platform/files.h"
#include "sample/formats/definitions.h"
#include "sample/formats/text_table.h"

namespace sample {
namespace {

constexpr std::string_view kScrambledFiles[] = {
    "items.def",   "ammo.def", "weapon.def", "powerup.def", "farppos.def",   "hudfx.def", "hudpos.def",
    "wingpos.def", "*.aip",    "*.ldo",      "*.cin",       "*.c[0-9][0-9]", "*.adm",
};

std::uint32_t keyFor(std::string_view name, bool archived)
{
    // Must come before the table, whose "*.adm" also matches these names and would give them the
    // definition key.
    if (platform::matchesPattern(name, "wpn_*.adm"))
        return kWeaponAnimationKey;
    // Outside an archive such a file falls through to the plain key, as no pattern in the table
    // matches it.
    if (archived && platform::matchesPattern(name, "*.ptl"))
        return kDefinitionKey;
    for (std::string_view pattern : kScrambledFiles) {
        if (platform::matchesPattern(name, pattern))
            return kDefinitionKey;
    }
    return kPlainTextKey;
}

} // namespace

std::optional<Bytes> packText(std::string_view name, std::string_view text, bool archived)
{
    if (platform::matchesPattern(name, "*.bin")) {
        const auto sections = parseTextTable(text);
        return sections ? std::optional(writeTextTable(*sections)) : std::nullopt;
    }
    if (platform::matchesPattern(name, "*.kda")) {
        const auto file = cfg_Parse(bytes_OfText(withCrLf(text)));
        return file ? std::optional(writeCompiledSections(*file)) : std::nullopt;
    }
    return writeDefinitions(text, keyFor(name, archived));
}

} // namespace sample
