#pragma once

// Turns one model material into its render passes, by its effect and by what the device can do.

#include "models/model_materials.h"

// Both load the textures that they need, and fill the material's own GMaterial for the effects that have one.
ModelPassSet gpm_CreateMaterialEx(const ModelObject& model, ModelMaterial& material); // For rigid models.
ModelPassSet gpm_CreateMaterial(const ModelObject& model, ModelMaterial& material);   // For skinned ones.
