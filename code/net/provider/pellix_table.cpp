/*
 * Adapts a single pellix::Endpoint to the table of operations that the provider layer calls.
 * Opening the table does no work; the endpoint gets its connection in startTcpIp, and until it has
 * a port the search for sessions reports failure. After that, sessions, players and messages are
 * all the endpoint's, and this class adds no state of its own.
 */
#include "net/provider/provider_table.h"
#include "platform/clock.h"

namespace {

class PellixTable : public NetProviderTable {
public:
    bool open() override { return true; }
    void close() override { endpoint.close(); }

    // The endpoint takes the client's port first, the reverse of this interface. Both are 16-bit
    // integers, so the compiler would not notice a swap.
    void setPorts(std::uint16_t server, std::uint16_t client) override { endpoint.setPorts(client, server); }
    void setDynamicPorts(bool on) override { endpoint.setDynamicPorts(on); }
    std::uint16_t receivePort() const override { return endpoint.port(); }
    bool startTcpIp(std::string_view address) override { return endpoint.open(address); }
    // Does the same as close, but the provider layer still counts the table as open, so startTcpIp
    // can follow without another net_Init.
    void closeConnection() override { endpoint.close(); }

    std::optional<std::vector<NetSessionEntry>> findSessions() override
    {
        // Port 0 means no connection, and nullopt then makes net_EnumSessions return false. An
        // empty list is a search that worked and found nothing.
        return endpoint.port() != 0 ? std::optional(endpoint.findSessions()) : std::nullopt;
    }

    NetJoinResult join(const NetSessionEntry& session, std::string_view password) override
    {
        // The id alone picks the session; the entry's other fields, which may be out of date, play
        // no part.
        return endpoint.join(session.id, password);
    }

    bool host(const NetSessionEntry& session, std::string_view password) override
    {
        return endpoint.host(session, password);
    }

    void closeSession() override { endpoint.closeSession(); }

    std::optional<NetPlayerId> createPlayer(const pellix::Player& own) override { return endpoint.createPlayer(own); }
    const pellix::Player* player(NetPlayerId id) const override { return endpoint.player(id); }
    std::optional<platform::NetAddress> addressOf(NetPlayerId id) const override { return endpoint.addressOf(id); }

    std::optional<NetPlayerId> serverId() const override
    {
        // The host counts as present if its address is known or if it is listed as a player. The
        // answer is then the fixed kHostId, never an id found by searching.
        const bool inSession = endpoint.addressOf(pellix::kHostId) || endpoint.player(pellix::kHostId);
        return inSession ? std::optional(pellix::kHostId) : std::nullopt;
    }

    void dropPlayer(NetPlayerId id) override { endpoint.dropPlayer(id); }

    std::optional<pellix::Message> nextMessage() override { return endpoint.nextMessage(); }
    bool send(NetPlayerId to, ByteSpan bytes) override { return endpoint.send(to, bytes); }
    bool sendRaw(platform::NetAddress to, ByteSpan bytes) override { return endpoint.sendRaw(to, bytes); }
    void keepAlive() override { endpoint.serve(); }
    std::uint32_t unknownDatagrams() const override { return endpoint.unknownDatagrams(); }

private:
    // The clock is passed as a function, not as a reading, so the endpoint can ask for the time
    // whenever it needs it.
    pellix::Endpoint endpoint{kGameGuid, platform::tickCount};
};

} // namespace

NetProviderTable& net_PellixTable()
{
    // Built on the first call and then shared, so its address is stable and net_SelectProvider can
    // compare tables by pointer.
    static PellixTable table;
    return table;
}
