/*
 * Asks a gate server over UDP where the post server is and stores the answer in gate_State.
 * qjgate_QueryPostServer opens a session, lets a worker thread send and listen, and blocks until
 * the worker reports an end. The atomic status hands the reply from the worker to the caller, so
 * the reply may be read only once it has left Running. Closing the session joins the worker before
 * the memory goes.
 */
#include "net/gate_query.h"

#include "core/base/error_log.h"
#include "core/settings/config.h"
#include "net/online/gate_wire.h"
#include "platform/pellix/pellix.h"

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

GateState gate_State;

namespace {

constexpr char kRequest[] = "vxqd:cus0";
// No UDP datagram can be longer, as its length field has 16 bits.
constexpr std::size_t kLargestDatagram = 65535;
constexpr int kPollMilliseconds = 10;

// TimedOut also covers a host name that did not resolve and a stop request.
enum class GateStatus { Running, Done, TimedOut };

struct GateSession {
    std::string host;
    std::string key;
    GateState settings;
    platform::UdpSocket socket;

    std::string reply; // The worker's until the status says that it is done.
    std::atomic<GateStatus> status = GateStatus::Running;
    // Stays the last member: members are destroyed in reverse order, so the thread is joined while
    // the rest still exist.
    std::jthread worker;
};

using GateSessionPointer = std::unique_ptr<GateSession>;

GateSessionPointer gate_OpenSession(std::string_view host)
{
    if (host.empty())
        return nullptr;
    // The session takes copies of the host, key and settings, so the worker never touches the
    // globals. Port 0 lets the system choose the local port.
    GateSessionPointer session(new GateSession{std::string(host), std::string(config_Values.gateKey.view()), gate_State,
                                               platform::UdpSocket::open(0)});
    return session->socket ? std::move(session) : nullptr;
}

void gate_SendTo(const GateSession& session, platform::NetAddress gate)
{
    // The span covers the array with its closing zero, so ten bytes are sent. The order is
    // scramble, then seal; receiving undoes the seal first.
    session.socket.send(gate, gate_Seal(gate_Scramble(std::as_bytes(std::span(kRequest)), session.key)));
}

std::optional<Bytes> gate_RecvFrom(const GateSession& session, platform::Ipv4 gate)
{
    Bytes buffer(kLargestDatagram);
    const auto datagram = session.socket.receive(buffer);
    // No datagram, another sender and a failed unsealing all give nullopt, and the caller simply
    // keeps polling.
    return datagram && datagram->sender.host == gate ? gate_Unseal(datagram->bytes) : std::nullopt;
}

GateStatus exchange(GateSession& session, const std::stop_token& stop)
{
    // Taken before the name lookup, so a slow lookup uses up part of the timeout.
    const std::uint32_t start = pellix::realTime();
    const std::optional<platform::Ipv4> gate = platform::resolveHost(session.host);
    std::optional<std::uint32_t> lastSent;

    // Unsigned subtraction stays right when the clock wraps: from 4294967290 to 4 is 10
    // milliseconds.
    while (gate && !stop.stop_requested() && pellix::realTime() - start <= session.settings.timeoutMilliseconds) {
        // An empty lastSent makes the first request go at once; with a retry of 500, later ones
        // follow at about 500 and 1000.
        if (!lastSent || pellix::realTime() - *lastSent >= session.settings.retryMilliseconds) {
            lastSent = pellix::realTime();
            gate_SendTo(session, {*gate, session.settings.port});
        }
        if (const std::optional<Bytes> payload = gate_RecvFrom(session, *gate)) {
            session.reply = bytes_AsText(gate_Scramble(*payload, session.key));
            return GateStatus::Done;
        }
        session.socket.wait(kPollMilliseconds);
    }
    return GateStatus::TimedOut;
}

// False when no thread can be had.
bool gate_StartQuery(GateSession& session)
{
    try {
        session.worker = std::jthread([&session](const std::stop_token& stop) {
            // exchange has filled the reply before this store, which is what makes it visible to
            // the waiting thread.
            session.status = exchange(session, stop);
            session.status.notify_one();
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void gate_StopQuery(GateSession& session)
{
    // Assigning an empty jthread asks the old one to stop and joins it, so the worker's last use
    // of the session is over on return.
    session.worker = {};
}

// Waits until the query has ended.
GateStatus gate_GetStatus(const GateSession& session)
{
    // Returns at once if the query has already ended. Without a started worker it would wait
    // forever.
    session.status.wait(GateStatus::Running);
    return session.status;
}

std::string gate_CopyReply(const GateSession& session)
{
    return session.reply;
}

void gate_CloseSession(GateSessionPointer session)
{
    gate_StopQuery(*session);
}

bool fail(std::string_view why)
{
    errlog_Write(std::string("qjgate: ").append(why));
    return false;
}

bool readReply(std::string_view reply)
{
    const std::optional<std::string> address = gate_GetVar(reply, "POSTIPADDRESS");
    const std::optional<std::string> port = gate_GetVar(reply, "POSTIPPORT");
    const std::optional<std::string> openHead = gate_GetVar(reply, "CUS");
    const std::optional<std::string> privateHead = gate_GetVar(reply, "PVT");
    // All four values must be present before gate_State is touched, so a partial reply changes
    // nothing.
    if (!address || !port || !openHead || !privateHead)
        return false;

    platform::NetAddress& server = gate_State.postServer;
    // A port that does not parse leaves the earlier one in place.
    server = {gate_ParseAddress(*address), std::uint16_t(gate_ParseNumber(*port).value_or(server.port))};
    gate_State.openHead = *openHead;
    gate_State.privateHead = *privateHead;
    return true;
}

} // namespace

bool qjgate_QueryPostServer()
{
    // Cleared first, so a failed query leaves no heads from an earlier one; postServer keeps its
    // former value.
    gate_State.openHead.clear();
    gate_State.privateHead.clear();
    GateSessionPointer session =
        gate_OpenSession(gate_State.developerHost ? config_Values.developerGateHost : config_Values.gateHost);
    if (!session)
        return fail("bad param, or can't allocate memory, or can't create socket");

    if (!gate_StartQuery(*session))
        return fail("bad param or can't launch thread");
    const GateStatus status = gate_GetStatus(*session);
    const std::string reply = gate_CopyReply(*session);
    gate_CloseSession(std::move(session));
    return status == GateStatus::Done ? readReply(reply) : fail("timeout!");
}
