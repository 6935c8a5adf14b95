/*
 * Measures what rendering costs, pass by pass, with clocks for time and OpenGL queries for pixels
 * and vertices. A draw takes a query from a pool and is queued with the pass and item it ran in.
 * closePass then finishes the device, charges the elapsed time to the pass and reads the queued
 * results, which returns the queries to the pool. Pass figures go both into a running total and
 * into the current frame's row, which profile_EndFrame stores. The state is one global without a
 * lock.
 */
#include "platform/gpu/frame_profile.h"

#include "platform/gpu/context.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace gpu {
namespace {

// A finished draw whose pixel count has not been read yet. Pass and item are saved with it because
// both may have changed by the time the result is collected.
struct PendingQuery {
    GLuint query = 0;
    int pass = 0;
    bool blended = false;
    int item = -1;
};

struct DrawnItem {
    int kind = 0;
    int64_t primitives = 0;
    int64_t samples = 0;
};

struct Profile {
    bool on = false;
    int pass = 0;
    std::vector<PassTally> tallies;
    std::vector<PassTally> frameTallies;
    std::vector<std::vector<PassTally>> frames;
    std::vector<GLuint> freeQueries;
    std::vector<PendingQuery> pending;
    GLuint drawing = 0; // The query of the draw under way.
    // Around each pass: how many vertices were shaded, and how many primitives went into and came out of clipping.
    std::array<GLuint, 2> passQueries{};
    bool countsVertices = false;
    std::chrono::steady_clock::time_point passBegan;
    double threadTimeBegan = 0;
    double otherThreadTimeBegan = 0;
    std::vector<ItemTally> itemTallies; // Empty while items are not counted.
    std::vector<DrawnItem> frameItems;
    int openItem = -1;
};

Profile profile;

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The first field of a thread's scheduler statistics is its time on a processor, in nanoseconds.
double otherThreadsSeconds()
{
    const std::string own = std::to_string(gettid());
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return 0;
    double seconds = 0;
    while (const dirent* task = readdir(tasks)) {
        // Leaves out the directory's dot entries and the calling thread, whose time threadSeconds
        // counts.
        if (task->d_name[0] == '.' || own == task->d_name)
            continue;
        const std::string path = std::string("/proc/self/task/") + task->d_name + "/schedstat";
        if (FILE* file = std::fopen(path.c_str(), "r")) {
            unsigned long long nanoseconds = 0;
            if (std::fscanf(file, "%llu", &nanoseconds) == 1)
                seconds += double(nanoseconds) * 1e-9;
            std::fclose(file);
        }
    }
    closedir(tasks);
    return seconds;
}

void collectQueries()
{
    for (const PendingQuery& query : profile.pending) {
        GLuint64 samples = 0;
        // Waits for the result if it is not ready, so the query can be reused as soon as this
        // returns.
        glGetQueryObjectui64v(query.query, GL_QUERY_RESULT, &samples);
        for (std::vector<PassTally>* tallies : {&profile.tallies, &profile.frameTallies}) {
            PassTally& tally = (*tallies)[size_t(query.pass)];
            (query.blended ? tally.blendedPixels : tally.writtenPixels) += int64_t(samples);
        }
        if (query.item >= 0)
            profile.frameItems[size_t(query.item)].samples += int64_t(samples);
        profile.freeQueries.push_back(query.query);
    }
    profile.pending.clear();
}

// The order matters: endPassQueries reads entry 0 as shaded vertices and entry 1 as primitives
// left after clipping.
constexpr std::array<GLenum, 2> kPassQueryTargets = {GL_VERTEX_SHADER_INVOCATIONS, GL_CLIPPING_OUTPUT_PRIMITIVES};

void beginPassQueries()
{
    if (!profile.countsVertices)
        return;
    for (size_t i = 0; i < kPassQueryTargets.size(); ++i)
        glBeginQuery(kPassQueryTargets[i], profile.passQueries[i]);
}

void endPassQueries()
{
    if (!profile.countsVertices)
        return;
    std::array<GLuint64, 2> counts{};
    for (size_t i = 0; i < kPassQueryTargets.size(); ++i) {
        glEndQuery(kPassQueryTargets[i]);
        glGetQueryObjectui64v(profile.passQueries[i], GL_QUERY_RESULT, &counts[i]);
    }
    for (std::vector<PassTally>* tallies : {&profile.tallies, &profile.frameTallies}) {
        PassTally& tally = (*tallies)[size_t(profile.pass)];
        tally.shadedVertices += int64_t(counts[0]);
        tally.visiblePrimitives += int64_t(counts[1]);
    }
}

void countFrameItems()
{
    for (const DrawnItem& item : profile.frameItems) {
        if (item.primitives == 0)
            continue;
        ItemTally& tally = profile.itemTallies[size_t(item.kind)];
        ++tally.items;
        tally.primitives += item.primitives;
        // An item drawn as 100 and then 50 primitives, with no sample passing, adds 1 to
        // hiddenItems and 150 to hiddenPrimitives.
        if (item.samples == 0) {
            ++tally.hiddenItems;
            tally.hiddenPrimitives += item.primitives;
        }
    }
    profile.frameItems.clear();
    profile.openItem = -1;
}

// Settles the current pass and begins the next stretch of measuring. profile.pass may change only
// afterwards, because the tallies here are picked by it.
void closePass()
{
    endPassQueries();
    if (Device* device = currentDevice())
        device->finish();
    const auto now = std::chrono::steady_clock::now();
    const double threadNow = threadSeconds();
    const double otherThreadsNow = otherThreadsSeconds();
    for (std::vector<PassTally>* tallies : {&profile.tallies, &profile.frameTallies}) {
        PassTally& tally = (*tallies)[size_t(profile.pass)];
        tally.seconds += std::chrono::duration<double>(now - profile.passBegan).count();
        tally.threadSeconds += threadNow - profile.threadTimeBegan;
        tally.otherThreadSeconds += otherThreadsNow - profile.otherThreadTimeBegan;
    }
    // The same readings end one stretch and begin the next, so no time falls between them;
    // collecting the results below counts toward what follows.
    profile.passBegan = now;
    profile.threadTimeBegan = threadNow;
    profile.otherThreadTimeBegan = otherThreadsNow;
    collectQueries();
    beginPassQueries();
}

} // namespace

void profile_Start(int passCount)
{
    profile.tallies.assign(size_t(std::max(passCount, 1)), {});
    profile.frameTallies = profile.tallies;
    profile.frames.clear();
    profile.pass = 0;
    profile.on = true;
    // Without the extension the vertex and clipping counts stay 0, and the rest is still measured.
    profile.countsVertices = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    if (profile.countsVertices)
        glGenQueries(GLsizei(profile.passQueries.size()), profile.passQueries.data());
    if (Device* device = currentDevice())
        device->finish();
    profile.passBegan = std::chrono::steady_clock::now();
    profile.threadTimeBegan = threadSeconds();
    profile.otherThreadTimeBegan = otherThreadsSeconds();
    beginPassQueries();
}

void profile_Stop()
{
    if (!profile.on)
        return;
    closePass();
    // closePass has just begun the pass queries again, so they are ended once more before their
    // deletion. It has also returned the pending draw queries to the pool deleted below. The
    // tallies and frames stay readable until the next start.
    endPassQueries();
    if (profile.countsVertices)
        glDeleteQueries(GLsizei(profile.passQueries.size()), profile.passQueries.data());
    profile.countsVertices = false;
    profile.frameItems.clear();
    profile.openItem = -1;
    profile.on = false;
    if (!profile.freeQueries.empty())
        glDeleteQueries(GLsizei(profile.freeQueries.size()), profile.freeQueries.data());
    profile.freeQueries.clear();
}

bool profile_IsOn()
{
    return profile.on;
}

int profile_EnterPass(int pass)
{
    const int outer = profile.pass;
    if (pass == outer)
        return outer;
    if (profile.on) {
        // An unknown pass falls back to 0, because the number indexes the tallies.
        if (pass < 0 || size_t(pass) >= profile.tallies.size())
            pass = 0;
        closePass();
    }
    profile.pass = pass;
    return outer;
}

int profile_CurrentPass()
{
    return profile.pass;
}

double profile_ThreadSeconds()
{
    return threadSeconds();
}

double profile_OtherThreadsSeconds()
{
    return otherThreadsSeconds();
}

std::span<const PassTally> profile_Tallies()
{
    return profile.tallies;
}

void profile_BeginDraw()
{
    if (!profile.on)
        return;
    // Queries come back only when a pass closes, so the pool grows with the draws in one pass: 150
    // draws from an empty pool make three lots of 64, 192 in all.
    if (profile.freeQueries.empty()) {
        profile.freeQueries.resize(64);
        glGenQueries(GLsizei(profile.freeQueries.size()), profile.freeQueries.data());
    }
    profile.drawing = profile.freeQueries.back();
    profile.freeQueries.pop_back();
    glBeginQuery(GL_SAMPLES_PASSED, profile.drawing);
}

// A draw that began while the profile was off has no query, so drawing is 0 and nothing is
// counted. OpenGL allows one samples-passed query at a time, so begin and end must pair up without
// nesting.
void profile_EndDraw(bool blended, int64_t primitives)
{
    if (!profile.on || profile.drawing == 0)
        return;
    glEndQuery(GL_SAMPLES_PASSED);
    profile.pending.push_back({std::exchange(profile.drawing, 0), profile.pass, blended, profile.openItem});
    if (profile.openItem >= 0)
        profile.frameItems[size_t(profile.openItem)].primitives += primitives;
    for (std::vector<PassTally>* tallies : {&profile.tallies, &profile.frameTallies}) {
        PassTally& tally = (*tallies)[size_t(profile.pass)];
        ++tally.draws;
        tally.primitives += primitives;
    }
}

void profile_NoteClear(int64_t pixels)
{
    if (!profile.on)
        return;
    profile.tallies[size_t(profile.pass)].clearedPixels += pixels;
    profile.frameTallies[size_t(profile.pass)].clearedPixels += pixels;
}

void profile_EndFrame()
{
    if (!profile.on)
        return;
    // Brings in the frame's remaining samples first; countFrameItems would otherwise take items as
    // hidden whose results were still pending.
    closePass();
    if (!profile.itemTallies.empty())
        countFrameItems();
    profile.frames.push_back(profile.frameTallies);
    profile.frameTallies.assign(profile.tallies.size(), {});
}

// A count of zero or less leaves the tallies empty, which turns item counting off, since
// profile_BeginItem then refuses each kind.
void profile_CountItems(int kindCount)
{
    profile.itemTallies.assign(size_t(std::max(kindCount, 0)), {});
    profile.frameItems.clear();
    profile.openItem = -1;
}

void profile_BeginItem(int kind)
{
    if (!profile.on || kind < 0 || size_t(kind) >= profile.itemTallies.size())
        return;
    // Draws still batched belong to whatever came before, so they go out before the item opens.
    if (activeContext)
        activeContext->flushBatch();
    profile.openItem = int(profile.frameItems.size());
    profile.frameItems.push_back({.kind = kind});
}

void profile_EndItem()
{
    if (profile.openItem < 0)
        return;
    // The item's own batched draws must reach profile_EndDraw while openItem still points at it,
    // or they would be credited to no item.
    if (activeContext)
        activeContext->flushBatch();
    profile.openItem = -1;
}

std::span<const ItemTally> profile_ItemTallies()
{
    return profile.itemTallies;
}

std::span<const std::vector<PassTally>> profile_Frames()
{
    return profile.frames;
}

} // namespace gpu
