// Draw calls. Draws from the caller's memory and small ones from dynamic buffers are copied into the batch, which goes
// to OpenGL as one draw when the state changes; the others go straight from their buffers.
#include "platform/gpu/context.h"
#include "platform/gpu/frame_profile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gpu {
namespace {

constexpr int kMaxMergedVertices = 64;
constexpr size_t kRingBytes = 1 << 20;
constexpr size_t kMaxBatchBytes = kRingBytes / 4;

enum Attribute : GLuint { Position, Weights, Indices, Normal, Diffuse, Specular, FirstCoordSet };

bool isLines(Primitive type)
{
    return type == Primitive::LineList || type == Primitive::LineStrip;
}

// 0 for an unknown type or no primitives.
int verticesFor(Primitive type, int primitives)
{
    constexpr int kMaxPrimitives = 1 << 24;
    if (primitives <= 0 || primitives > kMaxPrimitives)
        return 0;
    switch (type) {
    case Primitive::LineList: return 2 * primitives;
    case Primitive::LineStrip: return primitives + 1;
    case Primitive::TriangleList: return 3 * primitives;
    case Primitive::TriangleStrip:
    case Primitive::TriangleFan: return primitives + 2;
    }
    return 0;
}

GLenum glMode(Primitive type)
{
    switch (type) {
    case Primitive::LineList: return GL_LINES;
    case Primitive::LineStrip: return GL_LINE_STRIP;
    case Primitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case Primitive::TriangleFan: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

// Which of a draw's vertices is the given corner of one of its primitives.
int cornerVertex(Primitive type, int primitive, int corner)
{
    switch (type) {
    case Primitive::LineList: return 2 * primitive + corner;
    case Primitive::LineStrip: return primitive + corner;
    case Primitive::TriangleStrip: return primitive + (primitive % 2 == 1 && corner < 2 ? 1 - corner : corner);
    case Primitive::TriangleFan: return corner == 0 ? 0 : primitive + corner;
    default: return 3 * primitive + corner;
    }
}

void bindVertices(Context& context, GLuint buffer, int stride)
{
    const VertexFormat format = context.state.vertexFormat;
    const VertexSource source{buffer, format, stride};
    if (source == context.boundVertices)
        return;
    context.boundVertices = source;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);

    size_t offset = 0;
    const auto field = [&](GLuint attribute, bool present, GLint size, GLenum type) {
        if (!present)
            return glDisableVertexAttribArray(attribute);
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, size, type, size == GL_BGRA, stride, reinterpret_cast<const void*>(offset));
        offset += type == GL_FLOAT ? size_t(size) * sizeof(float) : sizeof(uint32_t);
    };
    const VertexFormat position = positionKind(format);
    const bool indexed = position == kVertexPositionIndexedBlend;
    field(Position, true, position == kVertexScreenPosition ? 4 : 3, GL_FLOAT);
    field(Weights, indexed || position == kVertexPositionOneWeight, indexed ? 3 : 1, GL_FLOAT);
    field(Indices, indexed, 4, GL_UNSIGNED_BYTE);
    field(Normal, format & kVertexNormal, 3, GL_FLOAT);
    field(Diffuse, format & kVertexDiffuse, GL_BGRA, GL_UNSIGNED_BYTE);
    field(Specular, format & kVertexSpecular, GL_BGRA, GL_UNSIGNED_BYTE);
    for (int set = 0; set < kTextureStages; ++set)
        field(FirstCoordSet + GLuint(set), set < coordSetCount(format), format & vertexCoordSetOf3(set) ? 3 : 2,
              GL_FLOAT);
}

// A line from one pixel centre to another lies on every tie of the rasteriser's rules, and drivers break those ties
// differently. Moved a little off the centres, it covers the same pixels everywhere. A level or upright line is moved
// only along its length and stays on the centres of its row or column: a line that lies between two rows is lost
// where a software renderer's tiles meet, and a box filled with lines shows a gap every 64 rows.
void nudgeScreenLines(std::span<std::byte> vertices, size_t stride)
{
    constexpr float kNudge = 1.0f / 16;
    const auto centre = [](float place) { return std::floor(place + kNudge + 0.5f); };
    for (size_t offset = 0; offset + 2 * stride <= vertices.size(); offset += 2 * stride) {
        float from[2], to[2];
        std::memcpy(from, &vertices[offset], sizeof from);
        std::memcpy(to, &vertices[offset + stride], sizeof to);
        const bool level = from[1] == to[1];
        const bool upright = from[0] == to[0];
        for (float* end : {from, to}) {
            end[0] = level || !upright ? end[0] + kNudge : centre(end[0]);
            end[1] = upright || !level ? end[1] + kNudge : centre(end[1]);
        }
        std::memcpy(&vertices[offset], from, sizeof from);
        std::memcpy(&vertices[offset + stride], to, sizeof to);
    }
}

// Without indices the vertices are taken in order. False when the draw needs more than it was given.
bool addToBatch(Context& context, Primitive type, int primitives, std::span<const std::byte> vertices, int stride,
                const std::span<const uint16_t>* indices)
{
    const size_t needed = size_t(verticesFor(type, primitives));
    if (needed == 0 || stride < int(sizeof(Vec3)))
        return false;
    const size_t size = size_t(stride);
    if (indices && indices->size() < needed)
        return false;
    const size_t lastVertex = indices ? *std::max_element(indices->data(), indices->data() + needed) : needed - 1;
    if ((lastVertex + 1) * size > vertices.size())
        return false;

    Batch& batch = context.batch;
    const GLenum mode = isLines(type) ? GL_LINES : GL_TRIANGLES;
    if (batch.mode != mode || batch.stride != stride || batch.vertices.size() > kMaxBatchBytes)
        context.flushBatch();
    batch.mode = mode;
    batch.stride = stride;

    const int corners = isLines(type) ? 2 : 3;
    const size_t oldSize = batch.vertices.size();
    batch.vertices.resize(oldSize + size_t(primitives) * size_t(corners) * size);
    std::byte* out = &batch.vertices[oldSize];
    for (int primitive = 0; primitive < primitives; ++primitive) {
        for (int corner = 0; corner < corners; ++corner, out += size) {
            const size_t place = size_t(cornerVertex(type, primitive, corner));
            std::memcpy(out, &vertices[(indices ? (*indices)[place] : place) * size], size);
        }
    }
    if (isLines(type) && positionKind(context.state.vertexFormat) == kVertexScreenPosition)
        nudgeScreenLines(std::span(batch.vertices).subspan(oldSize), size);
    return true;
}

// Returns the number of the batch's first vertex in the ring.
GLint copyBatchToRing(Batch& batch, bool replacesStorage)
{
    const size_t stride = size_t(batch.stride), size = batch.vertices.size();
    size_t start = (batch.ringPosition + stride - 1) / stride * stride;
    glBindBuffer(GL_COPY_WRITE_BUFFER, batch.ring);
    if (start + size > batch.ringSize) {
        start = 0;
        if (size > batch.ringSize || replacesStorage) {
            batch.ringSize = std::max(kRingBytes, size);
            glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(batch.ringSize), nullptr, GL_STREAM_DRAW);
        }
    }
    // Mapping would make a driver that works on a thread of its own catch up first; a copy can wait in its queue.
    glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(start), GLsizeiptr(size), batch.vertices.data());
    batch.ringPosition = start + size;
    return GLint(start / stride);
}

// How many bytes of the bound vertices lie from the given one on; 0 when there are none.
size_t boundBytesFrom(const PipelineState& state, int firstVertex)
{
    if (!state.vertexBuffer || !state.vertexBuffer->usable() || state.stride <= 0 || firstVertex < 0)
        return 0;
    const size_t all = state.vertexBuffer->size();
    return all - std::min(size_t(firstVertex) * size_t(state.stride), all);
}

// The bound vertices from the given one on, of a buffer that keeps them in memory.
std::span<const std::byte> boundVerticesFrom(const PipelineState& state, int firstVertex)
{
    const std::span<const std::byte> all = state.vertexBuffer->contents();
    return all.subspan(all.size() - boundBytesFrom(state, firstVertex));
}

bool isMerged(const PipelineState& state, Primitive type, int vertexCount)
{
    return state.vertexBuffer->usage() == Usage::Dynamic && (vertexCount <= kMaxMergedVertices || isLines(type));
}

bool prepareBufferDraw(Context& context)
{
    context.flushBatch();
    if (!context.applyState())
        return false;
    context.state.vertexBuffer->upload();
    bindVertices(context, context.state.vertexBuffer->glName(), context.state.stride);
    return true;
}

// A software renderer's threads stand idle until they are handed work. Given the frame in portions, they fill in one
// while this thread sets up the next. Small portions keep them busy from early in the frame and leave little for the
// frame's end to wait on: a portion of a few thousand triangles still costs far less to hand over than to fill. With
// two to four threads a campaign frame takes a fifth to a third less time so. A graphics card gains nothing by it.
void submitInPortions(Context& context, int primitives)
{
    constexpr int kPortion = 4'000;
    if (!context.submitsInPortions)
        return;
    context.unsubmittedPrimitives += primitives;
    if (context.unsubmittedPrimitives >= kPortion) {
        context.unsubmittedPrimitives = 0;
        glFlush();
    }
}

bool blends(const Context& context)
{
    return context.state.get(RenderState::AlphaBlend) != 0;
}

} // namespace

int primitiveCount(Primitive type, int vertexCount)
{
    switch (type) {
    case Primitive::LineList: return std::max(vertexCount / 2, 0);
    case Primitive::LineStrip: return std::max(vertexCount - 1, 0);
    case Primitive::TriangleList: return std::max(vertexCount / 3, 0);
    case Primitive::TriangleStrip:
    case Primitive::TriangleFan: return std::max(vertexCount - 2, 0);
    }
    return 0;
}

void Context::flushBatch()
{
    if (batch.vertices.empty())
        return;
    if (applyState()) {
        const GLint first = copyBatchToRing(batch, replacesDiscardedStorage);
        bindVertices(*this, batch.ring, batch.stride);
        const GLsizei vertices = GLsizei(batch.vertices.size() / size_t(batch.stride));
        profile_BeginDraw();
        glDrawArrays(batch.mode, first, vertices);
        profile_EndDraw(blends(*this), vertices / (batch.mode == GL_LINES ? 2 : 3));
    }
    batch.vertices.clear();
}

bool Device::draw(Primitive type, int firstVertex, int primitiveCount)
{
    const PipelineState& state = context->state;
    const size_t bytes = boundBytesFrom(state, firstVertex);
    const int count = verticesFor(type, primitiveCount);
    if (count == 0 || bytes == 0 || size_t(count) * size_t(state.stride) > bytes)
        return false;
    if (isMerged(state, type, count))
        return addToBatch(*context, type, primitiveCount, boundVerticesFrom(state, firstVertex), state.stride, nullptr);

    if (!prepareBufferDraw(*context))
        return false;
    profile_BeginDraw();
    glDrawArrays(glMode(type), firstVertex, count);
    profile_EndDraw(blends(*context), primitiveCount);
    return true;
}

bool Device::drawIndexed(Primitive type, int firstIndex, int primitiveCount)
{
    const PipelineState& state = context->state;
    const int count = verticesFor(type, primitiveCount);
    IndexBuffer* buffer = state.indexBuffer;
    if (count == 0 || boundBytesFrom(state, state.baseVertex) == 0 || !buffer || !buffer->usable() || firstIndex < 0)
        return false;
    const size_t offset = size_t(firstIndex) * sizeof(uint16_t);
    if (offset + size_t(count) * sizeof(uint16_t) > buffer->size())
        return false;
    // Merged indices are read from memory, which a write-only index buffer does not keep.
    if (isMerged(state, type, count) && buffer->usage() != Usage::WriteOnly) {
        const std::span indices(reinterpret_cast<const uint16_t*>(&buffer->contents()[offset]), size_t(count));
        return addToBatch(*context, type, primitiveCount, boundVerticesFrom(state, state.baseVertex), state.stride,
                          &indices);
    }

    if (!prepareBufferDraw(*context))
        return false;
    buffer->upload();
    if (context->boundIndices != buffer->glName()) {
        context->boundIndices = buffer->glName();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer->glName());
    }
    profile_BeginDraw();
    glDrawElementsBaseVertex(glMode(type), count, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(offset),
                             state.baseVertex);
    profile_EndDraw(blends(*context), primitiveCount);
    submitInPortions(*context, primitiveCount);
    return true;
}

bool Device::drawUser(Primitive type, int primitiveCount, std::span<const std::byte> vertices, int stride)
{
    return addToBatch(*context, type, primitiveCount, vertices, stride, nullptr);
}

bool Device::drawIndexedUser(Primitive type, int primitiveCount, std::span<const uint16_t> indices,
                             std::span<const std::byte> vertices, int stride)
{
    return addToBatch(*context, type, primitiveCount, vertices, stride, &indices);
}

} // namespace gpu
