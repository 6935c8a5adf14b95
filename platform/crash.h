#pragma once

// Catching a crash, and the few things that can still be done after one. Except for installCrashHandler, everything
// here is safe in a signal handler: it takes no lock and does not touch the C heap.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// Any other fault has its signal's number for a code.
enum class FaultCode : std::uint32_t {
    Misalignment = 0x80000002,
    Breakpoint = 0x80000003,
    SingleStep = 0x80000004,
    AccessViolation = 0xC0000005,
    InPageError = 0xC0000006,
    IllegalInstruction = 0xC000001D,
    Noncontinuable = 0xC0000025,
    InvalidDisposition = 0xC0000026,
    ArrayBounds = 0xC000008C,
    FloatDenormal = 0xC000008D,
    FloatDivideByZero = 0xC000008E,
    FloatInexact = 0xC000008F,
    FloatInvalid = 0xC0000090,
    FloatOverflow = 0xC0000091,
    FloatStackCheck = 0xC0000092,
    FloatUnderflow = 0xC0000093,
    IntegerDivideByZero = 0xC0000094,
    IntegerOverflow = 0xC0000095,
    PrivilegedInstruction = 0xC0000096,
    StackOverflow = 0xC00000FD,
};

struct Registers {
    std::uint64_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, sp = 0, ip = 0, flags = 0, cs = 0, ss = 0;
};

struct Fault {
    FaultCode code{};
    bool writing = false; // Of an access violation, with the address it tried.
    std::uintptr_t accessed = 0;
    Registers registers;

    // As the system delivered them.
    std::span<const std::byte> record;
    std::span<const std::byte> context;
};

// The handler runs once, on a stack of its own; then the signal ends the process. Call this before any thread is
// started. It does nothing under the sanitizers, which report crashes themselves.
void installCrashHandler(void (*handler)(const Fault& fault));

// A crashed process cannot be trusted to draw, so the box is shown by a process that was set aside for it.
void showBoxAfterCrash(std::string_view text, std::string_view caption);

// False when the memory is not readable.
bool readMemory(std::uintptr_t address, std::span<std::byte> out);

// What to take from a code address to get the address that the linker gave it.
std::uintptr_t loadOffset();

// Zeroed pages straight from the system.
class Pages {
public:
    explicit Pages(std::size_t size);

    // A file's contents.
    explicit Pages(const char* fileName);

    ~Pages();
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;

    // Empty when they could not be had.
    std::span<std::byte> bytes() const { return memory; }

private:
    std::span<std::byte> memory;
};

// A new file that only its owner can read.
class DumpFile {
public:
    explicit DumpFile(const char* name);
    ~DumpFile();
    DumpFile(const DumpFile&) = delete;
    DumpFile& operator=(const DumpFile&) = delete;

    void write(std::span<const std::byte> bytes);

    // False when it could not be made, or a write has failed.
    bool ok() const { return handle >= 0 && !failed; }

private:
    int handle;
    bool failed = false;
};

} // namespace platform
