#pragma once

// Models are read once for each name and shared. The cache owns them from the start of a level to its end, and keeps
// the options that shape the models loaded next.

#include "models/model_object.h"

#include <span>
#include <string_view>

struct GhwCaps;

// Device features that the models can be told to do without.
enum class ModelFeature : std::uint32_t {
    HardwareTransform = 0x1,
    VertexShaders = 0x2,
    PixelShaders = 0x4,
    IndexedBlending = 0x8,
};

struct ModelLoadOptions {
    int variant = 0;              // The mission's climate, which picks each material's colour and texture.
    std::uint32_t lightColor = 0; // Scales vertex colours; 0 leaves them.
    std::uint32_t materialFlags = 0;
    std::uint32_t materialMask = ~0u;
    std::uint32_t textureDetail = 0; // Added to the flags of every texture load.
    bool limitTextureSize = true;
};

const ModelLoadOptions& model_LoadOptions();
void gpm_SetVariant(int variant);
void gpm_SetLightColor(std::uint32_t color);
void model_SetTextureDetail(int level);

// These two last until a model has been read.
void model_SetMaterialFlags(std::uint32_t add, std::uint32_t clear);
void model_SetTextureLimit(bool allowLarge);

// The device's capabilities at the last level reset, less the features switched off.
const GhwCaps& model_Caps();

// Null when the file is missing or damaged. loadedNow tells whether this call read it.
ModelObject* model_LoadCached(std::string_view fileName, bool* loadedNow = nullptr);

// The newest first.
std::span<ModelObject* const> model_CachedModels();

// Takes the model out of the cache and frees it.
void gpm_Free(ModelObject& model);

void model_ResetLevel(Flags<ModelFeature> switchedOff);
void model_FreeAll();

// The first point of that name, whatever its case, or null.
const ModelUserPoint* model_FindPoint(const ModelObject& model, std::string_view name);

// The last thing that the model code had to say, kept for whoever is debugging.
void model_Trace(std::string_view line);
std::string_view model_LastTrace();
