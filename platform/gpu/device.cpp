// Opening, losing and resetting the device, and creating its resources.
#include "platform/gpu/context.h"
#include "platform/sdl_window.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

namespace gpu {

// Set and cleared together with openDevice, and null while no device is open.
Context* activeContext = nullptr;

namespace {

constexpr int kMaxBackBufferSide = 8192;
constexpr size_t kMaxBufferBytes = kAdapterCaps.textureMemory;

// Does not own the device; the caller of Device::create does, and the destructor clears this.
Device* openDevice = nullptr;
// Counts up and is not reset when a device closes, so the next device gets a different serial.
uint32_t devicesOpened = 0;
int errorCount = 0;

void collectGlErrors()
{
    // A lost OpenGL context may report errors for ever.
    constexpr int kMaxErrorFlags = 8;
    // Each call to glGetError clears one flag, so it is repeated until none is left or the limit
    // is reached.
    for (int i = 0; i < kMaxErrorFlags && glGetError() != GL_NO_ERROR; ++i)
        countError();
}

bool isValid(const PresentParameters& parameters)
{
    return std::min(parameters.width, parameters.height) > 0 &&
           std::max(parameters.width, parameters.height) <= kMaxBackBufferSide;
}

bool fitsTexture(int width, int height)
{
    return width > 0 && height > 0 && width <= kAdapterCaps.maxTextureWidth && height <= kAdapterCaps.maxTextureHeight;
}

// Checks width, height and format for every kind of texture. Depth is left to the caller, as in
// createVolumeTexture.
std::unique_ptr<Texture> makeTexture(const TextureShape& shape, Pool pool)
{
    if (!fitsTexture(shape.width, shape.height) || !supportsTextureFormat(shape.format))
        return nullptr;
    return std::make_unique<Texture>(shape, pool);
}

// A software renderer allocates and frees megabytes of commands in every frame, in blocks below 2 MB. Were the C
// library to hand that memory back to the system each time, the page faults would cost more than the draws. Larger
// blocks come only with loading (textures, buffers, files); they get pages of their own, which go back when they are
// freed, so that what a mission leaves behind does not stay resident as holes in the heap.
void keepFreedMemory()
{
    // Setting these by hand also stops the C library from adjusting its thresholds as blocks are
    // freed.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 2 << 20);
}

// A renderer that fills pixels on the processor's threads names itself so.
bool rendersInSoftware()
{
    // The name is null when OpenGL cannot answer, and a string_view must not be built from null.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    return std::ranges::any_of(std::array{"llvmpipe", "softpipe", "swrast"},
                               [&](const char* kind) { return renderer.find(kind) != std::string_view::npos; });
}

SDL_GLContext createGlContext(SDL_Window* window)
{
    // The attributes affect only contexts created after they are set. SDL also makes the new
    // context current, so OpenGL calls can follow at once.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    return SDL_GL_CreateContext(window);
}

} // namespace

void countError()
{
    ++errorCount;
}

int takeErrorCount()
{
    if (activeContext) {
        // The waiting draws go out first, so that their errors count in this answer. Without a
        // device, errors counted earlier are still returned and cleared.
        activeContext->flushBatch();
        collectGlErrors();
    }
    return std::exchange(errorCount, 0);
}

Device* currentDevice()
{
    return openDevice;
}

std::unique_ptr<Device> Device::create(const PresentParameters& parameters)
{
    const auto refuse = [](const char* reason) {
        std::fprintf(stderr, "Cannot open the 3-D device: %s\n", reason);
        return nullptr;
    };
    // The device and its context are reached through single global pointers, so a second device
    // would displace the first.
    if (openDevice)
        return refuse("it is open already");
    if (!isValid(parameters))
        return refuse("the picture size is out of range");

    auto context = std::make_unique<Context>();
    context->window = platform::nativeWindow();
    if (!context->window)
        return refuse("there is no window");
    context->glContext = createGlContext(context->window);
    if (!context->glContext)
        return refuse(SDL_GetError());
    context->serial = ++devicesOpened;
    context->parameters = parameters;
    // The constructor is private, which puts it out of reach of make_unique.
    return std::unique_ptr<Device>(new Device(std::move(context)));
}

// Expects the context's OpenGL context to be current already.
Device::Device(std::unique_ptr<Context> opened) : context(std::move(opened))
{
    openDevice = this;
    activeContext = context.get();
    keepFreedMemory();
    // Swapping does not wait for the display's refresh.
    SDL_GL_SetSwapInterval(0);

    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    // The core profile cannot draw without a bound vertex array.
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &context->batch.ring);
    glGenFramebuffers(1, &context->targetFramebuffer);
    glDisable(GL_DITHER);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    context->submitsInPortions = rendersInSoftware();
    // The two settings are opposites: a software renderer gets its draws in portions and keeps its
    // buffer storage, a graphics card the reverse.
    context->replacesDiscardedStorage = !context->submitsInPortions;

    context->createBackBuffer();
    context->resetState();
}

Device::~Device()
{
    openDevice = nullptr;
    activeContext = nullptr;
    // When the window has gone first, it has taken the current context with it.
    if (SDL_GL_GetCurrentContext() == context->glContext) {
        collectGlErrors();
        SDL_GL_MakeCurrent(context->window, nullptr);
    }
    // Once SDL's video part has shut down, the OpenGL context is no longer SDL's to delete.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_GL_DeleteContext(context->glContext);
}

bool Device::reset(const PresentParameters& parameters)
{
    // Ready and NeedsReset both pass. After a loss, status() must therefore be called once before
    // a reset can succeed.
    if (context->status == DeviceStatus::Lost || !isValid(parameters))
        return false;
    // The waiting draws belong to the old back buffer, so they go out before it is destroyed.
    // createBackBuffer takes no arguments, so the new parameters are stored before it runs.
    context->flushBatch();
    context->destroyBackBuffer();
    context->parameters = parameters;
    context->status = DeviceStatus::Ready;
    context->inScene = false;
    context->createBackBuffer();
    context->resetState();
    return true;
}

const PresentParameters& Device::parameters() const
{
    return context->parameters;
}

DeviceStatus Device::status()
{
    // Asking changes the answer: the call that returns Lost also moves the status on, so a caller
    // that ignores the result will not see Lost again for that loss.
    if (context->status == DeviceStatus::Lost)
        return std::exchange(context->status, DeviceStatus::NeedsReset);
    return context->status;
}

void Device::forceLoss()
{
    // Draws made before the loss are flushed while the status still has its old value.
    context->willChange(kStaleEverything);
    context->status = DeviceStatus::Lost;
    ++context->lossCount;
}

bool Device::beginScene()
{
    // The old value decides the answer, so a second call inside a scene returns false and leaves
    // the scene open.
    return !std::exchange(context->inScene, true);
}

bool Device::endScene()
{
    return std::exchange(context->inScene, false);
}

void Device::dropPrograms()
{
    // The waiting draws still need their program, so they go out first. Unbinding comes next
    // because OpenGL puts off deleting a program for as long as it is in use.
    context->flushBatch();
    glUseProgram(0);
    if (hasSeparateStages())
        glBindProgramPipeline(0);
    for (auto& [key, program] : context->programs)
        program.release();
    for (auto* stages : {&context->vertexStages, &context->fragmentStages}) {
        for (const auto& [source, stage] : *stages)
            glDeleteProgram(stage.glName());
        stages->clear();
    }
    context->programs.clear();
    // It would otherwise point to an entry that clearing the map has destroyed. Marking the
    // program stale makes the next draw look one up again.
    context->program = nullptr;
    context->willChange(kStaleProgram);
}

int Device::builtProgramCount() const
{
    return context->builtPrograms;
}

void Device::finish()
{
    // glFinish waits only for commands that OpenGL has been given, and the batch has not been
    // handed over yet.
    context->flushBatch();
    glFinish();
}

std::unique_ptr<VertexBuffer> Device::createVertexBuffer(size_t bytes, Usage usage, Pool pool)
{
    return bytes > 0 && bytes <= kMaxBufferBytes ? std::make_unique<VertexBuffer>(bytes, usage, pool) : nullptr;
}

std::unique_ptr<IndexBuffer> Device::createIndexBuffer(size_t bytes, Usage usage, Pool pool)
{
    return bytes > 0 && bytes <= kMaxBufferBytes ? std::make_unique<IndexBuffer>(bytes, usage, pool) : nullptr;
}

std::unique_ptr<Texture> Device::createTexture(int width, int height, int levels, Format format, Pool pool)
{
    const int allLevels = fullMipCount(width, height);
    // Where the complete chain has 4 levels, a request for 10 is cut to 4, and 0 or a negative
    // count also gives 4.
    levels = levels > 0 ? std::min(levels, allLevels) : allLevels;
    return makeTexture({.width = width, .height = height, .levels = levels, .format = format}, pool);
}

std::unique_ptr<Texture> Device::createTargetTexture(int width, int height, Format format)
{
    return createTexture(width, height, 1, format, Pool::Default);
}

std::unique_ptr<Texture> Device::createCubeTexture(int edge, Format format)
{
    return makeTexture({.kind = TextureKind::Cube, .width = edge, .height = edge, .format = format}, Pool::Default);
}

std::unique_ptr<Texture> Device::createVolumeTexture(int width, int height, int depth)
{
    constexpr int kMaxVolumeSide = 256;
    // Only depth needs a lower bound here, since makeTexture refuses a width or height below 1.
    if (depth <= 0 || std::max({width, height, depth}) > kMaxVolumeSide)
        return nullptr;
    return makeTexture({.kind = TextureKind::Volume, .width = width, .height = height, .depth = depth}, Pool::Default);
}

std::unique_ptr<DepthBuffer> Device::createDepthBuffer(int width, int height, Format format)
{
    // The format is checked but not passed on; the buffer is made from its size alone.
    if (!fitsTexture(width, height) || !supportsDepthFormat(format))
        return nullptr;
    return std::make_unique<DepthBuffer>(width, height);
}

std::unique_ptr<Texture> Device::createTexture(const ImageFile& file, int levels, Format format, int firstLevel)
{
    if (file.levels.empty() || file.levels[0].pixels.empty())
        return nullptr;

    size_t fileLevel = 0;
    // Points at a level of the file while there are any left, and at filtered after that.
    const Image* image = &file.levels[0];
    Image filtered;
    const auto stepDown = [&] {
        if (++fileLevel < file.levels.size()) {
            image = &file.levels[fileLevel];
        } else {
            // The source may be filtered itself; halve has finished reading it before the
            // assignment replaces it.
            filtered = halve(*image);
            image = &filtered;
        }
    };

    // Both conditions must be met. With a limit of 2048, a 4096 by 4096 picture steps down once
    // whether firstLevel is 0 or 1, and twice for firstLevel 2, which starts at 1024.
    while (int(fileLevel) < firstLevel || !fitsTexture(image->width, image->height))
        stepDown();
    auto texture = createTexture(image->width, image->height, levels, format == Format::Unknown ? file.format : format);
    // Level 0 takes the picture on which the loop above stopped, and each later level the next one
    // down. If the texture could not be created, nothing is written and null is returned.
    for (int level = 0; texture && level < texture->levelCount(); ++level, stepDown())
        texture->write(image->pixels, level);
    return texture;
}

} // namespace gpu
