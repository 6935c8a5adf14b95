#pragma once

// The common part of everything the graphics library hands out. An object is on the list of its kind, newest first, for
// as long as it lives, wherever its memory is.

#include <cstdint>

enum class GObjectType { Texture = 1, Material, Image, EnvCube, Target, Font, Mesh, VolumeTexture = 10 };

class GObject {
public:
    GObject(const GObject&) = delete;
    GObject& operator=(const GObject&) = delete;

    GObjectType type() const { return kind; }

    // Never given twice in a run, unlike an address.
    std::uint32_t serial() const { return serialNumber; }

    static int LiveCount(GObjectType type);
    static const char* TypeName(GObjectType type);

    // Logs how many objects of each kind are alive.
    static void ReportLeaks();

    // The newest object of a class that the predicate accepts.
    template <typename Kind, typename Predicate>
    static Kind* Find(Predicate accepts)
    {
        for (GObject* object = Newest(Kind::kType); object; object = object->older) {
            if (accepts(static_cast<Kind&>(*object)))
                return static_cast<Kind*>(object);
        }
        return nullptr;
    }

    // The action may destroy the object it is given.
    template <typename Kind, typename Action>
    static void ForEach(Action action)
    {
        for (GObject* object = Newest(Kind::kType); object;) {
            GObject* next = object->older;
            action(static_cast<Kind&>(*object));
            object = next;
        }
    }

    // Safe with a pointer to something that is gone.
    template <typename Kind>
    static bool IsLive(const Kind* pointer)
    {
        return Find<Kind>([pointer](const Kind& object) { return &object == pointer; }) != nullptr;
    }

protected:
    explicit GObject(GObjectType type) { Register(type); }
    ~GObject() { Unregister(); }

private:
    static GObject* Newest(GObjectType type);
    void Register(GObjectType type);
    void Unregister();

    GObjectType kind;
    std::uint32_t serialNumber;
    GObject* older = nullptr;
    GObject* newer = nullptr;
};
