// The back buffer, render targets, clearing, reading back and presenting.
#include "platform/gpu/context.h"
#include "platform/gpu/frame_profile.h"
#include "platform/gpu/image_formats.h"
#include "platform/gpu/program_sources.h"
#include "platform/sdl_window.h"

#include <SDL.h>

#include <algorithm>

namespace gpu {
namespace {

// A sample count of 0 gives ordinary single-sampled storage, so one call serves both kinds of back
// buffer.
GLuint createRenderbuffer(GLenum format, int samples, const PresentParameters& size)
{
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.width, size.height);
    return buffer;
}

// The new framebuffer stays bound for drawing and reading, and createBackBuffer relies on that
// when it attaches images right afterwards.
GLuint createBoundFramebuffer()
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return framebuffer;
}

// Null pixels allocate the texture without defining its contents. The linear filter is needed
// because the default one expects mip levels, and this texture has only one.
GLuint createScreenTexture(int width, int height, const void* pixels)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// glClear obeys the colour, depth and stencil write masks, so a mask left by an earlier draw would
// hold back part of a clear. The state groups are marked stale because the masks are changed
// behind the cached state.
void openWriteMasks(Context& context)
{
    context.willChange(kStaleBlend | kStaleDepth | kStaleStencil);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(~0u);
}

// Leaves the finished picture in the back buffer's texture, and that texture's framebuffer bound for reading.
void resolveBackBuffer(Context& context)
{
    // Draws still queued belong to this picture and must land before it is copied.
    context.flushBatch();
    const BackBuffer& buffer = context.backBuffer;
    // This is a renderbuffer name, not a count. When it is 0, drawing already went into the
    // texture and there is nothing to resolve. Otherwise the blit merges the samples, with equal
    // rectangles because a multisampled source cannot be scaled.
    if (buffer.samples) {
        const int width = context.parameters.width, height = context.parameters.height;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, buffer.drawFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, buffer.textureFramebuffer);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, buffer.textureFramebuffer);
}

void drawThroughGammaRamp(Context& context, const platform::Area& area)
{
    // The pass replaces the program, textures, tests and viewport directly, so all cached state is
    // given up. The present program is linked at first use and then kept.
    context.willChange(kStaleEverything);
    context.program = nullptr;
    if (!context.presentProgram)
        context.presentProgram = linkShaders(kPresentVertexSource, kPresentPixelSource);
    glUseProgram(context.presentProgram);
    context.wholeProgramMayBeInUse = true;

    const GLuint textures[] = {context.backBuffer.texture, context.gammaTexture};
    // Unit 0 gets the picture and unit 1 the gamma table. Sampler objects override a texture's own
    // filter and wrap settings, so they are unbound to let those of createScreenTexture apply. The
    // records are zeroed so that no resource looks bound there.
    for (GLuint unit = 0; unit < std::size(textures); ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, textures[unit]);
        glBindSampler(unit, 0);
        context.boundTextures[unit] = context.boundSamplers[unit] = 0;
    }
    for (const GLenum test : {GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE})
        glDisable(test);
    // A line polygon mode left over from drawing would show only the triangle's outline.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glViewport(area.x, area.y, area.width, area.height);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Returns the window's size as a rectangle, and leaves the window bound for drawing.
Rect drawIntoWindow(Context& context)
{
    // This must come before the window is bound, since resolving changes the draw framebuffer too.
    resolveBackBuffer(context);
    Rect window;
    SDL_GL_GetDrawableSize(context.window, &window.right, &window.bottom);
    const int width = context.parameters.width, height = context.parameters.height;
    const platform::Area area = platform::fitPicture({width, height}, {window.right, window.bottom});

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    openWriteMasks(context);
    // The window is cleared only where the picture leaves a border; otherwise the picture covers
    // every pixel anyway.
    if (area.width < window.right || area.height < window.bottom) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (context.gammaTexture) {
        drawThroughGammaRamp(context, area);
    } else {
        // The vertical ends are swapped because row 0 is the top of the back buffer but the bottom
        // of the window. With area.y 60 and height 600, source row 0 lands at the edge 660 and the
        // last row at 60. Smoothing is used only when the width changes.
        glBlitFramebuffer(0, 0, width, height, area.x, area.y + area.height, area.x + area.width, area.y,
                          GL_COLOR_BUFFER_BIT, area.width == width ? GL_NEAREST : GL_LINEAR);
    }
    return window;
}

// Reads whatever framebuffer is bound for reading, so the caller binds it first. Image row 0 is
// OpenGL's row 0, with no flip here.
Image readPixels(int width, int height)
{
    Image image(width, height);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

// The shader compiler keeps its library of built-in functions, several megabytes in a software renderer, until it is
// told that no shaders are coming for a while. New shaders come in bursts, when a mission starts and as it shows what
// it had not shown before, so it is told after each frame that built some, and builds the library again for the next.
void releaseCompiler(Context& context)
{
    if (!context.builtShaders)
        return;
    // Cleared even when the compiler cannot be released, so the question is asked once for each
    // burst.
    context.builtShaders = false;
    if (canReleaseCompiler())
        glReleaseShaderCompiler();
}

} // namespace

void Context::createBackBuffer()
{
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request of 8 with a limit of 4 gives 4, and a request of 1 or less gives 0. If the limit
    // leaves just 1, the test below still chooses the single-sampled path.
    const int samples = parameters.samples > 1 ? std::min(parameters.samples, maxSamples) : 0;

    backBuffer.texture = createScreenTexture(parameters.width, parameters.height, nullptr);
    // Both names refer to one framebuffer until multisampling gives drawing its own.
    backBuffer.drawFramebuffer = backBuffer.textureFramebuffer = createBoundFramebuffer();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, backBuffer.texture, 0);
    if (samples > 1) {
        backBuffer.samples = createRenderbuffer(GL_RGBA8, samples, parameters);
        backBuffer.drawFramebuffer = createBoundFramebuffer();
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, backBuffer.samples);
    }
    // The depth buffer goes to the framebuffer bound last, which is the one drawn into. Its sample
    // count must equal that of the colour image, or the framebuffer is incomplete.
    backBuffer.depth = createRenderbuffer(GL_DEPTH24_STENCIL8, backBuffer.samples ? samples : 0, parameters);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, backBuffer.depth);

    openWriteMasks(*this);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Context::destroyBackBuffer()
{
    // Without multisampling the two framebuffer names are equal, and the samples name is 0. OpenGL
    // ignores deleting 0 or a name already deleted, so no case needs a test.
    glDeleteFramebuffers(1, &backBuffer.drawFramebuffer);
    glDeleteFramebuffers(1, &backBuffer.textureFramebuffer);
    glDeleteRenderbuffers(1, &backBuffer.samples);
    glDeleteRenderbuffers(1, &backBuffer.depth);
    glDeleteTextures(1, &backBuffer.texture);
    backBuffer = {};
}

void Context::bindTarget()
{
    unsubmittedPrimitives = 0;
    const RenderTarget& target = state.target;
    if (!target.texture) {
        glBindFramebuffer(GL_FRAMEBUFFER, backBuffer.drawFramebuffer);
        return;
    }
    // One framebuffer object serves every texture target, with its attachments replaced each time.
    // Attaching 0 as depth removes the buffer of the previous target, which would otherwise stay
    // in use.
    glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, glSurfaceTarget(target.texture->kind(), target.face),
                           target.texture->glName(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              target.depth ? target.depth->glName() : 0);
}

bool Device::setRenderTarget(const RenderTarget& target)
{
    constexpr int kLastCubeFace = 5;
    const Texture* texture = target.texture;
    // A refused target leaves the old one in place.
    if (texture && (!texture->usable() || texture->kind() == TextureKind::Volume || target.face < 0 ||
                    target.face > kLastCubeFace || (target.depth && !target.depth->usable())))
        return false;
    // Queued draws were meant for the old target and must reach it before the binding changes.
    // Without a texture, the given face and depth are dropped. The viewport is then reset to cover
    // the new target.
    context->flushBatch();
    context->state.target = texture ? target : RenderTarget{};
    context->bindTarget();
    return setViewport({.width = texture ? texture->width() : context->parameters.width,
                        .height = texture ? texture->height() : context->parameters.height});
}

RenderTarget Device::renderTarget() const
{
    return context->state.target;
}

bool Device::clear(ClearFlags flags, uint32_t color, float depth, uint32_t stencil, const Rect* area)
{
    const Viewport& viewport = context->state.viewport;
    // The clear is limited to the viewport and, if given, the area. A 640 by 480 viewport at the
    // origin with an area from 600,100 to 700,200 clears 600 to 640 by 100 to 200, or 4000 pixels.
    // An empty overlap counts as success.
    Rect cleared{viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height};
    if (area) {
        cleared = {std::max(cleared.left, area->left), std::max(cleared.top, area->top),
                   std::min(cleared.right, area->right), std::min(cleared.bottom, area->bottom)};
    }
    if (cleared.left >= cleared.right || cleared.top >= cleared.bottom)
        return true;

    profile_NoteClear(int64_t(cleared.right - cleared.left) * (cleared.bottom - cleared.top));
    openWriteMasks(*context);
    const Color channels = Color::fromArgb(color);
    glClearColor(channels.r, channels.g, channels.b, channels.a);
    glClearDepth(depth);
    glClearStencil(GLint(stencil));
    // glClear ignores the viewport but obeys the scissor, so the rectangle is applied this way.
    glScissor(cleared.left, cleared.top, cleared.right - cleared.left, cleared.bottom - cleared.top);
    glEnable(GL_SCISSOR_TEST);
    glClear((flags & kClearTarget ? GL_COLOR_BUFFER_BIT : 0) | (flags & kClearDepth ? GL_DEPTH_BUFFER_BIT : 0) |
            (flags & kClearStencil ? GL_STENCIL_BUFFER_BIT : 0));
    // The scissor would also cut the blits and clears of the resolve and present steps, which do
    // not set it themselves.
    glDisable(GL_SCISSOR_TEST);
    return true;
}

Image Device::readRenderTarget()
{
    const RenderTarget& target = context->state.target;
    // setRenderTarget accepts a nonzero face with a flat texture, where it has no meaning, but
    // read would refuse it; hence the 0.
    return target.texture ? target.texture->read(0, target.texture->kind() == TextureKind::Cube ? target.face : 0)
                          : readBackBuffer();
}

Image Device::readBackBuffer()
{
    resolveBackBuffer(*context);
    Image image = readPixels(context->parameters.width, context->parameters.height);
    // Resolving moved the framebuffer bindings, so the current target is bound again before more
    // drawing.
    context->bindTarget();
    return image;
}

Image Device::readWindow()
{
    // Draws the picture into the window without swapping, then reads it with any border and gamma.
    // Only the draw binding points at the window by then, so the read binding is set too. The flip
    // puts the top row first, as readBackBuffer has it.
    const Rect window = drawIntoWindow(*context);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    Image image = readPixels(window.right, window.bottom);
    context->bindTarget();
    flipRows(image);
    return image;
}

bool Device::present()
{
    if (context->status != DeviceStatus::Ready)
        return false;
    // The window is still bound after the swap, so the target is restored before the next frame
    // draws.
    drawIntoWindow(*context);
    SDL_GL_SwapWindow(context->window);
    releaseCompiler(*context);
    context->bindTarget();
    profile_EndFrame();
    return true;
}

void Device::endShaderBurst()
{
    releaseCompiler(*context);
}

void Device::setGammaRamp(const GammaRamp& ramp)
{
    std::array<uint32_t, std::tuple_size_v<GammaRamp>> levels;
    bool changesAnything = false;
    for (uint32_t i = 0; i < levels.size(); ++i) {
        // Scales 16 bits to 8 with rounding: 0xFFFF gives 255 and 0x8080 gives 128. The level sits
        // in the low byte, which GL_BGRA takes as blue on a little-endian machine.
        levels[i] = (ramp[i] * 255u + 0x7FFF) / 0xFFFF;
        changesAnything |= levels[i] != i;
    }
    glDeleteTextures(1, &context->gammaTexture);
    // A ramp that maps each level to itself gets no texture, and the name 0 makes drawIntoWindow
    // use the plain blit.
    context->gammaTexture = changesAnything ? createScreenTexture(int(levels.size()), 1, levels.data()) : 0;
}

} // namespace gpu
