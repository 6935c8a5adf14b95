#include "app/floor_links.h"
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

#ifdef KORVANE_SANITIZE
// The sanitizer runtime records each dynamic thread-local block it sees, and when a block starts 16 bytes past a page
// it takes the 16 bytes in front for a header giving the block's bounds. Under its own allocator those bytes are the
// heap's chunk header, so now and then the leak check at exit scans from a small number taken for an address and dies
// ("Tracer caught signal 11"). Without the record nothing is lost: the blocks come from the dynamic loader, whose
// allocations the leak check already counts as reachable and scans.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif

int main(int argc, char** argv)
{
    isolateFromDesktop();
    startBaseServices();
    main_ConnectFloors();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ScratchFolderPerTest);
    const int result = RUN_ALL_TESTS();
    // The leak checker stops every thread at exit, and the software renderer's must be gone by then.
    platform::closeWindowSystem();
    return result;
}
