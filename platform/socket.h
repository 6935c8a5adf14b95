#pragma once

// Non-blocking UDP over IPv4.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

// The first part of a dotted address is the highest byte.
using Ipv4 = std::uint32_t;
constexpr Ipv4 kLoopback = 0x7F000001;
constexpr Ipv4 kBroadcast = 0xFFFFFFFF;

struct NetAddress {
    Ipv4 host = 0;
    std::uint16_t port = 0;

    bool operator==(const NetAddress&) const = default;
};

std::optional<Ipv4> parseAddress(std::string_view dotted);

// A dotted address or a name. Looking a name up may take seconds.
std::optional<Ipv4> resolveHost(std::string_view host);

// From now on sockets neither listen nor send beyond this machine.
void confineSocketsToLoopback();

class UdpSocket {
public:
    struct Datagram {
        NetAddress sender;
        std::span<std::byte> bytes;
    };

    UdpSocket() = default;
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    ~UdpSocket();

    // Port 0 takes any free one. The result is closed when the port cannot be had.
    static UdpSocket open(std::uint16_t port, bool mayBroadcast = false);

    // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult): it starts at -1 and moves by swapping.
    explicit operator bool() const { return descriptor >= 0; }
    std::uint16_t port() const;

    bool send(NetAddress to, std::span<const std::byte> bytes) const;

    // Nothing when no datagram waits. One that is larger than the buffer is dropped.
    std::optional<Datagram> receive(std::span<std::byte> buffer) const;

    // Returns as soon as a datagram waits.
    void wait(int milliseconds) const;

private:
    int descriptor = -1;
};

} // namespace platform
