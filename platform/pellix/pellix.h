#pragma once

// The network library: finding, hosting and joining sessions, and carrying datagrams between a host and its players
// over one UDP socket. It neither orders nor repeats them. It has no thread, and does its work inside the calls made to
// it.

#include "platform/socket.h"

#include <array>
#include <deque>
#include <string>
#include <vector>

namespace pellix {

using Guid = std::array<std::uint8_t, 16>;
using PlayerId = std::uint32_t;

constexpr PlayerId kHostId = 1;
constexpr std::size_t kLongestSessionName = 127;
constexpr std::size_t kLongestPassword = 63;
constexpr std::size_t kLongestPlayerName = 127;
constexpr std::size_t kLargestDescription = 1024;
constexpr std::size_t kLargestData = 4096;
constexpr std::uint32_t kSilenceLimitMilliseconds = 60000;

struct Session {
    Guid id{};
    std::string name;
    bool passwordRequired = false;
    std::uint32_t players = 0;
    std::uint32_t maxPlayers = 0; // The host counts as one.
    std::array<std::uint32_t, 4> userWords{};
};

struct Player {
    std::string name;
    std::vector<std::byte> description;
};

enum class JoinResult : std::uint8_t { Joined, Connecting, WrongPassword, Full, Failed };

struct Message {
    enum class Kind { Data, PlayerAdded, PlayerRemoved, HostLost };

    Kind kind = Kind::Data;
    PlayerId player = 0; // Known from the sender's address and token, never from what it says.
    std::vector<std::byte> data;
};

struct Datagram;

// Milliseconds of real time, whatever the game's clock does: peers keep their own time.
std::uint32_t realTime();

class Endpoint {
public:
    explicit Endpoint(const Guid& game, std::uint32_t (*clock)() = realTime) : application(game), now(clock) {}
    ~Endpoint() { closeSession(); }

    // With dynamic ports a taken port makes way for one of the next few, all of which a search covers.
    void setPorts(std::uint16_t own, std::uint16_t host);
    void setDynamicPorts(bool on) { dynamicPorts = on; }

    // The address is where to search for sessions. Falls back to any free port, on which it can join but not host.
    bool open(std::string_view searchAddress);
    void close();
    std::uint16_t port() const { return socket.port(); }

    // The sessions that have answered lately. Call it again for those that answer later.
    std::vector<Session> findSessions();

    bool host(const Session& session, std::string_view password);

    // Call it again while the answer is Connecting.
    JoinResult join(const Guid& session, std::string_view password);
    void cancelJoin() { joining.reset(); }
    void closeSession();

    // The local player's id, or nothing outside a session. The host hears of the player when the introduction arrives.
    std::optional<PlayerId> createPlayer(const Player& player);
    const Player* player(PlayerId id) const;
    std::optional<platform::NetAddress> addressOf(PlayerId id) const;

    // The host ends a player's membership; a PlayerRemoved message follows.
    void dropPlayer(PlayerId id);

    bool send(PlayerId to, std::span<const std::byte> data);
    bool sendRaw(platform::NetAddress to, std::span<const std::byte> data) const { return socket.send(to, data); }
    std::optional<Message> nextMessage();

    // Reads the socket and keeps the session alive, as searching, joining and asking for a message also do.
    void serve();

    // As if the datagram had arrived at the socket.
    void take(platform::NetAddress sender, std::span<const std::byte> bytes);

    // Strangers are all but the host's admitted players. Each address may keep only a few of them half joined, and
    // its datagrams beyond a steady few a second are dropped unread, so that no one address can crowd out newcomers
    // or take the host's time from its players.
    static constexpr std::size_t kMostHalfJoinedPerAddress = 4;
    static constexpr std::uint32_t kStrangerBurst = 64;
    static constexpr std::uint32_t kStrangerMillisecondsPerDatagram = 25;

    std::uint32_t unknownDatagrams() const { return unknown; }

private:
    struct Peer {
        PlayerId id = 0;
        platform::NetAddress address;
        std::uint64_t token = 0;
        std::uint64_t joinNonce = 0;
        bool introduced = false; // On the host: its player has arrived. On a client: the host has confirmed ours.
        Player player;
        std::uint32_t lastHeard = 0;
        std::uint32_t lastSpokenTo = 0;
        std::size_t waiting = 0; // Its data in the inbox, not yet taken.
    };

    // What is left of a stranger address's datagrams: it earns one every kStrangerMillisecondsPerDatagram.
    struct Allowance {
        platform::Ipv4 host = 0;
        std::uint32_t datagrams = 0;
        std::uint32_t lastEarned = 0;
        std::uint32_t lastHeard = 0;
    };

    struct FoundSession {
        Session session;
        platform::NetAddress address;
        std::uint32_t lastHeard = 0;
    };

    struct JoinAttempt {
        Guid session{};
        platform::NetAddress address;
        std::uint64_t nonce = 0;
        std::uint32_t started = 0;
        std::optional<std::uint32_t> lastSent;
        JoinResult result = JoinResult::Connecting;
    };

    void sendQueries();
    void answerQuery(platform::NetAddress sender, const Datagram& query);
    void noteSession(platform::NetAddress sender, const Session& session);
    bool isPlayer(platform::NetAddress sender) const;
    bool allowStranger(platform::Ipv4 host);
    std::size_t halfJoinedFrom(platform::Ipv4 host) const;
    void answerJoin(platform::NetAddress sender, const Datagram& request);
    void takeJoinAnswer(platform::NetAddress sender, const Datagram& answer);
    void takeFromPeer(Peer& peer, Datagram& datagram);
    void admit(Peer& peer, const Player& player);
    void keepAlive(Peer& peer);
    bool speak(Peer& peer, Datagram datagram);
    void forget(PlayerId id);
    std::uint32_t playerCount() const;

    Guid application;
    std::uint32_t (*now)();
    std::uint16_t ownPort = 0;
    std::uint16_t hostPort = 0;
    bool dynamicPorts = false;
    bool onWantedPort = false;
    platform::UdpSocket socket;
    platform::Ipv4 searchHost = 0;

    std::optional<std::uint32_t> lastQuery;
    std::vector<FoundSession> found;
    std::optional<JoinAttempt> joining;

    std::optional<Session> hosted;
    std::string hostPassword;
    PlayerId lastId = kHostId;
    PlayerId localId = 0;
    std::optional<Player> localPlayer;
    std::vector<Peer> peers; // A client has one: the host.
    std::vector<Allowance> strangers;
    std::deque<Message> inbox;
    std::uint32_t unknown = 0;
};

} // namespace pellix
