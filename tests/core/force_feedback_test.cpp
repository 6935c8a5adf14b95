/*
 * Publishes a hand-set force-feedback state and checks its raw bytes as read back from /dev/shm,
 * then how events fade with the frame number. The process ID in the name keeps parallel runs
 * apart.
 */
#include "core/base/format.h"
#include "core/input/force_feedback.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(ForceFeedback, PublishesEventsBeforeTheyFade)
{
    const std::string name = str_Format("korvane-test-%d", getpid());
    const auto published = [&name] { return bytesOf(readTextFile("/dev/shm/" + name)); };
    ffb_InitNamed(name);
    ffb_State = {.roll = 1, .rotorLevel = 0x8000, .jettison = kFfbEventStart, .gunFiring = 1, .gearStopped = 3};

    ffb_Update(5);
    ffb_Update(5);
    EXPECT_EQ(
        published(),
        hex("00000000 01000000 00000000 00000000 00000000 00000000 00000000 00800000 00FF0000 00010000 00030000"));
    // Frame 5 fades jettison from 255 to 250 and gearStopped from 3 to 0, not below. The repeated
    // call for frame 5 adds nothing, and gunFiring does not fade.
    EXPECT_EQ(ffb_State.jettison, 250);
    EXPECT_EQ(ffb_State.gearStopped, 0);
    EXPECT_EQ(ffb_State.gunFiring, 1);

    // The frames of the next mission start over.
    ffb_Update(1);
    ffb_Update(3);
    EXPECT_EQ(ffb_State.jettison, 248);

    ffb_Clear();
    EXPECT_EQ(published(), Bytes(44));
    ffb_Close();
    EXPECT_EQ(published(), Bytes());
}

} // namespace
