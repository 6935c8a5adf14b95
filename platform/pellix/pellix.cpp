/*
 * Runs both sides of a session. A host has hosted set and a peer for each accepted join; a client
 * has joining set while it waits, then one peer, the host. Arriving datagrams pass from serve to
 * take, which hands them to a handler for their kind or, once address and token match a peer, to
 * takeFromPeer. Joining has two stages: JoinAnswer gives the client its token, then Introduce and
 * Welcome make it a player. News for the game waits in inbox until nextMessage. Times are unsigned
 * milliseconds compared by subtraction, so a wrapping clock does no harm.
 */
#include "platform/pellix/pellix.h"

#include "platform/pellix/datagram.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace pellix {

using platform::NetAddress;
using platform::UdpSocket;
using Kind = Datagram::Kind;

namespace {

// Milliseconds.
constexpr std::uint32_t kQueryInterval = 500;
// Six query intervals long, so a session stays listed although a few queries or replies are lost.
constexpr std::uint32_t kSessionLifetime = 3000;
constexpr std::uint32_t kRetryInterval = 200;
constexpr std::uint32_t kJoinTimeout = 10000;
constexpr std::uint32_t kKeepAliveInterval = 2000;
constexpr int kAnswerWait = 40;

// Shared by open and sendQueries: a host may settle on any of this many ports in a row, and a
// search must reach them all.
constexpr int kDynamicPorts = 4;
constexpr int kLeaveRepeats = 3;

// Limits on what strangers can make us hold or do.
constexpr std::size_t kMostFoundSessions = 128;
constexpr std::size_t kMostPeers = 128;
constexpr std::size_t kMostStrangers = 256;
constexpr std::size_t kMostWaitingMessages = 1024;
// On a host, the share of the inbox that one peer's data may take, so that a peer streaming at it, which the game may
// not yet count as a player, leaves room for the players' data.
constexpr std::size_t kMostWaitingFromOnePeer = kMostWaitingMessages / 8;
constexpr int kMostDatagramsPerServe = 1024;

std::uint64_t randomToken()
{
    std::random_device device;
    return std::uint64_t(device()) << 32 | device();
}

} // namespace

std::uint32_t realTime()
{
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Endpoint::setPorts(std::uint16_t own, std::uint16_t host)
{
    ownPort = own;
    hostPort = host;
}

bool Endpoint::open(std::string_view searchAddress)
{
    close();
    const std::optional<platform::Ipv4> address = platform::resolveHost(searchAddress);
    if (!address)
        return false;
    searchHost = *address;
    for (int i = 0; !socket && i < (dynamicPorts ? kDynamicPorts : 1); ++i)
        socket = UdpSocket::open(std::uint16_t(ownPort + i), true);
    // Noted before the fallback to any free port, because host refuses to run on a port that
    // searches do not cover.
    onWantedPort = bool(socket);
    if (!socket)
        socket = UdpSocket::open(0, true);
    return bool(socket);
}

void Endpoint::close()
{
    // Goes first, while the socket is still there to carry the Leave datagrams.
    closeSession();
    socket = {};
    found.clear();
    lastQuery.reset();
}

void Endpoint::sendQueries()
{
    const std::vector<std::byte> query = encode({.kind = Kind::Query, .id = application});
    for (int i = 0; i < kDynamicPorts; ++i) {
        const auto port = std::uint16_t(hostPort + i);
        socket.send({searchHost, port}, query);

        // A machine without a network does not hear its own broadcasts.
        if (searchHost == platform::kBroadcast)
            socket.send({platform::kLoopback, port}, query);
    }
    lastQuery = now();
}

std::vector<Session> Endpoint::findSessions()
{
    if (socket && (!lastQuery || now() - *lastQuery >= kQueryInterval)) {
        sendQueries();
        // Gives nearby hosts a moment to answer, so that the first call can already return
        // sessions.
        socket.wait(kAnswerWait);
    }
    serve();
    std::erase_if(found, [&](const FoundSession& entry) { return now() - entry.lastHeard > kSessionLifetime; });

    std::vector<Session> sessions;
    for (const FoundSession& entry : found)
        sessions.push_back(entry.session);
    return sessions;
}

void Endpoint::answerQuery(NetAddress sender, const Datagram& query)
{
    if (!hosted || query.id != application)
        return;
    hosted->players = playerCount();
    socket.send(sender, encode({.kind = Kind::Reply, .session = *hosted}));
}

void Endpoint::noteSession(NetAddress sender, const Session& session)
{
    const auto known = std::ranges::find(found, session.id, [](const FoundSession& entry) { return entry.session.id; });
    // A known session keeps the address it was first heard from; later replies renew only its
    // details and time. One host can answer from two addresses when a search goes out both as a
    // broadcast and over loopback.
    if (known != found.end())
        *known = {session, known->address, now()};
    else if (lastQuery && found.size() < kMostFoundSessions)
        found.push_back({session, sender, now()});
}

bool Endpoint::host(const Session& session, std::string_view password)
{
    closeSession();
    if (!socket || !onWantedPort)
        return false;
    hosted = session;
    std::ranges::generate(hosted->id, [] { return std::uint8_t(randomToken()); });
    hosted->passwordRequired = !password.empty();
    // Cut as the encoder cuts the password in a Join, so that one of 70 characters still matches:
    // both sides compare the first 63.
    hostPassword = password.substr(0, kLongestPassword);
    localId = kHostId;
    return true;
}

JoinResult Endpoint::join(const Guid& session, std::string_view password)
{
    // Repeated calls for the same session carry on the attempt under way; another session's id
    // ends it and starts afresh.
    if (!joining || joining->session != session) {
        closeSession();
        const auto entry = std::ranges::find(found, session, [](const FoundSession& f) { return f.session.id; });
        if (entry == found.end())
            return JoinResult::Failed;
        joining = JoinAttempt{session, entry->address, randomToken(), now()};
    }
    // Each retry carries the same nonce, by which the host recognises it and repeats its answer
    // instead of adding a second peer.
    if (!joining->lastSent || now() - *joining->lastSent >= kRetryInterval) {
        joining->lastSent = now();
        socket.send(
            joining->address,
            encode({.kind = Kind::Join, .id = session, .nonce = joining->nonce, .password = std::string(password)}));
        socket.wait(kAnswerWait);
    }
    serve();

    // Copied out because cancelJoin destroys the attempt that holds it.
    JoinResult result = joining->result;
    if (result == JoinResult::Connecting && now() - joining->started > kJoinTimeout)
        result = JoinResult::Failed;
    if (result != JoinResult::Connecting)
        cancelJoin();
    return result;
}

std::size_t Endpoint::halfJoinedFrom(platform::Ipv4 host) const
{
    return std::size_t(
        std::ranges::count_if(peers, [&](const Peer& peer) { return !peer.introduced && peer.address.host == host; }));
}

// A request that repeats one already answered gets the same answer; an address's requests beyond its share of half
// joined peers get none.
void Endpoint::answerJoin(NetAddress sender, const Datagram& request)
{
    if (!hosted || request.id != hosted->id)
        return;
    Datagram answer{.kind = Kind::JoinAnswer, .nonce = request.nonce};
    auto peer =
        std::ranges::find_if(peers, [&](const Peer& p) { return p.address == sender && p.joinNonce == request.nonce; });
    if (peer == peers.end() && halfJoinedFrom(sender.host) >= kMostHalfJoinedPerAddress)
        return;

    if (hosted->passwordRequired && request.password != hostPassword) {
        answer.result = JoinResult::WrongPassword;
    } else if (peer == peers.end() && (playerCount() >= hosted->maxPlayers || peers.size() >= kMostPeers)) {
        answer.result = JoinResult::Full;
    } else {
        if (peer == peers.end())
            peer = peers.insert(peer, {++lastId, sender, randomToken(), request.nonce, false, {}, now(), now()});
        answer.result = JoinResult::Joined;
        answer.token = peer->token;
        answer.playerId = peer->id;
    }
    socket.send(sender, encode(answer));
}

void Endpoint::takeJoinAnswer(NetAddress sender, const Datagram& answer)
{
    // Takes only an answer to the pending attempt, matched by address and nonce. Late and
    // duplicate answers fall out here.
    if (!joining || joining->result != JoinResult::Connecting || sender != joining->address ||
        answer.nonce != joining->nonce)
        return;
    joining->result = answer.result;
    if (answer.result == JoinResult::Joined) {
        localId = answer.playerId;
        // The last-spoken time is set back by one retry interval, so that the first keepAlive
        // after createPlayer sends the introduction at once.
        peers = {{kHostId, sender, answer.token, answer.nonce, false, {}, now(), now() - kRetryInterval}};
    }
}

void Endpoint::closeSession()
{
    // Peers go first, since dropping them needs hosted unchanged and puts messages in the inbox,
    // which is emptied below.
    while (!peers.empty())
        dropPlayer(peers.back().id);
    cancelJoin();
    hosted.reset();
    hostPassword.clear();
    strangers.clear();
    localPlayer.reset();
    localId = 0;
    inbox.clear();
}

std::optional<PlayerId> Endpoint::createPlayer(const Player& player)
{
    if (localId == 0 || player.description.size() > kLargestDescription)
        return std::nullopt;
    localPlayer = player;
    // Lets keepAlive send a client's introduction now instead of at the game's next call.
    serve();
    return localId;
}

// The pointer leads into localPlayer or peers, so use it before any call that may change them.
const Player* Endpoint::player(PlayerId id) const
{
    if (id == localId && localPlayer)
        return &*localPlayer;
    const auto peer = std::ranges::find(peers, id, &Peer::id);
    return peer != peers.end() && peer->introduced ? &peer->player : nullptr;
}

std::optional<NetAddress> Endpoint::addressOf(PlayerId id) const
{
    const auto peer = std::ranges::find(peers, id, &Peer::id);
    return peer != peers.end() ? std::optional(peer->address) : std::nullopt;
}

std::uint32_t Endpoint::playerCount() const
{
    // The one is the host itself, which has no entry in its own peers.
    return 1 + std::uint32_t(std::ranges::count(peers, true, &Peer::introduced));
}

void Endpoint::dropPlayer(PlayerId id)
{
    const auto peer = std::ranges::find(peers, id, &Peer::id);
    if (peer == peers.end())
        return;
    // Nothing confirms a Leave, so it is repeated in case some are lost. Extra copies match no
    // peer at the receiver and are ignored.
    for (int i = 0; i < kLeaveRepeats; ++i)
        speak(*peer, {.kind = Kind::Leave});
    forget(id);
}

// The id must belong to a peer. Erasing it invalidates references into peers, so callers must not
// touch theirs afterwards. A half joined peer leaves a host silently, because the game was never
// told of it.
void Endpoint::forget(PlayerId id)
{
    const auto peer = std::ranges::find(peers, id, &Peer::id);
    if (!hosted)
        inbox.push_back({Message::Kind::HostLost, id});
    else if (peer->introduced)
        inbox.push_back({Message::Kind::PlayerRemoved, id});
    peers.erase(peer);
}

bool Endpoint::speak(Peer& peer, Datagram datagram)
{
    // Anything sent counts as speaking, so a peer that gets regular data needs no KeepAlive.
    peer.lastSpokenTo = now();
    datagram.token = peer.token;
    return socket.send(peer.address, encode(std::move(datagram)));
}

bool Endpoint::send(PlayerId to, std::span<const std::byte> data)
{
    // A client's data would be ignored before its player has arrived, so the introduction goes first.
    const auto peer = std::ranges::find(peers, to, &Peer::id);
    if (peer == peers.end() || data.size() > kLargestData)
        return false;
    if (!hosted && !peer->introduced && localPlayer)
        speak(*peer, {.kind = Kind::Introduce, .player = *localPlayer});
    return speak(*peer, {.kind = Kind::Data, .data = {data.begin(), data.end()}});
}

std::optional<Message> Endpoint::nextMessage()
{
    if (inbox.empty())
        serve();
    if (inbox.empty())
        return std::nullopt;
    Message message = std::move(inbox.front());
    inbox.pop_front();
    // The peer may have gone while its message waited, so it is looked up again before its share
    // of the inbox is given back.
    const auto peer = std::ranges::find(peers, message.player, &Peer::id);
    if (message.kind == Message::Kind::Data && peer != peers.end() && peer->waiting > 0)
        --peer->waiting;
    return message;
}

void Endpoint::serve()
{
    // The largest datagram, full Data, takes 14 + 2 + 4096 = 4112 bytes and fits well within these
    // 8192.
    std::array<std::byte, 2 * kLargestData> buffer;
    // The cap keeps a flood of datagrams from holding the caller here without end.
    for (int i = 0; socket && i < kMostDatagramsPerServe; ++i) {
        const std::optional<UdpSocket::Datagram> datagram = socket.receive(buffer);
        if (!datagram)
            break;
        take(datagram->sender, datagram->bytes);
    }
    // Runs backwards because keepAlive may erase the peer at i; only peers already visited then
    // move down.
    for (std::size_t i = peers.size(); i-- > 0;)
        keepAlive(peers[i]);
}

void Endpoint::keepAlive(Peer& peer)
{
    const bool stranger = hosted && !peer.introduced;
    const std::uint32_t quiet = now() - peer.lastSpokenTo;
    // A half joined peer has ten seconds from its join to introduce itself, as takeFromPeer does
    // not renew its lastHeard. Others may be silent for a minute.
    if (now() - peer.lastHeard > (stranger ? kJoinTimeout : kSilenceLimitMilliseconds))
        forget(peer.id);
    else if (!hosted && !peer.introduced && localPlayer && quiet >= kRetryInterval)
        speak(peer, {.kind = Kind::Introduce, .player = *localPlayer});
    else if (!stranger && quiet >= kKeepAliveInterval)
        speak(peer, {.kind = Kind::KeepAlive});
}

bool Endpoint::isPlayer(NetAddress sender) const
{
    return std::ranges::any_of(peers, [&](const Peer& peer) { return peer.introduced && peer.address == sender; });
}

// A new address takes the place of the one heard from longest ago when the table is full.
bool Endpoint::allowStranger(platform::Ipv4 host)
{
    auto entry = std::ranges::find(strangers, host, &Allowance::host);
    if (entry == strangers.end()) {
        if (strangers.size() < kMostStrangers)
            entry = strangers.emplace(strangers.end());
        else
            entry = std::ranges::max_element(strangers, {}, [&](const Allowance& a) { return now() - a.lastHeard; });
        *entry = {host, kStrangerBurst, now(), now()};
    }
    entry->lastHeard = now();
    const std::uint32_t earned = (now() - entry->lastEarned) / kStrangerMillisecondsPerDatagram;
    // Advances by whole steps only, so the remainder still counts: after 60 ms an address earns 2
    // datagrams, lastEarned moves 50 ms, and 10 ms carry over.
    entry->lastEarned += earned * kStrangerMillisecondsPerDatagram;
    // Idle time cannot be saved up without limit: ten quiet seconds earn 400, but the balance
    // stops at 64.
    entry->datagrams = std::min(entry->datagrams + earned, kStrangerBurst);
    if (entry->datagrams == 0)
        return false;
    --entry->datagrams;
    return true;
}

void Endpoint::take(NetAddress sender, std::span<const std::byte> bytes)
{
    // Comes before decoding, so that a datagram over the allowance costs little. A client applies
    // no allowance.
    if (hosted && !isPlayer(sender) && !allowStranger(sender.host))
        return;
    std::optional<Datagram> datagram = decode(bytes);
    if (!datagram) {
        ++unknown;
        return;
    }
    // These four kinds are handled without a token, as they pass before the two sides share one.
    // The rest must match a peer or are ignored.
    switch (datagram->kind) {
    case Kind::Query: return answerQuery(sender, *datagram);
    case Kind::Reply: return noteSession(sender, datagram->session);
    case Kind::Join: return answerJoin(sender, *datagram);
    case Kind::JoinAnswer: return takeJoinAnswer(sender, *datagram);
    default: break;
    }
    const auto peer =
        std::ranges::find_if(peers, [&](const Peer& p) { return p.address == sender && p.token == datagram->token; });
    if (peer != peers.end())
        takeFromPeer(*peer, *datagram);
}

void Endpoint::takeFromPeer(Peer& peer, Datagram& datagram)
{
    const bool stranger = hosted && !peer.introduced;
    // A half joined peer is left out, or it could hold its place for ever by sending KeepAlives.
    if (!stranger)
        peer.lastHeard = now();

    // Both forget and admit may erase the peer, so nothing after this chain may use it.
    if (datagram.kind == Kind::Leave)
        forget(peer.id);
    else if (datagram.kind == Kind::Introduce && hosted)
        admit(peer, datagram.player);
    else if (datagram.kind == Kind::Welcome && !hosted)
        peer.introduced = true;
    else if (datagram.kind == Kind::Data && !stranger && inbox.size() < kMostWaitingMessages &&
             (!hosted || peer.waiting < kMostWaitingFromOnePeer)) {
        // Counted until nextMessage takes it. On a host 1024 / 8 = 128 messages from one peer may
        // wait, and its further data is dropped; on a client the host may fill the whole inbox.
        ++peer.waiting;
        inbox.push_back({Message::Kind::Data, peer.id, std::move(datagram.data)});
    }
}

// The session may have filled up since the peer's join was accepted.
void Endpoint::admit(Peer& peer, const Player& player)
{
    if (!peer.introduced) {
        // The peer itself is not yet counted: with maxPlayers 4, the host and three players make
        // 4, and this one is turned away.
        if (playerCount() >= hosted->maxPlayers)
            return dropPlayer(peer.id);
        peer.introduced = true;
        peer.player = player;
        // The longer silence limit applies from here, so it must not be measured from the time of
        // the join.
        peer.lastHeard = now();
        inbox.push_back({Message::Kind::PlayerAdded, peer.id});
    }
    // Sent for a repeated Introduce too, since the client keeps introducing itself until a Welcome
    // gets through. The player first given is kept.
    speak(peer, {.kind = Kind::Welcome});
}

} // namespace pellix
