/*
 * Keeps one doubly linked list and a count for each object kind, and numbers objects from one
 * shared counter. The header's constructor and destructor call Register and Unregister, so an
 * object links itself in and out, and the lists own nothing. Find and ForEach start from Newest
 * and follow the older links.
 */
#include "graphics/brelk/object_registry.h"

#include "core/base/format.h"
#include "graphics/brelk/log.h"

#include <array>

namespace {

// Kinds index the array directly, so an enumerator must stay below 16.
constexpr int kTypeCount = 16;

struct KindList {
    GObject* newest = nullptr;
    int count = 0;
};

struct Registry {
    std::array<KindList, kTypeCount> kinds;
    std::uint32_t nextSerial = 0;
};

// Callers keep objects in static storage, so this must be ready before any constructor runs.
constinit Registry registry;

KindList& listOf(GObjectType type)
{
    return registry.kinds[int(type)];
}

} // namespace

void GObject::Register(GObjectType type)
{
    KindList& list = listOf(type);
    kind = type;
    serialNumber = registry.nextSerial++;
    older = list.newest;
    if (older)
        older->newer = this;
    list.newest = this;
    ++list.count;
}

void GObject::Unregister()
{
    // The newest object has no newer neighbour, so the list head is changed instead. With C, B, A
    // from newest to oldest, removing C makes B the head, and removing B joins C to A.
    KindList& list = listOf(kind);
    (newer ? newer->older : list.newest) = older;
    if (older)
        older->newer = newer;
    --list.count;
}

GObject* GObject::Newest(GObjectType type)
{
    return listOf(type).newest;
}

int GObject::LiveCount(GObjectType type)
{
    return listOf(type).count;
}

const char* GObject::TypeName(GObjectType type)
{
    switch (type) {
    case GObjectType::Texture: return "GTexture";
    case GObjectType::Material: return "GMaterial";
    case GObjectType::Image: return "GImage";
    case GObjectType::EnvCube: return "GEnvCube";
    case GObjectType::Target: return "GTarget";
    case GObjectType::Font: return "GFont";
    case GObjectType::Mesh: return "GMesh";
    default: return "<Unknown>";
    }
}

void GObject::ReportLeaks()
{
    bool anyLeft = false;
    for (int index = 0; index < kTypeCount; ++index) {
        const auto type = GObjectType(index);
        if (LiveCount(type) == 0)
            continue;
        brelk_Log(str_Format("%ld %s objects remaining\n", LiveCount(type), TypeName(type)));
        anyLeft = true;
    }
    if (!anyLeft)
        brelk_Log("All objects have been deallocated\n");
}
