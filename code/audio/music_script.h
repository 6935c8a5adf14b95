#pragma once

// The small stack machine that runs a compiled music script ("SCR0"). A script sees only its own file and variables,
// through checked addresses, and a script that misbehaves is stopped.

#include "core/base/bytes.h"

#include <cstdint>
#include <optional>
#include <string_view>

// What a built-in function sees: the two topmost words of the stack.
struct ScriptArguments {
    std::int32_t below = 0;
    std::int32_t top = 0;
};

struct ScriptBuiltin {
    std::string_view name;
    std::int32_t (*function)(ScriptArguments);
};

// The eight functions that music scripts may import.
std::span<const ScriptBuiltin> script_MusicBuiltins();

// The table must outlive the script.
void script_RegisterBuiltins(std::span<const ScriptBuiltin> builtins);

bool script_Load(std::string_view fileName);
void script_Free();

// Falls back to the first module when none has the name.
bool script_Start(std::string_view moduleName);
void script_Stop();

// False when the script has faulted; it then runs no further.
bool script_RunSlice();

void script_SetGlobal(int index, std::int32_t value);
std::optional<std::uint32_t> script_GlobalAddress(int index);

// Words of the script's address space. An address outside it faults the script.
std::int32_t script_ReadWord(std::uint32_t address);
void script_WriteWord(std::uint32_t address, std::int32_t value);
