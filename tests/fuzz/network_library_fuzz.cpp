/*
 * Hands each input directly to the code that takes in datagrams, gate replies and connection
 * packets, without sending it over a network.
 */
#include "net/connection.h"
#include "net/online/gate_wire.h"
#include "platform/pellix/datagram.h"
#include "tests/fuzz/harness.h"
#include "tests/support/bytes.h"

namespace {

std::vector<Bytes> datagramSeeds()
{
    std::vector<Bytes> seeds;
    // One seed for each kind from 0 to Leave; a kind placed after Leave would get none.
    for (int kind = 0; kind <= int(pellix::Datagram::Kind::Leave); ++kind)
        seeds.push_back(pellix::encode({.kind = pellix::Datagram::Kind(kind), .player = {"Ada"}, .data = hex("01")}));
    return seeds;
}

std::vector<Bytes> gateSeeds()
{
    return {gate_Seal(bytesOf("\nVAR POSTIPADDRESS 1.2.3.4\r\nVAR POSTIPPORT \"$1F\"\n"))};
}

std::vector<Bytes> packetSeeds()
{
    return {hex("01000000 01000000 0007 A0 08 02 0200 AABB 40 09 0100 CC")};
}

} // namespace

FUZZ_TARGET(pellix_datagram, datagramSeeds)
{
    pellix::Endpoint host({});
    host.open("127.0.0.1");
    host.host({.maxPlayers = 2}, "");
    host.take({}, input);
}

FUZZ_TARGET(gate_reply, gateSeeds)
{
    gate_Unseal(input);
    // The variables are looked up in the input itself, so this runs even if gate_Unseal refuses
    // it.
    gate_ParseAddress(gate_GetVar(bytes_AsText(input), "POSTIPADDRESS").value_or(""));
    gate_ParseNumber(gate_GetVar(bytes_AsText(input), "POSTIPPORT").value_or(""));
}

FUZZ_TARGET(packet, packetSeeds)
{
    // Kept from one input to the next, so it has to be initialized again each time.
    static NetConnection connection;
    net_InitConnection(connection);
    net_ProcessPacket(connection, input, [](std::uint8_t type, ByteSpan payload) {
        net_QueueMessage(connection, type, kReliable, payload);
    });
    net_Flush(connection, [](ByteSpan) {});
}
