#pragma once

// The program's frame: the entry point, the main window and its messages, the coarse timer, and the fatal exits.

#include "core/settings/program.h"
#include "platform/window.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>

// The whole program. The first argument is the program's own name; the result is the exit code.
int WinMain(std::span<const char* const> arguments);

bool sys_CreateMainWindow();
void sys_WindowProc(const platform::Message& message);

// Handles every waiting message. True as soon as it meets the quit message.
bool sys_PumpMessages();

// Runs on the timer's thread.
void sys_TimerTick();

// Advances by one every timer period (33 ms) while the window has the focus.
std::uint32_t sys_GetTimerTicks();

void sys_SetDestroyHook(SysHook hook);
void sys_SetCrashHook(void (*hook)(bool dumpSaved));
void sys_SetExitHook(SysHook hook);

// Returns the previous hook.
MessageHook sys_SetMessageHook(MessageHook hook);

void sys_SetDumpFileName(const char* name);

// Writes the heap listing and ends the process with code -1, without a shutdown.
[[noreturn]] void sys_Exit();

// Shows a "Software Error" box, then exits.
[[noreturn]] void sys_FatalError(std::string_view text);
