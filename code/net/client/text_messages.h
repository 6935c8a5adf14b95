#pragma once

// The lines that the server has a client show: chat, arrivals and departures, kills and flags.

#include <string>
#include <string_view>

struct WorldObject;
namespace to_client {
struct PlayerNotice;
}

// Puts the objects' names in place of "$A" and "$B". Either may be null.
std::string client_ExpandCannedText(std::string_view text, const WorldObject* a, const WorldObject* b);

// Takes each bell character and the two hexadecimal digits after it out of the text, and plays the sound they name.
bool client_PlayChatSoundCode(std::string& text);

// Shows that a player has joined or left. The host shows it too, for its own player or its operator.
void client_ShowPlayerNotice(const to_client::PlayerNotice& notice);
