#pragma once

// The steps that the draw types have in common.

#include "core/base/maths.h"

#include <cstdint>
#include <span>

struct RenderModel;
struct WorldObject;

// The nodes of the building being drawn that the camera cannot see; the drawing pass sets it.
extern std::uint32_t drawtype_HiddenNodes;

// The object's matrix in the device's axes.
Mat4 drawtype_ObjectMatrix(const WorldObject& object);

// One copy for each node of the part, in an array that all draw types share.
std::span<Mat4> drawtype_FillNodes(const RenderModel& part, const Mat4& matrix);

void drawtype_HideNodes(std::span<Mat4> nodes, std::uint32_t mask);

// Rigid or skinned, as the part is.
void drawtype_DrawPart(const RenderModel& part, std::span<const Mat4> nodes);

// While it lives, the part's flip-book textures show the frame that the clock has reached.
class TextureFrameScope {
public:
    explicit TextureFrameScope(const RenderModel& part);
    ~TextureFrameScope();
    TextureFrameScope(const TextureFrameScope&) = delete;
    TextureFrameScope& operator=(const TextureFrameScope&) = delete;
};
