/*
 * Keeps the client's table of players by seat, filled from the host's messages. When the local
 * player's own seat enters, row 0 is requested, and each awaited answer requests the next row
 * until the table's end; for another player only that seat's row is requested. client_Roster holds
 * the rows, the own team and the row being awaited. roster_Create has to set the size first,
 * because seats beyond it get no row.
 */
#include "net/client/roster.h"

#include "core/base/format.h"
#include "core/files/text_lookup.h"
#include "net/client/handlers.h"
#include "net/client/requests.h"
#include "net/client/state.h"
#include "net/messages/player_messages.h"
#include "world/local_player.h"

#include <algorithm>

ClientRoster client_Roster;

namespace {

constexpr int kCharacterClassMask = 0x7F;

// Null outside the roster.
RosterEntry* takeRow(int seat)
{
    if (seat < 0 || seat >= client_Roster.size)
        return nullptr;
    RosterEntry& row = client_Roster.rows[seat];
    row.inUse = true;
    return &row;
}

// The message cannot name the character of a free seat. One is left over when its player went while this client loaded.
void freeRow(int seat)
{
    if (RosterEntry* row = roster_Get(seat))
        *row = {};
    if (net_Session.hosting)
        return;
    // Deletes what the player of this seat left behind, but not the local player's own object, to
    // which player_State still points. A host has returned by now and keeps its characters.
    for (WorldObject& character : obj_Store.characters)
        if (character.has(ObjectFlag::PlayerControlled) && character.seat == seat && &character != player_State.object)
            obj_Delete(&character);
}

void updateRow(const to_client::RosterRow& message, WorldObject& character)
{
    // A seat beyond the roster's size is written to this throwaway row, so its character still
    // gets the name and team.
    RosterEntry outsideRoster;
    RosterEntry* taken = takeRow(message.seat);
    RosterEntry& row = taken ? *taken : outsideRoster;
    row.object = &character;
    row.objectIndex = message.character;
    if (message.given.has(RosterField::Name)) {
        row.name = net_CleanName(message.name);
        character.name = row.name.view();
    }
    if (message.given.has(RosterField::Tag))
        row.tag = net_CleanName(message.tag);
    if (message.given.has(RosterField::Team))
        row.team = character.team = std::uint8_t(message.team);
}

void fetchRow(int seat)
{
    client_Roster.requestedRow = seat;
    client_SendMessage(to_server::RosterRequest{seat});
}

void onRosterRow(const to_client::RosterRow& message)
{
    WorldObject* character = obj_Store.characters.at(message.character);
    if (message.seat >= kMaxSeats)
        return;
    if (message.given.has(RosterField::SeatFree))
        freeRow(message.seat);
    else if (character && message.team <= kLastTeam)
        updateRow(message, *character);

    // Only the awaited seat moves the chain on, even if its row was free or was passed over above.
    // With a size of 4 the requests run 0, 1, 2, 3 and stop, leaving requestedRow empty; rows that
    // come unasked do not disturb it.
    if (client_Roster.requestedRow != message.seat)
        return;
    client_Roster.requestedRow.reset();
    if (message.seat + 1 < client_Roster.size)
        fetchRow(message.seat + 1);
}

void onTeamList(const to_client::TeamList& list)
{
    client_Roster.ownTeam.clear();
    // Taking the row also marks it as in use, even before its details have arrived. Members
    // outside the roster are left out.
    for (const auto& [seat, character] : list.members)
        if (takeRow(seat))
            client_Roster.ownTeam.add({obj_Store.characters.at(character), seat});
}

void onPlayerEntered(const to_client::PlayerEntered& message)
{
    ClientState& client = client_State;
    if (message.seat < 0 || message.seat >= kMaxSeats)
        return;
    if (message.seat == client.ownSeat) {
        client.transferEndedTick = message.tick;
        // Asks about the span from the start of the transfer to the entry, when objects may have
        // been destroyed without this client hearing of it.
        if (net_Session.isNetworkClient())
            client_SendMessage(to_server::DestroyedObjectsQuery{client.transferBegunTick, message.tick, 0});
        fetchRow(0);
    } else {
        client_SendMessage(to_server::RosterRequest{message.seat});
    }
    client_SendMessage(to_server::TeamListRequest{});
}

void onTeamAndClass(const to_client::TeamAndClass& message)
{
    WorldObject* character = obj_Store.characters.at(message.character);
    if (!net_Session.isNetworkClient() || !character || message.team > kLastTeam)
        return;
    character->team = std::uint8_t(message.team);
    character->kindValue = message.characterClass & kCharacterClassMask;
}

constexpr NetHandlerRow<> kRows[] = {
    net_Handler<onRosterRow>,
    net_Handler<onTeamList>,
    net_Handler<onPlayerEntered>,
    net_Handler<onTeamAndClass>,
};

} // namespace

void roster_Create(int size)
{
    client_Roster = {};
    // A size of 0 still gives one row.
    client_Roster.size = std::clamp(size, 1, kMaxSeats);
}

RosterEntry* roster_Get(int seat)
{
    const bool inUse = seat >= 0 && seat < client_Roster.size && client_Roster.rows[seat].inUse;
    return inUse ? &client_Roster.rows[seat] : nullptr;
}

std::string roster_DisplayName(const WorldObject* object)
{
    if (!object || !object->item)
        return text_Get("Client", "STRCLI01");
    const RosterEntry* row = roster_Get(object->seat);
    // The tag is used only while the row still belongs to this very object, since the seat may
    // have passed to another character. Tag "AB" and name "Ann" give "AB Ann"; otherwise the name
    // stands alone.
    if (row && row->object == object && !row->tag.empty())
        return str_Format("%s %s", row->tag, object->name);
    return object->name.c_str();
}

ClientHandlers client_RosterHandlers()
{
    return kRows;
}
