#pragma once

// What a game hosted on the online service tells the service about itself.

#include <string>
#include <string_view>

// Renews the game's listing, or withdraws it. A locked game says nothing.
void server_ReportToLobby(bool closing);

// Hands the provider a short code that describes the game.
void server_BuildGameInfo();

// A text as one field of the listing: never empty, and without the characters that separate fields.
std::string server_FormatLobbyText(std::string_view text);
