// A soldier moves only by his animations, so their speeds are the game's: see the gaits.

#include "core/base/format.h"
#include "sample/content/content.h"
#include "sample/content/soldier_skeleton.h"
#include "sample/formats/bones.h"
#include "sample/kit/color.h"

#include <cmath>

namespace sample {
namespace {

using namespace soldier;

constexpr std::string_view kMapName = "soldier.adm";
constexpr int kDirections = 8;
constexpr int kBodyParts = 15;

// Takes whole turns, not radians: 0.25 gives 1 and a whole number gives 0, so a motion driven by
// sine(time) ends its loop where it began.
float sine(float cycles)
{
    return float(std::sin(2 * kPi * cycles));
}

// Rises from 0 to 1 and falls again between the two times.
float hump(float time, float from, float to)
{
    // Half a sine wave: midway the argument is 0.25 and the result 1. The strict comparisons also
    // keep equal times from dividing by zero.
    return time > from && time < to ? sine((time - from) / (to - from) / 2) : 0;
}

Pose standing()
{
    Pose pose;
    pose.hipHeight = 0.96f;
    pose.pelvis = {-16, -2, 0};
    pose.chest = {-14, -4, 0};
    pose.rightFoot = {-0.11f, -0.14f, kAnkleHeight};
    pose.leftFoot = {0.12f, 0.13f, kAnkleHeight};
    pose.rightSole = {-32, 0, 0};
    pose.rightKnee = {1, -0.5f, 0};
    return pose;
}

// Replaces the hands and the head but adds to the chest, so a stance keeps its own lean: standing
// goes from a pitch of -4 to -9, kneeling from -14 to -19.
Pose aiming(Pose pose)
{
    pose.rightHand = {0.25f, -0.09f, -0.02f};
    pose.leftHand = {0.5f, -0.05f, 0};
    pose.chest += {-10, -5, 0};
    pose.head = {0, -6, 10};
    return pose;
}

Pose kneeling()
{
    Pose pose;
    pose.hipHeight = 0.5f;
    pose.pelvis = {-16, -8, 0};
    pose.chest = {-12, -14, 0};
    pose.rightFoot = {-0.3f, -0.1f, 0.19f};
    pose.leftFoot = {0.34f, 0.13f, kAnkleHeight};
    pose.rightSole = {0, -65, 0};
    pose.rightKnee = {1, -0.3f, -0.4f};
    pose.leftKnee = {1, 0.2f, 0.8f};
    return pose;
}

Pose prone()
{
    Pose pose;
    pose.hipHeight = 0.14f;
    pose.pelvis = {0, -86, 0};
    pose.chest = {0, -66, 0};
    pose.head = {0, -8, 0};
    pose.rightHand = {0.26f, -0.09f, -0.06f};
    pose.leftHand = {0.47f, -0.05f, -0.05f};
    pose.rightFoot = {-0.84f, -0.24f, 0.12f};
    pose.leftFoot = {-0.87f, 0.18f, 0.12f};
    pose.rightSole = {40, -125, 0};
    pose.leftSole = {-40, -125, 0};
    pose.rightKnee = {0, -1, -0.3f};
    pose.leftKnee = {0, 1, -0.3f};
    return pose;
}

Pose leaping()
{
    Pose pose;
    pose.chest = {-8, -8, 0};
    pose.rightFoot = {-0.26f, -0.12f, 0.3f};
    pose.leftFoot = {0.18f, 0.12f, 0.28f};
    pose.rightSole = {0, -45, 0};
    pose.leftSole = {0, -15, 0};
    return pose;
}

Pose sitting()
{
    Pose pose;
    pose.hipHeight = 0.56f;
    pose.rightFoot = {0.42f, -0.15f, kAnkleHeight};
    pose.leftFoot = {0.42f, 0.15f, kAnkleHeight};
    pose.rightKnee = pose.leftKnee = {1, 0, 1};
    return pose;
}

Pose deadOnBack()
{
    Pose pose;
    pose.hipHeight = 0.13f;
    pose.pelvis = {0, 88, 0};
    pose.chest = {0, 82, 0};
    pose.head = {10, 95, 25};
    pose.rifle = {-120, 0, 85};
    pose.rightHand = {0.05f, -0.7f, -0.13f};
    pose.leftHand = {0.33f, 0.55f, -0.13f};
    pose.rightFoot = {0.86f, -0.24f, 0.07f};
    pose.leftFoot = {0.66f, 0.16f, 0.08f};
    pose.rightSole = {0, 60, 30};
    pose.leftSole = {20, 40, -30};
    pose.rightKnee = {0, -0.4f, 1};
    pose.leftKnee = {0, 1, 0.7f};
    return pose;
}

Pose deadOnFace()
{
    Pose pose = prone();
    pose.chest = {0, -90, 0};
    pose.head = {0, -92, 50};
    pose.rifle = {-30, 0, 85};
    pose.rightHand = {0.3f, -0.52f, -0.1f};
    pose.leftHand = {-0.4f, 0.45f, -0.1f};
    pose.rightFoot = {-0.68f, -0.26f, 0.09f};
    return pose;
}

// Sways by one full sine for each unit of time, so a whole multiple of time still closes the loop;
// lookAround doubles it.
Pose breathing(Pose pose, float time)
{
    pose.chest.y += 1.2f * sine(time);
    pose.rightHand.z += 0.004f * sine(time);
    pose.leftHand.z += 0.004f * sine(time);
    return pose;
}

// Sets the event in the frame that the time falls in.
void markEvent(AnimationFrame& frame, float time, int frameCount, int eventFrame, AnimEvent event)
{
    // The time is a share of the animation. Rounding absorbs the float error in the product, and
    // the remainder brings a time of 1 back to frame 0.
    if (std::lround(time * float(frameCount)) % frameCount == eventFrame)
        frame.motion.events.set(event);
}

void setTravel(AnimationFrame& frame, Vec3 velocity)
{
    frame.motion.forward = velocity.x * kSecondsPerFrame;
    frame.motion.sideways = velocity.y * kSecondsPerFrame;
}

struct Gait {
    std::string_view name;
    float speed;   // Units a second.
    int frames;    // For two steps.
    float contact; // The share of the cycle that a foot spends on the ground.
    float lift;
    float hipHeight;
    float lean;
};

// A contact below 0.5 leaves both feet in the air between steps, since they run half a cycle
// apart; above 0.5, as in kWalk, the two contacts overlap.
constexpr Gait kRun{"run", 4.4f, 22, 0.3f, 0.34f, 0.9f, 10};
constexpr Gait kJog{"jog", 2.9f, 24, 0.38f, 0.22f, 0.91f, 7};
constexpr Gait kWalk{"walk", 1.4f, 32, 0.56f, 0.1f, 0.92f, 3};
constexpr Gait kCrouchWalk{"crouch", 1.7f, 28, 0.52f, 0.11f, 0.64f, 30};
// Only the speed and the frame count are read: travel knows this gait by its address and lets
// crawling make the pose. A copy of it would be taken for a stride.
constexpr Gait kCrawl{"crawl", 0.7f, 36, 0, 0, 0, 0};

// While it is down a foot moves back exactly as fast as the ground does.
void placeFoot(Vec3& foot, Angles& sole, const Gait& gait, Vec3 direction, float phase)
{
    // The ground covered while the foot is down: speed times the seconds of contact. Deriving it
    // from the speed keeps the feet from sliding when a gait is retuned.
    const float stride = gait.speed * float(gait.frames) * kSecondsPerFrame * gait.contact;
    if (phase < gait.contact) {
        foot += direction * stride * (0.5f - phase / gait.contact);
        return;
    }
    const float swing = (phase - gait.contact) / (1 - gait.contact);
    // The root brings the peak forward to a quarter of the swing, where sqrt(0.25) is 0.5, so the
    // foot is snatched up and comes down slowly.
    const float raised = hump(std::sqrt(swing), 0, 1);
    // Goes from half a stride behind to half a stride ahead, which is where the contact ends and
    // begins, so the foot never jumps.
    foot += direction * stride * (smoothStep(0.08f, 0.92f, swing) - 0.5f) + kUp * gait.lift * raised;
    // Tips the toes down in step with the lift, up to 57.8 degrees for kRun.
    sole.y = -170 * gait.lift * raised;
}

Pose striding(const Gait& gait, float heading, float time)
{
    // The hips turn toward the line of travel, or away from it when going backward.
    const Vec3 direction = turn(heading) * kForward;
    // Heading 45 turns the hips about 35 degrees left; heading 135 turns them 35 right, so the
    // legs step backward. The bound of -0.1 rather than 0 keeps rounding from flipping the hips
    // when the heading is straight sideways.
    const float hipTurn = 50 * direction.y * (direction.x < -0.1f ? -1.0f : 1.0f);
    const Quat hips = turn(hipTurn);

    Pose pose;
    pose.hipHeight = gait.hipHeight + 0.012f * sine(2 * time);
    // The pelvis and the chest twist half a cycle apart, so the shoulders swing against the hips.
    pose.pelvis = {hipTurn + 7 * sine(time - 0.25f), -gait.lean * 0.6f, 0};
    pose.chest = {hipTurn / 4 - 10 + 3 * sine(time + 0.25f), -gait.lean, 0};
    pose.rightFoot = hips * pose.rightFoot;
    pose.leftFoot = hips * pose.leftFoot;
    pose.rightSole.x = pose.leftSole.x = hipTurn;
    pose.rightKnee = pose.leftKnee = hips * kForward;
    placeFoot(pose.leftFoot, pose.leftSole, gait, direction, time - std::floor(time));
    // The right foot runs half a cycle apart from the left; floor keeps both phases between 0 and
    // 1, as placeFoot needs.
    placeFoot(pose.rightFoot, pose.rightSole, gait, direction, time + 0.5f - std::floor(time + 0.5f));
    return pose;
}

Pose crawling(float time)
{
    const float swing = sine(time);
    Pose pose = prone();
    pose.pelvis.x = 8 * swing;
    pose.chest.x = -7 * swing;
    pose.rightFoot.x += 0.16f * (1 + swing);
    pose.leftFoot.x += 0.16f * (1 - swing);
    pose.rightHand.x -= 0.04f * swing;
    pose.leftHand.x -= 0.04f * swing;
    return pose;
}

BonesFile travel(const Gait& gait, float heading)
{
    return animate(gait.frames, Playback::Loop, [&](float time) {
        AnimationFrame frame = solve(&gait == &kCrawl ? crawling(time) : striding(gait, heading, time));
        setTravel(frame, turn(heading) * kForward * gait.speed);
        // Each step is marked one frame after the foot lands: the left lands at time 0 and the
        // right at one half, so kRun marks frames 1 and 12.
        markEvent(frame, time, gait.frames, 1, AnimEvent::LeftFoot);
        markEvent(frame, time, gait.frames, 1 + gait.frames / 2, AnimEvent::RightFoot);
        return frame;
    });
}

BonesFile hold(const Pose& pose)
{
    return animate(64, Playback::Loop, [&](float time) { return solve(breathing(pose, time)); });
}

BonesFile lookAround()
{
    return animate(128, Playback::Loop, [](float time) {
        Pose pose = breathing(standing(), 2 * time);
        pose.head.x = 38 * (hump(time, 0.1f, 0.45f) - hump(time, 0.55f, 0.9f));
        return solve(pose);
    });
}

// A burst of three.
BonesFile fire(const Pose& stance)
{
    constexpr int kFrames = 32;
    return animate(kFrames, Playback::Loop, [&](float time) {
        constexpr int kShotFrames[] = {8, 12, 16};
        // Each kick lasts 3 frames and the shots are 4 apart, so the humps never add up. The
        // shot's own frame has no kick yet; the two after it reach about 0.87.
        float kick = 0;
        for (int shot : kShotFrames)
            kick += hump(time * kFrames, float(shot), float(shot + 3));

        Pose pose = aiming(stance);
        pose.rightHand.x -= 0.03f * kick;
        pose.leftHand.x -= 0.03f * kick;
        pose.chest.y += 2 * kick;
        AnimationFrame frame = solve(pose);
        for (int shot : kShotFrames)
            markEvent(frame, time, kFrames, shot, AnimEvent::Weapon2);
        return frame;
    });
}

BonesFile reload()
{
    return animate(56, Playback::Once, [](float time) {
        Pose pose = standing();
        // With its edges reversed the second step falls from 1 at 0.85 to 0 at 1, so the soldier
        // begins and ends in the standing pose.
        const float busy = smoothStep(0, 0.15f, time) * smoothStep(1, 0.85f, time);
        pose.rifle = Angles{15, 18, 20} * busy;
        pose.head.y = -22 * busy;
        pose.leftHand += Vec3{-0.12f, 0, -0.06f} * busy + Vec3{-0.18f, 0.12f, -0.16f} * hump(time, 0.25f, 0.7f);
        return solve(pose);
    });
}

BonesFile climb(float effort)
{
    return animate(28, Playback::Loop, [=](float time) {
        const float swing = 0.16f * effort * sine(time);
        Pose pose;
        pose.rifle = {0, 80, 0};
        pose.rightHand = {0.3f, -0.2f, 0.15f + swing};
        pose.leftHand = {0.3f, 0.2f, 0.15f - swing};
        pose.rightFoot = {0.2f, -0.12f, 0.32f - swing};
        pose.leftFoot = {0.2f, 0.12f, 0.32f + swing};
        return solve(pose);
    });
}

// The crawl's stroke with the legs sunk by 0.3. The speed changes only the travel, so a speed of 0
// still kicks, in place.
BonesFile swim(float speed)
{
    return animate(40, Playback::Loop, [=](float time) {
        Pose pose = crawling(time);
        pose.rightFoot.z -= 0.3f;
        pose.leftFoot.z -= 0.3f;
        AnimationFrame frame = solve(pose);
        setTravel(frame, kForward * speed);
        return frame;
    });
}

// The knees give first, then the body topples.
BonesFile fall(const Pose& corpse, float direction)
{
    // Only 30 percent of the way to the corpse; the hips and the feet are then set by hand, so
    // that the knees fold while both feet stay at ankle height.
    Pose buckled = blend(standing(), corpse, 0.3f);
    buckled.hipHeight = 0.62f;
    buckled.rightFoot.z = buckled.leftFoot.z = kAnkleHeight;
    return animate(30, Playback::Once, [&](float time) {
        // Starts at 0.35 and is complete at 0.85. Squaring it below makes the fall gather speed:
        // halfway, at 0.6, the body is only a quarter over.
        const float topple = std::clamp((time - 0.35f) / 0.5f, 0.0f, 1.0f);
        const Pose sinking = blend(standing(), buckled, smoothStep(-0.1f, 0.45f, time));
        AnimationFrame frame = solve(blend(sinking, corpse, topple * topple));
        // The direction is a signed peak speed in units a second. The slide stops at 0.85, when
        // the topple is complete, so the corpse does not drift.
        setTravel(frame, kForward * direction * hump(time, 0, 0.85f));
        return frame;
    });
}

// Stores each animation as a file and appends to the shared map a line for each number that plays
// it. It keeps a reference, so the data set must outlive it.
class MapWriter {
public:
    explicit MapWriter(DataSet& target) : data(target) {}

    // The first number asked for should be the default.
    void add(std::string_view name, const BonesFile& file, const std::vector<AnimId>& ids)
    {
        const std::string fileName = str_Format("s_%s.bad", name);
        data.add(fileName, writeBones(file));
        for (AnimId id : ids)
            data.addText(kMapName, animationMapLine(id, fileName));
    }

    // The eight directions run clockwise. The stand-ins play the first.
    void addTravel(const Gait& gait, AnimId forward, std::vector<AnimId> standIns = {})
    {
        for (int direction = 0; direction < kDirections; ++direction) {
            standIns.push_back(forward + direction);
            add(str_Format("%s%i", gait.name, direction), travel(gait, -45.0f * float(direction)), standIns);
            standIns.clear();
        }
    }

private:
    DataSet& data;
};

// Every way to die needs a line, or the body would stay on its feet. Hits from ahead and from the right throw it back.
void addDeaths(MapWriter& map)
{
    std::vector<AnimId> backward{AnimId::DeathPungi, AnimId::DeathFire};
    std::vector<AnimId> forward{AnimId::DeathDrown, AnimId::CrawlDie};
    // Covers 64 consecutive numbers in groups of four, one group for each of 15 body parts and one
    // for the grenade. Index 5 leaves 1 and falls on the back; index 6 leaves 2 and falls on the
    // face.
    for (int index = 0; index < 4 * (kBodyParts + 1); ++index) // The deaths by a grenade follow those by a bullet.
        (index % 4 < 2 ? backward : forward).push_back(AnimId::DeathBulletHipForward + index);
    map.add("die_back", fall(deadOnBack(), -1.3f), backward);
    map.add("die_face", fall(deadOnFace(), 1.3f), forward);
}

} // namespace

void addSoldierAnimations(DataSet& data)
{
    using enum AnimId;
    data.add("failsafe.bad", writeBones(animate(2, Playback::Loop, [](float) { return solve({}); })));

    MapWriter map(data);
    map.add("idle", hold(standing()), {Reset, Idle, WashIdle});
    map.add("look", lookAround(), {Idle2});
    map.add("aim", hold(aiming(standing())), {Idle3});
    map.add("kneel", hold(kneeling()), {IdleCrouch, CoverIdle});
    map.add("prone", hold(prone()), {IdleProne});
    map.add("sit", hold(sitting()), {Sit});
    // The time is also the amount of the blend, so the jump ends in the pose that "fall" then
    // holds.
    map.add("jump", animate(6, Playback::Once, [](float time) { return solve(blend({}, leaping(), time)); }),
            {JumpStart});
    map.add("fall", hold(leaping()), {JumpLoop});

    map.addTravel(kRun, RunForward, {WashRun, CoverRun});
    map.addTravel(kWalk, WalkForward, {WashWalk});
    map.addTravel(kCrouchWalk, WalkCrouchForward);
    map.addTravel(kCrawl, WalkProneForward);
    map.add("jog", travel(kJog, 0), {JogForward});
    map.add("hang", climb(0), {ClimbIdle, HoldRope});
    map.add("climb", climb(1), {ClimbUp, ClimbRight, ClimbLeft});
    map.add("float", swim(0), {SwimIdle, SwimAttack});
    map.add("swim", swim(1.1f), {SwimForward});

    map.add("fire", fire(standing()), {Attack, Attack2});
    map.add("fire_low", fire(kneeling()), {CoverAttack});
    map.add("reload", reload(), {Reload});
    addDeaths(map);
}

} // namespace sample
