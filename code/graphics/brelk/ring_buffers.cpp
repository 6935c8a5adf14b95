/*
 * Hands out successive stretches of a dynamic buffer, so that new geometry can be written without
 * disturbing what earlier draws use. Create gives the buffer to Start, LockBytes chooses the place
 * and the lock mode, and Unlock or UnlockUsed must follow before the next lock. The derived
 * classes own the buffer, and the ring holds only a bare pointer to it.
 */
#include "graphics/brelk/ring_buffers.h"

#include "graphics/brelk/ghw.h"

#include <utility>

bool GRing::Start(gpu::Buffer* buffer, int count, int bytesEach)
{
    storage = buffer;
    elementCount = count;
    stride = bytesEach;
    position = 0;
    locked = false;
    restart = true;
    return isCreated();
}

RingLock<std::byte> GRing::LockBytes(int count)
{
    if (!storage || locked || count <= 0 || count > elementCount)
        return {};
    // With 100 elements and position 90, a lock of 10 still fits, while a lock of 20 discards
    // everything and starts at 0.
    const bool discard = restart || position + count > elementCount;
    if (discard)
        position = 0;
    restart = false;

    const RingLock<std::byte> lock{
        storage->lock(std::size_t(position) * stride, std::size_t(count) * stride,
                      discard ? gpu::kLockDiscard : gpu::kLockNoOverwrite),
        position,
    };
    if (lock) {
        locked = true;
        lastLockSize = count;
        position += count;
    }
    return lock;
}

RingLock<std::byte> GRing::LockRemainingBytes()
{
    constexpr int kLeastWorthLocking = 16;
    if (locked)
        return {};
    // A tail of fewer than 16 elements is given up, and the whole ring is locked from the front.
    restart = restart || position + kLeastWorthLocking > elementCount;
    return LockBytes(restart ? elementCount : elementCount - position);
}

bool GRing::Unlock()
{
    return UnlockUsed(lastLockSize);
}

bool GRing::UnlockUsed(int used)
{
    if (!storage || !locked)
        return false;
    // A lock of 50 at position 100 moves it to 150; using 20 brings it back to 120.
    if (used >= 0 && used < lastLockSize)
        position -= lastLockSize - used;
    locked = false;
    return storage->unlock();
}

bool GDynBuffer::Create(gpu::VertexFormat format, int vertexStride, int vertexCount)
{
    gpu::Device* device = Ghw.GetDevice();
    vertexFormat = format;
    vertices =
        device ? device->createVertexBuffer(std::size_t(vertexStride) * vertexCount, gpu::Usage::Dynamic) : nullptr;
    return Start(vertices.get(), vertexCount, vertexStride);
}

bool GDynBuffer::Release()
{
    Start(nullptr, 0, 0);
    return std::exchange(vertices, nullptr) != nullptr;
}

void GDynBuffer::Bind(gpu::VertexProgram program) const
{
    Ghw.GetDevice()->setVertexFormat(vertexFormat, program);
    Ghw.GetDevice()->setVertexBuffer(vertices.get(), stride);
}

bool GDynIndexBuffer::Create(int indexCount)
{
    gpu::Device* device = Ghw.GetDevice();
    indices = device ? device->createIndexBuffer(sizeof(std::uint16_t) * indexCount, gpu::Usage::Dynamic) : nullptr;
    return Start(indices.get(), indexCount, sizeof(std::uint16_t));
}

bool GDynIndexBuffer::Release()
{
    Start(nullptr, 0, 0);
    return std::exchange(indices, nullptr) != nullptr;
}

void GDynIndexBuffer::Bind(int baseVertex) const
{
    Ghw.GetDevice()->setIndexBuffer(indices.get(), baseVertex);
}
