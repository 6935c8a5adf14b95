#pragma once

// Draws models whose vertices follow several nodes at once.

#include "models/render_model.h"

#include <span>

enum class SkinningMode { None, Shader, Processor, IndexedBlending, TwoMatrices };

void model_DrawSkinned(const RenderModel& part, std::span<const Mat4> inputs);

// Without projected lights. The world matrix, if any, follows every node's.
void model_DrawSkinnedParts(const RenderModel& part, std::span<const Mat4> inputs, const Mat4* world);

// None except while a skinned model is being drawn.
SkinningMode model_SkinningMode();
