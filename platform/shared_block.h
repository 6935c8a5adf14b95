#pragma once

// A named block of memory that the user's other programs can open, as /dev/shm/<name>, for as long as it lives.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class SharedBlock {
public:
    SharedBlock(std::string_view name, std::size_t size);
    ~SharedBlock();
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    // Empty when the block could not be made.
    std::span<std::byte> bytes() const { return mapping; }

private:
    std::string systemName;
    std::span<std::byte> mapping;
};

} // namespace platform
