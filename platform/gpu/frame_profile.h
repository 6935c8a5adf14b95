// Where a frame's time and pixels go, pass by pass, for the benchmarks. The game names its passes and says when one
// begins; while the profile is on, the device is finished at each change of pass, so that the time between two changes
// is that pass's alone, and every draw is counted by the pixels that pass the depth test. Off, a change of pass costs
// one store.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace gpu {

struct PassTally {
    double seconds = 0;
    double threadSeconds = 0;      // Of the calling thread's processor time, which includes what the driver does on it.
    double otherThreadSeconds = 0; // Of the process's other threads: a software renderer's own drawing threads.
    int64_t writtenPixels = 0;     // By draws without blending.
    int64_t blendedPixels = 0;
    int64_t clearedPixels = 0;
    int64_t primitives = 0;
    int64_t shadedVertices = 0;    // Times a vertex program ran; 0 where the driver does not count them.
    int64_t visiblePrimitives = 0; // Of the primitives drawn, those that reach the view at all.
    int draws = 0;
};

// Of the items of one kind drawn while items are counted: those that drew something, and those of them of which no
// pixel passed the depth test.
struct ItemTally {
    int64_t items = 0;
    int64_t primitives = 0;
    int64_t hiddenItems = 0;
    int64_t hiddenPrimitives = 0;
};

// Starts counting from zero in so many passes; pass 0 holds what falls outside any other.
void profile_Start(int passCount);
void profile_Stop();
bool profile_IsOn();

// Returns the pass that was current.
int profile_EnterPass(int pass);
int profile_CurrentPass();

// What each pass has cost since the start, complete up to the last change of pass.
std::span<const PassTally> profile_Tallies();

// The same for each frame presented since the start, one row of passes a frame.
std::span<const std::vector<PassTally>> profile_Frames();

// The processor time so far of the calling thread, and of all the process's other threads together.
double profile_ThreadSeconds();
double profile_OtherThreadsSeconds();

// While counting items, the draws between a begin and an end belong to one item of the given kind (0 upward), and each
// item is told apart from its neighbours in draws of its own. Off, both cost one test.
void profile_CountItems(int kindCount);
void profile_BeginItem(int kind);
void profile_EndItem();
std::span<const ItemTally> profile_ItemTallies(); // By kind, over the frames presented since counting began.

// Called by the device around each draw and clear.
void profile_BeginDraw();
void profile_EndDraw(bool blended, int64_t primitives);
void profile_NoteClear(int64_t pixels);
void profile_EndFrame(); // After a present.

// Keeps the current pass over a scope, and goes back to the one before it at the end.
class ProfilePass {
public:
    explicit ProfilePass(int pass) : outer(profile_EnterPass(pass)) {}
    ~ProfilePass() { profile_EnterPass(outer); }
    ProfilePass(const ProfilePass&) = delete;
    ProfilePass& operator=(const ProfilePass&) = delete;

private:
    int outer;
};

} // namespace gpu
