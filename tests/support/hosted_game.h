#pragma once

// A server with a running mission on level ground and no network: players are seated by the provider's callback, their
// messages are handed straight to the handlers, and what they are sent stays in their queues.

#include "net/server/handlers.h"
#include "net/server/seats.h"
#include "world/game_settings.h"
#include "world/object_store.h"

#include <vector>

class HostedGame {
public:
    static constexpr int kRifle = 1; // Its clip holds 3.
    static constexpr int kBullet = 1;
    static constexpr int kTargetId = 700;

    // The host is dedicated. Change the settings and add objects before start(). The world's arrays are allocated for
    // the game unless the caller has them already, and then they are only cleared.
    explicit HostedGame(GameType type = GameType::Deathmatch);
    ~HostedGame();

    // Back to how the game stood when it was made, with its definitions kept: the objects, the seats and the settings
    // go.
    void reset();

    WorldObject& add(int itemId, int x, int y = 0, int team = 0);
    void start();

    // A seat that awaits its join request, and one that has gone on into the game.
    PlayerSlot& connect(std::string_view password = "", int requestedTeam = 0);
    PlayerSlot& enter(int requestedTeam = 0);

    // Every player acknowledges everything after each pump.
    void run(int pumps);

    template <typename Message>
    static void say(PlayerSlot& sender, const Message& message)
    {
        const PayloadWriter writer(message);
        server_HandleMessage(sender, Message::kType, *writer.payload());
    }

    template <typename Message>
    static std::vector<Message> queued(const PlayerSlot& seat)
    {
        std::vector<Message> messages;
        for (const NetMessage& message : seat.connection.pending)
            if (message.type == std::uint8_t(Message::kType))
                messages.push_back(net_Decode<Message>({message.payload.begin(), message.payload.end()}).value());
        return messages;
    }

    static void clearQueues();

private:
    static constexpr std::uint32_t kFirstNetworkId = 100;

    void setUpSession() const;

    GameType gameType;
    std::uint32_t lastId = kFirstNetworkId;
    bool ownsArrays = false;
};
