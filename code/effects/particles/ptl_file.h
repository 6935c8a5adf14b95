#pragma once

// The ".ptl" files: "[particledef]", "[effectdef]" and "[tabledef]" blocks in the syntax of effects/section_reader.h.
// Unknown blocks and keys are passed over, and a text too long for its field is cut.

#include "effects/particles/particle_defs.h"
#include "effects/section_reader.h"

// These return the number of blocks. A definition whose id is taken is dropped, so the first file read wins.
int ptclmgr_LoadFile(ParticleManager& manager, std::string_view path);
int ptclmgr_LoadMemory(ParticleManager& manager, std::string_view text, std::string_view sourceName);
int ptclmgr_ParseBlocks(ParticleManager& manager, const DefFile& file, std::string_view sourceName);

void ptclmgr_ParseParticleDef(const DefNode& block, ParticleDefData& data);
void ptclmgr_ReadEffectDef(const DefNode& block, EffectDef& effect);
void ptclmgr_ReadTableDef(const DefNode& block, TableDef& table);

// Null when the block lacks the key. The getters then return false and leave the value alone.
const std::vector<DefValue>* propmap_Find(const DefNode& block, std::string_view key);
bool propmap_GetFloat(const DefNode& block, std::string_view key, float& value);
bool propmap_GetFloat3(const DefNode& block, std::string_view key, platform::Vec3& value);
bool propmap_GetColor(const DefNode& block, std::string_view key, std::uint32_t& value);
bool propmap_GetInt(const DefNode& block, std::string_view key, int& value);
bool propmap_GetString(const DefNode& block, std::string_view key, std::string_view& value);

CurveModifiers ptcl_ParseModifiers(std::string_view text);

// Turns the name "fade invert" into the name "fade" and a modifier.
void ptcl_SplitFuncModifiers(TableFuncRef& function);

ParticleBlend ptcl_ParseBlendName(std::string_view name);

// These append one block. A graphic's own alpha is not written, and a derived table not at all.
void particledef_Write(const ParticleDef& definition, std::string& file);
void effectdef_Write(const EffectDef& effect, std::string& file);
void tabledef_Write(const TableDef& table, std::string& file);
