#pragma once

// Buffers for geometry that changes every frame. Each lock takes the next free stretch; only when the ring is full, or
// after a restart, is everything discarded. Owners release a ring before a device reset and create it again afterwards.
//
//     if (const auto lock = ring.Lock<WakeVertex>(count)) {
//         fill(lock.elements);
//         ring.Unlock();
//         ring.Bind();
//         device.draw(gpu::Primitive::TriangleList, lock.first, count / 3);
//     }

#include "platform/gpu/resources.h"

template <typename Element>
struct RingLock {
    std::span<Element> elements; // Empty when the lock was refused.
    int first = 0;               // Their place in the buffer, for the draw call.

    explicit operator bool() const { return !elements.empty(); }
};

class GRing {
public:
    bool Unlock();
    // Unlocks, and returns to the ring what the last lock took beyond `used`.
    bool UnlockUsed(int used);

    // The next lock starts again at the front.
    void Restart() { restart = true; }

    bool isCreated() const { return storage != nullptr; }
    int capacity() const { return elementCount; }

protected:
    bool Start(gpu::Buffer* buffer, int count, int bytesEach);
    RingLock<std::byte> LockBytes(int count);
    RingLock<std::byte> LockRemainingBytes();

    template <typename Element>
    static RingLock<Element> As(RingLock<std::byte> lock)
    {
        return {{reinterpret_cast<Element*>(lock.elements.data()), lock.elements.size() / sizeof(Element)}, lock.first};
    }

    int stride = 0;

private:
    gpu::Buffer* storage = nullptr;
    int elementCount = 0;
    int position = 0;
    int lastLockSize = 0;
    bool locked = false;
    bool restart = false;
};

class GDynBuffer : public GRing {
public:
    bool Create(gpu::VertexFormat format, int vertexStride, int vertexCount);
    bool Release(); // False when there was nothing to release.

    // Refused while locked, without a buffer, and for no vertices or more than the ring holds.
    template <typename Vertex>
    RingLock<Vertex> Lock(int count)
    {
        return As<Vertex>(LockBytes(count));
    }

    // Everything up to the end of the ring, for a caller that learns its count as it writes.
    template <typename Vertex>
    RingLock<Vertex> LockRemaining()
    {
        return As<Vertex>(LockRemainingBytes());
    }

    // Makes the ring the device's vertex source and selects its format.
    void Bind(gpu::VertexProgram program = gpu::VertexProgram::None) const;
    gpu::VertexBuffer* buffer() const { return vertices.get(); }

private:
    std::unique_ptr<gpu::VertexBuffer> vertices;
    gpu::VertexFormat vertexFormat = 0;
};

class GDynIndexBuffer : public GRing {
public:
    bool Create(int indexCount);
    bool Release();

    RingLock<std::uint16_t> Lock(int count) { return As<std::uint16_t>(LockBytes(count)); }
    RingLock<std::uint16_t> LockRemaining() { return As<std::uint16_t>(LockRemainingBytes()); }

    void Bind(int baseVertex) const;
    gpu::IndexBuffer* buffer() const { return indices.get(); }

private:
    std::unique_ptr<gpu::IndexBuffer> indices;
};
