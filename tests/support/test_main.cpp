#include "platform/window.h"
#include "tests/support/folders.h"
#include "tests/support/game_files.h"
#include "tests/support/scripted.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

class ScratchFolderPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        folder.emplace();
        resetFileLayer();
        scripted::reset();
    }
    void OnTestEnd(const testing::TestInfo&) override { folder.reset(); }

    std::optional<ScratchFolder> folder;
};

} // namespace

int main(int argc, char** argv)
{
    isolateFromDesktop();
    startBaseServices();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ScratchFolderPerTest);
    const int result = RUN_ALL_TESTS();
    // The leak checker stops every thread at exit, and the software renderer's must be gone by then.
    platform::closeWindowSystem();
    return result;
}
