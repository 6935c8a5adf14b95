#pragma once

// A multiplayer scenario. Each Machine is the whole game in a process and a folder of its own, and they talk over real
// UDP. They take turns on one scripted time, so a slow computer changes nothing but how long the test takes:
//
//     Match match;
//     Machine& host = match.host("Ada", {{"mp_gametype", "1"}});
//     Machine& guest = match.join("Ben");
//     guest.run([](Scenario& game) { game.keyDown('W'); });
//     match.wait(2000);
//     const FixedVec3 seen = host.run([] { return server_Seats()[1].object->pose.position; });
//
// What is run is copied into the other process byte for byte, and so is its result: both must be plain values.
// Expectations that fail there fail the test.

#include "platform/socket.h"
#include "tests/support/scenario.h"

#include <deque>
#include <map>
#include <optional>
#include <random>
#include <vector>

using Settings = std::map<std::string, std::string>;

constexpr const char* kFirstMap = "tdmqz_01.bms";
constexpr const char* kSecondMap = "tdmqz_04.bms";

class Machine {
public:
    // The folder is made inside the current one, or taken over as an earlier machine of that name left it. The
    // switches are the program's command line.
    Machine(const std::string& playerName, const Settings& settings, const std::vector<std::string>& switches = {});
    Machine(const Machine&) = delete;
    ~Machine();

    // The function may take the machine's Scenario. If it waits there, the other machines stand still meanwhile.
    template <typename Function>
    auto run(Function function)
    {
        using Result = decltype(invoke(function, std::declval<Scenario&>()));
        if constexpr (std::is_void_v<Result>) {
            run([function](Scenario& game) { return invoke(function, game), true; });
        } else {
            static_assert(std::is_trivially_copy_constructible_v<Function> && std::is_trivially_copyable_v<Result>);
            Result result{};
            const auto task = [](const void* closure, Scenario& game, void* out) {
                *static_cast<Result*>(out) = invoke(*static_cast<const Function*>(closure), game);
            };
            call(task, &function, sizeof function, &result, sizeof result);
            return result;
        }
    }

    // Both end the process: as a player does, and without a word to anybody.
    void quit();
    void kill();

    bool running() const { return process != 0; }

private:
    using Task = void (*)(const void* closure, Scenario& game, void* result);

    static auto invoke(const auto& function, Scenario& game)
    {
        if constexpr (requires { function(game); })
            return function(game);
        else
            return function();
    }

    void call(Task task, const void* closure, std::size_t closureSize, void* result, std::size_t resultSize);
    [[noreturn]] void live(const std::string& playerName, const Settings& settings,
                           const std::vector<std::string>& switches) const noexcept;
    void serve(Scenario& game) const;
    int reap();

    int process = 0;
    int channel = -1;
};

// Stands between one guest and the host. Of what passes either way it loses a fifth, and delays or repeats some more.
class BadLine {
public:
    explicit BadLine(std::uint16_t hostPort);

    std::uint16_t port() const { return socket.port(); }
    void carry();

    int lost = 0;

private:
    struct Parcel {
        platform::NetAddress to;
        std::vector<std::byte> bytes;
    };

    platform::UdpSocket socket;
    platform::NetAddress host;
    platform::NetAddress guest;
    std::vector<Parcel> delayed;
    std::minstd_rand dice;
};

class Match {
public:
    Match();

    // Both go through the menus, and return when the player is in the game. A mission that the host screen does not
    // list takes the place of its first.
    Machine& host(const std::string& playerName, Settings settings = {}, const char* missionFile = kFirstMap);
    Machine& join(const std::string& playerName, Settings settings = {}, const char* password = nullptr);

    // The same, but it returns as soon as the button that joins has been pressed.
    Machine& knock(const std::string& playerName, Settings settings = {});

    // The next guest joins through it.
    BadLine& addBadLine();
    // The next machine to host or join starts with these on its command line.
    void startNextWith(std::vector<std::string> switches) { nextSwitches = std::move(switches); }

    void wait(int milliseconds);

    // Asks after every turn.
    [[nodiscard]] bool waitUntil(const std::function<bool()>& condition, int limitMilliseconds = 10'000);

    // The condition is asked on that machine.
    template <typename Condition>
    [[nodiscard]] bool waitUntil(Machine& machine, Condition condition, int limitMilliseconds = 10'000)
    {
        return waitUntil([&] { return machine.run(condition); }, limitMilliseconds);
    }

    [[nodiscard]] bool waitUntilPlaying(Machine& machine, int limitMilliseconds = 60'000);

    // Machines draw only for this, which saves most of a test's time.
    void photograph(Machine& machine, const char* frameName);

private:
    void takeTurn();

    std::uint16_t hostPort;
    std::uint16_t searchPort;
    std::uint32_t now;
    std::deque<Machine> machines;
    std::optional<BadLine> badLine;
    std::vector<std::string> nextSwitches;
};
