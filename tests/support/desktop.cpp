/*
 * Runs Xvfb and the game as child processes and follows them through files in the current folder:
 * the display's number, its screen image and the raw sound from SDL's disk driver. startGame() has
 * to come first, because it opens the display and sets the environment for the game and xdotool.
 * The file names are relative, so the folder must stay current throughout.
 */
#include "tests/support/desktop.h"

#include "core/base/format.h"
#include "platform/files.h"
#include "tests/support/folders.h"
#include "tests/support/game_files.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>
#include <utility>

using namespace std::chrono_literals;

namespace {

constexpr auto kPatience = 150s;

constexpr const char* kDisplayNumberFile = "display.txt";
constexpr const char* kScreenFile = "Xvfb_screen0"; // Kept up to date by the display; it ends with the pixels.
constexpr const char* kSoundFile = "sound.raw";
constexpr std::size_t kBytesPerSoundFrame = 4;

std::vector<std::string> wordsOf(const std::string& line)
{
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

void end(std::optional<platform::Process> process, int signal)
{
    if (!process)
        return;
    kill(process->id, signal);
    platform::waitForProcess(*process);
}

} // namespace

Desktop::~Desktop()
{
    // Once an exit code is known, the game is neither signalled nor waited for again. The display
    // is ended after it, so the game does not lose its screen first.
    if (!exitCode())
        end(game, SIGKILL);
    end(display, SIGTERM);
    isolateFromDesktop();
}

bool Desktop::startGame()
{
    // The display takes a free number, and prints it once it is ready.
    const std::string server =
        str_Format("Xvfb -displayfd 1 -screen 0 %dx%dx24 -fbdir . -nolisten tcp -noreset", kWidth, kHeight);
    display = platform::startProcess(wordsOf(server), kDisplayNumberFile);
    // The number counts only with its line end, so a half-written one is not used. No game runs
    // yet, so only the deadline can cut this wait short.
    if (!display || !waitUntil([] { return readTextFile(kDisplayNumberFile).ends_with('\n'); }))
        return false;

    // wordsOf() drops the line end, so a file that holds 7 gives ":7".
    setenv("DISPLAY", (":" + wordsOf(readTextFile(kDisplayNumberFile)).front()).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", kSoundFile, 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1); // The OpenGL driver leaks, and is unloaded before it can be blamed.
    game = platform::startProcess(std::vector{buildFolder() + "/korvane"});
    return game.has_value();
}

void Desktop::input(const std::string& commands)
{
    const auto tool = platform::startProcess(wordsOf("xdotool " + commands));
    EXPECT_TRUE(tool && platform::waitForProcess(*tool) == 0) << "xdotool " << commands;
}

Frame Desktop::screen() const
{
    Frame frame(kWidth, kHeight);
    const std::size_t size = frame.pixels.size() * sizeof(std::uint32_t);
    if (const auto file = platform::readFile(kScreenFile); file && file->size() >= size)
        std::memcpy(frame.pixels.data(), file->data() + file->size() - size, size);
    return frame;
}

std::vector<std::int16_t> Desktop::takeSound()
{
    const Bytes file = platform::readFile(kSoundFile).value_or(Bytes());
    const std::size_t whole = file.size() - file.size() % kBytesPerSoundFrame;
    // With 4000 bytes taken before and 4102 in the file, whole is 4100 and 50 samples are
    // returned; the last 2 bytes wait for a later call. A file that has shrunk gives none.
    const std::size_t from = std::min(std::exchange(soundBytesTaken, whole), whole);
    std::vector<std::int16_t> samples((whole - from) / sizeof(std::int16_t));
    std::ranges::copy(std::span(file).subspan(from, whole - from), std::as_writable_bytes(std::span(samples)).begin());
    return samples;
}

bool Desktop::waitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        // Judged before the condition, which thus gets one more look after the game has ended and
        // can see what it wrote last.
        const bool hopeless = exitCode() || std::chrono::steady_clock::now() > deadline;
        if (condition())
            return true;
        if (hopeless)
            return false;
        std::this_thread::sleep_for(5ms);
    }
}

std::optional<int> Desktop::exitCode()
{
    if (game && !gameExitCode)
        gameExitCode = platform::pollProcess(*game);
    return gameExitCode;
}
