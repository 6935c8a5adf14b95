/*
 * Replaces epoxy's global function pointers with wrappers that add to a table of counts and then
 * call the driver. One macro list of entry points generates the enum, the names and the wrappers,
 * which keeps their indices in step. glcalls_Install() comes first, then glcalls_Start() clears
 * the table and opens the count; after glcalls_Stop() the figures stay readable until the next
 * start. The table is shared and has no lock, so counted calls and readers belong on one thread.
 */
#include "tests/support/gl_calls.h"

#include "platform/gpu/frame_profile.h"

#include <SDL2/SDL.h>
#include <array>
#include <epoxy/gl.h>
#include <vector>

namespace {

// Passes are numbered 0 to 31; currentPass() files a number outside that range under 0.
constexpr int kMaxPasses = 32;

// Every entry point that the device calls while it draws a frame.
#define KORVANE_COUNTED_CALLS(CALL)                                                                                    \
    CALL(glDrawElementsBaseVertex)                                                                                     \
    CALL(glDrawArrays)                                                                                                 \
    CALL(glBufferData)                                                                                                 \
    CALL(glBufferSubData)                                                                                              \
    CALL(glBindBuffer)                                                                                                 \
    CALL(glVertexAttribPointer)                                                                                        \
    CALL(glEnableVertexAttribArray)                                                                                    \
    CALL(glDisableVertexAttribArray)                                                                                   \
    CALL(glUseProgram)                                                                                                 \
    CALL(glBindProgramPipeline)                                                                                        \
    CALL(glActiveShaderProgram)                                                                                        \
    CALL(glUniform1i)                                                                                                  \
    CALL(glUniform1f)                                                                                                  \
    CALL(glUniform3f)                                                                                                  \
    CALL(glUniform4f)                                                                                                  \
    CALL(glUniform4fv)                                                                                                 \
    CALL(glUniformMatrix3fv)                                                                                           \
    CALL(glUniformMatrix4fv)                                                                                           \
    CALL(glActiveTexture)                                                                                              \
    CALL(glBindTexture)                                                                                                \
    CALL(glBindSampler)                                                                                                \
    CALL(glTexImage2D)                                                                                                 \
    CALL(glTexSubImage2D)                                                                                              \
    CALL(glEnable)                                                                                                     \
    CALL(glDisable)                                                                                                    \
    CALL(glBlendFunc)                                                                                                  \
    CALL(glColorMask)                                                                                                  \
    CALL(glDepthFunc)                                                                                                  \
    CALL(glDepthMask)                                                                                                  \
    CALL(glStencilFunc)                                                                                                \
    CALL(glStencilOp)                                                                                                  \
    CALL(glStencilMask)                                                                                                \
    CALL(glCullFace)                                                                                                   \
    CALL(glPolygonMode)                                                                                                \
    CALL(glViewport)                                                                                                   \
    CALL(glDepthRange)                                                                                                 \
    CALL(glScissor)                                                                                                    \
    CALL(glBindFramebuffer)                                                                                            \
    CALL(glFramebufferTexture2D)                                                                                       \
    CALL(glFramebufferRenderbuffer)                                                                                    \
    CALL(glClearColor)                                                                                                 \
    CALL(glClearDepth)                                                                                                 \
    CALL(glClearStencil)                                                                                               \
    CALL(glClear)                                                                                                      \
    CALL(glBlitFramebuffer)                                                                                            \
    CALL(glFlush)                                                                                                      \
    CALL(glFinish)

// The values index counting.real, kNames and the inner arrays of counting.passes. kEntries stands
// after the list, so it equals the number of entries and sizes those arrays.
enum Entry {
#define KORVANE_ENTRY(name) name##Entry,
    KORVANE_COUNTED_CALLS(KORVANE_ENTRY)
#undef KORVANE_ENTRY
        kEntries
};

// The # operator takes its argument unexpanded. The text is therefore "glClear", although epoxy
// defines glClear as a macro for epoxy_glClear.
constexpr std::string_view kNames[] = {
#define KORVANE_NAME(name) #name,
    KORVANE_COUNTED_CALLS(KORVANE_NAME)
#undef KORVANE_NAME
};

// The driver's addresses in real outlast any one count, while passes is cleared by every start.
// The outer vector is sized once and does not grow, so spans into it stay valid.
struct Counting {
    bool on = false;
    bool timed = false;
    std::array<void*, kEntries> real{};
    std::vector<std::array<GlCallCount, kEntries>> passes = std::vector<std::array<GlCallCount, kEntries>>(kMaxPasses);
};

Counting counting;

// Maps the profile's pass to a row of the table. Pass 5 stays 5, while -1 or 40 becomes 0, so such
// calls still appear in the total over all passes, but also among those of pass 0.
int currentPass()
{
    const int pass = gpu::profile_CurrentPass();
    return pass >= 0 && pass < kMaxPasses ? pass : 0;
}

// Declared without a body, so that only function pointer types, which the specialisation below
// matches, can be wrapped.
template <typename Pointer>
struct Wrapper;

// Splits an epoxy pointer's type into its result and arguments, so that call() has exactly the
// signature the pointer needs.
template <typename Result, typename... Arguments>
struct Wrapper<Result (*)(Arguments...)> {
    // OpenGL functions carry no user data, so the entry's number is part of the function's type.
    // glEnable and glDisable have the same signature, yet call<glEnableEntry> and
    // call<glDisableEntry> are two functions with their own counts.
    template <int Id>
    static Result call(Arguments... arguments)
    {
        // The table stores plain void pointers; the cast restores the type that epoxy declares for
        // this entry.
        const auto real = reinterpret_cast<Result (*)(Arguments...)>(counting.real[Id]);
        // Wrappers stay in place after a count, so with counting off this test is the only extra
        // work before the driver is called.
        if (!counting.on)
            return real(arguments...);
        // The row is chosen before the driver runs, and the reference stays good through the call
        // because the table is not resized.
        GlCallCount& count = counting.passes[size_t(currentPass())][Id];
        ++count.calls;
        if (!counting.timed)
            return real(arguments...);
        // Result may be void, so there is not always a value to hold while the clock is read. The
        // destructor reads it instead, after the driver's function has returned, and one return
        // statement serves both cases.
        struct Timer {
            GlCallCount& count;
            double began = gpu::profile_ThreadSeconds();
            ~Timer() { count.seconds += gpu::profile_ThreadSeconds() - began; }
        } timer{count};
        return real(arguments...);
    }
};

} // namespace

void glcalls_Install()
{
    // The pointers that epoxy hands out reach the driver through the dispatch of the current context.
#define KORVANE_WRAP(name)                                                                                             \
    if (counting.real[name##Entry] == nullptr) {                                                                       \
        counting.real[name##Entry] = SDL_GL_GetProcAddress(#name);                                                     \
        if (counting.real[name##Entry])                                                                                \
            epoxy_##name = &Wrapper<decltype(epoxy_##name)>::call<name##Entry>;                                        \
    }
    // For each entry the driver's address is stored before epoxy's pointer is changed, so a
    // wrapper has something to call. An entry that the driver does not offer keeps epoxy's pointer
    // and is not counted. A repeated install looks up only the entries still without an address.
    KORVANE_COUNTED_CALLS(KORVANE_WRAP)
#undef KORVANE_WRAP
}

void glcalls_Start(bool timed)
{
    for (auto& pass : counting.passes) {
        // Only the name is given, so calls and seconds return to their defaults of 0. Names are
        // first filled in here; before any start they are empty.
        for (int entry = 0; entry < kEntries; ++entry)
            pass[size_t(entry)] = {kNames[entry]};
    }
    counting.timed = timed;
    // Set last, once the table is cleared and the timing chosen.
    counting.on = true;
}

// Leaves the counts and the wrappers as they are; calls simply pass through from now on.
void glcalls_Stop()
{
    counting.on = false;
}

// Adds up the entry's calls over all passes: 3 in pass 0 and 4 in pass 2 give 7. A name that is
// not in the macro list gives 0, just like an entry that was not called, so a misspelt name goes
// unnoticed.
int64_t glcalls_Count(std::string_view name)
{
    int64_t calls = 0;
    for (const auto& pass : counting.passes) {
        for (const GlCallCount& count : pass)
            calls += count.name == name ? count.calls : 0;
    }
    return calls;
}

// The pass must lie from 0 to glcalls_PassCount() - 1, as it is not checked. The span views the
// live table in the order of the macro list: a running count changes it, and the next start clears
// it.
std::span<const GlCallCount> glcalls_OfPass(int pass)
{
    return counting.passes[size_t(pass)];
}

int glcalls_PassCount()
{
    return kMaxPasses;
}
