#pragma once

// A callback parameter that takes a function or a lambda. It does not own the lambda, so it must not be stored.

#include <type_traits>
#include <utility>

template <typename Signature>
class FunctionRef;

template <typename Result, typename... Arguments>
class FunctionRef<Result(Arguments...)> {
public:
    FunctionRef(Result (*function)(Arguments...)) : plain(function) {}

    template <typename Callable>
    requires std::is_class_v<Callable> && std::is_invocable_r_v<Result, const Callable&, Arguments...>
    FunctionRef(const Callable& callable)
        : object(&callable), invoke([](const void* target, Arguments... arguments) -> Result {
              return (*static_cast<const Callable*>(target))(std::forward<Arguments>(arguments)...);
          })
    {
    }

    Result operator()(Arguments... arguments) const
    {
        return plain ? plain(std::forward<Arguments>(arguments)...)
                     : invoke(object, std::forward<Arguments>(arguments)...);
    }

private:
    Result (*plain)(Arguments...) = nullptr;
    const void* object = nullptr;
    Result (*invoke)(const void*, Arguments...) = nullptr;
};
