/*
 * Helps the draw types build node matrices, hide nodes, choose flip-book frames and hand a part to
 * the right renderer. A caller fills the nodes, changes or hides some, then draws, and must finish
 * with them before the next fill, because all fills share one array.
 */
#include "world/draw_support.h"

#include "graphics/render_state.h"
#include "models/model_draw.h"
#include "models/render_model.h"
#include "models/skinned_draw.h"
#include "world/object_store.h"
#include "world/play_state.h"

#include <algorithm>

std::uint32_t drawtype_HiddenNodes = 0;

Mat4 drawtype_ObjectMatrix(const WorldObject& object)
{
    if (object.has(ObjectFlag::StaticMatrix))
        return math_FixedToD3DMatrix(object.matrix);
    // A scale of 0 means that the object is not scaled.
    const Fixed scale = obj_Scale(object);
    return scale != 0 ? math_BuildObjectMatrixD3DScaled(object.pose, scale) : math_BuildObjectMatrixD3D(object.pose);
}

std::span<Mat4> drawtype_FillNodes(const RenderModel& part, const Mat4& matrix)
{
    static std::array<Mat4, kMaxModelNodes> shared;
    const std::span<Mat4> nodes = std::span(shared).first(part.nodeCount());
    std::ranges::fill(nodes, matrix);
    return nodes;
}

void drawtype_HideNodes(std::span<Mat4> nodes, std::uint32_t mask)
{
    // A hidden node is marked by a zero in m[3][3]. The next fill writes whole matrices, so no
    // mark outlives its part.
    for (std::size_t node = 0; node < nodes.size(); ++node)
        if (std::uint64_t(mask) >> node & 1)
            nodes[node].m[3][3] = 0;
}

void drawtype_DrawPart(const RenderModel& part, std::span<const Mat4> nodes)
{
    if (part.skinned)
        model_DrawSkinned(part, nodes);
    else
        model_Draw(part, nodes);
}

TextureFrameScope::TextureFrameScope(const RenderModel& part)
{
    const std::uint32_t milliseconds = gameloop_State.frameCounter * kPumpMilliseconds;
    // At 1350 ms, with 100 ms a frame and 4 frames, this picks 13 % 4 = 1.
    if (part.frameTime > 0)
        gsys_PartVariants[0] = int(milliseconds / part.frameTime % part.frameCount);
}

TextureFrameScope::~TextureFrameScope()
{
    // Set to 0, not to its earlier value, so these scopes must not be nested.
    gsys_PartVariants[0] = 0;
}
