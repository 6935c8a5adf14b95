#pragma once

// Draws rigid models, with their mirrors and the lights that they project. The inputs are one matrix for each node,
// usually the object's world matrix for all of them; see model_ComputeNodeMatrices.

#include "models/model_object.h"
#include "models/render_model.h"

#include <span>

enum class SortedBatches { Queue, DrawAtOnce };

// A light of the object that somebody sits in, in world space.
struct CarriedLight {
    ModelLight light;
    Mat4 projector;
    Vec3 direction;
};

struct ModelDrawState {
    bool drawEnabled = true;
    bool skinnedDrawEnabled = true;
    bool cullFlipped = false;
    const Mat4* mirror = nullptr; // The reflection, while a mirror has other models drawn into it.
    std::vector<CarriedLight> carriedLights;
};

extern ModelDrawState model_DrawState;

void model_Draw(const RenderModel& part, std::span<const Mat4> inputs);

// Without mirrors and projected lights. The world matrix, if any, follows every node's.
void model_DrawParts(const RenderModel& part, std::span<const Mat4> inputs, const Mat4* world, SortedBatches sorted);

// Set for a view that is seen mirrored.
void model_SetCullMode(bool flipped);

// The skinned models drawn next are lit by this model's projected lights.
void model_CollectLights(const ModelObject& model, const Mat4& objectMatrix);
void model_ClearLights();

void model_ToggleDraw();
void model_ToggleSkinnedDraw();
