// How the weapons move in the player's view. An action shows the last frame of its animation until the next begins.

#include "sample/content/weapons/arms.h"
#include "sample/formats/bones.h"
#include "sample/kit/animation.h"

namespace sample {
namespace {

// A default Pose leaves the model as it was built. The magazine, slide and left hand are moved in
// the weapon's own axes, on top of the body's shift.
struct Pose {
    Vec3 shift = {};
    Vec3 angles = {}; // Heading, pitch and roll.
    Vec3 magazine = {};
    float slide = 0; // Backward.
    Vec3 leftHand = {};
};

struct Key {
    float time;
    Pose pose;
};

Pose poseAt(const std::vector<Key>& keys, float time)
{
    std::size_t next = 1;
    while (next + 1 < keys.size() && keys[next].time < time)
        ++next;
    const float amount = smoothStep(keys[next - 1].time, keys[next].time, time);
    const auto between = [&](auto Pose::*field) {
        const auto from = keys[next - 1].pose.*field;
        return from + (keys[next].pose.*field - from) * amount;
    };
    return {between(&Pose::shift), between(&Pose::angles), between(&Pose::magazine), between(&Pose::slide),
            between(&Pose::leftHand)};
}

// The entries follow the order of ArmBone, so a change there must be made here too. The root stays
// still. The other bones share the body's turn, and their offsets are turned by it as well, so
// that a slide of 0.04 goes back along the tilted weapon.
AnimationFrame frameOf(const Pose& pose)
{
    const Quat body = turn(pose.angles.x, pose.angles.y, pose.angles.z);
    return {{turn(0), body, body, body, body},
            {{}, pose.shift, body * pose.magazine, body * (kForward * -pose.slide), body * pose.leftHand},
            {}};
}

class WeaponMap {
public:
    WeaponMap(DataSet& target, std::string_view mapName, const Pose& restPose = {})
        : data(target), name(mapName), rest(restPose)
    {
        // Two equal keys, as poseAt needs a pair even for a still pose.
        add("idle", 1, {{0, rest}, {1, rest}});
        data.addText("wpn_" + name + ".adm", animationMapLine(AnimId::Reset, name + "_idle.bad"));
    }

    WeaponMap& add(const std::string& action, int frames, const std::vector<Key>& keys)
    {
        const std::string file = name + "_" + action + ".bad";
        data.add(file,
                 writeBones(animate(frames, Playback::Once, [&](float time) { return frameOf(poseAt(keys, time)); })));
        data.addText("wpn_" + name + ".adm", "anim_wpn_" + action + " " + file + "\n");
        return *this;
    }

    // The shot throws the weapon into a pose, from which its recoil action brings it back.
    WeaponMap& addShot(int framesOut, int framesBack, const Pose& thrown)
    {
        return add("fire", framesOut, {{0, rest}, {1, thrown}}).add("recoil", framesBack, {{0, thrown}, {1, rest}});
    }

private:
    DataSet& data;
    std::string name;
    Pose rest;
};

// The weapon is tilted, and the left hand takes the magazine out of sight, brings another and works the slide.
std::vector<Key> magazineChange(Vec3 toMagazine)
{
    // The hand's offset is the magazine's plus toMagazine, so the two travel together.
    const auto tilted = [&](Vec3 magazine, float slide = 0) {
        return Pose{{0.02f, 0.02f, 0.05f}, {14, 14, 32}, magazine, slide, toMagazine + magazine};
    };
    const Vec3 away{-0.08f, 0.04f, -0.42f};
    Pose slapped = tilted({});
    slapped.shift.z += 0.015f;
    // It begins and ends in the default pose, which suits weapons that rest there; one with
    // another rest would jump.
    return {{0, {}},
            {0.16f, tilted({})},
            {0.36f, tilted(away)},
            {0.46f, tilted(away)},
            {0.66f, tilted({})},
            {0.7f, slapped},
            {0.82f, tilted({}, 0.04f)},
            {1, {}}};
}

} // namespace

void addWeaponAnimations(DataSet& data)
{
    const std::vector<Key> rifleReload = magazineChange({-0.15f, 0, -0.15f});
    WeaponMap(data, "auto").addShot(1, 1, {{-0.018f, 0, 0.002f}, {0, 1, 0}, {}, 0.04f}).add("reload", 54, rifleReload);
    WeaponMap(data, "heavy").addShot(2, 14, {{-0.06f, 0, 0.01f}, {0, 5, 2}, {}, 0.06f}).add("reload", 64, rifleReload);
    WeaponMap(data, "pistol")
        .addShot(1, 4, {{-0.025f, 0, 0.012f}, {0, 11, 0}, {}, 0.04f})
        .add("reload", 40, magazineChange({}));

    const Pose lowered{{-0.05f, 0, -0.4f}, {0, -35, 0}};
    WeaponMap(data, "tube")
        .addShot(3, 8, {{-0.07f, 0, 0.01f}, {0, 4, 0}})
        .add("reload", 70, {{0, {}}, {0.25f, lowered}, {0.75f, lowered}, {1, {}}});

    const Pose guard{{}, {25, -35, 12}};
    WeaponMap(data, "knife", guard).addShot(3, 9, {{0.2f, 0.13f, 0.07f}, {25, -78, 40}});

    const Pose held{{}, {15, -8, 10}};
    // Fire ends lowered and reload begins lowered, so the hand comes back up without a jump.
    WeaponMap(data, "throw", held)
        .add("fire", 5, {{0, {{0.1f, 0, 0.1f}, {0, -30, 0}}}, {1, lowered}})
        .add("reload", 20, {{0, lowered}, {0.4f, lowered}, {1, held}});
}

} // namespace sample
