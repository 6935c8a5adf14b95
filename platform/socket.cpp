/*
 * Wraps one IPv4 datagram socket and turns addresses from text or names into numbers. Addresses
 * and ports stay in host byte order here and are swapped only where they enter or leave a system
 * structure. One flag for the whole process, loopbackOnly, is read when a name is resolved, a
 * socket is opened and a datagram is sent. A socket opened before the flag was set keeps its
 * binding, so confinement belongs before the first open.
 */
#include "platform/socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

bool loopbackOnly = false;

// Room for what arrives between two reads, even when a stranger streams datagrams at us. The system may give less.
constexpr int kReceiveBufferBytes = 1 << 20;

sockaddr_in systemAddress(NetAddress address)
{
    return {.sin_family = AF_INET, .sin_port = htons(address.port), .sin_addr = {htonl(address.host)}};
}

sockaddr* generic(sockaddr_in& address)
{
    return reinterpret_cast<sockaddr*>(&address);
}

} // namespace

std::optional<Ipv4> parseAddress(std::string_view dotted)
{
    in_addr address{};
    if (inet_pton(AF_INET, std::string(dotted).c_str(), &address) != 1)
        return std::nullopt;
    return ntohl(address.s_addr);
}

std::optional<Ipv4> resolveHost(std::string_view host)
{
    // Dotted text needs no lookup. When confined, a name gives nothing, because looking it up
    // could itself send traffic beyond this machine.
    if (const std::optional<Ipv4> address = parseAddress(host); address || host.empty() || loopbackOnly)
        return address;
    const addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_DGRAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(std::string(host).c_str(), nullptr, &wanted, &found) != 0)
        return std::nullopt;
    // The hints ask for AF_INET only, which makes this cast valid. The first result is taken, and
    // it must be read before the list is freed.
    const Ipv4 address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return address;
}

void confineSocketsToLoopback()
{
    loopbackOnly = true;
}

// The source is left at -1, so that its destructor does not close the descriptor that moved here.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept
{
    // The old descriptor goes to the other object, whose destructor closes it.
    std::swap(descriptor, other.descriptor);
    return *this;
}

UdpSocket::~UdpSocket()
{
    if (descriptor >= 0)
        close(descriptor);
}

UdpSocket UdpSocket::open(std::uint16_t port, bool mayBroadcast)
{
    UdpSocket result;
    result.descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in own = systemAddress({loopbackOnly ? kLoopback : INADDR_ANY, port});
    // On failure the local object's destructor closes whatever was opened, and the caller gets one
    // that tests false.
    if (!result || bind(result.descriptor, generic(own), sizeof own) != 0)
        return {};
    const int broadcast = mayBroadcast;
    setsockopt(result.descriptor, SOL_SOCKET, SO_BROADCAST, &broadcast, sizeof broadcast);
    setsockopt(result.descriptor, SOL_SOCKET, SO_RCVBUF, &kReceiveBufferBytes, sizeof kReceiveBufferBytes);
    return result;
}

std::uint16_t UdpSocket::port() const
{
    sockaddr_in own{};
    socklen_t size = sizeof own;
    // Asks the system, since a socket opened with port 0 learns its number only from the binding.
    // 0 means failure.
    return getsockname(descriptor, generic(own), &size) == 0 ? ntohs(own.sin_port) : 0;
}

bool UdpSocket::send(NetAddress to, std::span<const std::byte> bytes) const
{
    if (loopbackOnly && to.host != kLoopback)
        return false;
    sockaddr_in address = systemAddress(to);
    return sendto(descriptor, bytes.data(), bytes.size(), 0, generic(address), sizeof address) >= 0;
}

// The returned bytes are a view into the caller's buffer, so the next receive into it overwrites
// them. An empty datagram is still a result, with no bytes.
std::optional<UdpSocket::Datagram> UdpSocket::receive(std::span<std::byte> buffer) const
{
    for (;;) {
        sockaddr_in sender{};
        socklen_t senderSize = sizeof sender;
        // MSG_TRUNC makes the call return the datagram's full length even when it did not fit.
        // With a buffer of 512, one of 600 bytes gives 600, fails the test below and the loop
        // reads the next.
        const ssize_t size =
            recvfrom(descriptor, buffer.data(), buffer.size(), MSG_TRUNC, generic(sender), &senderSize);
        if (size < 0)
            return std::nullopt;
        if (std::size_t(size) <= buffer.size())
            return Datagram{{ntohl(sender.sin_addr.s_addr), ntohs(sender.sin_port)}, buffer.first(std::size_t(size))};
    }
}

void UdpSocket::wait(int milliseconds) const
{
    // The outcome is not reported, so the caller finds out by calling receive. A negative time
    // waits without limit, and poll ignores a descriptor of -1 and just lets the time pass.
    pollfd readable{descriptor, POLLIN, 0};
    poll(&readable, 1, milliseconds);
}

} // namespace platform
