#include "frontend/mnulib/library.h"
#include "frontend/mnulib/menu_file.h"
#include "frontend/profile_file.h"
#include "tests/fuzz/harness.h"

#include <cstdlib>

namespace {

std::vector<Bytes> profileSeeds()
{
    std::vector<Profile> profiles(1);
    profiles[0].name = "Recruit";
    profiles[0].bindings.count = 3;
    return {profile_WriteFile(profiles)};
}

} // namespace

FUZZ_TARGET(menus, "*.mnu")
{
    menu_LoadResourceFile(fuzzFile("input.mnu", input));
    menu_DestroyAll();
    menu_FreeDestroyed();
}

FUZZ_TARGET(profiles, profileSeeds)
{
    std::vector<Profile> profiles(1);
    if (!profile_ReadFile(input, profiles))
        return;

    // Whatever was put right stays so.
    const Bytes written = profile_WriteFile(profiles);
    if (!profile_ReadFile(written, profiles) || profile_WriteFile(profiles) != written)
        std::abort();
}
