/*
 * Answers each call at once with a refusal: commands return false or Failed, lookups return null,
 * nullopt or 0, and the rest do nothing. Callers can therefore hold a provider through this base
 * and take their ordinary failure path when a transport is absent. A derived provider overrides
 * the calls it can serve, and whatever it leaves out keeps refusing.
 */
#pragma once

// What a network provider must do. As it stands it is the provider whose transports this platform lacks.

#include "net/provider.h"

class NetProviderTable {
public:
    // Virtual, so that a derived provider can be destroyed through a pointer to this base.
    virtual ~NetProviderTable() = default;

    virtual bool open() { return false; }
    virtual void close() {}

    virtual void setPorts(std::uint16_t /*server*/, std::uint16_t /*client*/) {}
    virtual void setDynamicPorts(bool) {}
    virtual std::uint16_t receivePort() const { return 0; }
    virtual bool startTcpIp(std::string_view /*address*/) { return false; }
    virtual bool connectModem(std::string_view /*phoneNumber*/) { return false; }
    virtual bool connectSerial(const SerialSettings&) { return false; }
    virtual bool connectIpx() { return false; }
    virtual void closeConnection() {}

    // nullopt is distinct from an empty vector, which lets a caller tell a search that could not
    // be made from one that found no session.
    virtual std::optional<std::vector<NetSessionEntry>> findSessions() { return std::nullopt; }
    virtual NetJoinResult join(const NetSessionEntry&, std::string_view /*password*/) { return NetJoinResult::Failed; }
    virtual bool host(const NetSessionEntry&, std::string_view /*password*/) { return false; }
    virtual void closeSession() {}

    virtual std::optional<NetPlayerId> createPlayer(const pellix::Player&) { return std::nullopt; }
    virtual const pellix::Player* player(NetPlayerId) const { return nullptr; }
    virtual std::optional<platform::NetAddress> addressOf(NetPlayerId) const { return std::nullopt; }
    virtual std::optional<NetPlayerId> serverId() const { return std::nullopt; }
    virtual void dropPlayer(NetPlayerId) {}

    virtual std::optional<pellix::Message> nextMessage() { return std::nullopt; }
    virtual bool send(NetPlayerId, ByteSpan) { return false; }
    virtual bool sendRaw(platform::NetAddress, ByteSpan) { return false; }
    virtual void keepAlive() {}
    virtual std::uint32_t unknownDatagrams() const { return 0; }
};

NetProviderTable& net_PellixTable();
