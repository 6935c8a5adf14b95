#pragma once

// A function with a stack of its own, which takes turns with its caller on one thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <ucontext.h>

class Coroutine {
public:
    explicit Coroutine(std::function<void()> function);

    // Runs the function until it yields or returns.
    void resume();

    // Does nothing unless it is called from inside the function.
    void yield();

    bool finished() const { return done; }

private:
    static void enter();

    std::function<void()> body;
    std::unique_ptr<std::byte[]> stack;
    ucontext_t inside{};
    ucontext_t outside{};
    const void* callerStack = nullptr;
    std::size_t callerStackSize = 0;
    bool done = false;
};
