#pragma once

// Builds the messages that describe the world and the players to a client.

#include "net/messages/object_messages.h"
#include "net/messages/player_messages.h"

struct PlayerSlot;
struct WorldObject;

to_client::CreateCharacter server_BuildCharacter(const WorldObject& character);
to_client::CreateItem server_BuildItem(const WorldObject& item);
to_client::NewObject server_BuildNewObject(const WorldObject& item);

// As many as a message holds, from that index on.
to_client::Decorations server_BuildDecorations(int first);
to_client::Markers server_BuildMarkers(int first);

// The asker learns a computer-driven soldier's weapons only if they are on one team.
to_client::RebuildCharacter server_BuildCharacterInfo(const WorldObject& character, const PlayerSlot& asker);

// The seat must have a character.
to_client::Status server_BuildStatus(const PlayerSlot& seat);

// Also puts a cooperative player on the mission's route of waypoints.
to_client::PlacePlayer server_BuildPlacement(PlayerSlot& seat);

to_client::RosterRow server_BuildRosterRow(const PlayerSlot& seat, Flags<RosterField> fields);
to_client::TeamList server_BuildTeamList(int team);
