/*
 * Runs a function on a stack of its own, so that it can pause midway. resume() switches from the
 * caller into it, and control comes back when the body calls yield() or returns, by way of
 * uc_link.
 */
#include "tests/support/coroutine.h"

// The address sanitizer must be told of every change of stack.
#ifdef KORVANE_SANITIZE
#include <sanitizer/common_interface_defs.h>
constexpr auto beginSwitch = __sanitizer_start_switch_fiber;
constexpr auto endSwitch = __sanitizer_finish_switch_fiber;
#else
constexpr auto beginSwitch = [](void**, const void*, std::size_t) {};
constexpr auto endSwitch = [](void*, const void**, std::size_t*) {};
#endif

namespace {

constexpr std::size_t kStackSize = 16 << 20;

Coroutine* current = nullptr;

} // namespace

Coroutine::Coroutine(std::function<void()> function) : body(std::move(function)), stack(new std::byte[kStackSize])
{
    getcontext(&inside);
    inside.uc_stack.ss_sp = stack.get();
    inside.uc_stack.ss_size = kStackSize;
    inside.uc_link = &outside;
    makecontext(&inside, enter, 0);
}

void Coroutine::enter()
{
    // makecontext hands over only int arguments, so the object comes through current, which
    // resume() sets before the switch.
    Coroutine& self = *current;
    endSwitch(nullptr, &self.callerStack, &self.callerStackSize);
    self.body();
    self.done = true;
    // A null first argument tells the sanitizer that this stack is left for good.
    beginSwitch(nullptr, self.callerStack, self.callerStackSize);
}

void Coroutine::resume()
{
    void* saved = nullptr;
    current = this;
    beginSwitch(&saved, stack.get(), kStackSize);
    swapcontext(&outside, &inside);
    endSwitch(saved, nullptr, nullptr);
    current = nullptr;
}

void Coroutine::yield()
{
    if (current != this)
        return;
    void* saved = nullptr;
    beginSwitch(&saved, callerStack, callerStackSize);
    swapcontext(&inside, &outside);
    endSwitch(saved, &callerStack, &callerStackSize);
}
