/*
 * Creates or reopens a named shared block, maps it for the object's lifetime and removes the name
 * at the end. A failure on the way leaves the mapping empty, which the destructor takes as nothing
 * to undo.
 */
#include "platform/shared_block.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

SharedBlock::SharedBlock(std::string_view name, std::size_t size) : systemName(std::string("/").append(name))
{
    const int descriptor = shm_open(systemName.c_str(), O_RDWR | O_CREAT, S_IRUSR | S_IWUSR);
    if (descriptor < 0)
        return;

    // Another user could have made a block of this name first.
    struct stat status;
    // The block needs its size before it is mapped, as touching pages past its end would raise a
    // signal.
    if (fstat(descriptor, &status) == 0 && status.st_uid == geteuid() && ftruncate(descriptor, off_t(size)) == 0) {
        void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
        if (memory != MAP_FAILED)
            mapping = {static_cast<std::byte*>(memory), size};
    }
    // The mapping stays valid without the descriptor.
    close(descriptor);
}

SharedBlock::~SharedBlock()
{
    if (mapping.empty())
        return;
    munmap(mapping.data(), mapping.size());
    // Removing the name stops new openings; programs that have mapped the block keep their memory.
    shm_unlink(systemName.c_str());
}

} // namespace platform
