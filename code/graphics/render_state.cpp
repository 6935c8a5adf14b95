/*
 * Keeps the stack of draw state frames. A push copies the current frame and then alters the copy,
 * so settings carry over to inner frames until the matching pop drops them. The bottom frame is
 * never popped. Pushes and pops must pair up, even when the stack is full.
 */
#include "graphics/render_state.h"

#include "graphics/brelk/ghw.h"

std::array<int, kPartVariantSelectors> gsys_PartVariants;
ModelDrawHook gsys_ModelDrawHook;

namespace {

struct FrameStack {
    std::array<DrawStateFrame, 256> frames;
    std::size_t top = 0;

    // Pushes that found the stack full, and the frame that their callers may scribble on.
    int refused = 0;
    DrawStateFrame spare;
};

FrameStack stack;

} // namespace

DrawStateFrame& gsys_CurrentFrame()
{
    return stack.frames[stack.top];
}

void gsys_ResetStateStack()
{
    stack.top = 0;
    stack.refused = 0;
    gsys_CurrentFrame() = {};
}

DrawStateFrame& gsys_PushFrame()
{
    const DrawStateFrame& below = gsys_CurrentFrame();
    // 255 pushes fit above the bottom frame. Further ones are only counted, and gsys_PopState
    // takes those off first, so that pairs still match; the current frame meanwhile stays the
    // topmost stored one.
    if (stack.top + 1 == stack.frames.size()) {
        ++stack.refused;
        return stack.spare = below;
    }
    return stack.frames[++stack.top] = below;
}

void gsys_PushState()
{
    DrawStateFrame& frame = gsys_PushFrame();
    frame.useVariants = false;
    frame.bindPassMaterial = false;
    frame.bindPartMaterial = false;
    frame.overrideMaterial = nullptr;
    frame.applyAlphaRef = false;
    frame.applyTexCoordAnim = false;
    frame.applyLightMaterial = false;
    frame.excludeMask |= kPartNoProjectedLight;
}

void gsys_PushStateMarked()
{
    gsys_PushFrame().baseVertices = true;
}

void gsys_PushMatrix(const platform::Mat4& matrix)
{
    DrawStateFrame& frame = gsys_PushFrame();
    frame.clipWithMatrix = true;
    frame.baseVertices = true;
    frame.drawAtOnce = true;
    frame.clipMatrix = matrix;
}

void gsys_PopState()
{
    if (stack.refused > 0)
        --stack.refused;
    else if (stack.top > 0)
        --stack.top;
}

// The coordinate mode is set on Ghw and not in a frame, so popping alone would not reset it.
void gsys_PopMatrix()
{
    constexpr platform::Mat4 kIdentity = platform::Mat4::identity();
    gsys_PopState();
    Ghw.SetTexCoordMode(1, TexCoordMode::Own, &kIdentity);
}

void gsys_ClearPartVariants()
{
    gsys_PartVariants = {};
}

void gsys_SetModelDrawParams(void (*hook)(WorldObject*, int), WorldObject* object, int argument)
{
    gsys_ModelDrawHook = {hook, object, argument};
}
