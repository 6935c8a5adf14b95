#pragma once

// What a crash leaves behind: a readable dump with function names, and a raw one for tools.

#include "platform/crash.h"

#include <cstddef>
#include <cstdint>

// Notes ahead of time what a dump needs: where the program's stack begins and where its map file lies.
void sys_PrepareDump(const void* stackStart);

// These two are safe in a signal handler. A null name means "SYSDUMP.TXT". False when the text was not written.
bool sys_DumpException(const platform::Fault& fault, const char* fileName);
void sys_DumpStackSymbols(platform::DumpFile& file, std::uintptr_t stack, std::size_t words,
                          std::uintptr_t instruction);
