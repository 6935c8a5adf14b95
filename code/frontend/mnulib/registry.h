#pragma once

#include "core/base/strings.h"

#include <memory>
#include <vector>

// The primitives of one kind, in the order of their files. A record never moves, so others may point at it.
template <typename Primitive>
class MenuRegistry {
public:
    Primitive& add(Primitive primitive)
    {
        owned.push_back(std::make_unique<Primitive>(std::move(primitive)));
        return *entries.emplace_back(owned.back().get());
    }

    // The first of that name, without regard to case.
    Primitive* find(std::string_view name) const
    {
        for (Primitive* primitive : entries)
            if (str_EqualNoCase(primitive->name, name))
                return primitive;
        return nullptr;
    }

    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    std::size_t size() const { return entries.size(); }

private:
    std::vector<std::unique_ptr<Primitive>> owned;
    std::vector<Primitive*> entries;
};
