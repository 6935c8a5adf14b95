/*
 * Checks how saving a file clears away the half-written copies that ended processes left beside
 * it, and how a sweep does the same for a pattern. A copy carries its writer's process number
 * after ".tmp", so the tests need numbers of both ended and running processes. They write real
 * files relative to the working folder.
 */
#include "platform/files.h"
#include "platform/user_store.h"
#include "tests/support/game_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The number of a process that has ended.
pid_t endedProcess()
{
    // The child leaves through _exit so that it runs none of the test program's exit handlers.
    // Until waitpid has collected it, its number would still belong to a process.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

std::string leftover(std::string_view saved, pid_t writer)
{
    return std::string(saved) + ".tmp" + std::to_string(writer);
}

TEST(SavedFiles, WhatEndedSavesLeftGoesAndNothingElse)
{
    const pid_t ended = endedProcess();
    const pid_t alsoEnded = endedProcess();
    const std::string running = std::to_string(getppid());
    const struct {
        std::string name;
        bool removedBySaving;
        bool removedBySweep; // of "*.bmx"
    } cases[] = {
        {leftover("zql.cfg", ended), true, false},
        {leftover("ZQL.CFG", alsoEnded), true, false},
        {leftover("zql.cfg", getppid()), false, false},
        {leftover("zql.cfg", getpid()), true, false}, // This save's own, written anew
        {leftover("zql.cfgx", ended), false, false},
        {leftover("zql.cfg", ended) + "x", false, false},
        {"zql.cfg.tmp0" + std::to_string(ended), false, false},
        {"zql.cfg.tmp", false, false},
        {"zql.cfg.tmp-" + running, false, false},
        {leftover("1C04M010.bmx", ended), false, true},
        {leftover("1C04M010.bmx", getppid()), false, false},
        {leftover("1C04M010.bmx", getpid()), false, false},
        {leftover("notes", ended), false, false},
        {leftover("Sub/2C04M011.bmx", ended), false, false},
    };
    for (const auto& c : cases)
        writeFile(c.name, "half");

    ASSERT_TRUE(platform::replaceTextFile("zql.cfg", "version = 4\n"));
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(c.name), !c.removedBySaving) << c.name << " after saving";
    EXPECT_EQ(readTextFile("zql.cfg"), "version = 4\n");

    // The sweep stays in the one folder, so the copy under Sub is left. It also spares the copy
    // with this process's own number, since that writer is running.
    platform::removeLeftoverSaves("", "*.bmx");
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(c.name), !c.removedBySaving && !c.removedBySweep) << c.name << " after the sweep";

    // Names are matched without regard to case: the save lands in Sub and clears the leftover
    // there.
    ASSERT_TRUE(platform::replaceTextFile("sub/2c04m011.bmx", "whole"));
    EXPECT_FALSE(fs::exists(leftover("Sub/2C04M011.bmx", ended)));
    EXPECT_EQ(readTextFile("Sub/2C04M011.bmx"), "whole");
}

TEST(SavedFiles, AUserValueIsSavedTheSameWayForItsOwnerAlone)
{
    ASSERT_TRUE(platform::makeUserFolder(""));
    ASSERT_TRUE(platform::writeUserValue("number", "1"));
    const fs::path stored = fs::path("user/korvane/number");
    ASSERT_TRUE(fs::exists(stored));
    const std::string left = leftover(stored.string(), endedProcess());
    writeFile(left, "half");

    ASSERT_TRUE(platform::writeUserValue("number", "22"));
    EXPECT_EQ(platform::readUserValue("number"), "22");
    // The second save removed it, as its writer has ended.
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(fs::status(stored).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
