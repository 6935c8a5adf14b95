/*
 * Stores a standing order in a teammate's unit, posts a message about it and sets the label of his
 * order. The order's number is also the row in the table of texts, so the rows must keep the
 * sequence of StandingOrder.
 */
#include "characters/orders.h"

#include "core/files/text_lookup.h"
#include "core/input/message_lines.h"
#include "graphics/ui_palette.h"
#include "world/object_store.h"
#include "world/unit_state.h"

namespace {

constexpr int kPlayersTeam = 1;

constexpr struct {
    std::string_view announcement;
    std::string_view label;
} kOrderTexts[] = {
    {"STRMISC34", "L_NONE"},
    {"STRMISC35", "L_HPHF"},
    {"STRMISC36", "L_HPCM"},
    {"STRMISC37", "L_HP"},
};

bool isTeammate(const WorldObject& character)
{
    // The test for a unit comes with the rest, as the caller uses the unit without asking again.
    return obj_Category(character) == ItemCategory::Person && !character.has(ObjectFlag::PlayerControlled) &&
           character.team == kPlayersTeam && character.unit;
}

} // namespace

void orders_SetTeammateOrder(WorldObject* character, StandingOrder order)
{
    const int number = int(order);
    if (!character || !isTeammate(*character) || character->unit->standingOrder == number)
        return;
    character->unit->standingOrder = std::int8_t(number);
    // An order without a row is already stored by now, but gets no message and leaves the old
    // label.
    if (number < 0 || number >= std::ssize(kOrderTexts))
        return;
    msg_AddLine(text_Get("Misc", kOrderTexts[number].announcement), kUiGreen);
    character->unit->orderText = text_Get("TeamOrders", kOrderTexts[number].label);
}
