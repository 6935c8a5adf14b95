/*
 * Checks how requests and replies of the gate service are sealed, scrambled and parsed, and then
 * runs a whole query against a responder thread on the local machine. The parsing tests come first
 * and need no network; the query relies on all of those parts together. The last test covers the
 * numbers by which a client is known, kept in the registry and in a key file.
 */
#include "core/settings/config.h"
#include "net/gate_query.h"
#include "net/identity.h"
#include "net/online/gate_wire.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"

#include <gtest/gtest.h>
#include <thread>

TEST(GateWire, AShortPayloadFollowsItsCrcAndALongOneHidesIt)
{
    const Bytes digits = bytesOf("123456789");
    EXPECT_EQ(gate_Seal(digits), hex("E7 E6 76 03") + digits);
    EXPECT_EQ(gate_Unseal(hex("00000000 E7E67603 00 0B 00") + digits), digits);
    EXPECT_FALSE(gate_Unseal(hex("00000000 E7E67603 00 FF") + digits));

    // Long enough for the other form, which starts with four FF bytes where the short one has its
    // CRC.
    const Bytes odd(32, std::byte{0x41});
    Bytes sealed = gate_Seal(odd);
    EXPECT_EQ(Bytes(sealed.begin(), sealed.begin() + 4), hex("FFFFFFFF"));
    EXPECT_EQ(gate_Unseal(sealed), odd);
    // A single flipped bit is enough for the payload to be refused.
    sealed[20] ^= std::byte{0x10};
    EXPECT_FALSE(gate_Unseal(sealed));
}

TEST(GateWire, NumbersAndAddresses)
{
    // A leading zero means octal only if every digit fits: 017 is 15, but 019 stays 19. Anything
    // that is not wholly a number gives no value, which is different from the 0 of "0".
    const struct {
        const char* text;
        std::optional<std::uint32_t> value;
    } cases[] = {{"'A'", 65}, {"$1F", 31}, {"0x1f", 31}, {"1Fh", 31}, {"017", 15}, {"17o", 15}, {"%101", 5},
                 {"101b", 5}, {"19d", 19}, {"019", 19},  {"0", 0},    {"1.5", {}}, {"", {}}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(gate_ParseNumber(text), value) << text;
    // Each part keeps its low byte only, so 258, or 0x102, becomes 2. Too few or too many parts
    // give 0.
    EXPECT_EQ(gate_ParseAddress("10.0.258.4"), 0x0A000204u);
    EXPECT_EQ(gate_ParseAddress("10.0.2"), 0u);
    EXPECT_EQ(gate_ParseAddress("1.2.3.4.5"), 0u);
}

// Words part at any white space, and a quoted run keeps its blanks; the first line that names the value gives it.
TEST(GateWire, AReplysValuesAreFoundByNameAmongItsLines)
{
    // Lines end in a carriage return, a line feed or both. Keyword and name match in any case, a
    // line that starts with slashes is not a VAR line, and quotes within a word vanish while
    // joining its pieces: a"b c"d is ab cd.
    const std::string_view reply = "// VAR Motd commented out\r\n"
                                   "\r\n"
                                   "var\tmotd \"Welcome  back\"\tand more\r\n"
                                   "VAR MOTD second\n"
                                   "VAR\vport\f17479\r"
                                   "VAR short\n"
                                   "VAR host a\"b c\"d";
    const struct {
        const char* name;
        std::optional<std::string> value;
    } cases[] = {{"MOTD", "Welcome  back"}, {"port", "17479"}, {"short", {}},
                 {"host", "ab cd"},         {"VAR", {}},       {"Commented", {}}};
    for (const auto& [name, value] : cases)
        EXPECT_EQ(gate_GetVar(reply, name), value) << name;
}

TEST(GateQuery, RepeatsItsRequestUntilASoundReplyComes)
{
    EXPECT_FALSE(qjgate_QueryPostServer()); // No host is set.

    const platform::UdpSocket gate = platform::UdpSocket::open(0);
    config_Values.gateHost = "127.0.0.1";
    config_Values.gateKey = "seventh";
    gate_State = {.port = gate.port(), .retryMilliseconds = 20};

    // Declared after the socket it uses, so it is joined before that socket goes away.
    std::jthread responder([&] {
        const Bytes reply =
            bytesOf("// list\rvar pvt \"a b\"\r\nVAR CUS open\nVAR PostIpPort 0x10\nVAR POSTIPADDRESS 1.2.3.4");
        // The first answer carries a wrong CRC and has to be ignored. Only a repeated request
        // brings the second, sound one, so success proves the retry.
        for (const Bytes& answer : {hex("01020304") + reply, gate_Seal(gate_Scramble(reply, "seventh"))}) {
            Bytes buffer(100);
            gate.wait(10000);
            const auto request = gate.receive(buffer).value();
            // Scrambling a second time with the same key gives the plain text back, so one
            // function serves both directions.
            EXPECT_EQ(gate_Scramble(gate_Unseal(request.bytes).value(), "seventh"), bytesOf("vxqd:cus0") + hex("00"));
            gate.send(request.sender, answer);
        }
    });
    ASSERT_TRUE(qjgate_QueryPostServer());
    EXPECT_EQ(gate_State.postServer, (platform::NetAddress{0x01020304, 16}));
    EXPECT_EQ(gate_State.openHead.view(), "open");
    EXPECT_EQ(gate_State.privateHead.view(), "a b");

    // The responder has given both its answers, so this query finds nobody and must give up by
    // itself.
    gate_State.timeoutMilliseconds = 50;
    EXPECT_FALSE(qjgate_QueryPostServer());
}

TEST(ClientIdentity, HasDefaultsUntilAHostAssignsIt)
{
    EXPECT_EQ(clientid_ReadRegistry(), UINT32_MAX);
    EXPECT_EQ(clientid_ReadKeyFile(), 0u);
    EXPECT_EQ(clientid_ReadCrtValue(), 10u);

    // Above the largest signed 32-bit number, to show that the value is kept as unsigned. The 0
    // written next is ignored and leaves it in place.
    clientid_WriteRegistry(3000000000);
    clientid_WriteRegistry(0);
    EXPECT_EQ(clientid_ReadRegistry(), 3000000000u);
    clientid_WriteKeyFile();
    EXPECT_TRUE(readTextFile("KV.KEY").starts_with("KEY0"));
    // The first four bytes are read low byte first; the fifth plays no part.
    writeFile("KV.KEY", hex("01 02 03 04 05"));
    EXPECT_EQ(clientid_ReadKeyFile(), 0x04030201u);
}
