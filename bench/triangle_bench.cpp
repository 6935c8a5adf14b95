// What the driver charges the thread that draws for a triangle, by where the triangle lies and how its vertices are
// named. With a software renderer that thread shades the vertices, clips, culls and sorts the triangles into the
// screen's tiles; only the filling is left to the renderer's own threads. Read main_us, the drawing thread's processor
// time for one triangle, across the cases.
#include "bench/gl_program.h"
#include "platform/gpu/frame_profile.h"
#include "tests/support/test_device.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kColumns = 128, kRows = 64; // Of the grid's squares, two triangles each.
constexpr int kDrawsPerRound = 10;

enum class Case { InView, FacingAwayCulled, BeyondTheFarEnd, AcrossTheSide, AcrossTheNearEnd, ShuffledOrder };
constexpr const char* kCaseNames[] = {"in view",         "facing away, culled", "beyond the far end",
                                      "across the side", "across the near end", "in view, shuffled"};

// Positions are given in clip space, with w = 1.
struct Vertex {
    float x, y, z, w;
    uint32_t diffuse;
    float u, v, u1, v1;
};

void setUpProgram()
{
    const char* vertexSource = R"(#version 330 core
        layout(location = 0) in vec4 place; layout(location = 1) in vec4 diffuse; layout(location = 2) in vec2 coord;
        out vec4 tint; out vec2 at;
        void main() { gl_Position = place; tint = diffuse; at = coord; })";
    const char* fragmentSource = R"(#version 330 core
        in vec4 tint; in vec2 at; out vec4 fragment;
        void main() { fragment = tint * vec4(at, 1, 1); })";
    useGlProgram(vertexSource, fragmentSource);
    glViewport(0, 0, kWidth, kHeight);
}

// A grid of small squares in the middle of the view; in some cases every other column lies across a side or the near
// end of the view, so that every triangle crosses it.
std::vector<Vertex> gridVertices(Case which)
{
    std::vector<Vertex> vertices;
    for (int row = 0; row <= kRows; ++row) {
        for (int column = 0; column <= kColumns; ++column) {
            const bool odd = column % 2 == 1;
            Vertex vertex{-0.3f + 0.6f * float(column) / kColumns,
                          -0.3f + 0.6f * float(row) / kRows,
                          0.5f,
                          1,
                          0xFFFFFFFF,
                          0.5f,
                          0.5f,
                          0,
                          0};
            if (which == Case::BeyondTheFarEnd)
                vertex.z = 2;
            if (which == Case::AcrossTheSide)
                vertex.x = odd ? 1.001f : 0.98f;
            if (which == Case::AcrossTheNearEnd)
                vertex.z = odd ? -1.001f : -0.98f;
            vertices.push_back(vertex);
        }
    }
    return vertices;
}

// Row by row, so that neighbouring triangles share their vertices close together; the first triangle of each square
// faces the viewer.
std::vector<uint16_t> gridIndices(Case which)
{
    std::vector<uint16_t> indices;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const auto corner = [&](int down, int across) {
                return uint16_t((row + down) * (kColumns + 1) + column + across);
            };
            if (which == Case::FacingAwayCulled)
                indices.insert(indices.end(),
                               {corner(0, 0), corner(1, 0), corner(0, 1), corner(0, 1), corner(1, 0), corner(1, 1)});
            else
                indices.insert(indices.end(),
                               {corner(0, 0), corner(0, 1), corner(1, 0), corner(0, 1), corner(1, 1), corner(1, 0)});
        }
    }
    if (which != Case::ShuffledOrder)
        return indices;
    std::vector<std::array<uint16_t, 3>> triangles;
    for (size_t first = 0; first < indices.size(); first += 3)
        triangles.push_back({indices[first], indices[first + 1], indices[first + 2]});
    std::shuffle(triangles.begin(), triangles.end(), std::mt19937(1));
    indices.clear();
    for (const auto& triangle : triangles)
        indices.insert(indices.end(), triangle.begin(), triangle.end());
    return indices;
}

void triangle_cost(benchmark::State& state)
{
    const Case which = Case(state.range(0));
    const TestDevice device(kWidth, kHeight);
    setUpProgram();
    const std::vector<Vertex> vertices = gridVertices(which);
    const std::vector<uint16_t> indices = gridIndices(which);

    GLuint vertexArray = 0, buffers[2] = {};
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, diffuse)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u1)));
    for (const GLuint attribute : {0, 1, 2, 3})
        glEnableVertexAttribArray(attribute);
    if (which == Case::FacingAwayCulled)
        glEnable(GL_CULL_FACE);

    const auto drawRound = [&] {
        for (int draw = 0; draw < kDrawsPerRound; ++draw)
            glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    };
    drawRound(); // Builds the programs.
    const double began = gpu::profile_ThreadSeconds();
    for ([[maybe_unused]] auto _ : state)
        drawRound();
    const double triangles = double(state.iterations()) * kDrawsPerRound * double(indices.size() / 3);
    state.SetLabel(kCaseNames[int(which)]);
    state.counters["main_us"] = (gpu::profile_ThreadSeconds() - began) * 1e6 / triangles;
}
BENCHMARK(triangle_cost)
    ->ArgNames({"case"})
    ->DenseRange(0, int(Case::ShuffledOrder))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
