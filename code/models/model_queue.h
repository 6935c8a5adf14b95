#pragma once

// The final matrices of a model's nodes, and the queue of the batches that are drawn back to front.

#include "models/render_model.h"

#include <span>

// Takes one input for each node; m[3][3] = 0 hides it. The result lasts until the next call, or is the inputs.
std::span<const Mat4> model_ComputeNodeMatrices(const RenderModel& part, std::span<const Mat4> inputs,
                                                const Mat4* world = nullptr);

// Draws the queued batches, the farthest first, and empties the queue.
void model_DrawQueued();
void model_ClearQueue();
