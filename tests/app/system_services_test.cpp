/*
 * Exercises four services at the edge of the program: opening a web address, the registry, the
 * symbol table read from a map file, and the crash dump. Each test works on real files or literal
 * text, and checks refusals beside successes.
 */
#include "app/crash_dump.h"
#include "app/launch.h"
#include "app/map_file.h"
#include "app/registry.h"
#include "platform/files.h"
#include "tests/support/game_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

TEST(Browser, OnlyWebAddressesAreOpenedAndNoShellSeesThem)
{
    // The script writes a bar after each argument, so the single bar expected below shows that the
    // address arrived whole, as one argument, and that --ignored was dropped.
    writeFile("my browser", "#!/bin/sh\nprintf '%s|' \"$@\" >opened\n");
    std::filesystem::permissions("my browser", std::filesystem::perms::owner_all);
    setenv("BROWSER", "\"./my browser\" --ignored", 1);

    for (const char* address : {"file:///etc/passwd", "--help", ""})
        EXPECT_FALSE(browser_OpenURL(address)) << address;
    ASSERT_TRUE(browser_OpenURL("http://example.com/\" $(true) x"));
    // The script runs as a child process; until it ends, its output may be absent or incomplete.
    wait(nullptr);
    EXPECT_EQ(readTextFile("opened"), "http://example.com/\" $(true) x|");

    setenv("BROWSER", "./missing", 1);
    EXPECT_FALSE(browser_OpenURL("https://example.com"));
}

TEST(Registry, KeysAreMadeFoundAndDeleted)
{
    constexpr std::string_view kPath = "HKEY_LOCAL_MACHINE\\Software\\Game";
    EXPECT_FALSE(reg_OpenPath(kPath));
    ASSERT_TRUE(reg_WriteValue(reg_OpenPath(kPath, RegistryOption::Create).value(), "Version", "12l"));
    EXPECT_EQ(reg_ReadValue(reg_OpenPath("hkey_local_machine\\SOFTWARE\\game").value(), "version"), "12l");
    // DeleteFirst empties the key before it is made again, so the value written above is gone.
    EXPECT_FALSE(
        reg_ReadValue(reg_OpenPath(kPath, {RegistryOption::Create, RegistryOption::DeleteFirst}).value(), "Version"));

    for (const char* path : {"HKEY_OTHER\\Software", "HKEY_USERS", "HKEY_USERS\\..\\.."})
        EXPECT_FALSE(reg_OpenPath(path, RegistryOption::Create)) << path;
}

TEST(MapFile, AnAddressFindsTheNearestSymbolBelowIt)
{
    std::array<Symbol, 8> storage;
    // The symbol ahead of the heading is skipped, the first of two names at one address wins, and
    // the last line needs no line end.
    const SymbolTable table = sys_ParseMapFile("game\r\n"
                                               " 0001:00000000 early 00000900 a.o\r\n"
                                               " address Name\r\n"
                                               " 0001:00000000 \"two words\" 00001000 f a.o\r\n"
                                               " 0001:00000000 alias 00001000 a.o\r\n"
                                               " 0001:00000010 last 000010aB b.o",
                                               storage);
    EXPECT_EQ(table.moduleName, "game");
    EXPECT_EQ(table.find(0xFFF), nullptr);
    EXPECT_EQ(table.find(0x10AA)->name, "two words");
    EXPECT_EQ(table.find(0x10AA)->object, "a.o");
    // The last symbol has no successor to bound it, so it reaches 0x3FFF bytes past its start and
    // no further.
    EXPECT_EQ(table.find(0x10AB + 0x3FFF)->name, "last");
    EXPECT_EQ(table.find(0x10AB + 0x4000), nullptr);
}

TEST(CrashDump, UnreadableMemoryOnlyCutsItsSectionShort)
{
    // Neither 8 nor 100 is a readable address, so both memory sections fail while the dump is
    // still written.
    const platform::Fault fault{.code = platform::FaultCode(0x1234), .registers = {.sp = 8, .ip = 100}};
    ASSERT_TRUE(sys_DumpException(fault, nullptr));
    const std::string dump = readTextFile("SYSDUMP.TXT");
    for (const char* text :
         {"an unknown exception: (00001234h)", "Code bytes at EIP:\n<IP ERROR>", "Stack:\nSTACK ERROR"})
        EXPECT_NE(dump.find(text), std::string::npos) << text;

    EXPECT_FALSE(sys_DumpException(fault, "no folder/dump"));
}

} // namespace
