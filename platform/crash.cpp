/*
 * Turns a fatal signal into a Fault for the game's handler, and offers calls that still work
 * afterwards. installCrashHandler first forks a messenger process, then stores the handler and
 * hooks the signals. When one arrives, onSignal describes it, calls the handler and lets the
 * signal end the process. Text given to showBoxAfterCrash travels over a socket to the messenger,
 * which shows it once the game is gone. Memory, pages and dump files go straight to system calls.
 */
#include "platform/crash.h"

#include "platform/window.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <link.h>
#include <string>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

// NOLINTNEXTLINE(bugprone-reserved-identifier): the linker's own name for the start of the program.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace platform {
namespace {

#ifdef KORVANE_SANITIZE
constexpr bool kCatchCrashes = false;
#else
constexpr bool kCatchCrashes = true;
#endif

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT};
constexpr std::uintptr_t kStackOverflowReach = 4096;

struct SignalRow {
    int signal;
    int cause; // 0 stands for any.
    FaultCode code;
};

// The first match wins, so a signal's rows with a cause come before its row with 0. A SIGFPE with
// FPE_INTDIV stops at IntegerDivideByZero, while one with an unlisted cause falls through to
// FloatInvalid.
constexpr SignalRow kSignalCodes[] = {
    {SIGSEGV, 0, FaultCode::AccessViolation},
    {SIGBUS, BUS_ADRALN, FaultCode::Misalignment},
    {SIGBUS, 0, FaultCode::InPageError},
    {SIGILL, ILL_PRVOPC, FaultCode::PrivilegedInstruction},
    {SIGILL, 0, FaultCode::IllegalInstruction},
    {SIGFPE, FPE_INTDIV, FaultCode::IntegerDivideByZero},
    {SIGFPE, FPE_INTOVF, FaultCode::IntegerOverflow},
    {SIGFPE, FPE_FLTDIV, FaultCode::FloatDivideByZero},
    {SIGFPE, FPE_FLTOVF, FaultCode::FloatOverflow},
    {SIGFPE, FPE_FLTUND, FaultCode::FloatUnderflow},
    {SIGFPE, FPE_FLTRES, FaultCode::FloatInexact},
    {SIGFPE, FPE_FLTSUB, FaultCode::ArrayBounds},
    {SIGFPE, 0, FaultCode::FloatInvalid},
    {SIGTRAP, TRAP_TRACE, FaultCode::SingleStep},
    {SIGTRAP, 0, FaultCode::Breakpoint},
    {SIGABRT, 0, FaultCode::Noncontinuable},
};

void (*crashHandler)(const Fault&) = nullptr;
std::atomic_flag handlerEntered;
// An exhausted stack leaves no room to run the handler, so it gets this one, set aside in advance.
alignas(16) std::byte handlerStack[128 * 1024];
int messengerSocket = -1;

FaultCode codeOf(const siginfo_t& info)
{
    for (const SignalRow& row : kSignalCodes)
        if (row.signal == info.si_signo && (row.cause == 0 || row.cause == info.si_code))
            return row.code;
    return FaultCode(info.si_signo);
}

void readContext([[maybe_unused]] const mcontext_t& context, [[maybe_unused]] Fault& fault)
{
#ifdef __x86_64__
    constexpr std::uint64_t kWriteAccess = 0x2;
    const auto get = [&](int index) { return std::uint64_t(context.gregs[index]); };
    fault.registers = {get(REG_RAX),
                       get(REG_RBX),
                       get(REG_RCX),
                       get(REG_RDX),
                       get(REG_RSI),
                       get(REG_RDI),
                       get(REG_RBP),
                       get(REG_RSP),
                       get(REG_RIP),
                       get(REG_EFL),
                       get(REG_CSGSFS) & 0xFFFF,
                       get(REG_CSGSFS) >> 48};
    fault.writing = get(REG_ERR) & kWriteAccess;
#endif
}

Fault describe(const siginfo_t& info, const ucontext_t& context)
{
    // The record and context point at what the signal delivered, so they are valid only while the
    // handler runs.
    Fault fault{.code = codeOf(info),
                .accessed = std::uintptr_t(info.si_addr),
                .record = std::as_bytes(std::span(&info, 1)),
                .context = std::as_bytes(std::span(&context.uc_mcontext, 1))};
    readContext(context.uc_mcontext, fault);
    // Unsigned wrap-around lets one comparison cover both sides of sp. For sp 0x10000, an access
    // at 0xF800 gives 0x800, which is below 0x2000, but one at 0x8000 wraps to a huge number.
    const bool besideStack = fault.accessed + kStackOverflowReach - fault.registers.sp < 2 * kStackOverflowReach;
    if (fault.code == FaultCode::AccessViolation && besideStack)
        fault.code = FaultCode::StackOverflow;
    return fault;
}

void onSignal(int signal, siginfo_t* info, void* context)
{
    if (!handlerEntered.test_and_set())
        crashHandler(describe(*info, *static_cast<ucontext_t*>(context)));
    // The signal is blocked while its handler runs, so the raised one takes effect on return.
    // Returning alone would not do, since a trap could simply resume.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Sleeps until the game has ended, and then shows what it was left: a caption, a zero byte and a text.
[[noreturn]] void runMessenger(int socket)
{
    dup2(socket, STDIN_FILENO);
    closefrom(STDERR_FILENO + 1);
    std::string received;
    char buffer[256];
    for (ssize_t count; (count = read(STDIN_FILENO, buffer, sizeof buffer)) > 0;)
        received.append(buffer, count);
    // If nothing was sent, there is no zero byte and no box appears.
    if (const std::size_t split = received.find('\0'); split != std::string::npos)
        messageBox(received.substr(split + 1), received.substr(0, split), BoxButtons::Ok, BoxIcon::Stop);
    // Skips the exit handlers and static destructors that the fork copied from the game.
    _exit(0);
}

void startMessenger()
{
    int ends[2];
    if (messengerSocket >= 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    if (fork() == 0) {
        // The child must drop the game's end, or its own copy would keep the read from ever
        // ending.
        close(ends[1]);
        runMessenger(ends[0]);
    }
    close(ends[0]);
    messengerSocket = ends[1];
}

std::span<std::byte> mapPages(std::size_t size, int flags, int file)
{
    // A size of 0 makes mmap fail, so an empty file gives an empty span. The pages are private, so
    // writing to them does not change the file.
    void* start = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | flags, file, 0);
    return start == MAP_FAILED ? std::span<std::byte>() : std::span(static_cast<std::byte*>(start), size);
}

} // namespace

void installCrashHandler(void (*handler)(const Fault& fault))
{
    if (!kCatchCrashes)
        return;
    startMessenger();
    // Set before any signal is hooked, since onSignal calls it unchecked.
    crashHandler = handler;

    const stack_t stack{.ss_sp = handlerStack, .ss_flags = 0, .ss_size = sizeof handlerStack};
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    for (int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);
}

// MSG_NOSIGNAL makes a vanished messenger a failed send and not a SIGPIPE.
void showBoxAfterCrash(std::string_view text, std::string_view caption)
{
    // NOLINTNEXTLINE(bugprone-string-constructor): the terminating zero separates caption and text.
    for (std::string_view part : {caption, std::string_view("", 1), text})
        send(messengerSocket, part.data(), part.size(), MSG_NOSIGNAL);
}

// The kernel does the reading, so that a bad address is an error and not a second crash.
bool readMemory(std::uintptr_t address, std::span<std::byte> out)
{
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    // The write finishes before the read begins, so the range has to fit in the pipe's buffer. If
    // it is not readable to its end, the count does not match and out is left untouched.
    const ssize_t copied = write(ends[1], reinterpret_cast<const void*>(address), out.size());
    const bool whole = copied == std::ssize(out) && read(ends[0], out.data(), out.size()) == copied;
    close(ends[0]);
    close(ends[1]);
    return whole;
}

std::uintptr_t loadOffset()
{
    // A position-independent program is linked at address 0, so its header's address is the
    // offset: loaded at 0x5000, code at 0x5120 was linked at 0x120.
    return __ehdr_start.e_type == ET_DYN ? std::uintptr_t(&__ehdr_start) : 0;
}

Pages::Pages(std::size_t size) : memory(mapPages(size, MAP_ANONYMOUS, -1)) {}

Pages::Pages(const char* fileName)
{
    const int file = open(fileName, O_RDONLY);
    if (file < 0)
        return;
    // A failed seek gives -1, which max turns into 0 and so into an empty span. The mapping
    // outlives the descriptor.
    memory = mapPages(std::max<off_t>(lseek(file, 0, SEEK_END), 0), 0, file);
    close(file);
}

Pages::~Pages()
{
    if (!memory.empty())
        munmap(memory.data(), memory.size());
}

// An older file is removed first, since it would keep its permissions.
DumpFile::DumpFile(const char* name)
{
    unlink(name);
    handle = open(name, O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
}

DumpFile::~DumpFile()
{
    if (handle >= 0)
        close(handle);
}

void DumpFile::write(std::span<const std::byte> bytes)
{
    // A short write counts as a failure, and later successes do not clear the flag.
    if (::write(handle, bytes.data(), bytes.size()) != std::ssize(bytes))
        failed = true;
}

} // namespace platform
