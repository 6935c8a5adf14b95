/*
 * Writes a readable text file about a fault, then a raw one named sysdump.bin. sys_PrepareDump has
 * to run well before any fault: it does the string work that may allocate and leaves the results
 * in dump, which the dump functions only read. sys_DumpException then writes the text, and the raw
 * file only if the text succeeded. Memory around the fault is read through peek, so an unreadable
 * address ends a section instead of raising another fault.
 */
#include "app/crash_dump.h"

#include "app/map_file.h"
#include "app/shell.h"
#include "core/base/bytes.h"
#include "core/base/fixed_text.h"
#include "core/base/strings.h"
#include "platform/clock.h"
#include "platform/process.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

using platform::DumpFile;
using platform::Fault;
using platform::FaultCode;

constexpr std::size_t kWordSize = sizeof(std::uint64_t);
// With words of 8 bytes this caps the stack listing at 256 KiB.
constexpr std::size_t kMaxStackWords = 32768;
// 262144 symbols; the storage for all of them is requested in one piece before the map is parsed.
constexpr std::size_t kMaxSymbols = 1 << 18;
constexpr std::size_t kTextCodeBytes = 128;
constexpr std::size_t kBinaryCodeBytes = 256; // On each side of the instruction.

// Each name is printed between "This program has caused " and " exception at ", which is why it
// carries its own article.
constexpr struct {
    FaultCode code;
    std::string_view name;
} kFaultNames[] = {
    {FaultCode::Misalignment, "a datatype misalignment"},
    {FaultCode::Breakpoint, "a breakpoint"},
    {FaultCode::SingleStep, "a single step"},
    {FaultCode::AccessViolation, "an access violation"},
    {FaultCode::InPageError, "an in page error"},
    {FaultCode::IllegalInstruction, "an illegal instruction"},
    {FaultCode::Noncontinuable, "a noncontinuable"},
    {FaultCode::InvalidDisposition, "an invalid dispostion"},
    {FaultCode::ArrayBounds, "an array bounds exceeded"},
    {FaultCode::FloatDenormal, "a denormal float operand"},
    {FaultCode::FloatDivideByZero, "a floating-point divide by zero"},
    {FaultCode::FloatInexact, "a floating-point inexact result"},
    {FaultCode::FloatInvalid, "a floating-point invalid operation"},
    {FaultCode::FloatOverflow, "a floating-point overflow"},
    {FaultCode::FloatStackCheck, "a floating-point stack check"},
    {FaultCode::FloatUnderflow, "a floating-point underflow"},
    {FaultCode::IntegerDivideByZero, "an integer divide by zero"},
    {FaultCode::IntegerOverflow, "an integer overflow"},
    {FaultCode::PrivilegedInstruction, "a priv instruction"},
    {FaultCode::StackOverflow, "a stack overflow"},
};

// Filled in ahead of time by sys_PrepareDump. The path sits in a fixed buffer so that reading it
// during a fault needs no heap.
struct DumpState {
    std::uintptr_t stackStart = 0;
    FixedText<4096> mapFile;
} dump;

// The C library's formatting may allocate, so numbers are spelled here.
FixedText<24> spell(std::uint64_t value, int base, std::size_t leastDigits)
{
    // A 64-bit value takes at most 16 digits in base 16 and 20 in base 10, so to_chars cannot run
    // out of room for the two bases used here. Base 2 could need 64 digits and would not fit.
    char buffer[24];
    const std::string_view digits(buffer, std::to_chars(buffer, std::end(buffer), value, base).ptr);
    FixedText<24> text;
    // Pads on the left: 0x1f with leastDigits 8 gets six zeros and becomes "0000001f".
    for (std::size_t length = digits.size(); length < leastDigits; ++length)
        text.append("0");
    text.append(digits);
    return text;
}

// By default two digits for each byte of a word, so that addresses line up in columns.
FixedText<24> hex(std::uint64_t value, std::size_t leastDigits = 2 * kWordSize)
{
    return spell(value, 16, leastDigits);
}

FixedText<24> decimal(std::uint64_t value)
{
    return spell(value, 10, 1);
}

// The comma fold writes the parts one after another from left to right, so no joined string has to
// be built.
template <typename... Parts>
void put(DumpFile& file, const Parts&... parts)
{
    (file.write(bytes_OfText(parts)), ...);
}

// Gives nullopt when the address cannot be read, which callers take as the end of what they can
// show.
template <typename T>
std::optional<T> peek(std::uintptr_t address)
{
    T value;
    return platform::readMemory(address, std::as_writable_bytes(std::span(&value, 1))) ? std::optional(value)
                                                                                       : std::nullopt;
}

std::string_view orEmpty(const char* text)
{
    return text ? text : "";
}

// A fault on another thread's stack has no known end.
std::size_t stackWordsAbove(std::uintptr_t stackPointer)
{
    // With the start at 0x8000 and the pointer at 0x7F00 this gives 0x100 / 8 = 32 words. A
    // pointer above the start makes the unsigned subtraction wrap to a huge number, and the cap
    // then decides.
    return std::min((dump.stackStart - stackPointer) / kWordSize, kMaxStackWords);
}

void putCause(DumpFile& file, const Fault& fault)
{
    const platform::CalendarTime date = platform::universalTime();
    put(file, "Context dump of ", orEmpty(sys_Block.title), " (", orEmpty(sys_Block.version), ") on ",
        decimal(date.month), "/", decimal(date.day), "/", decimal(date.year), " \n\n");

    put(file, "This program has caused ");
    // A code missing from the table is not an error: its number is printed in hex instead.
    const auto row = std::ranges::find_if(kFaultNames, [&](const auto& r) { return r.code == fault.code; });
    if (row != std::end(kFaultNames))
        put(file, row->name);
    else
        put(file, "an unknown exception: (", hex(std::uint32_t(fault.code), 8), "h)");
    put(file, " exception at ", hex(fault.registers.ip), "h\n");

    if (fault.code == FaultCode::AccessViolation)
        put(file, "Attempting to ", fault.writing ? "write" : "read", " from ", hex(fault.accessed), "h\n");
    put(file, "\n");
}

void putRegisters(DumpFile& file, const platform::Registers& r)
{
    put(file, "RAX: ", hex(r.ax), "h\tRBX:", hex(r.bx), "h\n");
    put(file, "RCX: ", hex(r.cx), "h\tRDX:", hex(r.dx), "h\n");
    put(file, "RSI: ", hex(r.si), "h\tRDI:", hex(r.di), "h\n\n");
    put(file, "RBP: ", hex(r.bp), "h\tRSP:", hex(r.sp), "h\n");
    put(file, "RIP: ", hex(r.ip), "h\tEFlags:", hex(r.flags, 8), "h\n");
    put(file, "SegCS: ", hex(r.cs, 8), "h\nSegSs: ", hex(r.ss, 8), "h\n\n");
}

// Reads byte by byte, so that the bytes before an unreadable one still appear. Sixteen go on a
// line.
void putCodeBytes(DumpFile& file, std::uintptr_t start)
{
    for (std::size_t i = 0; i < kTextCodeBytes; ++i) {
        const auto byte = peek<std::uint8_t>(start + i);
        if (!byte)
            return put(file, "<IP ERROR>");
        put(file, hex(*byte, 2), i % 16 == 15 ? "\n" : " ");
    }
}

// Eight words go on a line; the line break comes before words 0, 8, 16 and so on, which also
// separates the first row from the heading.
void putStack(DumpFile& file, std::uintptr_t stack, std::size_t words)
{
    put(file, "Stack:");
    for (std::size_t i = 0; i < words; ++i) {
        const auto word = peek<std::uint64_t>(stack + i * kWordSize);
        if (!word)
            return put(file, "\nSTACK ERROR\n");
        put(file, i % 8 == 0 ? "\n" : "", hex(*word), " ");
    }
}

void putSymbol(DumpFile& file, const SymbolTable& table, std::uint64_t address)
{
    put(file, "$", hex(address), " :");
    // The table is searched by the address as linked, so the load offset comes off first and the
    // printed symbol address has it back. With offset 0x1000, address 0x5010 is looked up as
    // 0x4010; a symbol at 0x4000 is then shown at 0x5000 with a distance of 16 bytes [$10].
    // Without a match only the address is printed.
    const std::uint64_t linked = address - platform::loadOffset();
    if (const Symbol* symbol = table.find(linked)) {
        const std::uint64_t distance = linked - symbol->address;
        put(file, " $", hex(address - distance), " ", symbol->name, " (", symbol->object, ") (", decimal(distance),
            " bytes [$", hex(distance, 1), "])");
    }
    put(file, "\n");
}

bool writeTextDump(const Fault& fault, const char* fileName)
{
    DumpFile file(fileName);
    if (!file.ok())
        return false;
    const platform::Registers& registers = fault.registers;
    const std::size_t stackWords = stackWordsAbove(registers.sp);

    // The cause and the registers need no reading of foreign memory, so they are written before
    // the sections that may break off.
    putCause(file, fault);
    putRegisters(file, registers);
    put(file, "Message = \"---\"\n\nCode bytes before EIP:\n");
    // Starts 128 bytes early and so ends just before the instruction, where the next section takes
    // over.
    putCodeBytes(file, registers.ip - kTextCodeBytes);
    put(file, "\nCode bytes at EIP:\n");
    putCodeBytes(file, registers.ip);
    put(file, "\n\n");
    putStack(file, registers.sp, stackWords);
    put(file, "\n\n");
    sys_DumpStackSymbols(file, registers.sp, stackWords, registers.ip);
    put(file, "\n\n");
    return file.ok();
}

// Copies whole words and stops at the first unreadable one; what was read before it is already in
// the file.
bool copyMemory(DumpFile& file, std::uintptr_t start, std::size_t size)
{
    for (std::size_t offset = 0; offset < size; offset += kWordSize) {
        const auto word = peek<std::uint64_t>(start + offset);
        if (!word)
            return false;
        file.write(std::as_bytes(std::span(&*word, 1)));
    }
    return true;
}

// Binary dump: u8 length and the text "title version"; the system's signal record and machine context; then, when the
// instruction lies above address 256, the 512 code bytes around it and the top words of the stack.
void writeBinaryDump(const Fault& fault)
{
    DumpFile file("sysdump.bin");
    if (!file.ok())
        return;
    FixedText<256> product = orEmpty(sys_Block.title);
    product.append(" ");
    product.append(orEmpty(sys_Block.version));
    const std::byte length[] = {std::byte(product.size())};
    file.write(length);
    put(file, product);
    file.write(fault.record);
    file.write(fault.context);

    const platform::Registers& registers = fault.registers;
    // The comparison keeps the start address from wrapping below zero, as it would after a jump
    // through a null pointer. The stack follows only a complete code block; after a partial one a
    // reader could not tell where the stack begins.
    if (registers.ip > kBinaryCodeBytes && copyMemory(file, registers.ip - kBinaryCodeBytes, 2 * kBinaryCodeBytes))
        copyMemory(file, registers.sp, sys_Block.dumpStackWords * kWordSize);
}

} // namespace

void sys_PrepareDump(const void* stackStart)
{
    dump.stackStart = std::uintptr_t(stackStart);
    const std::string program = platform::programPath();
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole path counts as the name.
    // Only the file name is put in upper case; the directory must keep its spelling where case
    // matters.
    const std::size_t name = program.rfind('/') + 1;
    dump.mapFile = program.substr(0, name) + str_Upper(str_WithExtension(program.substr(name), "MAP"));
}

bool sys_DumpException(const Fault& fault, const char* fileName)
{
    // The result speaks for the text dump alone; a raw dump that cannot be opened goes unreported.
    if (!writeTextDump(fault, fileName ? fileName : "SYSDUMP.TXT"))
        return false;
    writeBinaryDump(fault);
    return true;
}

void sys_DumpStackSymbols(DumpFile& file, std::uintptr_t stack, std::size_t words, std::uintptr_t instruction)
{
    // Without a map file the section is left out and the rest of the dump goes on.
    const platform::Pages text = sys_ReadMapFile(dump.mapFile.c_str());
    if (text.bytes().empty())
        return;
    // The symbols get pages of their own, as the heap may be damaged at this point. The table uses
    // this storage, so it has to outlive the table.
    const platform::Pages storage(kMaxSymbols * sizeof(Symbol));
    if (storage.bytes().empty())
        return put(file, "\nTRACE STACK ERROR\n");
    const SymbolTable table =
        sys_ParseMapFile(bytes_AsText(text.bytes()), {reinterpret_cast<Symbol*>(storage.bytes().data()), kMaxSymbols});

    put(file, "EIP = ");
    putSymbol(file, table, instruction);
    put(file, "\nStack:\n");
    // No stack frames are followed: every word is looked up as if it were an address, so old
    // return addresses and plain data can show up among the real callers.
    for (std::size_t i = 0; i < words; ++i) {
        const auto word = peek<std::uint64_t>(stack + i * kWordSize);
        if (!word)
            return put(file, "\nSTACK ERROR\n");
        putSymbol(file, table, *word);
    }
}
