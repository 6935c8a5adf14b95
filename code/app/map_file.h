#pragma once

// The program's map file, which gives a crash dump its function names. Safe in a signal handler.

#include "platform/crash.h"

#include <cstdint>
#include <span>
#include <string_view>

// The texts point into the map file's own.
struct Symbol {
    std::string_view name;
    std::string_view object;
    std::uint64_t address = 0;
};

struct SymbolTable {
    std::string_view moduleName;
    std::span<const Symbol> symbols; // In file order.
    std::uint64_t highestAddress = 0;

    // The symbol nearest below an address, or null when there is none within a function's reach.
    const Symbol* find(std::uint64_t address) const;
};

// Empty when the file cannot be read.
platform::Pages sys_ReadMapFile(const char* fileName);

// The table is built in the caller's storage. Symbols beyond its size are dropped.
SymbolTable sys_ParseMapFile(std::string_view text, std::span<Symbol> storage);
