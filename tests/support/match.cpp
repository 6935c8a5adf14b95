/*
 * Runs each player's game in a forked process and drives it from the test. Machine sends a
 * function's address and its captured bytes over a socket pair; the child runs it on its own
 * Scenario and answers with the result, and the test blocks until then. Match holds the common
 * scripted time: each turn moves it on and lets the machines catch up one after another, in the
 * order they were added. BadLine, when there is one, passes datagrams between one guest and the
 * host after each machine's share of the turn.
 */
#include "tests/support/match.h"

#include "core/base/format.h"
#include "core/settings/config.h"
#include "frontend/menu_list.h"
#include "frontend/pre_game.h"
#include "frontend/profiles.h"
#include "net/client/state.h"
#include "platform/clock.h"
#include "platform/gpu/device.h"
#include "tests/support/menus.h"
#include "world/local_player.h"
#include "world/play_state.h"
#include "world/world_object.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#ifdef KORVANE_COVERAGE
extern "C" void __gcov_dump();
#endif

namespace {

constexpr int kTurnMilliseconds = 32;

// A search covers a few ports from the one it is given.
constexpr int kSearchedPorts = 4;

// The two processes are copies of one, so an address means the same function to both.
struct Request {
    void (*task)(const void*, Scenario&, void*) = nullptr; // Null ends the process.
    std::size_t resultSize = 0;
    // Aligned for any ordinary type, since the other side reads these bytes as the function object
    // itself.
    alignas(std::max_align_t) std::array<std::byte, 256> closure{};
};

struct Reply {
    bool failed = false;
    alignas(std::max_align_t) std::array<std::byte, 1024> result{};
};

// Without MSG_NOSIGNAL, writing to a machine that has died would end the test with SIGPIPE instead
// of returning false.
bool transmit(int channel, const auto& record)
{
    return send(channel, &record, sizeof record, MSG_NOSIGNAL) == sizeof record;
}

// The channel is a stream, so a record can arrive in pieces and MSG_WAITALL joins them. A closed
// channel yields fewer bytes and so false, which also ends serve().
bool receive(int channel, auto& record)
{
    return recv(channel, &record, sizeof record, MSG_WAITALL) == sizeof record;
}

// Must run before the Scenario is constructed. The folder becomes the current one first, so that
// the absolute path of "user" lies inside it. The caller's settings come last and can replace the
// default resolution.
void moveIntoFolder(const std::string& name, const Settings& settings)
{
    std::filesystem::create_directory(name);
    std::filesystem::current_path(name);
    setenv("XDG_DATA_HOME", std::filesystem::absolute("user").c_str(), 1);
    presetSetting("game_res", std::to_string(kMode800x600));
    for (const auto& [key, value] : settings)
        presetSetting(key, value);
}

// Tests that run side by side may find each other's games.
FixedText<32> gameNameFor(std::uint16_t port)
{
    return str_Format("Game %i", port).c_str();
}

// The game draws nothing while its device is lost, and restores it when it next asks.
void skipNextFrame(const Scenario& game)
{
    if (game.stateName() == "Game Loop" && !gameloop_State.firstRender && gameloop_State.frameCounter > 0)
        gpu::currentDevice()->forceLoss();
}

void runUntil(Scenario& game, std::uint32_t time)
{
    // Scripted time outruns the calendar, which a client takes for cheating.
    client_State.clockCheck.reset();
    // The comma runs the skip and then yields false, so the wait never ends early and lasts until
    // the time is reached.
    const auto beforeEachFrame = [&game] { return skipNextFrame(game), false; };
    (void)game.waitUntil(beforeEachFrame, int(time - platform::tickCount()));
}

// A host that does not play is ready without a character. Anyone else needs one that is in use,
// active and not awaiting its spawn.
bool isPlaying(const Scenario& game)
{
    if (game.stateName() != "Game Loop" || gameloop_State.gameOver || gameloop_State.missionEnd != MissionEnd::Running)
        return false;
    const WorldObject* player = player_State.object;
    return !net_Session.hostPlays ||
           (player && player->inUse() && !player->has(ObjectFlag::Inactive) && !client_State.awaitingSpawn);
}

} // namespace

Machine::Machine(const std::string& playerName, const Settings& settings, const std::vector<std::string>& switches)
{
    int ends[2];
    // Text still in the buffers would be copied by the fork and printed by both processes.
    std::fflush(nullptr);
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        std::abort();
    process = fork();
    if (process < 0)
        std::abort();
    // The test keeps ends[0] and the child ends[1]. Each closes the other's end, as a copy left
    // open would hide that the peer has gone.
    const bool isChild = process == 0;
    channel = ends[isChild];
    close(ends[!isChild]);
    if (isChild)
        live(playerName, settings, switches);
}

// Nothing may unwind from here into this process's copy of the test.
void Machine::live(const std::string& playerName, const Settings& settings,
                   const std::vector<std::string>& switches) const noexcept
{
    // Linux kills the child when the test that made it dies, so a crashed test leaves no games
    // running.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    moveIntoFolder(playerName, settings);
    Scenario game(switches);
    profile_Current().name = playerName.c_str();
    serve(game);
    const int exitCode = game.quit();
    std::fflush(nullptr);
#ifdef KORVANE_COVERAGE
    __gcov_dump(); // _exit skips the handlers that would write the counts.
#endif
    // Leaves without the exit handlers and static destructors that the fork copied from the test,
    // hence the flush by hand.
    _exit(exitCode);
}

Machine::~Machine()
{
    quit();
}

// Runs requests until one has no task or the channel closes. Failures are recorded in this
// process's copy of the test, where the parent cannot see them, so the reply tells whether the
// count has grown. It needs a running test, as there is no current test info outside one.
void Machine::serve(Scenario& game) const
{
    const testing::TestResult& test = *testing::UnitTest::GetInstance()->current_test_info()->result();
    for (Request request; receive(channel, request) && request.task;) {
        const int failuresBefore = test.total_part_count();
        Reply reply;
        request.task(request.closure.data(), game, reply.result.data());
        reply.failed = test.total_part_count() != failuresBefore;
        std::fflush(nullptr);
        transmit(channel, reply);
    }
}

// The result is written only after a complete reply. For a machine that has ended, or that crashes
// here, the caller keeps its value-initialised result, so a condition asked there is false.
void Machine::call(Task task, const void* closure, std::size_t closureSize, void* result, std::size_t resultSize)
{
    Request request{task};
    Reply reply;
    ASSERT_TRUE(closureSize <= request.closure.size() && resultSize <= reply.result.size());
    if (!running())
        return;
    std::memcpy(request.closure.data(), closure, closureSize);
    if (!transmit(channel, request) || !receive(channel, reply))
        FAIL() << "a machine has crashed, with status " << reap();
    EXPECT_FALSE(reply.failed) << "on a machine, as shown above";
    std::memcpy(result, reply.result.data(), resultSize);
}

// Sets process to 0, so running() turns false and a later quit(), such as the destructor's, does
// nothing.
int Machine::reap()
{
    int status = 0;
    waitpid(std::exchange(process, 0), &status, 0);
    close(channel);
    return status;
}

// An empty request has a null task, which ends serve(). A status of 0 means that the process
// exited normally and game.quit() returned 0.
void Machine::quit()
{
    if (!running())
        return;
    transmit(channel, Request{});
    EXPECT_EQ(reap(), 0) << "a machine did not end cleanly";
}

// The game gets no chance to take its leave, so the other machines have to notice the silence. The
// status is dropped, since death by a signal is expected here.
void Machine::kill()
{
    if (!running())
        return;
    ::kill(process, SIGKILL);
    reap();
}

// For a host on port 40000, a socket on 39996 to 40004 is turned down and another is opened.
BadLine::BadLine(std::uint16_t hostPort) : host{platform::kLoopback, hostPort}
{
    // A guest who could find the host directly would go round the line.
    while (!socket || std::abs(socket.port() - hostPort) <= kSearchedPorts)
        socket = platform::UdpSocket::open(0);
}

void BadLine::carry()
{
    const auto happens = [this](unsigned percent) { return dice() % 100 < percent; };
    std::array<std::byte, 8192> buffer;
    while (const auto datagram = socket.receive(buffer)) {
        const bool fromHost = datagram->sender == host;
        // The first sender other than the host is taken as the guest for good; datagrams from
        // later strangers are dropped.
        if (!fromHost && guest.port == 0)
            guest = datagram->sender;
        if (!fromHost && datagram->sender != guest)
            continue;
        const Parcel parcel{fromHost ? guest : host, {datagram->bytes.begin(), datagram->bytes.end()}};
        // Of 100 datagrams, about 20 are lost and 8 only come late. Of the other 72, sent at once,
        // about 7 are also kept to be repeated. The dice start from the default seed, so they roll
        // the same series in each run.
        if (happens(20)) {
            ++lost;
            continue;
        }
        const bool late = happens(10);
        if (!late)
            socket.send(parcel.to, parcel.bytes);
        if (late || happens(10))
            delayed.push_back(parcel);
    }
    // Every kept parcel has a 15 percent chance at each call, so parcels can overtake one another.
    // The sending happens inside the condition: a parcel goes from the list only once it is sent.
    std::erase_if(delayed, [&](const Parcel& parcel) { return happens(15) && socket.send(parcel.to, parcel.bytes); });
}

// The temporary socket only finds a free port and is closed again, so that the host can open it.
Match::Match() : hostPort(platform::UdpSocket::open(0).port()), searchPort(hostPort), now(platform::tickCount()) {}

Machine& Match::host(const std::string& playerName, Settings settings, const char* missionFile)
{
    settings["mp_ServerGamePort"] = std::to_string(hostPort);
    settings["game_name"] = str_Format("\"%s\"", gameNameFor(hostPort));
    // A deque does not move its elements when it grows at the end, so references returned earlier
    // stay valid. The switches are emptied here and so serve one machine only.
    Machine& machine = machines.emplace_back(playerName, settings, std::exchange(nextSwitches, {}));
    // The bare pointer works in the other process because its text existed before the fork.
    machine.run([missionFile](Scenario& game) {
        for (const char* button : {"bMultiplayer", "bMPHost"})
            clickButton(game, button);
        // Row 1 is used if it already holds the mission. Otherwise row 0 is chosen and its text
        // replaced after the click.
        const int row = frontend_List.rows[1].text == missionFile ? 1 : 0;
        clickButton(game, str_Format("bHost_Mis%i", row));
        frontend_List.rows[row].text = missionFile;
        gameloop_State.missionIsLoose = std::filesystem::exists(missionFile);
        clickButton(game, "bHostStart");
    });
    EXPECT_TRUE(waitUntilPlaying(machine)) << playerName << " does not host";
    return machine;
}

Machine& Match::knock(const std::string& playerName, Settings settings)
{
    // Only the first guest after addBadLine() is sent to the line; the exchange puts the host's
    // own port back for the next.
    settings["mp_gameport"] = std::to_string(std::exchange(searchPort, hostPort));
    Machine& machine = machines.emplace_back(playerName, settings, std::exchange(nextSwitches, {}));
    machine.run([now = now](Scenario& game) {
        // Brings a machine that starts late up to the common time. One that is already past it is
        // not turned back.
        scripted::advance(std::max(int(now - platform::tickCount()), 0));
        for (const char* button : {"bMultiplayer", "bMPSearch"})
            clickButton(game, button);
    });
    const auto findRow = [name = gameNameFor(hostPort)] {
        const auto row = std::ranges::find(frontend_List.rows, name.view(), [](auto& row) { return row.name.view(); });
        return row != frontend_List.rows.end() ? int(row - frontend_List.rows.begin()) : kNoMenuListRow;
    };
    EXPECT_TRUE(waitUntil(machine, [=] { return findRow() != kNoMenuListRow; })) << playerName << " finds no game";
    machine.run([=](Scenario& game) {
        clickButton(game, str_Format("bSession%i", findRow()));
        clickButton(game, "bMPJoin");
    });
    return machine;
}

Machine& Match::join(const std::string& playerName, Settings settings, const char* password)
{
    Machine& machine = knock(playerName, std::move(settings));
    if (password) {
        EXPECT_TRUE(waitUntil(
            machine, [](Scenario& game) { return pregame_Status.needGamePassword && game.stateName() == "MainMenu"; }));
        // The password travels as FixedText, since a pointer to text made after the fork would
        // mean nothing over there.
        machine.run([text = FixedText<32>(password)](Scenario& game) {
            game.wait(100);
            clickButton(game, "bPreGamePassword");
            game.type(str_Format("%s\r", text));
            clickButton(game, "bPreAccept");
        });
    }
    EXPECT_TRUE(waitUntilPlaying(machine)) << playerName << " does not get in";
    return machine;
}

BadLine& Match::addBadLine()
{
    searchPort = badLine.emplace(hostPort).port();
    return *badLine;
}

// The line is emptied after each machine, so what one has sent can reach the next within the same
// turn.
void Match::takeTurn()
{
    now += kTurnMilliseconds;
    for (Machine& machine : machines) {
        machine.run([now = now](Scenario& game) { runUntil(game, now); });
        if (badLine)
            badLine->carry();
    }
}

void Match::wait(int milliseconds)
{
    (void)waitUntil([] { return false; }, milliseconds);
}

// The condition is asked before the first turn, so a limit of 0 still asks once. Time passes in
// whole turns: a limit of 100 allows four turns, or 128 milliseconds.
bool Match::waitUntil(const std::function<bool()>& condition, int limitMilliseconds)
{
    for (int waited = 0; !condition(); waited += kTurnMilliseconds) {
        if (waited >= limitMilliseconds)
            return false;
        takeTurn();
    }
    return true;
}

bool Match::waitUntilPlaying(Machine& machine, int limitMilliseconds)
{
    return waitUntil(
        machine, [](Scenario& game) { return isPlaying(game); }, limitMilliseconds);
}

void Match::photograph(Machine& machine, const char* frameName)
{
    machine.run([name = FixedText<64>(frameName)](Scenario& game) {
        // Waits on the Scenario directly and not through runUntil(), so no frames are skipped.
        // Only this machine's clock moves; the common time stays, and later turns make up the
        // difference.
        game.wait(net_Session.hostPlays ? 80 : 320);
        captureFrame(name.c_str());
    });
}
