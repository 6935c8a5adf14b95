#pragma once

// The final matrices of a model's nodes, and the queue of the batches that are drawn back to front.

#include "models/render_model.h"

#include <span>

// Takes one input for each node; m[3][3] = 0 hides it. The result lasts until the next call, or is the inputs.
std::span<const Mat4> model_ComputeNodeMatrices(const RenderModel& part, std::span<const Mat4> inputs,
                                                const Mat4* world = nullptr);

// All kMaxModelNodes matrices, as the last model that needed any computing left them.
std::span<const Mat4> model_GetNodeMatrices();

constexpr bool model_IsNodeVisible(const Mat4& matrix)
{
    return matrix.m[3][3] != 0;
}

// The larger key is drawn first. A full queue drops the batch. Its model must stay until the queue is emptied.
void model_QueueDraw(const Mat4& world, const ModelBuffers& buffers, const PrimBatch& batch, float key);

// Draws the queued batches, the farthest first, and empties the queue.
void model_DrawQueued();
void model_ClearQueue();
