#include "tests/fuzz/harness.h"
#include "tests/support/hosted_game.h"
#include "world/item_ids.h"

namespace {

// An input is a run of { u8 type, u8 length, payload }.
template <typename... Messages>
Bytes script(const Messages&... messages)
{
    ByteWriter out;
    const auto write = [&out](const auto& message) {
        const PayloadWriter writer(message);
        out.u8(std::uint8_t(message.kType));
        out.u8(std::uint8_t(writer.payload()->size()));
        out.bytes(*writer.payload());
    };
    (write(messages), ...);
    return out.take();
}

std::vector<Bytes> messageSeeds()
{
    using namespace to_server;
    constexpr int kOwn = 2;
    constexpr int kFirstItem = kMaxCharacters;
    ByteWriter state;
    state.u16(kOwn);
    state.u16(5304);
    state.zeros(40);
    return {
        script(JoinRequest{}, MissionInfoRequest{}, ObjectStateRequest{}, Ready{}, GameOver{}, Echo{1, true}),
        script(Fire{kOwn, ShotFlag::Weapon, 1}, Fire{kOwn, ShotFlag::Ammunition, 1}, Reload{kOwn, 21},
               ReloadWeaponSet{}, DropWeapon{.weapon = 1, .dropper = kOwn}, PickUpWeapon{kFirstItem}),
        script(DropItem{4133}, DetonateCharges{}, FireMissionRequest{}, ArtilleryAim{}, StartOver{}, Respawned{}),
        script(ObjectState{state.written()}, ObjectRequest{1}, Stance{170}, PartState{kFirstItem, 1, 1},
               Attach{kOwn, kFirstItem, 1, AttachKind::Seat}, Detach{kOwn, kFirstItem, 0, AttachKind::Gun},
               DestroyedObjectsQuery{0, 9, 0}),
        script(Chat{ChatChannel::Team, "hi"}, AudioMacro{1}, TeamOrder{"go"}, Mute{1, MuteFlag::Chat}, Waypoint{1},
               RosterRequest{1}, TeamListRequest{}, ConsoleCommand{"a \"b"}, StatsRequest{}, CommandWord{}, Nothing{}),
        script(TimeStamp{}, CharacterChecksum{}, AmmoChecksum{1}, WeaponChecksum{-1}),
    };
}

} // namespace

// Each message comes from a player who is alive, from one who is dead, and from one who has no character. The game
// and its definitions are made once; each input plays in it from the start and leaves it as it found it.
FUZZ_TARGET(server_messages, messageSeeds)
{
    static HostedGame& game = *new HostedGame(GameType::CaptureTheFlag);
    game.add(kItemTeam1Flag, 1);
    game.add(HostedGame::kTargetId, 2);
    game.start();
    PlayerSlot* senders[] = {&game.enter(), &game.enter(), &game.enter()};
    senders[0]->object->flags.set(ObjectFlag::Dead);
    senders[2]->object = nullptr;

    for (ByteReader in(input); !in.atEnd();) {
        const auto type = ToServer(in.u8());
        const ByteSpan payload = in.bytes(in.u8());
        for (PlayerSlot* sender : senders)
            server_HandleMessage(*sender, type, payload);
        game.run(1);
    }
    game.reset();
}
