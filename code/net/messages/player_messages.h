/*
 * Lays out what a client hears about its own condition, the other players and the score, each
 * struct passing its members to io in wire order. Most layouts are fixed, but RosterRow lets a
 * flag byte decide which fields follow, so that byte has to come first. Players are named in
 * several ways, by seat, by a one-byte character number or by object number, and these are not
 * interchangeable. Lists carry a count and a fixed upper bound.
 */
#pragma once

// What the server tells a client about its own player, the other players, and the score.

#include "core/base/fixed_matrix.h"
#include "net/messages/common.h"

namespace to_client {

struct Status {
    static constexpr auto kType = ToClient::Status;
    static constexpr int kNoClock = -1;
    std::uint8_t flags = 0; // The low byte of the object's.
    int carried = kNoObject;
    // One byte holds it, so the value must fit 0 to 255, and a reader has to know whether the
    // player is dead to tell which wait it is.
    int countdown = 0; // The wait for a respawn while dead, else for the start of the game.
    int deadValue = 0;
    // So 128 pumps travel as 2, and the byte's largest value, 255, stands for 16320 pumps.
    int underwater = 0; // In 64 pumps.
    int health = 0;
    int condition = 0;
    int secondsLeft = kNoClock;

    void fields(auto& io)
    {
        io.u8(flags).link(carried).spare(2).u8(countdown).u8(deadValue).u8(underwater);
        // The seconds must stay signed, or kNoClock's -1 would arrive as 65535 seconds.
        io.i16(health).i16(condition).i16(secondsLeft);
    }
};

struct PlacePlayer {
    static constexpr auto kType = ToClient::PlacePlayer;
    struct Objective {
        int marker = 0;
        int nameNumber = 0;

        void fields(auto& io) { io.i16(marker).u16(nameNumber); }
    };
    PosAngles pose;
    std::array<std::int32_t, 21> ammoPools{};
    BoundedList<Objective, 16> objectives;

    void fields(auto& io)
    {
        io.point(pose.position).upper16(pose.heading).upper16(pose.pitch).upper16(pose.roll);
        // All 21 pools go every time, 84 bytes without a count, while the objectives are a counted
        // list of at most 16.
        io.template each<std::int32_t>(ammoPools).template list<std::int16_t>(objectives);
    }
};

struct Respawn {
    static constexpr auto kType = ToClient::Respawn;
    int object = kNoObject;
    int reason = 0;
    PosAngles pose;

    void fields(auto& io)
    {
        // The angles take a full 32 bits here, unlike the upper16 ones in PlacePlayer, so the two
        // poses need separate layouts.
        io.object(object).i16(reason).point(pose.position).i32(pose.heading).i32(pose.pitch).i32(pose.roll);
    }
};

struct Stance {
    static constexpr auto kType = ToClient::Stance;
    int object = kNoObject;
    int command = 0;

    void fields(auto& io) { io.object(object).i16(command); }
};

using Reload = ReloadMessage<ToClient::Reload>;
using DropWeapon = ValueMessage<ToClient::DropWeapon, int>; // The object that is to drop it.
using MedicKitUsed = EmptyMessage<ToClient::MedicKitUsed>;
using FireMissionAnswer = ValueMessage<ToClient::FireMissionAnswer, bool, std::uint8_t>;
using FireMissionsLeft = ValueMessage<ToClient::FireMissionsLeft, int, std::uint8_t>;

struct WeaponPickedUp {
    static constexpr auto kType = ToClient::WeaponPickedUp;
    int character = kNoObject;
    int weaponObject = kNoObject;

    void fields(auto& io) { io.i32(character).i32(weaponObject); }
};

struct DropAnswer {
    static constexpr auto kType = ToClient::DropAnswer;
    // Category and token bring back what the client put in DropWeapon as answerCategory and
    // answerToken. The widths match, so the values return unchanged.
    int category = 0;
    std::uint32_t token = 0;

    void fields(auto& io) { io.i32(category).u32(token); }
};

// The other players.

struct RosterRow {
    static constexpr auto kType = ToClient::RosterRow;
    int seat = 0;
    int character = 0;
    // Tells which of the fields below were sent. One that was not keeps its default, which must
    // not be taken for news about the player.
    Flags<RosterField> given;
    PlayerName name;
    PlayerName tag;
    int team = 0;

    void fields(auto& io)
    {
        io.u8(seat).u8(character).u8(given);
        // A free seat ends the row here, even if other bits are set.
        if (given.has(RosterField::SeatFree))
            return;
        // Absent fields leave no gap: with Name and Team set, the row is seat, character, given,
        // name, team.
        if (given.has(RosterField::Name))
            io.text(name);
        if (given.has(RosterField::Tag))
            io.text(tag);
        if (given.has(RosterField::Team))
            io.u8(team);
    }
};

struct TeamList {
    static constexpr auto kType = ToClient::TeamList;
    struct Member {
        int seat = 0;
        int character = kNoObject;

        void fields(auto& io) { io.i8(seat).object(character); }
    };
    BoundedList<Member, kMaxSeats> members;

    void fields(auto& io) { io.template list<std::int8_t>(members); }
};

struct PlayerNotice {
    static constexpr auto kType = ToClient::PlayerNotice;
    // Counts from 1, so a zero byte is neither kind.
    enum class Kind : std::uint8_t { Joined = 1, Left = 2 };
    Kind kind = Kind::Joined;
    PlayerName name;
    int team = 0;

    void fields(auto& io) { io.u8(kind).text(name).i8(team); }
};

struct TeamAndClass {
    static constexpr auto kType = ToClient::TeamAndClass;
    int character = 0;
    int team = 0;
    int characterClass = 0;

    void fields(auto& io) { io.u8(character).u8(team).u8(characterClass); }
};

using Chat = ChatMessage<ToClient::Chat>;

struct TeamOrder {
    static constexpr auto kType = ToClient::TeamOrder;
    int object = kNoObject;
    OrderText text;

    void fields(auto& io) { io.object(object).text(text); }
};

struct Waypoint {
    static constexpr auto kType = ToClient::Waypoint;
    WaypointName name;
    FixedVec3 position;
    int sender = kNoObject;

    void fields(auto& io) { io.text(name).point(position).object(sender); }
};

// Chooses a line of the section "Canned Msg". Where a run of codes says one thing in several ways, the first is named.
enum class EventCode : std::int8_t {
    Suicide = 1,
    // A code between two names can still arrive, such as 5 or 6 before TeamKill at 7. The fixed
    // underlying type lets the enum hold it, but a switch over the names alone would miss it.
    Kill = 4,
    TeamKill = 7,
    HeadShot = 10,
    Knifed = 13,
    FlagDelivered = 19,
    FlagTaken = 20,
    FlagReturned = 21,
    Died = 22,
    Fell = 23,
    FlagCarrierKilled = 24,
    Drowned = 26,
    ChatMuted = 27,
    ChatUnmuted = 28,
    WaypointsMuted = 29,
    WaypointsUnmuted = 30,
    HostCannotBeMuted = 31,
    BonusKill = 32,
    FirstFlagHome = 35,
    SecondFlagHome = 36,
    ThirdFlagHome = 37,
};

struct GameEvent {
    static constexpr auto kType = ToClient::GameEvent;
    // Starts as 0, which is none of the named events, so a sender has to set it.
    EventCode code{};
    int characterA = 0;
    int characterB = 0;
    Fixed x = 0;
    Fixed y = 0;

    // The characters go as single bytes and not through io.object, and the place on the map keeps
    // only the upper 16 bits of x and y, with no height.
    void fields(auto& io) { io.i8(code).u8(characterA).u8(characterB).upper16(x).upper16(y); }
};

// The score.

enum class ScoreListFlag : std::uint8_t { TeamValues = 0x1, HillTimes = 0x2 };

struct ScoreList {
    static constexpr auto kType = ToClient::ScoreList;
    struct Player {
        int object = kNoObject;
        int value = 0;

        void fields(auto& io) { io.object(object).i16(value); }
    };
    struct Team {
        int value = 0;
        int onHill = 0;
        int goal = 0; // How many flags or targets there are.

        void fields(auto& io) { io.i16(value).u8(onHill).u8(goal); }
    };
    // Unlike the flags in RosterRow, these do not change the layout: both lists and ownValue
    // follow whatever the flags say.
    Flags<ScoreListFlag> flags;
    BoundedList<Player, 64> players;
    // Five places cover the team numbers 0 to 4.
    BoundedList<Team, 5> teams; // By team number, so one more than there are teams.
    int ownValue = 0;

    void fields(auto& io)
    {
        io.u8(flags).template firstOfList<std::uint8_t>(players).template list<std::int8_t>(teams, 1).i16(ownValue);
    }
};

struct Results {
    static constexpr auto kType = ToClient::Results;
    struct Player {
        int object = kNoObject;
        int score = 0;
        int pointValueSum = 0;
        int kills = 0;
        int deaths = 0;
        int flagReturns = 0;

        void fields(auto& io)
        {
            io.object(object).i16(score).i16(pointValueSum).i16(kills).i16(deaths).i16(flagReturns);
        }
    };
    struct Team {
        int score = 0;
        int pointValueSum = 0;
        int deaths = 0;
        int kills = 0;
        int shots = 0;
        int flagCaptures = 0;

        void fields(auto& io)
        {
            // Deaths come before kills here, the reverse of the player's row, and two spare bytes
            // close each team. Copying one layout to the other would swap the figures.
            io.i16(score).i16(pointValueSum).i16(deaths).i16(kills).i16(shots).i16(flagCaptures).spare(2);
        }
    };
    int winner = 0;
    BoundedList<Player, kMaxSeats> players;
    BoundedList<Team, 5> teams;

    void fields(auto& io) { io.i8(winner).template list<std::int8_t>(players).template list<std::int8_t>(teams); }
};

} // namespace to_client
