#pragma once

// The numbers by which the game asks for animations, and their names in animation maps, actions and scripts.

#include <string_view>

constexpr int kAnimIdCount = 256;

enum class AnimId : int {
    None = -1,
    Reset = 0,
    Idle = 1,
    Idle2 = 2,
    Idle3 = 3, // Up to the tenth.
    IdleCrouch = 11,
    IdleProne = 12,
    JumpStart = 13,
    JumpLoop = 14,
    Alert = 15,
    Taunt = 16,
    Taunt2 = 17,
    Taunt3 = 18,
    Attack = 19,
    Attack2 = 20,
    Attack3 = 21,
    Attack4 = 22,
    Attack5 = 23, // Up to the fourteenth.
    ClimbIdle = 33,
    ClimbUp = 34,
    ClimbRight = 35,
    ClimbLeft = 36,
    RunForward = 37, // The other seven directions follow, clockwise; likewise for the three walks.
    Damage = 46,
    Damage2 = 47,
    WalkForward = 64,
    WalkCrouchForward = 72,
    WalkProneForward = 80,
    OutOfGround = 128,
    PostAttack = 129,
    SwimIdle = 130,
    SwimForward = 131,
    WashIdle = 132,
    WashWalk = 133,
    WashRun = 134,
    Reload = 135,
    SwimAttack = 136,
    CoverIdle = 137,
    CoverRun = 138,
    CoverAttack = 139,
    CoverAttack2 = 140,
    HoldRope = 141,
    JogForward = 142,
    CrawlForward = 143,
    CrawlAttack = 144,
    Guard = 145,
    PreAttack = 146,
    RunAttack = 147,
    RunAway = 148,
    Burn = 149,
    Burn2 = 150,
    Burn3 = 151,
    Burn4 = 152,
    Hover = 153,
    Sit = 154,
    DeathBulletHipForward = 168, // Fifteen body parts follow each other, each forward, right, back and left.
    DeathGrenadeForward = 228,   // Then right, back and left.
    DeathFire = 232,
    DeathPungi = 233,
    DeathDrown = 234,
    CrawlDie = 235,

    // A weapon's map uses only these.
    WpnIdle = 1,
    WpnFire = 2,
    WpnRecoil = 3,
    WpnReload = 4,
    WpnEmpty = 5,
    WpnSwitchto = 6,
    WpnSwitchfrom = 7,
    WpnSwitchrank = 8,
};

constexpr AnimId operator+(AnimId first, int steps)
{
    return AnimId(int(first) + steps);
}

constexpr bool anim_IsDeath(AnimId id)
{
    return id >= AnimId::DeathBulletHipForward;
}

// Ignores case. None for an unknown name.
AnimId animmap_AnimIdFromName(std::string_view name);

// Empty for a number without a name. A number that weapons share gives the character's name.
std::string_view animmap_AnimName(AnimId id);
