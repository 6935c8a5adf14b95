// The yardstick for frame times, and what the device layer costs over plain OpenGL.
#include "bench/gl_program.h"
#include "platform/gpu/frame_profile.h"
#include "tests/support/test_device.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
// Each material comes up 100 times a frame, and never twice running, so every draw changes the
// texture.
constexpr int kDraws = 2000, kMaterials = 20;
constexpr int kTextureSide = 256;

// 40 bytes without gaps. The attribute pointers in setUpPlainPipeline and the vertex format in
// small_draws both describe this layout and must change with it.
struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v, u1, v1;
};
using Quad = std::array<Vertex, 4>;

Quad quadAt(float x, float y, float width, float height)
{
    // u and v are 0 or 1 and pick the corner. They also serve as both sets of texture coordinates,
    // so the whole texture spans the quad.
    const auto corner = [&](float u, float v) {
        // The alpha of 0xC0 is 192 of 255, about 0.75, so blended quads really mix with what is
        // behind them.
        return Vertex{x + u * width, y + v * height, 0, 1, 0xC0FFFFFF, 0, u, v, u, v};
    };
    // A triangle strip needs this zigzag order: the first three corners make one triangle and the
    // last three the other.
    return {corner(0, 0), corner(1, 0), corner(0, 1), corner(1, 1)};
}

Quad smallQuad(int draw)
{
    // 50 columns, 20 pixels apart, and 40 rows, 19 apart. The last draw, 1999, is in column 49 and
    // row 39, at 980, 741. With a side of 16 it ends at 996, 757, so all quads fit in the window
    // and none overlap.
    return quadAt(float(draw % 50 * 20), float(draw / 50 * 19), 16, 16);
}

bool blends(int material)
{
    // Draws step through the materials one by one and kMaterials is even, so blending switches at
    // every draw, also from material 19 back to 0.
    return material % 2 == 1;
}

std::vector<std::unique_ptr<gpu::Texture>> makeTextures(gpu::Device& device, int count, int side)
{
    std::vector<std::unique_ptr<gpu::Texture>> textures;
    std::vector<uint32_t> pixels(size_t(side * side));
    uint32_t noise = 1;
    // The noise runs on from one texture to the next, so their contents differ but are the same in
    // every run. The unsigned product wraps round, which is well defined.
    for (int i = 0; i < count; ++i) {
        for (uint32_t& pixel : pixels)
            pixel = noise = noise * 1664525 + 1013904223;
        textures.push_back(device.createTexture(side, side, 1, gpu::Format::A8R8G8B8));
        textures.back()->write(pixels);
    }
    return textures;
}

// Plain OpenGL in the device's context and back buffer.
void setUpPlainPipeline(const char* color)
{
    // 512 and 384 are half of kWidth and kHeight and must follow them. They take pixels to the
    // range of -1 to 1: x = 256 gives 256.5 / 512 - 1, about -0.5. Depth and rhw are ignored.
    const char* vertexSource = R"(#version 330 core
        layout(location = 0) in vec4 place; layout(location = 1) in vec4 diffuse; layout(location = 2) in vec2 coord;
        out vec4 tint; out vec2 at;
        void main() { gl_Position = vec4((place.xy + 0.5) / vec2(512, 384) - 1.0, 0, 1); tint = diffuse; at = coord; })";
    // The colour is a GLSL expression pasted into main, which may use first, second, at and tint.
    const std::string fragmentSource = R"(#version 330 core
        in vec4 tint; in vec2 at; out vec4 fragment; uniform sampler2D first, second;
        void main() { fragment = )" + std::string(color) +
                                       "; }";

    const GLuint program = useGlProgram(vertexSource, fragmentSource.c_str());
    // This needs the program to be current, as useGlProgram leaves it. The sampler named first
    // keeps its default unit, 0. If the expression doesn't use second, its location is -1, which
    // OpenGL ignores silently.
    glUniform1i(glGetUniformLocation(program, "second"), 1);

    GLuint buffer = 0, sampler = 0;
    glGenBuffers(1, &buffer);
    // The buffer stays bound, because drawPlainQuad maps whatever is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // One slot of 160 bytes for each draw of a frame, 320,000 bytes in all.
    glBufferData(GL_ARRAY_BUFFER, kDraws * sizeof(Quad), nullptr, GL_STREAM_DRAW);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    // A colour written as 0xAARRGGBB lies in little-endian memory as blue, green, red, alpha.
    // GL_BGRA puts the channels back in order, and normalising brings them to 0 to 1.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, diffuse)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    for (const GLuint attribute : {0, 1, 2})
        glEnableVertexAttribArray(attribute);
    glGenSamplers(1, &sampler);
    // The default filter reads mipmaps, which these textures of a single level don't have. Sampler
    // objects override the settings of the textures bound to their units.
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindSampler(0, sampler);
    glBindSampler(1, sampler);
    glViewport(0, 0, kWidth, kHeight);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Writes the quad into its slot and draws it from there. The mapping is unsynchronized, so OpenGL
// doesn't wait for earlier draws: a slot may be used only once a frame, and measure finishes the
// device before the slots come round again.
void drawPlainQuad(const Quad& quad, int slot)
{
    *static_cast<Quad*>(glMapBufferRange(GL_ARRAY_BUFFER, slot * GLintptr(sizeof quad), sizeof quad,
                                         GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT)) = quad;
    glUnmapBuffer(GL_ARRAY_BUFFER);
    // Slot 3 starts at vertex 12, which is byte 480, just where the mapping above put it.
    glDrawArrays(GL_TRIANGLE_STRIP, slot * 4, 4);
}

// The first frame builds the shaders, and is not timed.
template <typename DrawFrame>
void measure(benchmark::State& state, gpu::Device& device, DrawFrame drawFrame)
{
    drawFrame();
    device.finish();
    for ([[maybe_unused]] auto _ : state) {
        drawFrame();
        // Finishing is part of the timed work, so the time covers carrying out the draws and not
        // only issuing them.
        device.finish();
    }
}

// Covers the window once with a blended quad that reads two textures. The time depends mostly on
// filling pixels, as there is a single draw.
void reference_pass(benchmark::State& state)
{
    // The device comes first, since the OpenGL calls below need its context.
    const TestDevice device(kWidth, kHeight);
    const auto textures = makeTextures(*device, 2, kTextureSide);
    setUpPlainPipeline("texture(first, at) * texture(second, at) * tint");
    for (GLuint unit = 0; unit < textures.size(); ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, textures[unit]->glName());
    }
    glEnable(GL_BLEND);
    measure(state, *device, [] { drawPlainQuad(quadAt(0, 0, kWidth, kHeight), 0); });
}

// Draws the same quads, textures and blending as small_draws, but with bare OpenGL calls. The
// difference between the two times is what the device layer costs.
void small_draws_direct(benchmark::State& state)
{
    const TestDevice device(kWidth, kHeight);
    const auto textures = makeTextures(*device, kMaterials, 16);
    setUpPlainPipeline("texture(first, at) * tint");
    glActiveTexture(GL_TEXTURE0);
    measure(state, *device, [&] {
        for (int draw = 0; draw < kDraws; ++draw) {
            const int material = draw % kMaterials;
            glBindTexture(GL_TEXTURE_2D, textures[size_t(material)]->glName());
            (blends(material) ? glEnable : glDisable)(GL_BLEND);
            drawPlainQuad(smallQuad(draw), draw);
        }
    });
}

void small_draws(benchmark::State& state)
{
    using namespace gpu;
    const TestDevice device(kWidth, kHeight);
    const auto textures = makeTextures(*device, kMaterials, 16);
    device->setRenderState(RenderState::DepthEnable, false);
    device->setRenderState(RenderState::SourceBlend, Blend::SourceAlpha);
    device->setRenderState(RenderState::DestBlend, Blend::InverseSourceAlpha);
    // Multiplies the texture's alpha by the vertex's, as texture * tint does in the plain shader.
    device->setStageState(0, StageState::AlphaOp, TextureOp::Modulate);
    device->setStageState(0, StageState::MinFilter, Filter::Linear);
    device->setStageState(0, StageState::MagFilter, Filter::Linear);
    // Names the fields of Vertex in full. The second coordinate set is declared because it is in
    // the data, though only stage 0 gets a texture.
    device->setVertexFormat(kVertexScreenPosition | kVertexDiffuse | kVertexSpecular | vertexCoordSets(2));
    measure(state, *device, [&] {
        for (int draw = 0; draw < kDraws; ++draw) {
            const int material = draw % kMaterials;
            device->setTexture(0, textures[size_t(material)].get());
            device->setRenderState(RenderState::AlphaBlend, blends(material));
            const Quad quad = smallQuad(draw);
            device->drawUser(Primitive::TriangleStrip, 2, std::as_bytes(std::span(quad)), sizeof(Vertex));
        }
    });
}

// Showing a finished picture of the campaign's size in a window of the same size. The counters give the processor time
// that it takes the game's thread and the renderer's own threads.
void picture_present(benchmark::State& state)
{
    const TestDevice device(kWidth, kHeight);
    device->clear(gpu::kClearTarget, 0xFF406080, 1);
    // One present before the clocks are read keeps the cost of the first one out of the counters.
    device->present();
    device->finish();
    const double mainBegan = gpu::profile_ThreadSeconds();
    const double othersBegan = gpu::profile_OtherThreadsSeconds();
    for ([[maybe_unused]] auto _ : state) {
        device->present();
        device->finish();
    }
    // Turns total seconds into milliseconds for each present: 0.5 s over 250 presents gives 2 ms.
    const double perPresent = 1000.0 / double(state.iterations());
    state.counters["main_ms"] = (gpu::profile_ThreadSeconds() - mainBegan) * perPresent;
    state.counters["other_ms"] = (gpu::profile_OtherThreadsSeconds() - othersBegan) * perPresent;
}

// Real time is used because work on other threads or the graphics processor would be missing from
// this thread's processor time.
BENCHMARK(reference_pass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(picture_present)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(small_draws)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(small_draws_direct)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
